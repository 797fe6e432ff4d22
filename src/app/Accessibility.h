#pragma once

// Screen readers' view of the controls where Qt's own falls short: a combo
// box named by its label (Qt's own takes its value as name on Linux), the
// main window's track bars valued as the window shows them (8.00, not 800),
// and its read-only boxes reported read-only, not editable.
// Installed once, before any control is asked for its accessible interface.
void InstallAccessibility();

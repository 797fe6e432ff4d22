#pragma once

#include <QString>

// Shows a text of the command line (the usage, the version, an error in the
// arguments) where the user who started the program sees it: standard
// output, or standard error for an error. A Windows program has no console
// of its own: there it goes to the parent's console or to where the output
// was redirected, else into a message box.
void ShowCommandLineText(const QString& text, bool error);

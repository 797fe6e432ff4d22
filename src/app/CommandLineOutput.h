#pragma once

#include <QString>

// Shows a text of the command line (the usage, the version, a settings sheet,
// the differences of two files, an error) where the user who started the
// program sees it: standard output, or standard error for an error; UTF-8
// where it is bytes. A Windows program has no console of its own: there it
// goes to where the output was redirected (a file or a pipe, as UTF-8), else
// to the parent's console (as its characters, whatever its code page), else
// into a message box.
void ShowCommandLineText(const QString& text, bool error);

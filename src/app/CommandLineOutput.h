#pragma once

#include <QString>

// Shows a text of the command line (the usage, the version, a settings sheet,
// the differences of two files, an error) where the user who started the
// program sees it: standard output, or standard error for an error; UTF-8
// where it is bytes. A Windows program has no console of its own: there it
// goes to where the output was redirected (a file or a pipe, as UTF-8), else
// to the parent's console (as its characters, whatever its code page), else
// into a message box.
// False when the text did not all get there (a full disk, a closed pipe),
// with the system's words for why in `problem`.
bool ShowCommandLineText(const QString& text, bool error, QString* problem = nullptr);

// Standard output flushed and closed at the end of a run without a window:
// false, with why, when what was written could not be.
bool FinishCommandLineOutput(QString* problem);

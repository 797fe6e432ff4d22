#pragma once

#include <QString>
#include <QStringList>
#include <utility>

class QWidget;

// Message boxes and file dialogs. The program's own implementation shows the
// platform's boxes; tests install one that answers from a script.
class Prompter {
public:
    enum class Icon { None, Information, Warning, Error, Question };
    // The first named button is the default one; Cancel, where there is one,
    // and Exit are also what Esc and the close box answer. CancelYesNo shows
    // Yes, No and Cancel with Cancel the default, for a question whose Yes
    // must not be reached by Enter alone.
    // The Keep kinds ask before edits kept nowhere are lost: what keeps them
    // (Save, Write or both), Discard, and Cancel the default. WriteCancel
    // asks before a write: Write, and Cancel the default.
    enum class Buttons {
        Ok,
        YesNo,
        CancelYesNo,
        SaveDiscardCancel,
        RetryContinueExit,
        KeepSave,
        KeepWrite,
        KeepSaveWrite,
        WriteCancel
    };
    enum class Answer { Ok, Yes, No, Cancel, Save, Discard, Retry, Continue, Exit, Write };

    struct FileChoice {
        FileChoice() = default;
        FileChoice(bool chosen_, QString path_, QString fileName_, QString filter_ = QString())
            : chosen(chosen_), path(std::move(path_)), fileName(std::move(fileName_)), filter(std::move(filter_)) {}
        bool chosen = false;
        QString path;      // full path
        QString fileName;  // name and extension, without the folder
        QString filter;    // the file type chosen, one of FileDialog::filter's
    };

    // Set-up shared by the open and save dialogs.
    struct FileDialog {
        QString initialName;       // "*.edt"
        QString defaultExtension;  // "edt"
        QString filter;            // "TMV-35 ファイル (*.edt)"; several apart by ";;"
        QString directory;         // where it opens; empty: the dialog's own choice
        QStringList places = {};   // folders offered beside the dialog's own places
    };

    virtual ~Prompter() = default;
    // `details`, when not empty, goes into the box's "show details" area.
    virtual Answer MessageBox(QWidget* owner, const QString& text, Icon icon, Buttons buttons,
                              const QString& details) = 0;
    // The same with a check box of `check` below the text: `checked` is its
    // state when the box opens and when it closes.
    virtual Answer MessageBoxWithCheck(QWidget* owner, const QString& text, Icon icon,
                                       Buttons buttons, const QString& check, bool& checked) = 0;
    virtual FileChoice OpenFile(QWidget* owner, const FileDialog& dialog) = 0;
    virtual FileChoice SaveFile(QWidget* owner, const FileDialog& dialog) = 0;
};

// The prompter in force: the platform's own unless a test installed another.
Prompter& ThePrompter();
// Installs `prompter` (null puts the platform's back); returns the previous one.
Prompter* SetPrompter(Prompter* prompter);

#include "platform/Prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

class PlatformPrompter : public Prompter {
public:
    Answer MessageBox(QWidget* owner, const QString& text, Icon icon, Buttons buttons,
                      const QString& details) override {
        QMessageBox box(owner);
        box.setWindowTitle(QApplication::applicationName());
        box.setText(text);
        if (!details.isEmpty()) box.setDetailedText(details);
        box.setIcon(ToQt(icon));
        if (buttons == Buttons::YesNo) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
        } else {
            box.setStandardButtons(QMessageBox::Ok);
        }
        const int result = box.exec();
        if (buttons == Buttons::Ok) return Answer::Ok;
        return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }

    FileChoice OpenFile(QWidget* owner, const FileDialog& dialog) override {
        return Run(owner, dialog, QFileDialog::AcceptOpen);
    }

    FileChoice SaveFile(QWidget* owner, const FileDialog& dialog) override {
        return Run(owner, dialog, QFileDialog::AcceptSave);
    }

private:
    static QMessageBox::Icon ToQt(Icon icon) {
        switch (icon) {
            case Icon::Information: return QMessageBox::Information;
            case Icon::Warning: return QMessageBox::Warning;
            case Icon::Error: return QMessageBox::Critical;
            case Icon::Question: return QMessageBox::Question;
            case Icon::None: break;
        }
        return QMessageBox::NoIcon;
    }

    static FileChoice Run(QWidget* owner, const FileDialog& d, QFileDialog::AcceptMode mode) {
        QFileDialog dialog(owner);
        dialog.setAcceptMode(mode);
        // The program tests existence and asks before overwriting itself.
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.setNameFilter(d.filter);
        dialog.setDefaultSuffix(d.defaultExtension);
        if (!d.directory.isEmpty()) dialog.setDirectory(d.directory);
        dialog.selectFile(d.initialName);
        FileChoice choice;
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return choice;
        choice.chosen = true;
        choice.path = dialog.selectedFiles().constFirst();
        choice.fileName = QFileInfo(choice.path).fileName();
        return choice;
    }
};

PlatformPrompter g_platformPrompter;
Prompter* g_prompter = &g_platformPrompter;

}  // namespace

Prompter& ThePrompter() { return *g_prompter; }

Prompter* SetPrompter(Prompter* prompter) {
    Prompter* previous = g_prompter;
    g_prompter = prompter != nullptr ? prompter : &g_platformPrompter;
    return previous;
}

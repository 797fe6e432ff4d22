/*
 * Asks the user questions and for file names through Qt's message boxes and file dialogs, behind
 * the Prompter interface. Both message box methods build their box on the stack and pass it to one
 * shared function, which adds the buttons, waits for the user and turns the clicked button into an
 * Answer. Opening and saving share one dialog function and differ only in the accept mode. Callers
 * reach the prompter through a global pointer, which starts at the built-in object and can be
 * switched to another.
 */
#include "platform/Prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QUrl>

#include "res/Strings.h"
#include "res/resource.h"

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
        return Run(box, buttons);
    }

    Answer MessageBoxWithCheck(QWidget* owner, const QString& text, Icon icon, Buttons buttons,
                               const QString& check, bool& checked) override {
        QMessageBox box(owner);
        box.setWindowTitle(QApplication::applicationName());
        box.setText(text);
        box.setIcon(ToQt(icon));
        // The box owns the check box and deletes it.
        auto* checkBox = new QCheckBox(check);
        checkBox->setChecked(checked);
        box.setCheckBox(checkBox);
        const Answer answer = Run(box, buttons);
        // Read while the box still exists, as the check box goes with it. The caller's flag is
        // updated whatever the answer, Cancel included.
        checked = checkBox->isChecked();
        return answer;
    }

    FileChoice OpenFile(QWidget* owner, const FileDialog& dialog) override {
        return Run(owner, dialog, QFileDialog::AcceptOpen);
    }

    FileChoice SaveFile(QWidget* owner, const FileDialog& dialog) override {
        return Run(owner, dialog, QFileDialog::AcceptSave);
    }

private:
    // Sets with buttons of their own run the box inside their case and compare the clicked button
    // by pointer; sets of standard buttons only choose values in the switch and share the exec at
    // the end.
    static Answer Run(QMessageBox& box, Buttons buttons) {
        QMessageBox::StandardButton defaultButton = QMessageBox::Ok;
        QMessageBox::StandardButtons standard = QMessageBox::Ok;
        switch (buttons) {
            case Buttons::Ok: break;
            case Buttons::YesNo:
                standard = QMessageBox::Yes | QMessageBox::No;
                defaultButton = QMessageBox::Yes;
                break;
            // Enter and Escape both give Cancel here, while a Save/Discard/Cancel box saves on
            // Enter.
            case Buttons::CancelYesNo:
                standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
                defaultButton = QMessageBox::Cancel;
                break;
            case Buttons::SaveDiscardCancel:
                standard = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
                defaultButton = QMessageBox::Save;
                break;
            case Buttons::RetryContinueExit: {
                // Texts of their own: the standard buttons have no "continue without".
                QPushButton* retry = box.addButton(LoadString(IDS_BUTTON_RETRY), QMessageBox::AcceptRole);
                QPushButton* go = box.addButton(LoadString(IDS_BUTTON_CONTINUE), QMessageBox::ActionRole);
                QPushButton* exit = box.addButton(LoadString(IDS_BUTTON_EXIT), QMessageBox::RejectRole);
                box.setDefaultButton(retry);
                box.setEscapeButton(exit);
                box.exec();
                if (box.clickedButton() == retry) return Answer::Retry;
                if (box.clickedButton() == go) return Answer::Continue;
                return Answer::Exit;
            }
            case Buttons::KeepSave:
            case Buttons::KeepWrite:
            case Buttons::KeepSaveWrite: {
                // A button that is not offered stays null: KeepWrite has no Save, KeepSave no
                // Write, KeepSaveWrite has both. The null tests after exec keep a missing button
                // from matching when no clicked button is reported.
                QPushButton* save = nullptr;
                QPushButton* write = nullptr;
                if (buttons != Buttons::KeepWrite) save = box.addButton(QMessageBox::Save);
                if (buttons != Buttons::KeepSave) {
                    write = box.addButton(LoadString(IDS_BUTTON_WRITE), QMessageBox::AcceptRole);
                }
                QPushButton* discard = box.addButton(QMessageBox::Discard);
                QPushButton* cancel = box.addButton(QMessageBox::Cancel);
                box.setDefaultButton(cancel);
                box.setEscapeButton(cancel);
                box.exec();
                if (save != nullptr && box.clickedButton() == save) return Answer::Save;
                if (write != nullptr && box.clickedButton() == write) return Answer::Write;
                if (box.clickedButton() == discard) return Answer::Discard;
                return Answer::Cancel;
            }
            case Buttons::WriteCancel: {
                QPushButton* write =
                    box.addButton(LoadString(IDS_BUTTON_WRITE), QMessageBox::AcceptRole);
                QPushButton* cancel = box.addButton(QMessageBox::Cancel);
                box.setDefaultButton(cancel);
                box.setEscapeButton(cancel);
                box.exec();
                return box.clickedButton() == write ? Answer::Write : Answer::Cancel;
            }
        }
        // The buttons must be in the box first: the default and escape buttons are looked up among
        // those it already has.
        box.setStandardButtons(standard);
        box.setDefaultButton(defaultButton);
        if (standard.testFlag(QMessageBox::Cancel)) box.setEscapeButton(QMessageBox::Cancel);
        switch (box.exec()) {
            case QMessageBox::Yes: return Answer::Yes;
            case QMessageBox::No: return Answer::No;
            case QMessageBox::Cancel: return Answer::Cancel;
            case QMessageBox::Save: return Answer::Save;
            case QMessageBox::Discard: return Answer::Discard;
            default: break;
        }
        // An Ok box ends here, as Ok has no case above. A Yes/No box without a recognised result
        // counts as No.
        return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }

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
        // Qt's own dialog keeps its places for every Qt program of the user:
        // ours are shown for this dialog only, and the user's given back.
        const QList<QUrl> usersPlaces = dialog.sidebarUrls();
        QList<QUrl> places = usersPlaces;
        for (const QString& folder : d.places) {
            const QUrl place = QUrl::fromLocalFile(folder);
            // A folder the user already has in the sidebar is not added twice; if none is new, the
            // lists stay equal and the sidebar is left alone.
            if (!places.contains(place)) places << place;
        }
        if (places != usersPlaces) dialog.setSidebarUrls(places);
        // Runs on every way out, a cancelled dialog included. Being declared after the dialog and
        // both lists, it is destroyed before them, so its references are still good.
        const auto giveBack = qScopeGuard([&dialog, &places, &usersPlaces] {
            if (places != usersPlaces) dialog.setSidebarUrls(usersPlaces);
        });
        dialog.selectFile(d.initialName);
        // A name typed without extension takes the chosen type's (where the
        // caller leaves that to the dialog).
        if (!d.defaultExtension.isEmpty()) {
            // Only a change of type comes here; until then the caller's default extension holds.
            // Choosing "PDF (*.pdf)" makes the suffix "pdf", while "All files (*.*)" yields an
            // empty one and leaves the previous suffix in force.
            QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
                const QString suffix = FilterSuffix(filter);
                if (!suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
            });
        }
        FileChoice choice;
        // Cancelling returns the choice as constructed; its fields are filled only once a file has
        // been accepted.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return choice;
        choice.chosen = true;
        choice.path = dialog.selectedFiles().constFirst();
        choice.fileName = QFileInfo(choice.path).fileName();
        choice.filter = dialog.selectedNameFilter();
        return choice;
    }

    // "PDF (*.pdf)" -> "pdf"; empty for a pattern that names no one extension.
    static QString FilterSuffix(const QString& filter) {
        // For "Images (*.png *.jpg)" star is 7 and end 19, so the 9 characters from 10 on are "png
        // *.jpg"; the space shows more than one pattern, and the result is empty.
        const qsizetype star = filter.indexOf(QLatin1String("(*."));
        const qsizetype end = filter.indexOf(QLatin1Char(')'), star);
        if (star < 0 || end < 0) return QString();
        const QString suffix = filter.mid(star + 3, end - star - 3);
        return suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char(' ')) ? QString() : suffix;
    }
};

PlatformPrompter g_platformPrompter;
// Never null, so ThePrompter can dereference it unchecked; SetPrompter turns null into the
// built-in prompter.
Prompter* g_prompter = &g_platformPrompter;

}  // namespace

Prompter& ThePrompter() { return *g_prompter; }

// Does not take ownership: the given prompter must outlive its time as the current one. Passing
// the returned pointer back later restores the earlier prompter.
Prompter* SetPrompter(Prompter* prompter) {
    Prompter* previous = g_prompter;
    g_prompter = prompter != nullptr ? prompter : &g_platformPrompter;
    return previous;
}

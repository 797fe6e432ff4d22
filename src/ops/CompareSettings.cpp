// File > Compare and Connection > Changes.
#include <QDir>
#include <QFileInfo>

#include "app/CompareDlg.h"
#include "app/CorvanDlg.h"
#include "res/Strings.h"
#include "res/resource.h"

QString CorvanDlg::CompareFolder() const {
    if (const QString file = FilePath(); !file.isEmpty()) {
        const QString folder = QFileInfo(file).absolutePath();
        if (QFileInfo(folder).isDir()) return folder;
    }
    // Nothing open: most likely the governor was read, and its copies are
    // what there is to compare it with.
    const QDir backups(BackupFolder());
    if (!backups.entryList({QStringLiteral("*.edt")}, QDir::Files).isEmpty()) return backups.absolutePath();
    return SettingsFileDialog().directory;
}

void CorvanDlg::OnCompare() {
    Prompter::FileDialog dialog = SettingsFileDialog();
    dialog.directory = CompareFolder();
    if (QFileInfo(BackupFolder()).isDir()) dialog.places << BackupFolder();
    const Prompter::FileChoice choice = ThePrompter().OpenFile(this, dialog);
    if (!choice.chosen) return;
    // The file as Open would show it: its bytes over the window's.
    const SettingsImage shown = ShownImage();
    SettingsImage file = shown;
    if (!ReadSettingsFileInto(choice.path, file)) return;

    std::vector<CompareColumn> columns{{LoadString(IDS_COMPARE_COLUMN_WINDOW), shown},
                                       {QFileInfo(choice.path).fileName(), file}};
    if (GovernorKnown()) columns.push_back({LoadString(IDS_COMPARE_COLUMN_GOVERNOR), m_doc.Governor()->image});
    // The file's settings can be taken into the window, not during limit input.
    CompareDlg compare(this, LoadString(IDS_COMPARE_TITLE).arg(QFileInfo(choice.path).fileName()),
                       columns, LoadString(IDS_COMPARE_NONE), m_limitInput == 0 ? 1 : -1);
    if (compare.exec() != QDialog::Accepted)
        return;
    ApplyEdit(compare.TakesAll() ? m_doc.TakeAll(file) : m_doc.Take(file, compare.Chosen()));
}

void CorvanDlg::OnChanges() {
    if (!GovernorKnown()) return;  // nothing read to compare with; the menu item is off then
    // The governor's settings as last read can be taken back into the window.
    const SettingsImage governor = m_doc.Governor()->image;
    CompareDlg changes(this, LoadString(IDS_CHANGES_TITLE),
                       {{LoadString(IDS_COMPARE_COLUMN_WINDOW), ShownImage()},
                        {LoadString(IDS_COMPARE_COLUMN_GOVERNOR), governor}},
                       LoadString(IDS_CHANGES_NONE), m_limitInput == 0 ? 1 : -1);
    if (changes.exec() != QDialog::Accepted)
        return;
    ApplyEdit(changes.TakesAll() ? m_doc.TakeAll(governor)
                                 : m_doc.Take(governor, changes.Chosen()));
}

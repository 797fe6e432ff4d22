// File > Compare and Connection > Changes.
#include <QDir>
#include <QFileInfo>

#include "app/CompareDlg.h"
#include "app/CorvanDlg.h"
#include "ops/Comparison.h"
#include "res/Strings.h"
#include "res/resource.h"

Prompter::FileDialog ops::CompareDialog(const model::SettingsDocument& doc) {
    Prompter::FileDialog dialog = SettingsFileDialog();
    const QString backupFolder = BackupFolder();
    const auto folder = [&]() -> QString {
        if (const auto file = SavePath(doc)) {
            const QString folder = QFileInfo(*file).absolutePath();
            if (QFileInfo(folder).isDir())
                return folder;
        }
        // Nothing open: most likely the governor was read, and its copies are
        // what there is to compare it with.
        const QDir backups(backupFolder);
        if (!backups.entryList({QStringLiteral("*.edt")}, QDir::Files).isEmpty())
            return backups.absolutePath();
        return dialog.directory;
    };
    dialog.directory = folder();
    if (QFileInfo(backupFolder).isDir())
        dialog.places << backupFolder;
    return dialog;
}

ops::Comparison ops::CompareWithFile(const model::SettingsDocument& doc, Asker& asker) {
    Comparison comparison;
    const Prompter::FileChoice choice = asker.OpenFile(CompareDialog(doc));
    if (!choice.chosen)
        return comparison;
    // The file as Open would show it: its bytes over the document's.
    SettingsImage file = doc.Image();
    comparison.outcome = LoadSettingsFile(choice.path, file, asker);
    if (!comparison.outcome.Done())
        return comparison;

    const QString name = QFileInfo(choice.path).fileName();
    comparison.title = LoadString(IDS_COMPARE_TITLE).arg(name);
    comparison.columns = {{LoadString(IDS_COMPARE_COLUMN_WINDOW), doc.Image()}, {name, file}};
    if (doc.Governor())
        comparison.columns.push_back(
            {LoadString(IDS_COMPARE_COLUMN_GOVERNOR), doc.Governor()->image});
    comparison.sameText = LoadString(IDS_COMPARE_NONE);
    return comparison;
}

ops::Comparison ops::Changes(const model::SettingsDocument& doc) {
    Comparison comparison;
    if (!doc.Governor())
        return comparison;  // nothing read to compare with; the menu item is off then
    comparison.outcome.result = Outcome::Result::Done;
    comparison.title = LoadString(IDS_CHANGES_TITLE);
    comparison.columns = {{LoadString(IDS_COMPARE_COLUMN_WINDOW), doc.Image()},
                          {LoadString(IDS_COMPARE_COLUMN_GOVERNOR), doc.Governor()->image}};
    comparison.sameText = LoadString(IDS_CHANGES_NONE);
    return comparison;
}

model::Edit ops::Take(model::SettingsDocument& doc, const Comparison& comparison, bool all,
                      const std::vector<model::Setting>& chosen) {
    // A copy: the source may be the document's own governor image.
    const SettingsImage source = comparison.Source();
    return all ? doc.TakeAll(source) : doc.Take(source, chosen);
}

void CorvanDlg::ShowComparison(const ops::Comparison& comparison) {
    ShowOutcome(comparison.outcome);
    if (!comparison.outcome.Done())
        return;
    // The source's settings can be taken into the window, not during limit input.
    CompareDlg dialog(this, comparison.title, comparison.columns, comparison.sameText,
                      m_limitInput == 0 ? ops::Comparison::kSource : -1);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ApplyEdit(ops::Take(m_doc, comparison, dialog.TakesAll(), dialog.Chosen()));
}

void CorvanDlg::OnCompare() {
    ops::PrompterAsker asker(this);
    ShowComparison(ops::CompareWithFile(m_doc, asker));
}

void CorvanDlg::OnChanges() {
    ShowComparison(ops::Changes(m_doc));
}

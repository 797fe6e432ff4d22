// The settings sheet: print, export, copy.
#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QPdfWriter>
#include <QStandardPaths>
#include <filesystem>
#include <optional>
#include <span>

#include "app/CorvanDlg.h"
#include "ops/FileNames.h"
#include "ops/SheetPage.h"
#include "ops/SheetPrint.h"
#include "platform/FileIo.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "settings/SettingRows.h"

namespace {

// The sheet of what the window shows now; a file whose settings differ from
// them is named as not saved.
SheetContent SheetNow(const CorvanDlg& dlg) {
    const SettingsImage shown = dlg.ShownImage();
    const QString file = dlg.FilePath();
    return {shown, file.isEmpty() ? QString() : QFileInfo(file).fileName(),
            QDateTime::currentDateTime(), !file.isEmpty() && dlg.m_doc.BehindFile()};
}

// The text file: UTF-8 with a byte-order mark, lines ending in CR LF. Without
// the mark, Notepad before Windows 10 (and other Windows programs still)
// reads the file in the system's ANSI code page and garbles every Japanese
// text; without CR, old Notepad shows it on one line. Editors elsewhere read
// both, and a forum gets the text by copy and paste, which leaves the mark behind.
QByteArray SheetTextFile(const SheetContent& content) {
    QString text = SheetText(content.image, content.fileName, content.when, content.unsaved);
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

std::optional<QByteArray> SheetPdf(const SheetContent& content) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        SetUpSheetPage(writer, QLocale::system());
        writer.setTitle(SheetHeading(content.image, content.fileName, content.when).constFirst());
        writer.setCreator(QGuiApplication::applicationName());
        if (!DrawSheet(writer, content)) return std::nullopt;
    }  // the writer finishes the file as it goes
    return WithIdeographsInItsTextMaps(bytes);
}

// Where the dialog opens: beside the settings file shown, else in Documents,
// else home (never the working folder: the program's own, started from a menu).
QString SheetFolder(const CorvanDlg& dlg) {
    if (const QString file = dlg.FilePath();
        !file.isEmpty() && QFileInfo(QFileInfo(file).absolutePath()).isDir()) {
        return QFileInfo(file).absolutePath();
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

// The type an export writes, and where: the extension decides; a name with
// another extension or none takes the type chosen in the dialog and its
// extension ("raptor" and "raptor.v2" become "raptor.pdf", "raptor.v2.pdf").
struct ExportTarget {
    QString path;
    QString fileName;
    bool text = false;
};

ExportTarget TargetOf(const Prompter::FileChoice& choice) {
    const QString suffix = QFileInfo(choice.fileName).suffix().toLower();
    if (suffix == QLatin1String("pdf")) return {choice.path, choice.fileName, false};
    if (suffix == QLatin1String("txt")) return {choice.path, choice.fileName, true};
    const bool text = choice.filter.contains(QLatin1String("*.txt"));
    const QString extension = text ? QStringLiteral(".txt") : QStringLiteral(".pdf");
    return {choice.path + extension, choice.fileName + extension, text};
}

// The same file, as far as the names tell: its links followed where both
// exist, else by name in any case (as Windows and macOS take names).
bool SameFile(const QString& a, const QString& b) {
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() && second.exists()) return first.canonicalFilePath() == second.canonicalFilePath();
    return QDir::cleanPath(first.absoluteFilePath())
               .compare(QDir::cleanPath(second.absoluteFilePath()), Qt::CaseInsensitive) == 0;
}

}  // namespace

void CorvanDlg::UpdatePrintCommand() {
    QAction* print = MenuCommand(ID_FILE_PRINT);
    if (print == nullptr || PrintingAvailable()) return;
    print->setEnabled(false);
    print->setToolTip(LoadString(IDS_PRINT_UNAVAILABLE));
    for (QObject* menu : print->associatedObjects()) {
        if (auto* popup = qobject_cast<QMenu*>(menu)) popup->setToolTipsVisible(true);
    }
}

void CorvanDlg::OnPrint() {
    if (!PrintingAvailable()) {
        ShowMessage(IDS_PRINT_UNAVAILABLE, Prompter::Icon::Information);
        return;
    }
    PreviewSheet(this, SheetNow(*this));
}

void CorvanDlg::OnExportSheet() {
    const Prompter::FileDialog dialog{
        SuggestedFileName(FilePath(), m_doc.Image().deviceId(), QDate::currentDate(),
                          QStringLiteral("pdf")),
        // No extension added by the dialog: some add the chosen type's to a
        // name that has another ("raptor.txt.pdf"); the program decides.
        QString(),
        LoadString(IDS_SHEET_FILTER_PDF) + QStringLiteral(";;") + LoadString(IDS_SHEET_FILTER_TEXT),
        SheetFolder(*this)};
    const Prompter::FileChoice choice = ThePrompter().SaveFile(this, dialog);
    if (!choice.chosen) return;
    const ExportTarget target = TargetOf(choice);
    // A sheet never takes the place of settings, nor is put beside them under
    // their name ("heli.edt.pdf"): the name chosen is refused as it is.
    if (QFileInfo(choice.fileName).suffix().compare(QLatin1String("edt"), Qt::CaseInsensitive) == 0) {
        ShowText(LoadString(IDS_SHEET_NOT_OVER_SETTINGS).arg(choice.fileName), Prompter::Icon::Error);
        return;
    }
    // Before the name is looked up: on Windows a device's name exists everywhere.
    if (IsNameWindowsRefuses(target.fileName)) {
        ShowText(LoadString(IDS_NAME_NOT_ON_WINDOWS).arg(target.fileName), Prompter::Icon::Error);
        return;
    }
    if (const QString file = FilePath();
        !file.isEmpty() && (SameFile(choice.path, file) || SameFile(target.path, file))) {
        ShowText(LoadString(IDS_SHEET_NOT_OVER_OPEN_FILE).arg(choice.fileName), Prompter::Icon::Error);
        return;
    }
    const std::filesystem::path path(target.path.toStdU16String());
    if (platform::PathExists(path)) {
        const QString question =
            LoadString(IDS_OVERWRITE_PREFIX) + target.fileName + LoadString(IDS_OVERWRITE_SUFFIX);
        if (ShowText(question, Prompter::Icon::Warning, Prompter::Buttons::YesNo) != Prompter::Answer::Yes) return;
    }
    const SheetContent content = SheetNow(*this);
    const std::optional<QByteArray> bytes = target.text ? SheetTextFile(content) : SheetPdf(content);
    const QString where = QDir::toNativeSeparators(target.path);
    const auto fail = [&](const QString& why) {
        ShowText(LoadString(IDS_SHEET_EXPORT_FAILED).arg(where, why), Prompter::Icon::Error);
    };
    if (!bytes) {
        fail(LoadString(IDS_SHEET_PDF_FAILED));
        return;
    }
    // As the settings files: all bytes under a temporary name first, so that
    // a failure leaves no half file and an old sheet as it was.
    std::filesystem::path leftAt;
    const auto data = std::span(reinterpret_cast<const std::uint8_t*>(bytes->constData()),
                                static_cast<std::size_t>(bytes->size()));
    switch (platform::ReplaceContents(path, data, &leftAt)) {
        case platform::FileResult::Ok: return;
        case platform::FileResult::DiskFull: fail(LoadString(IDS_BACKUP_DISK_FULL)); return;
        case platform::FileResult::CannotOpen:
        case platform::FileResult::Exists: fail(LoadString(IDS_SHEET_CANNOT_CREATE)); return;
        case platform::FileResult::FileError: fail(LoadString(IDS_BACKUP_WRITE_ERROR)); return;
        case platform::FileResult::LeftAside:
            fail(LoadString(IDS_SAVED_ASIDE)
                     .arg(QDir::toNativeSeparators(QString::fromStdU16String(leftAt.u16string())), where));
            return;
    }
    fail(LoadString(IDS_UNKNOWN_ERROR));
}

void CorvanDlg::OnCopySettings() {
    const SheetContent content = SheetNow(*this);
    QGuiApplication::clipboard()->setText(SheetText(content.image, content.fileName, content.when, content.unsaved));
}

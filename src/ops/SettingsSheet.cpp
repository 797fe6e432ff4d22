// The settings sheet: print, export, copy.
#include <QAction>
#include <QBuffer>
#include <QClipboard>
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
#include "ops/SheetPage.h"
#include "ops/SheetPrint.h"
#include "platform/FileIo.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "settings/SettingRows.h"

namespace {

// The sheet of what the window shows now.
SheetContent SheetNow(const CorvanDlg& dlg) {
    return {dlg.ShownImage(), dlg.m_hasFilePath ? QFileInfo(dlg.m_filePath).fileName() : QString(),
            QDateTime::currentDateTime()};
}

// The text file: UTF-8 with a byte-order mark, lines ending in CR LF. Without
// the mark, Notepad before Windows 10 (and other Windows programs still)
// reads the file in the system's ANSI code page and garbles every Japanese
// text; without CR, old Notepad shows it on one line. Editors elsewhere read
// both, and a forum gets the text by copy and paste, which leaves the mark behind.
QByteArray SheetTextFile(const SheetContent& content) {
    QString text = SheetText(content.image, content.fileName, content.when);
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
    if (dlg.m_hasFilePath && QFileInfo(QFileInfo(dlg.m_filePath).absolutePath()).isDir()) {
        return QFileInfo(dlg.m_filePath).absolutePath();
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

// The extension decides; a name with neither takes the type chosen in the dialog.
bool IsTextChoice(const Prompter::FileChoice& choice) {
    const QString suffix = QFileInfo(choice.fileName).suffix().toLower();
    if (suffix == QLatin1String("pdf")) return false;
    if (suffix == QLatin1String("txt")) return true;
    return choice.filter.contains(QLatin1String("*.txt"));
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
    const QString base = m_hasFilePath ? QFileInfo(m_filePath).completeBaseName() : QString();
    const Prompter::FileDialog dialog{
        base.isEmpty() ? QStringLiteral("*.pdf") : base + QStringLiteral(".pdf"), QStringLiteral("pdf"),
        LoadString(IDS_SHEET_FILTER_PDF) + QStringLiteral(";;") + LoadString(IDS_SHEET_FILTER_TEXT),
        SheetFolder(*this)};
    const Prompter::FileChoice choice = ThePrompter().SaveFile(this, dialog);
    if (!choice.chosen) return;
    const std::filesystem::path path(choice.path.toStdU16String());
    if (platform::PathExists(path)) {
        const QString question =
            LoadString(IDS_OVERWRITE_PREFIX) + choice.fileName + LoadString(IDS_OVERWRITE_SUFFIX);
        if (ShowText(question, Prompter::Icon::Warning, Prompter::Buttons::YesNo) != Prompter::Answer::Yes) return;
    }
    const SheetContent content = SheetNow(*this);
    const std::optional<QByteArray> bytes = IsTextChoice(choice) ? SheetTextFile(content) : SheetPdf(content);
    const QString where = QDir::toNativeSeparators(choice.path);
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
    QGuiApplication::clipboard()->setText(SheetText(content.image, content.fileName, content.when));
}

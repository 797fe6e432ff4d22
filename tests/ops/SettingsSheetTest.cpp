/*
 * Drives the settings sheet through the window's own menu commands and checks what comes out: a
 * text file, a PDF, the clipboard text, or a refusal. Most tests queue an answer in `prompter_`,
 * run a command, then compare the result with `SettingRows(work())`, so the expected sections,
 * labels and values follow the settings shown. The last two tests need no window and call the page
 * size and layout functions directly. The language is shared state that outlives a test, so
 * Japanese has to be put back, by the fixture's `TearDown` or by hand where there is no fixture.
 */
#include <QBuffer>
#include <QClipboard>
#include <QFontMetricsF>
#include <QLocale>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <map>

#include "app/Language.h"
#include "ops/SettingsFilesFixture.h"
#include "ops/SheetPage.h"
#include "settings/SettingRows.h"
#include "support/SheetLines.h"

namespace {

// Japanese comes first, so a loop over these ends in English; what follows such a loop and needs
// Japanese must set it again.
constexpr Language kLanguages[] = {Language::Japanese, Language::English};

// The language change reaches widgets as events. Sending the queued ones here, to every receiver
// (nullptr), means a test can look at the window at once, with no event loop run in between.
void UseLanguage(Language language) {
    ApplyLanguage(language);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

// Applied to both sides of a comparison, so that column gaps and line breaks in extracted text do
// not count: "1800 rpm" and "1800   rpm" both become "1800rpm".
QString NoSpaces(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); }

// A poppler tool's output; none when the tool is not installed.
std::optional<QString> Poppler(const char* tool, const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    if (program.isEmpty()) return std::nullopt;
    QProcess process;
    process.start(program, arguments);
    // Waits at most 30 seconds. A tool that runs but prints nothing gives an empty string, not
    // `nullopt`, so the caller's checks fail instead of being skipped.
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

class SettingsSheet : public SettingsFiles {
protected:
    void TearDown() override {
        // The language is not part of the window, so the next test would otherwise start in
        // whatever language this one ended with.
        UseLanguage(Language::Japanese);
        SettingsFiles::TearDown();
    }

    // File > Export Sheet, the dialog answered with `path` and file type `filter`.
    void Export(const QString& path, const QString& filter = QString()) {
        // Queued before the command, which asks the prompter while it runs. An empty `filter`
        // stands for a dialog that reports no chosen type.
        prompter_.files.push_back({true, path, QFileInfo(path).fileName(), filter});
        Command(ID_FILE_EXPORT_SHEET);
    }

    // A recognisable set of values, shown in the window.
    void ShowOdd() {
        SettingsImage image = Defaults();
        // 4660 turns up again in the heading's ID line and in the suggested name, "TMV35-4660-"
        // and the day.
        image.SetDeviceId(4660);
        image.SetRpm1(1800);
        image.SetGearRatio(826);
        image.SetKillSwitchChannel(17);
        image.SetServoLimitHigh(6880);
        Show(image);
    }

    // The settings of a sheet's text, "section/label" -> value with unit; the
    // heading lines in `heading`.
    static std::map<QString, QString> ReadSheet(const QStringList& lines, QStringList* heading) {
        *heading = lines.mid(0, 4);
        return SheetSettings(lines.mid(4));
    }

    // The sheet says what the window shows, each setting under its section,
    // with the heading for `fileName` and a time of about now.
    void ExpectSheetOf(const QString& text, const QString& fileName) {
        QStringList heading;
        std::map<QString, QString> found = ReadSheet(text.split(QLatin1Char('\n')), &heading);
        ASSERT_EQ(heading.size(), 4);
        EXPECT_EQ(heading[0], LoadString(IDS_SHEET_TITLE));
        // The translated date line becomes the pattern, with "(.+)" where the date goes. The text
        // around it is read as pattern too, so it has to match itself there.
        const QRegularExpression date(
            QRegularExpression::anchoredPattern(LoadString(IDS_SHEET_DATE).arg(QStringLiteral("(.+)"))));
        const QRegularExpressionMatch match = date.match(heading[1]);
        ASSERT_TRUE(match.hasMatch()) << heading[1].toStdString();
        const QDateTime when = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd HH:mm"));
        // The sheet gives no seconds: a time taken at 10:15:50 reads back as 10:15:00, already 50
        // s off. The two minutes leave room for that and for a slow run.
        EXPECT_LE(std::abs(when.secsTo(QDateTime::currentDateTime())), 120) << heading[1].toStdString();
        EXPECT_EQ(heading[2],
                  LoadString(IDS_SHEET_FILE).arg(fileName.isEmpty() ? LoadString(IDS_SHEET_NO_FILE) : fileName));
        EXPECT_EQ(heading[3], LoadString(IDS_SHEET_ID).arg(work().deviceId()));
        for (const SettingRow& row : SettingRows(work())) {
            // The ID stands in the heading, checked above, and not among the settings; a second
            // one there would be left in `found` and fail at the end.
            if (row.control == IDC_DEVICE_ID) continue;
            const auto at = found.find(row.group + QLatin1Char('/') + row.label);
            ASSERT_NE(at, found.end()) << row.label.toStdString();
            EXPECT_EQ(at->second, row.Shown()) << row.label.toStdString();
            // Each setting matched is taken out, so what remains after the loop is something the
            // sheet says and the window does not.
            found.erase(at);
        }
        // The message is built only when the check fails, that is when `found` has a first element
        // to name.
        EXPECT_TRUE(found.empty()) << found.begin()->first.toStdString();
    }
};

// The dialog offers both types; the extension decides, else the type chosen,
// whose extension a name without one of the two is given.
TEST_F(SettingsSheet, ExportWritesTheTypeTheNameOrTheChosenFilterSays) {
    // With neither a known extension nor a reported type, PDF is the default: "sheet.v2" becomes
    // "sheet.v2.pdf", its ".v2" kept as part of the name.
    struct Case {
        const char* name;
        int filter;  // string id; 0: none reported
        const char* written;
        bool text;
    } const cases[] = {
        {"sheet.pdf", 0, "sheet.pdf", false},
        {"sheet.txt", 0, "sheet.txt", true},
        {"sheet.TXT", IDS_SHEET_FILTER_PDF, "sheet.TXT", true},
        {"raptor.txt", IDS_SHEET_FILTER_PDF, "raptor.txt", true},
        {"sheet.pdf", IDS_SHEET_FILTER_TEXT, "sheet.pdf", false},
        {"sheet", IDS_SHEET_FILTER_TEXT, "sheet.txt", true},
        {"sheet", IDS_SHEET_FILTER_PDF, "sheet.pdf", false},
        {"sheet.v2", 0, "sheet.v2.pdf", false},
        {"sheet.v2", IDS_SHEET_FILTER_TEXT, "sheet.v2.txt", true},
    };
    ShowOdd();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, such as "f0-sheet.pdf". Several cases write the same name, and
        // in one folder the later ones would meet the earlier file and be asked about replacing
        // it.
        const QString folder = QStringLiteral("f%1-%2").arg(c.filter).arg(QString::fromLatin1(c.name));
        QDir(folder_.path()).mkdir(folder);
        Export(PathOf(folder + QLatin1Char('/') + QString::fromLatin1(c.name)),
               c.filter != 0 ? LoadString(c.filter) : QString());
        // The whole list is compared, so a stray second file, say "sheet" beside "sheet.txt",
        // fails too.
        EXPECT_EQ(QDir(PathOf(folder)).entryList(QDir::Files), QStringList{QString::fromLatin1(c.written)});
        const QByteArray bytes = ReadFile(PathOf(folder + QLatin1Char('/') + QString::fromLatin1(c.written)));
        // The content has to follow the type as well as the name: a UTF-8 byte-order mark opens
        // the text, "%PDF-" the PDF.
        EXPECT_TRUE(bytes.startsWith(c.text ? "\xEF\xBB\xBF" : "%PDF-")) << bytes.left(8).toStdString();
    }
    EXPECT_TRUE(prompter_.shown.empty());
    // The dialog of the last case: the name it suggests still comes from the governor and the day,
    // whatever was exported before.
    const Prompter::FileDialog& dialog = prompter_.fileDialogs.back();
    EXPECT_EQ(dialog.filter, LoadString(IDS_SHEET_FILTER_PDF) + ";;" + LoadString(IDS_SHEET_FILTER_TEXT));
    EXPECT_EQ(dialog.defaultExtension, "") << "the program gives the extension, not the dialog";
    EXPECT_EQ(dialog.initialName,
              QStringLiteral("TMV35-4660-%1.pdf").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))))
        << "no settings file: the governor's and the day's";
}

// A sheet never takes the place of settings: no .edt name, not the open
// settings file whatever its name, no name Windows reserves.
TEST_F(SettingsSheet, ExportNeverWritesOverASettingsFile) {
    ShowOdd();
    // Not an .edt name, so the refusals further down can come only from this being the open file.
    const QString open = PathOf("heli.settings");
    WriteFile(open, Bytes(work()));
    Choose(open);
    prompter_.answers.push_back(Prompter::Answer::Discard);  // the new settings shown are kept nowhere
    Command(ID_FILE_OPEN);
    // Without an open file the second half of the test would have nothing to protect, so stop
    // here.
    ASSERT_FALSE(dlg().FilePath().isEmpty());
    WriteFile(PathOf("other.edt"), Bytes(Defaults()));
    struct Refusal {
        QString chosen;
        QString filter;
        // The one message expected; empty where the export is to go through without any.
        QString said;
    } const refusals[] = {
        {"other.edt", QString(), LoadString(IDS_SHEET_NOT_OVER_SETTINGS).arg("other.edt")},
        {"new.EDT", QString(), LoadString(IDS_SHEET_NOT_OVER_SETTINGS).arg("new.EDT")},
        {"heli.settings.txt", QString(), QString()},  // another name: written
        {"CON.pdf", QString(), LoadString(IDS_NAME_NOT_ON_WINDOWS).arg("CON.pdf")},
        {"nul.txt", QString(), LoadString(IDS_NAME_NOT_ON_WINDOWS).arg("nul.txt")},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.chosen.toStdString());
        prompter_.shown.clear();
        // Refused names include one that exists (other.edt) and ones that do not; a refusal must
        // neither remove the first nor create the others.
        const bool existed = QFileInfo::exists(PathOf(r.chosen));
        Export(PathOf(r.chosen), r.filter);
        if (r.said.isEmpty()) {
            EXPECT_TRUE(prompter_.shown.empty());
            continue;
        }
        // Fatal on a mismatch, because the next check indexes `shown[0]`.
        ASSERT_EQ(prompter_.Texts(), std::vector<QString>{r.said});
        EXPECT_EQ(prompter_.shown[0].icon, Prompter::Icon::Error);
        EXPECT_EQ(QFileInfo::exists(PathOf(r.chosen)), existed);
    }
    // That the file still exists does not show it was left alone, so its bytes are compared too.
    EXPECT_EQ(ReadFile(PathOf("other.edt")), Bytes(Defaults()));
    // The open file by its own name, and by another way to it.
    const QString link = PathOf("link-to-heli.pdf");
#ifdef Q_OS_WIN
    const bool linked = false;  // a shortcut is a file of its own, not a way to another
#else
    // The link's own name ends in .pdf and would be accepted; only following it to its target
    // reveals the open file. Where no link can be made, the loop below tries the plain path alone.
    const bool linked = QFile::link(open, link);
#endif
    for (const QString& same : linked ? QStringList{open, link} : QStringList{open}) {
        SCOPED_TRACE(same.toStdString());
        prompter_.shown.clear();
        Export(same, LoadString(IDS_SHEET_FILTER_PDF));
        // The refusal is the only message: although the file exists, no question about replacing
        // it comes first.
        ASSERT_EQ(prompter_.Texts(),
                  std::vector<QString>{LoadString(IDS_SHEET_NOT_OVER_OPEN_FILE).arg(QFileInfo(same).fileName())});
        EXPECT_EQ(ReadFile(open), Bytes(work())) << "the settings file is as it was";
    }
    EXPECT_TRUE(prompter_.unexpectedQuestions.empty());
}

// Settings that are not those of the file named are marked so on the sheet.
TEST_F(SettingsSheet, TheSheetMarksSettingsNotSavedToItsFile) {
    ShowOdd();
    const QString path = PathOf("heli-a.edt");
    Choose(path);
    // The settings now match heli-a.edt, so the first pass, "as saved", must show the bare name.
    Command(ID_FILE_SAVE_AS);
    for (const Language language : kLanguages) {
        UseLanguage(language);
        for (const bool edited : {false, true}) {
            SCOPED_TRACE(edited ? "edited" : "as saved");
            // The value differs by language so that the second round is a real edit: after 1666 is
            // saved in the Japanese round, moving to 1666 again would change nothing and bring no
            // mark.
            if (edited) Move(IDC_RPM2_SLIDER, language == Language::English ? 1777 : 1666);
            Command(ID_FILE_COPY_SETTINGS);
            // Index 2 is the file line of the heading, after title and date.
            const QString fileLine = QApplication::clipboard()->text().split(QLatin1Char('\n'))[2];
            // The mark is spelled out here and not loaded from the strings, so its wording in each
            // language is checked as well.
            const QString name = language == Language::English ? QStringLiteral("heli-a.edt (not saved)")
                                                               : QStringLiteral("heli-a.edt (未保存)");
            EXPECT_EQ(fileLine, LoadString(IDS_SHEET_FILE).arg(edited ? name : QStringLiteral("heli-a.edt")));
            // Saving takes the mark away again, which the next language's "as saved" pass relies
            // on.
            if (edited) Command(ID_FILE_SAVE);
        }
    }
    // A Save As that fails names a file that does not hold these settings.
    UseLanguage(Language::Japanese);
    prompter_.shown.clear();
    // The folder "missing" is never made, so the write has to fail.
    Choose(PathOf("missing/heli-b.edt"));
    Command(ID_FILE_SAVE_AS);
    ASSERT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_FILE_WRITE_ERROR)});
    EXPECT_TRUE(dlg().isWindowModified());
    Command(ID_FILE_COPY_SETTINGS);
    EXPECT_EQ(QApplication::clipboard()->text().split(QLatin1Char('\n'))[2],
              LoadString(IDS_SHEET_FILE).arg(QStringLiteral("heli-b.edt (未保存)")));
}

// The text file, read back line by line against what the window shows, in
// both languages, with the window's file and without one.
TEST_F(SettingsSheet, TextExportHoldsEverySettingAsTheWindowShowsIt) {
    ShowOdd();
    for (const Language language : kLanguages) {
        UseLanguage(language);
        for (const QString& file : {QString(), PathOf("heli 600.edt")}) {
            SCOPED_TRACE(file.toStdString());
            if (file.isEmpty()) {
                // The same settings from no file.
                model::SettingsDocument unfiled;
                // The new document has no file; it takes over the image, so the values stay and
                // only the name goes.
                unfiled.Replace(dlg().m_doc.Image());
                dlg().m_doc = unfiled;
            } else {
                // This also makes the settings count as saved, since the file line is expected
                // without the "not saved" mark.
                dlg().m_doc.SavedFile(file.toStdU16String());  // as saved there
            }
            const QString path = PathOf("sheet.txt");
            // Each pass writes the same path. Left in place, the last pass's file would bring up
            // the question about replacing it, or pass for the new one.
            QFile::remove(path);
            Export(path);
            const QByteArray bytes = ReadFile(path);
            ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "a byte-order mark, for Windows' editors";
            // Equal counts mean that no LF stands without its CR.
            EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n')) << "every line ends in CR LF";
            // Drops the three bytes of the mark and the CRs, which leaves the plain LF form that
            // the clipboard check hands over as it is.
            ExpectSheetOf(QString::fromUtf8(bytes.mid(3)).remove(QLatin1Char('\r')),
                          file.isEmpty() ? QString() : QStringLiteral("heli 600.edt"));
        }
    }
    // The last pass had a settings file, so the suggestion follows it: "heli 600.edt" gives "heli
    // 600.pdf", in the same folder.
    EXPECT_EQ(prompter_.fileDialogs.back().initialName, "heli 600.pdf");
    EXPECT_EQ(prompter_.fileDialogs.back().directory, folder_.path());
    EXPECT_TRUE(prompter_.shown.empty());
}

// The clipboard gets the same sheet as the text file, but with plain LF line ends and no
// byte-order mark: `ExpectSheetOf` takes it unstripped, and either would spoil the heading lines.
TEST_F(SettingsSheet, CopyPutsTheSheetOnTheClipboard) {
    ShowOdd();
    for (const Language language : kLanguages) {
        UseLanguage(language);
        // Otherwise a copy that did nothing could pass on text left from before.
        QGuiApplication::clipboard()->clear();
        Command(ID_FILE_COPY_SETTINGS);
        ExpectSheetOf(QGuiApplication::clipboard()->text(), QString());
    }
}

// The PDF's text, as a reader extracts it: every section and label in the
// window's language, with its value, on one page, the fonts embedded.
TEST_F(SettingsSheet, PdfExportIsOnePageInTheWindowsLanguage) {
    ShowOdd();
    for (const Language language : kLanguages) {
        UseLanguage(language);
        SCOPED_TRACE(language == Language::Japanese ? "Japanese" : "English");
        const QString path = PathOf(language == Language::Japanese ? "sheet-ja.pdf" : "sheet-en.pdf");
        Export(path);
        ASSERT_TRUE(ReadFile(path).startsWith("%PDF-"));
        // "-layout" keeps the page's columns, so a label and its value stay on one line; the final
        // "-" sends the text to standard output, where `Poppler` reads it.
        const std::optional<QString> text = Poppler("pdftotext", {QStringLiteral("-layout"), path, QStringLiteral("-")});
        // This leaves the whole test, not just the pass, so without the tool only the first
        // language's PDF header has been checked.
        if (!text) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the PDF's text is not checked";
        const QString found = NoSpaces(*text);
        EXPECT_TRUE(found.contains(NoSpaces(LoadString(IDS_SHEET_TITLE))));
        // The empty argument leaves just the words around the date. The look-alike radical would
        // come from a font's map back to characters, and a search for the real character would
        // then miss it.
        EXPECT_TRUE(found.contains(NoSpaces(LoadString(IDS_SHEET_DATE).arg(QString()))));  // 日付, not ⽇付
        EXPECT_TRUE(found.contains(NoSpaces(LoadString(IDS_SHEET_FILE).arg(LoadString(IDS_SHEET_NO_FILE)))));
        EXPECT_TRUE(found.contains(NoSpaces(LoadString(IDS_SHEET_ID).arg(4660))));
        for (const SettingRow& row : SettingRows(work())) {
            if (row.control == IDC_DEVICE_ID) continue;
            EXPECT_TRUE(found.contains(NoSpaces(row.group))) << row.group.toStdString();
            // Searched for as one run, so the value has to follow its own label; a number that
            // merely occurs elsewhere on the page does not count.
            EXPECT_TRUE(found.contains(NoSpaces(row.label + row.value + row.unit))) << row.label.toStdString();
        }
        const std::optional<QString> info = Poppler("pdfinfo", {path});
        ASSERT_TRUE(info);
        // The multiline option lets ^ and $ match at each line of the output and not only at its
        // ends.
        EXPECT_TRUE(info->contains(QRegularExpression(QStringLiteral("^Pages:\\s+1$"),
                                                      QRegularExpression::MultilineOption)))
            << info->toStdString();
        // The columns "emb" and "uni": each font in the file, with its map
        // back to the characters (Qt names no subset: "sub" says no).
        const std::optional<QString> fonts = Poppler("pdffonts", {path});
        ASSERT_TRUE(fonts);
        // The first two lines are the table's column names and the rule under them.
        const QStringList lines = fonts->split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        // With no fonts listed, the loop below would pass without checking anything.
        EXPECT_FALSE(lines.isEmpty());
        for (const QString& line : lines) {
            // The three columns are emb, sub and uni: "yes no yes" passes, while "no no yes", a
            // font not embedded, fails.
            EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("\\byes\\s+(yes|no)\\s+yes\\b"))))
                << "embedded with its Unicode map: " << line.toStdString();
        }
    }
}

// Three ways to fail: the folder is missing, a file stands in its place, or it may not be written
// to. Each must give the same reason and one message.
TEST_F(SettingsSheet, FailedExportNamesTheFileSaysWhyAndLeavesNothing) {
    WriteFile(PathOf("plain-file"), "x");
    QDir().mkdir(PathOf("read-only"));
    QFile::setPermissions(PathOf("read-only"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Whoever may write everywhere (root) finds the read-only folder open.
    bool readOnlyHolds = true;
    {
        QFile probe(PathOf("read-only/probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            readOnlyHolds = false;
            // Removed so that the folder is empty again when its contents are listed below.
            probe.remove();
        }
    }
    for (const char* name : {"no-such-folder/sheet.pdf", "plain-file/sheet.txt", "read-only/sheet.pdf"}) {
        SCOPED_TRACE(name);
        if (!readOnlyHolds && QByteArray(name).startsWith("read-only")) continue;
        const QString path = PathOf(name);
        const QDir folder = QFileInfo(path).dir();
        // Hidden and system entries are listed too, so a temporary file left by the failed export
        // would show up as a difference afterwards.
        const QStringList before = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        prompter_.shown.clear();
        Export(path);
        ASSERT_EQ(prompter_.shown.size(), 1u);
        EXPECT_EQ(prompter_.shown[0].text, LoadString(IDS_SHEET_EXPORT_FAILED)
                                               .arg(QDir::toNativeSeparators(path), LoadString(IDS_SHEET_CANNOT_CREATE)));
        EXPECT_EQ(prompter_.shown[0].icon, Prompter::Icon::Error);
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
    }
    // Undoes the permissions set at the start, so the folder can be written to again.
    QFile::setPermissions(PathOf("read-only"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// An existing file is replaced only when the user says so.
TEST_F(SettingsSheet, ExportOverAFileAsksFirst) {
    const QString path = PathOf("old.txt");
    for (const Prompter::Answer answer : {Prompter::Answer::No, Prompter::Answer::Yes}) {
        // Written anew for each answer, so both start from the same content.
        WriteFile(path, "old");
        prompter_.answers = {answer};
        Export(path);
        // One comparison for both answers: after No the file must still read "old", after Yes it
        // must not.
        EXPECT_EQ(ReadFile(path) == "old", answer == Prompter::Answer::No);
    }
    EXPECT_TRUE(prompter_.unexpectedQuestions.empty());
}

// The United Kingdom is the telling row: `QLocale` gives it an imperial system of its own, so
// choosing Letter for whatever is not metric would be wrong there.
TEST(SheetPageSize, LetterWhereTheLocaleMeasuresInUsUnitsElseA4) {
    struct Case {
        QLocale locale;
        QPageSize::PageSizeId size;
    } const cases[] = {
        {QLocale(QLocale::Japanese, QLocale::Japan), QPageSize::A4},
        {QLocale(QLocale::English, QLocale::UnitedStates), QPageSize::Letter},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), QPageSize::A4},
        {QLocale(QLocale::German, QLocale::Germany), QPageSize::A4},
    };
    for (const Case& c : cases) EXPECT_EQ(SheetPageSize(c.locale).id(), c.size) << c.locale.name().toStdString();
}

// Everything on the page, nothing over anything else, every text inside its
// place: on both papers, in both languages, with a file name that must wrap.
TEST(SheetLayoutTest, EverythingFitsOnePage) {
    SettingsImage image;
    image.ReplaceBlock(kFactoryDefaults);
    // 16 characters eight times over, with no space to break at, so the name can wrap only between
    // characters.
    const QString longName = QString(QStringLiteral("とても長い名前のヘリコプター設定")).repeated(8) + ".edt";
    for (const Language language : kLanguages) {
        ApplyLanguage(language);
        // The locale sets the paper and the language sets the texts, so they are varied
        // independently: two by two, each with and without a file name, makes eight layouts.
        for (const QLocale& locale : {QLocale(QLocale::Japanese, QLocale::Japan),
                                      QLocale(QLocale::English, QLocale::UnitedStates)}) {
            for (const QString& name : {QString(), longName}) {
                SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(static_cast<int>(language)).arg(locale.name(), name).toStdString());
                QBuffer buffer;
                buffer.open(QIODevice::WriteOnly);
                QPdfWriter writer(&buffer);
                // The page has to be set up first, because the layout is measured against this
                // writer. Nothing is painted; only the positions are checked.
                SetUpSheetPage(writer, locale);
                const SheetLayout layout = LayOutSheet({image, name, QDateTime::currentDateTime()}, writer);
                EXPECT_TRUE(layout.fits);
                EXPECT_GE(layout.pointSize, 7.0) << "still readable";
                const double slack = 0.5;  // of a device pixel: 1/2400 inch
                std::vector<QString> labels;
                for (std::size_t i = 0; i < layout.texts.size(); ++i) {
                    const SheetLayout::Text& t = layout.texts[i];
                    labels.push_back(t.text);
                    EXPECT_TRUE(layout.page.adjusted(-slack, -slack, slack, slack).contains(t.rect))
                        << t.text.toStdString();
                    // Measured again with the text's own font and flags on the same device, so
                    // wrapped lines count towards the height needed.
                    const QRectF needed = QFontMetricsF(t.font, &writer).boundingRect(t.rect, t.flags, t.text);
                    EXPECT_LE(needed.width(), t.rect.width() + slack) << t.text.toStdString();
                    EXPECT_LE(needed.height(), t.rect.height() + slack) << t.text.toStdString();
                    // Compares with earlier texts only, so each pair is looked at once and no text
                    // with itself.
                    for (std::size_t j = 0; j < i; ++j) {
                        const QRectF both = t.rect.intersected(layout.texts[j].rect);
                        // Only an overlap beyond the slack in both directions counts: texts that
                        // share an edge, or overlap by 0.3 of a pixel in height, pass however wide
                        // they are.
                        EXPECT_TRUE(both.width() <= slack || both.height() <= slack)
                            << t.text.toStdString() << " over " << layout.texts[j].text.toStdString();
                    }
                }
                // A layout that left rows out would fit easily, so each setting's label must be
                // among the texts placed.
                for (const SettingRow& row : SettingRows(image)) {
                    if (row.control == IDC_DEVICE_ID) continue;
                    EXPECT_NE(std::find(labels.begin(), labels.end(), row.label), labels.end()) << row.label.toStdString();
                }
            }
        }
    }
    // There is no fixture here to put the language back.
    ApplyLanguage(Language::Japanese);
}

}  // namespace

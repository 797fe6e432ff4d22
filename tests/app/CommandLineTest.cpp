// The command line without a window: --sheet, --diff and --lang, run as the
// program itself with no display at all, read back against the one model of
// the settings the window shows.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <map>

#if defined(_WIN32)
#include <windows.h>
#undef LoadString  // the string table's, not the system's
#endif

#include "app/CorvanApp.h"
#include "app/Language.h"
#include "platform/SystemText.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "settings/SettingRows.h"
#include "support/SheetLines.h"

namespace {

TEST(CommandLineParse, SheetDiffAndLangAreTakenOrRefusedAsAWhole) {
    using Action = CorvanApp::Arguments::Action;
    const struct {
        QStringList arguments;
        Action action;
        QStringList files;
        std::optional<Language> language;
        QString error;  // for Error: the message, or a word it must name
    } cases[] = {
        {{"Tavrin", "--sheet", "a.edt"}, Action::Sheet, {"a.edt"}, {}, ""},
        {{"Tavrin", "--diff", "dir/a.edt", "b.edt", "--lang", "en"},
         Action::Diff,
         {"dir/a.edt", "b.edt"},
         Language::English,
         ""},
        {{"Tavrin", "--lang=ja", "--sheet", "--", "-odd.edt"},
         Action::Sheet,
         {"-odd.edt"},
         Language::Japanese,
         ""},
        {{"Tavrin", "--lang", "en"}, Action::Run, {}, Language::English, ""},
        {{"Tavrin", "--sheet"}, Action::Error, {}, {}, LoadString(IDS_ARG_SHEET_NO_FILE)},
        {{"Tavrin", "--sheet", "a.edt", "start.edt"},
         Action::Error,
         {"a.edt", "start.edt"},
         {},
         "start.edt"},
        {{"Tavrin", "--diff", "a.edt"},
         Action::Error,
         {"a.edt"},
         {},
         LoadString(IDS_ARG_DIFF_FILES)},
        {{"Tavrin", "--diff", "a.edt", "b.edt", "c.edt"},
         Action::Error,
         {"a.edt", "b.edt", "c.edt"},
         {},
         LoadString(IDS_ARG_DIFF_FILES)},
        {{"Tavrin", "--sheet", "--diff", "a.edt", "b.edt"},
         Action::Error,
         {},
         {},
         LoadString(IDS_ARG_SHEET_AND_DIFF)},
        {{"Tavrin", "--sheet", "--sheet", "a.edt"}, Action::Error, {"a.edt"}, {}, "--sheet"},
        {{"Tavrin", "--sheet", "a.edt", "--port", "/dev/ttyUSB0"},
         Action::Error,
         {"a.edt"},
         {},
         "--port"},
        {{"Tavrin", "--lang"}, Action::Error, {}, {}, LoadString(IDS_ARG_LANG_NO_VALUE)},
        {{"Tavrin", "--lang", "de", "--sheet", "a.edt"}, Action::Error, {"a.edt"}, {}, "de"},
        {{"Tavrin", "--lang", "en", "--lang", "ja"},
         Action::Error,
         {},
         Language::English,
         "--lang"},
        // The usage wins over anything wrong beside it, in the language asked for,
        {{"Tavrin", "--sheet", "--help", "--lang", "en"}, Action::Help, {}, Language::English, ""},
        // but not over an option or a language that does not exist.
        {{"Tavrin", "--version", "--bogus"}, Action::Error, {}, {}, "--bogus"},
        {{"Tavrin", "--lang", "fr", "--version"}, Action::Error, {}, {}, "fr"},
        {{"Tavrin", "--help", "--lang=de"}, Action::Error, {}, {}, "de"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CorvanApp::Arguments parsed = CorvanApp::ParseArguments(c.arguments);
        EXPECT_EQ(parsed.action, c.action);
        EXPECT_EQ(parsed.language, c.language);
        EXPECT_TRUE(parsed.startFile.isEmpty()) << "no file to open in a window";
        // Even a mistake in them is said without a window.
        EXPECT_EQ(parsed.withoutWindow,
                  c.arguments.contains("--sheet") || c.arguments.contains("--diff"));
        if (c.action == Action::Error) {
            EXPECT_TRUE(parsed.error.contains(c.error)) << parsed.error.toStdString();
        } else {
            EXPECT_EQ(parsed.files, c.files);
        }
    }
}

// Windows reaches the adapter through the D2XX driver only: its usage has no
// --port, in either language, and keeps every other option.
TEST(CommandLineUsage, PortOnlyWhereThereAreSerialPorts) {
#if defined(_WIN32)
    EXPECT_FALSE(CorvanApp::kSerialPorts);
#else
    EXPECT_TRUE(CorvanApp::kSerialPorts);
#endif
    for (const Language language : {Language::English, Language::Japanese}) {
        ApplyLanguage(language);
        const QString with = CorvanApp::Usage(QStringLiteral("Tavrin"), true);
        const QString without = CorvanApp::Usage(QStringLiteral("Tavrin"), false);
        EXPECT_TRUE(with.contains(QLatin1String("--port")));
        EXPECT_FALSE(without.contains(QLatin1String("--port"))) << without.toStdString();
        for (const char* option : {"--sheet", "--diff", "--lang", "--help", "--version", "[SETTINGS.edt]", "設定ファイル.edt"}) {
            if (with.contains(QLatin1String(option)) || with.contains(QString::fromUtf8(option))) {
                EXPECT_TRUE(without.contains(QString::fromUtf8(option))) << option;
            }
        }
    }
    ApplyLanguage(Language::Japanese);
}

#if defined(TAVRIN_EXECUTABLE)

struct Ran {
    int code = -1;
    QString out;
    QString err;
};

// The program itself with no window system: no display, no platform named.
// The system's language is the other one, so that only --lang can choose.
// `platform` is given only for a plain start, which makes a QApplication.
Ran RunTavrin(const QStringList& arguments, const QString& configHome,
              const QString& platform = QString()) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    const bool english = arguments.contains(QLatin1String("en"));
    environment.insert(QStringLiteral("LANGUAGE"),
                       english ? QStringLiteral("ja") : QStringLiteral("en"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    // The simulated adapter, where it is on the search path, starts its log
    // at the first D2XX call.
    environment.insert(QStringLiteral("GOVSIM_LOG"), QDir(configHome).filePath(QStringLiteral("govsim.log")));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TAVRIN_EXECUTABLE), arguments);
    Ran ran;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "still running";
        return ran;
    }
    ran.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    ran.out = QString::fromUtf8(process.readAllStandardOutput());
    ran.err = QString::fromUtf8(process.readAllStandardError());
    return ran;
}

QStringList Lines(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

SettingsImage Image(std::uint16_t id) {
    SettingsImage image;
    image.ReplaceBlock(kFactoryDefaults);
    image.SetDeviceId(id);
    return image;
}

// A differing setting as a line of --diff says it.
struct DiffLine {
    QString group;
    QString label;
    QString from;
    QString to;
    bool operator==(const DiffLine&) const = default;
};

std::ostream& operator<<(std::ostream& out, const DiffLine& line) {
    return out
           << (line.group + " | " + line.label + " | " + line.from + " | " + line.to).toStdString();
}

// "section / label: A → B", or "label: A → B" for a byte no control shows.
DiffLine ReadDiffLine(const QString& line) {
    DiffLine read;
    // A value may hold ": " ("8.00 : 1"), a label does not.
    const qsizetype slash = line.indexOf(QLatin1String(" / "));
    const qsizetype colon = line.indexOf(QLatin1String(": "), std::max<qsizetype>(slash, 0));
    const qsizetype arrow = line.indexOf(QStringLiteral(" → "), colon);
    if (arrow < 0 || colon < 0)
        return {QString(), line, QString(), QString()};
    read.group = slash < 0 ? QString() : line.left(slash);
    read.label = slash < 0 ? line.left(colon) : line.mid(slash + 3, colon - slash - 3);
    read.from = line.mid(colon + 2, arrow - colon - 2);
    read.to = line.mid(arrow + 3);
    return read;
}

class CommandLineFiles : public ::testing::Test {
protected:
    void SetUp() override {
        a_ = Image(4660);
        // The same settings from another governor, with its own checksum.
        SettingsImage same = Image(4661);
        same.SetChecksum(0xBEEF);
        b_ = Image(4661);
        b_.SetKillSwitchChannel(17);
        b_.SetGearRatio(826);
        b_.SetServoLimitHigh(6880);
        b_[13] ^= 0xFF;
        Write("a.edt", a_.bytes());
        Write("same.edt", same.bytes());
        Write("b.edt", b_.bytes());
        Write("short.edt", QByteArray(84, '\0'));
        Write("long.edt", QByteArray(86, '\0'));
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.edt")));
        Write("unreadable.edt", a_.bytes());
        QFile::setPermissions(Path("unreadable.edt"), QFileDevice::Permissions());
    }
    void TearDown() override { ApplyLanguage(Language::Japanese); }

    void Write(const QString& name, const std::array<std::uint8_t, SettingsImage::kSize>& bytes) {
        Write(name, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                               static_cast<qsizetype>(bytes.size())));
    }
    void Write(const QString& name, const QByteArray& bytes) {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    Ran Run(const QStringList& arguments) { return RunTavrin(arguments, config_.path()); }

    QTemporaryDir dir_;
    QTemporaryDir config_;
    SettingsImage a_;
    SettingsImage b_;
};

// What --diff a b must say: the settings b_ changed, in the window's order,
// then the byte no control shows; never the governors' IDs.
std::vector<DiffLine> ExpectedDiff(const SettingsImage& a, const SettingsImage& b) {
    std::vector<DiffLine> expected;
    const std::vector<SettingRow> from = SettingRows(a);
    const std::vector<SettingRow> to = SettingRows(b);
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (from[i].control == IDC_KILL_SWITCH_CHANNEL || from[i].control == IDC_GEAR_RATIO_EDIT ||
            from[i].control == IDC_LIMIT_HIGH_DISPLAY) {
            EXPECT_NE(from[i].Shown(), to[i].Shown());
            expected.push_back({from[i].group, from[i].label, from[i].Shown(), to[i].Shown()});
        }
    }
    expected.push_back({QString(), LoadString(IDS_VERIFY_BYTE).arg(13), QStringLiteral("0x07"),
                        QStringLiteral("0xF8")});
    return expected;
}

#if !defined(_WIN32)
// Output that does not reach its file is no answer: a full disk is said on
// standard error, with exit code 2, whatever was asked.
TEST_F(CommandLineFiles, OutputThatCannotBeWrittenIsAnError) {
    ApplyLanguage(Language::English);
    const QString said = LoadString(IDS_CLI_OUTPUT_FAILED).arg(QStringLiteral("Tavrin"), QString());
    const QStringList runs[] = {
        {"--lang", "en", "--sheet", Path("a.edt")},
        {"--lang", "en", "--diff", Path("a.edt"), Path("b.edt")},
        {"--lang", "en", "--version"},
        {"--lang", "en", "--help"},
    };
    for (const QStringList& arguments : runs) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QStringLiteral(TAVRIN_EXECUTABLE), arguments);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), CorvanApp::kExitCommandLine);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_TRUE(err.contains(said)) << err.toStdString();
        EXPECT_TRUE(err.contains(QLatin1String("No space left on device"))) << err.toStdString();
    }
}
#endif

#if defined(_WIN32)
// The same on Windows, for the windowed program and its console companion:
// standard output a file opened for reading only, which refuses every write.
// The reason said is the refusal's own, not an error left from before.
TEST_F(CommandLineFiles, OutputThatCannotBeWrittenIsAnErrorOnWindows) {
    ApplyLanguage(Language::English);
    const QString refused = QString::fromStdString(platform::SystemErrorText(ERROR_ACCESS_DENIED));
    ASSERT_FALSE(refused.isEmpty());
    Write("out.txt", QByteArray());
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE readOnly = CreateFileW(
        reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(Path("out.txt")).utf16()),
        GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(readOnly, INVALID_HANDLE_VALUE);
    const struct {
        const char* program;
        const char* name;
    } programs[] = {{TAVRIN_EXECUTABLE, "Tavrin"}, {TAVRIN_CLI_EXECUTABLE, "tavrin-cli"}};
    const QStringList runs[] = {
        {"--lang", "en", "--sheet", QDir::toNativeSeparators(Path("a.edt"))},
        {"--lang", "en", "--diff", QDir::toNativeSeparators(Path("a.edt")),
         QDir::toNativeSeparators(Path("b.edt"))},
        {"--lang", "en", "--version"},
    };
    for (const auto& program : programs) {
        for (const QStringList& arguments : runs) {
            SCOPED_TRACE(QStringLiteral("%1 %2")
                             .arg(QLatin1String(program.name), arguments.join(' '))
                             .toStdString());
            QProcess process;
            process.setCreateProcessArgumentsModifier(
                [readOnly](QProcess::CreateProcessArguments* args) {
                    args->startupInfo->hStdOutput = readOnly;
                });
            process.start(QString::fromLocal8Bit(program.program), arguments);
            ASSERT_TRUE(process.waitForFinished(60000));
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process.exitCode(), CorvanApp::kExitCommandLine);
            const QString err = QString::fromUtf8(process.readAllStandardError());
            EXPECT_TRUE(err.contains(
                LoadString(IDS_CLI_OUTPUT_FAILED).arg(QLatin1String(program.name), refused)))
                << err.toStdString();
        }
    }
    CloseHandle(readOnly);
    EXPECT_EQ(QFileInfo(Path("out.txt")).size(), 0);
}
#endif

TEST_F(CommandLineFiles, ExitCodesAndWhatIsSaidWhere) {
    const QString differs = QStringLiteral("differs");  // stands for the lines ExpectedDiff gives
    // Where the system lets the owner read a file without read permission
    // (root; Windows, where it only makes the file read-only), that case is skipped.
    QFile probe(Path("unreadable.edt"));
    const bool unreadable = !probe.open(QIODevice::ReadOnly);
    for (const Language language : {Language::Japanese, Language::English}) {
        ApplyLanguage(language);
        const QString lang =
            language == Language::English ? QStringLiteral("en") : QStringLiteral("ja");
        // In the language of the run.
        const struct {
            QStringList arguments;
            int code;
            QString out;           // exactly; or `differs`
            QStringList errNames;  // what standard error must name (nothing when empty)
            bool needsUnreadable = false;
        } cases[] = {
            {{"--diff", Path("a.edt"), Path("same.edt")}, CorvanApp::kExitDone, "", {}},
            {{"--diff", Path("a.edt"), Path("b.edt")}, CorvanApp::kExitDifferent, differs, {}},
            {{"--sheet", Path("missing.edt")},
             CorvanApp::kExitCommandLine,
             "",
             {QDir::toNativeSeparators(Path("missing.edt")), LoadString(IDS_FILE_MISSING)}},
            {{"--sheet", Path("folder.edt")},
             CorvanApp::kExitCommandLine,
             "",
             {QDir::toNativeSeparators(Path("folder.edt")), LoadString(IDS_FILE_IS_FOLDER)}},
            {{"--sheet", Path("short.edt")},
             CorvanApp::kExitCommandLine,
             "",
             {QDir::toNativeSeparators(Path("short.edt")),
              LoadString(IDS_FILE_WRONG_SIZE).arg(84).arg(85)}},
            {{"--diff", Path("a.edt"), Path("long.edt")},
             CorvanApp::kExitCommandLine,
             "",
             {QDir::toNativeSeparators(Path("long.edt")),
              LoadString(IDS_FILE_WRONG_SIZE).arg(86).arg(85)}},
            // Both bad files are named, each with its reason.
            {{"--diff", Path("missing.edt"), Path("short.edt")},
             CorvanApp::kExitCommandLine,
             "",
             {LoadString(IDS_FILE_MISSING), LoadString(IDS_FILE_WRONG_SIZE).arg(84).arg(85)}},
            {{"--sheet", Path("unreadable.edt")},
             CorvanApp::kExitCommandLine,
             "",
             {QDir::toNativeSeparators(Path("unreadable.edt")), LoadString(IDS_FILE_DENIED)},
             true},
            {{"--diff", Path("a.edt")},
             CorvanApp::kExitCommandLine,
             "",
             {LoadString(IDS_ARG_DIFF_FILES), "--help"}},
            {{"--sheet"}, CorvanApp::kExitCommandLine, "", {LoadString(IDS_ARG_SHEET_NO_FILE)}},
            {{"--sheet", "--diff", Path("a.edt"), Path("b.edt")},
             CorvanApp::kExitCommandLine,
             "",
             {LoadString(IDS_ARG_SHEET_AND_DIFF)}},
            {{"--sheet", Path("a.edt"), "start.edt"},
             CorvanApp::kExitCommandLine,
             "",
             {"start.edt"}},
            {{"--lang", "xx", "--sheet", Path("a.edt")},
             CorvanApp::kExitCommandLine,
             "",
             {"--lang", "xx"}},
        };
        for (const auto& c : cases) {
            if (c.needsUnreadable && !unreadable)
                continue;
            // A case that gives its own --lang is said in whichever language.
            const QStringList arguments = c.arguments.contains("--lang")
                                              ? c.arguments
                                              : QStringList{"--lang", lang} + c.arguments;
            SCOPED_TRACE(arguments.join(' ').toStdString());
            const Ran ran = Run(arguments);
            EXPECT_EQ(ran.code, c.code) << ran.err.toStdString();
            if (c.out == differs) {
                std::vector<DiffLine> said;
                for (const QString& line : Lines(ran.out))
                    said.push_back(ReadDiffLine(line));
                EXPECT_EQ(said, ExpectedDiff(a_, b_)) << ran.out.toStdString();
            } else {
                EXPECT_EQ(ran.out.toStdString(), c.out.toStdString());
            }
            for (const QString& name : c.errNames) {
                EXPECT_TRUE(ran.err.contains(name))
                    << name.toStdString() << " in " << ran.err.toStdString();
            }
            if (c.errNames.isEmpty()) {
                EXPECT_EQ(ran.err.toStdString(), "");
            }
            // Each message names the program, as a command-line tool's do.
            for (const QString& line : Lines(ran.err)) {
                EXPECT_TRUE(line.startsWith(QLatin1String("Tavrin: ")) ||
                            line.contains(QLatin1String("--help")))
                    << line.toStdString();
            }
        }
    }
#if !defined(_WIN32)
    // --lang is for the run it is given to: nothing is stored. (Windows keeps
    // the choice in the user's own profile, which the runs share with the user.)
    const QString ini = QDir(config_.path()).filePath(QStringLiteral("Tavrin/Tavrin.ini"));
    EXPECT_FALSE(QSettings(ini, QSettings::IniFormat).contains(QStringLiteral("language")));
    // Only files were read: no D2XX call reached the simulated adapter on the
    // library search path (CTest puts it there).
    if (qEnvironmentVariable("LD_LIBRARY_PATH").contains(QLatin1String("sim"))) {
        EXPECT_FALSE(QFileInfo::exists(QDir(config_.path()).filePath(QStringLiteral("govsim.log"))));
    }
#endif
}

// Each setting of the sheet, under its section, with the value the window
// would show, in the language asked for; the file by its name alone.
TEST_F(CommandLineFiles, SheetSaysEverySettingAsTheWindowDoes) {
    for (const Language language : {Language::Japanese, Language::English}) {
        ApplyLanguage(language);
        const QString lang =
            language == Language::English ? QStringLiteral("en") : QStringLiteral("ja");
        const Ran ran = Run({"--lang", lang, "--sheet", QDir::toNativeSeparators(Path("b.edt"))});
        const QDateTime after = QDateTime::currentDateTime();
        ASSERT_EQ(ran.code, CorvanApp::kExitDone) << ran.err.toStdString();
        EXPECT_EQ(ran.err.toStdString(), "");
        const QStringList lines = Lines(ran.out);
        ASSERT_GE(lines.size(), 5);
        EXPECT_EQ(lines[0], LoadString(IDS_SHEET_TITLE));
        const QString datePrefix = LoadString(IDS_SHEET_DATE).section(QStringLiteral("%1"), 0, 0);
        ASSERT_TRUE(lines[1].startsWith(datePrefix)) << lines[1].toStdString();
        const QDateTime dated = QDateTime::fromString(lines[1].mid(datePrefix.size()),
                                                      QStringLiteral("yyyy-MM-dd HH:mm"));
        EXPECT_TRUE(dated.isValid() && dated.secsTo(after) >= 0 && dated.secsTo(after) < 180)
            << lines[1].toStdString();
        EXPECT_EQ(lines[2], LoadString(IDS_SHEET_FILE).arg(QStringLiteral("b.edt")));
        EXPECT_EQ(lines[3], LoadString(IDS_SHEET_ID).arg(4661));
        std::map<QString, QString> said = SheetSettings(lines.mid(4));  // "section/label" -> shown
        for (const SettingRow& row : SettingRows(b_)) {
            if (row.control == IDC_DEVICE_ID)
                continue;
            const auto at = said.find(row.group + QLatin1Char('/') + row.label);
            ASSERT_NE(at, said.end()) << row.label.toStdString();
            EXPECT_EQ(at->second, row.Shown()) << row.label.toStdString();
            said.erase(at);
        }
        EXPECT_TRUE(said.empty()) << said.begin()->first.toStdString();
    }
}

// A plain start takes --lang too. What may be one of Qt's options (one dash)
// is refused only once the window system has taken its own: that refusal
// comes from the window's side, in the language asked for. Without one, a
// mistake is said at once, with no window system.
TEST_F(CommandLineFiles, LangAlsoChoosesTheWindowsLanguage) {
    for (const Language language : {Language::Japanese, Language::English}) {
        ApplyLanguage(language);
        const QString lang =
            language == Language::English ? QStringLiteral("en") : QStringLiteral("ja");
        const Ran window =
            RunTavrin({"--lang", lang, "-bogus"}, config_.path(), QStringLiteral("offscreen"));
        EXPECT_EQ(window.code, CorvanApp::kExitCommandLine);
        EXPECT_TRUE(window.err.contains(LoadString(IDS_ARG_UNKNOWN).arg("-bogus")))
            << window.err.toStdString();
        const Ran early = Run({"--lang", lang, "--bogus"});
        EXPECT_EQ(early.code, CorvanApp::kExitCommandLine);
        EXPECT_TRUE(early.err.contains(LoadString(IDS_ARG_UNKNOWN).arg("--bogus")))
            << early.err.toStdString();
        const Ran help = Run({"--help", "--lang", lang});
        EXPECT_EQ(help.out, CorvanApp::Usage(QStringLiteral("Tavrin")));
    }
}

// One of Qt's own options beside --version or --help is Qt's: the answer is
// the same as without it, and no window opens.
TEST_F(CommandLineFiles, QtOptionBesideVersionOrHelpOpensNoWindow) {
    const Ran version = Run({"--version", "-platform", "offscreen"});
    EXPECT_EQ(version.code, CorvanApp::kExitDone) << version.err.toStdString();
    EXPECT_EQ(version.out, QStringLiteral("Tavrin " TAVRIN_TEST_VERSION "\n"));
    const Ran plain = Run({"--help", "--lang", "en"});
    const Ran help = Run({"--help", "--lang", "en", "-platform", "offscreen"});
    EXPECT_EQ(help.code, CorvanApp::kExitDone) << help.err.toStdString();
    EXPECT_FALSE(help.out.isEmpty());
    EXPECT_EQ(help.out, plain.out);
}

#endif

}  // namespace

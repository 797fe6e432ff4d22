#include "app/CorvanApp.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <algorithm>
#include <memory>

#include "app/CommandLineOutput.h"
#include "app/CorvanDlg.h"
#include "app/Language.h"
#include "app/RunningMark.h"
#include "app/Version.h"
#include "link/D2xxLibrary.h"
#include "ops/SettingsFileReader.h"
#include "platform/EndSignals.h"
#include "platform/Prompter.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "settings/SettingRows.h"

CorvanApp g_app;

namespace {

// The usage in the window's language; without serial ports, no --port in it.
QString UsageText(bool serialPorts) {
    QString text = LoadString(IDS_USAGE);
    if (serialPorts) return text;
    text.remove(QRegularExpression(QStringLiteral(" \\[--port [^\\]]*\\]")));
    QStringList lines = text.split(QLatin1Char('\n'));
    lines.removeIf([](const QString& line) { return line.trimmed().startsWith(QLatin1String("--port")); });
    return lines.join(QLatin1Char('\n'));
}

// The command line read in the language it asks for (--lang), else in the
// stored or the system's; that language is then the program's for this run.
CorvanApp::Arguments ParseInItsLanguage(const QStringList& arguments) {
    ApplyLanguage(StartLanguage());
    CorvanApp::Arguments parsed = CorvanApp::ParseArguments(arguments);
    if (parsed.language && *parsed.language != CurrentLanguage()) {
        ApplyLanguage(*parsed.language);
        parsed = CorvanApp::ParseArguments(arguments);  // its messages in that language
    }
    return parsed;
}

// Whether an argument looks like one of Qt's own options ("-platform
// offscreen", "-style fusion"): one dash, where ours have two.
bool MayHoldQtOptions(const QStringList& arguments) {
    if (arguments.size() < 2) return false;  // the first is the program
    return std::any_of(arguments.begin() + 1, arguments.end(), [](const QString& argument) {
        return argument.size() > 1 && argument.startsWith(QLatin1Char('-')) && !argument.startsWith(QLatin1String("--")) &&
               argument != QLatin1String("-h");
    });
}

}  // namespace

CorvanApp::Arguments CorvanApp::ParseArguments(const QStringList& arguments) {
    using Action = Arguments::Action;
    Arguments result;
    const QString portOption = QStringLiteral("--port");
    const QString langOption = QStringLiteral("--lang");
    const QString sheetOption = QStringLiteral("--sheet");
    const QString diffOption = QStringLiteral("--diff");
    bool options = true;
    bool portGiven = false;
    bool languageGiven = false;
    bool sheet = false;
    bool diff = false;
    std::optional<Action> asked;  // the first of --help and --version
    QStringList plain;            // the file names, in their order
    // The first thing wrong is said; --help and --version win over it,
    // except over an option or a language that does not exist: a script that
    // passes one must learn so, whatever else it asked.
    QString error;
    QString refused;
    const auto fail = [&error](const QString& what) {
        if (error.isEmpty()) error = what;
    };
    const auto refuse = [&](const QString& what) {
        fail(what);
        if (refused.isEmpty()) refused = what;
    };
    const auto takePort = [&](const QString& value) {
        if (portGiven) {
            fail(LoadString(IDS_ARG_PORT_TWICE));
        } else if (value.isEmpty()) {
            fail(LoadString(IDS_ARG_PORT_NO_VALUE));
        } else {
            result.port = value;
        }
        portGiven = true;
    };
    const auto takeLanguage = [&](const QString& value) {
        if (languageGiven) {
            fail(LoadString(IDS_ARG_TWICE).arg(langOption));
        } else if (value.isEmpty()) {
            fail(LoadString(IDS_ARG_LANG_NO_VALUE));
        } else if (value == QLatin1String("ja")) {
            result.language = Language::Japanese;
        } else if (value == QLatin1String("en")) {
            result.language = Language::English;
        } else {
            refuse(LoadString(IDS_ARG_LANG_BAD).arg(value));
        }
        languageGiven = true;
    };
    for (qsizetype i = 1; i < arguments.size(); ++i) {  // the first is the program
        const QString& argument = arguments[i];
        // "--name VALUE" takes the next argument, whatever it looks like; "--name=VALUE" its own rest.
        const auto value = [&](const QString& name, const auto& take) {
            if (argument == name) {
                take(i + 1 < arguments.size() ? arguments[++i] : QString());
                return true;
            }
            if (argument.startsWith(name + QLatin1Char('='))) {
                take(argument.mid(name.size() + 1));
                return true;
            }
            return false;
        };
        if (options && (value(portOption, takePort) || value(langOption, takeLanguage))) continue;
        if (!options) {
            if (argument.isEmpty()) {
                fail(LoadString(IDS_ARG_EMPTY));
            } else {
                plain << argument;
            }
        } else if (argument == QLatin1String("--")) {
            options = false;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            if (!asked) asked = Action::Help;
        } else if (argument == QLatin1String("--version")) {
            if (!asked) asked = Action::Version;
        } else if (argument == sheetOption || argument == diffOption) {
            bool& given = argument == sheetOption ? sheet : diff;
            if (given) fail(LoadString(IDS_ARG_TWICE).arg(argument));
            given = true;
        } else if (argument.startsWith(QLatin1Char('-'))) {
            refuse(LoadString(IDS_ARG_UNKNOWN).arg(argument));
        } else if (argument.isEmpty()) {
            fail(LoadString(IDS_ARG_EMPTY));
        } else {
            plain << argument;
        }
    }
    result.withoutWindow = sheet || diff;
    if (sheet && diff) {
        fail(LoadString(IDS_ARG_SHEET_AND_DIFF));
    } else if (sheet || diff) {
        // Only files are read: no adapter, so no port.
        if (portGiven) fail(LoadString(IDS_ARG_PORT_WITHOUT_WINDOW).arg(sheet ? sheetOption : diffOption));
        if (sheet && plain.isEmpty()) fail(LoadString(IDS_ARG_SHEET_NO_FILE));
        if (sheet && plain.size() > 1) fail(LoadString(IDS_ARG_TWO_FILES).arg(plain[0], plain[1]));
        if (diff && plain.size() != 2) fail(LoadString(IDS_ARG_DIFF_FILES));
        result.files = plain;
    } else if (!plain.isEmpty()) {
        // By its full path: a later Save must not depend on the working folder.
        result.startFile = QFileInfo(plain[0]).absoluteFilePath();
        if (plain.size() > 1) {
            fail(LoadString(IDS_ARG_TWO_FILES).arg(QDir::toNativeSeparators(result.startFile), plain[1]));
        }
    }
    if (asked && !refused.isEmpty()) {
        result.action = Action::Error;
        result.error = refused;
    } else if (asked) {
        result.action = *asked;
    } else if (!error.isEmpty()) {
        result.action = Action::Error;
        result.error = error;
    } else if (sheet) {
        result.action = Action::Sheet;
    } else if (diff) {
        result.action = Action::Diff;
    }
    return result;
}

QString CorvanApp::Usage(const QString& program, bool serialPorts) {
    return UsageText(serialPorts)
        .arg(program, LoadString(serialPorts ? IDS_USAGE_ORDER_POSIX : IDS_USAGE_ORDER_WINDOWS));
}

CorvanApp::Reply CorvanApp::ReplyWithoutWindow(const Arguments& arguments, const QString& program,
                                               const QDateTime& now) {
    using Action = Arguments::Action;
    Reply reply;
    // Every file that cannot serve, each named as it was given.
    const auto read = [&](const QString& file, SettingsImage& image) {
        const SettingsFileRead content = ReadSettingsFile(file);
        const QString problem = SettingsFileProblem(content);
        if (problem.isEmpty()) {
            image = content.Image();
            return true;
        }
        reply.err += QStringLiteral("%1: %2: %3\n").arg(program, QDir::toNativeSeparators(file), problem);
        reply.code = kExitCommandLine;
        return false;
    };
    switch (arguments.action) {
        case Action::Help:
            reply.out = Usage(program);
            break;
        case Action::Version:
            reply.out = QStringLiteral("%1 %2\n").arg(program, QStringLiteral(TAVRIN_VERSION));
            break;
        case Action::Error:
            reply.err = QStringLiteral("%1: %2\n%3\n").arg(program, arguments.error, LoadString(IDS_ARG_HINT).arg(program));
            reply.code = kExitCommandLine;
            break;
        case Action::Sheet: {
            SettingsImage image;
            if (read(arguments.files[0], image)) {
                reply.out = SheetText(image, QFileInfo(arguments.files[0]).fileName(), now);
            }
            break;
        }
        case Action::Diff: {
            SettingsImage a;
            SettingsImage b;
            const bool readA = read(arguments.files[0], a);
            if (!read(arguments.files[1], b) || !readA) break;
            for (const SettingChange& change : SettingChanges(a, b)) {
                const SettingRow& row = change.from;
                reply.out += (row.group.isEmpty() ? LoadString(IDS_DIFF_BYTE_LINE).arg(row.label, row.Shown(), change.to)
                                                  : LoadString(IDS_DIFF_LINE).arg(row.group, row.label, row.Shown(), change.to)) +
                             QLatin1Char('\n');
            }
            // Equal settings say nothing: what is printed is exactly the settings that differ.
            reply.code = reply.out.isEmpty() ? kExitDone : kExitDifferent;
            break;
        }
        case Action::Run:
            break;
    }
    return reply;
}

int CorvanApp::AnswerWithoutWindow(const Arguments& arguments) {
    const QString program = QCoreApplication::applicationName();
    const Reply reply = ReplyWithoutWindow(arguments, program, QDateTime::currentDateTime());
    // Output that did not all arrive (a full disk, a closed pipe) is
    // no answer: a script must not take it for one.
    QString problem;
    const bool written = (reply.out.isEmpty() || ShowCommandLineText(reply.out, false, &problem)) &&
                         FinishCommandLineOutput(&problem);
    if (!reply.err.isEmpty()) ShowCommandLineText(reply.err, true);
    if (!written) {
        ShowCommandLineText(LoadString(IDS_CLI_OUTPUT_FAILED).arg(program, problem) + QLatin1Char('\n'), true);
        return kExitCommandLine;
    }
    return reply.code;
}

int CorvanApp::Run(int& argc, char** argv, bool windowAllowed) {
    RestrictLibrarySearch();
    {
        // --help, --version, --sheet and --diff need no window system:
        // answered before there is one, without the adapter. Qt's own options
        // are still among the arguments here.
        const QCoreApplication core(argc, argv);
        const Arguments early = ParseInItsLanguage(QCoreApplication::arguments());
        // A mistake is final here unless Qt may yet take an option of its
        // own (-platform, -style: one dash) from the arguments.
        const bool settled = early.action == Arguments::Action::Error && !MayHoldQtOptions(QCoreApplication::arguments());
        const bool window = !(early.withoutWindow || settled || early.action == Arguments::Action::Help ||
                              early.action == Arguments::Action::Version);
        if (window && !windowAllowed) {
            // The console companion: a window from it would keep a console
            // open behind it for nothing.
            ShowCommandLineText(LoadString(IDS_CLI_WINDOW_ONLY)
                                        .arg(QCoreApplication::applicationName(), QStringLiteral("Tavrin")) +
                                    QLatin1Char('\n'),
                                true);
            return kExitCommandLine;
        }
        if (!window) return AnswerWithoutWindow(early);
    }
    // From here on a kill, a logout or Ctrl+C ends through the window's close.
    m_endSignals = platform::CatchEndSignals();
    MarkRunning();
    // The application name stays the executable's file name: it is the
    // caption of every message box.
    QApplication application(argc, argv);
    // The settings key name; nothing is ever read or written under it.
    QApplication::setOrganizationName(
        QString::fromUtf8("アプリケーション ウィザードで生成されたローカル アプリケーション"));
    const Arguments arguments = ParseInItsLanguage(QApplication::arguments());
    // A Qt option beside --help, --version, --sheet or --diff: answered now
    // that Qt has taken its own, still without a window.
    if (arguments.withoutWindow || arguments.action == Arguments::Action::Help ||
        arguments.action == Arguments::Action::Version) {
        return AnswerWithoutWindow(arguments);
    }
    if (arguments.action == Arguments::Action::Error) {
        ShowCommandLineText(ReplyWithoutWindow(arguments, QApplication::applicationName(), QDateTime()).err, true);
        return kExitCommandLine;
    }
    // Copies kept by earlier versions below the framework's key name move to
    // where users find them; those that cannot are said to be where they are.
    QStringList left;
    CorvanDlg::MoveBackups(CorvanDlg::OldBackupFolder(), CorvanDlg::BackupFolder(), &left);
    if (!left.isEmpty()) {
        for (QString& path : left) path = QDir::toNativeSeparators(path);
        ThePrompter().MessageBox(nullptr,
                                 LoadString(IDS_BACKUPS_NOT_MOVED)
                                     .arg(left.size())
                                     .arg(QDir::toNativeSeparators(CorvanDlg::BackupFolder()),
                                          QDir::toNativeSeparators(CorvanDlg::OldBackupFolder())),
                                 Prompter::Icon::Warning, Prompter::Buttons::Ok, left.join(QLatin1Char('\n')));
    }
    InitInstance(arguments);
    // Ended by a signal: said by the exit code, as the shell would for a kill.
    return m_endedBy != 0 ? 128 + m_endedBy : kExitDone;
}

bool CorvanApp::InitInstance() { return InitInstance(Arguments{}); }

bool CorvanApp::InitInstance(const Arguments& arguments) {
    CorvanDlg dialog;
    dialog.m_startFile = arguments.startFile;
    dialog.m_port = arguments.port;
    std::unique_ptr<QSocketNotifier> ending;
    if (m_endSignals >= 0) {
        ending = std::make_unique<QSocketNotifier>(m_endSignals, QSocketNotifier::Read);
        QObject::connect(ending.get(), &QSocketNotifier::activated, &dialog, [this, &dialog] {
            const int signal = platform::TakeEndSignal(m_endSignals);
            if (signal == 0 || m_endedBy != 0) return;
            m_endedBy = signal;
            dialog.EndBySignal();
        });
    }
    dialog.DoModal();
    return false;
}

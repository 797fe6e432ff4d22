#include "app/CorvanApp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "app/CommandLineOutput.h"
#include "app/CorvanDlg.h"
#include "app/Language.h"
#include "app/RunningMark.h"
#include "app/Version.h"
#include "platform/Prompter.h"
#include "res/Strings.h"
#include "res/resource.h"

CorvanApp g_app;

namespace {

#if defined(_WIN32)
constexpr int kStartOrder = IDS_USAGE_ORDER_WINDOWS;
#else
constexpr int kStartOrder = IDS_USAGE_ORDER_POSIX;
#endif

}  // namespace

CorvanApp::Arguments CorvanApp::ParseArguments(const QStringList& arguments) {
    using Action = Arguments::Action;
    Arguments result;
    const QString portOption = QStringLiteral("--port");
    bool options = true;
    bool portGiven = false;
    // The first thing wrong is said; --help and --version win over it.
    const auto fail = [&result](const QString& error) {
        if (result.action == Action::Run) {
            result.action = Action::Error;
            result.error = error;
        }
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
    for (qsizetype i = 1; i < arguments.size(); ++i) {  // the first is the program
        const QString& argument = arguments[i];
        if (options && argument == QLatin1String("--")) {
            options = false;
        } else if (options && (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            if (result.action != Action::Version) result.action = Action::Help;
        } else if (options && argument == QLatin1String("--version")) {
            if (result.action != Action::Help) result.action = Action::Version;
        } else if (options && argument == portOption) {
            // The next argument is the port, whatever it looks like.
            takePort(i + 1 < arguments.size() ? arguments[++i] : QString());
        } else if (options && argument.startsWith(portOption + QLatin1Char('='))) {
            takePort(argument.mid(portOption.size() + 1));
        } else if (options && argument.startsWith(QLatin1Char('-'))) {
            fail(LoadString(IDS_ARG_UNKNOWN).arg(argument));
        } else if (argument.isEmpty()) {
            fail(LoadString(IDS_ARG_EMPTY));
        } else if (!result.startFile.isEmpty()) {
            fail(LoadString(IDS_ARG_TWO_FILES).arg(QDir::toNativeSeparators(result.startFile), argument));
        } else {
            // By its full path: a later Save must not depend on the working folder.
            result.startFile = QFileInfo(argument).absoluteFilePath();
        }
    }
    if (result.action == Action::Help || result.action == Action::Version) result.error.clear();
    return result;
}

QString CorvanApp::Usage(const QString& program) {
    return LoadString(IDS_USAGE).arg(program, LoadString(kStartOrder));
}

int CorvanApp::Run(int& argc, char** argv) {
    {
        // --help and --version need no window system: answered before there is
        // one. Qt's own options are still among the arguments here; only these
        // two are taken from them.
        const QCoreApplication core(argc, argv);
        ApplyLanguage(StartLanguage());
        const Arguments early = ParseArguments(QCoreApplication::arguments());
        if (early.action == Arguments::Action::Help) {
            ShowCommandLineText(Usage(QCoreApplication::applicationName()), false);
            return kExitDone;
        }
        if (early.action == Arguments::Action::Version) {
            ShowCommandLineText(
                QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(), QStringLiteral(TAVRIN_VERSION)),
                false);
            return kExitDone;
        }
    }
    MarkRunning();
    // The application name stays the executable's file name: it is the
    // caption of every message box.
    QApplication application(argc, argv);
    // The settings key name; nothing is ever read or written under it.
    QApplication::setOrganizationName(
        QString::fromUtf8("アプリケーション ウィザードで生成されたローカル アプリケーション"));
    ApplyLanguage(StartLanguage());
    const Arguments arguments = ParseArguments(QApplication::arguments());
    if (arguments.action == Arguments::Action::Error) {
        const QString name = QApplication::applicationName();
        ShowCommandLineText(QStringLiteral("%1: %2\n%3\n").arg(name, arguments.error, LoadString(IDS_ARG_HINT).arg(name)),
                            true);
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
    return kExitDone;
}

bool CorvanApp::InitInstance() { return InitInstance(Arguments{}); }

bool CorvanApp::InitInstance(const Arguments& arguments) {
    CorvanDlg dialog;
    dialog.m_startFile = arguments.startFile;
    dialog.m_port = arguments.port;
    dialog.DoModal();
    return false;
}

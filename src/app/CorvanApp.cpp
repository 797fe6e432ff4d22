#include "app/CorvanApp.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>

#include "app/CorvanDlg.h"
#include "app/Language.h"
#include "app/RunningMark.h"

CorvanApp g_app;

CorvanApp::Arguments CorvanApp::ParseArguments(const QStringList& arguments) {
    Arguments result;
    const QString portOption = QStringLiteral("--port");
    bool options = true;
    for (qsizetype i = 1; i < arguments.size(); ++i) {  // the first is the program
        const QString& argument = arguments[i];
        if (options && argument == QLatin1String("--")) {
            options = false;
        } else if (options && argument == portOption && i + 1 < arguments.size() && result.port.isEmpty()) {
            result.port = arguments[++i];
        } else if (options && argument.startsWith(portOption + QLatin1Char('=')) && result.port.isEmpty()) {
            result.port = argument.mid(portOption.size() + 1);
        } else if (result.startFile.isEmpty() && !argument.isEmpty() && (!options || !argument.startsWith(QLatin1Char('-')))) {
            // By its full path: a later Save must not depend on the working folder.
            result.startFile = QFileInfo(argument).absoluteFilePath();
        } else {
            result.ignored.push_back(argument);
        }
    }
    return result;
}

int CorvanApp::Run(int& argc, char** argv) {
    MarkRunning();
    // The application name stays the executable's file name: it is the
    // caption of every message box.
    QApplication application(argc, argv);
    // The settings key name; nothing is ever read or written under it.
    QApplication::setOrganizationName(
        QString::fromUtf8("アプリケーション ウィザードで生成されたローカル アプリケーション"));
    ApplyLanguage(StartLanguage());
    // Copies kept by earlier versions below the framework's key name move to
    // where users find them.
    CorvanDlg::MoveBackups(CorvanDlg::OldBackupFolder(), CorvanDlg::BackupFolder());
    const Arguments arguments = ParseArguments(QApplication::arguments());
    for (const QString& ignored : arguments.ignored) {
        std::fprintf(stderr, "%s: argument ignored: %s\n", qPrintable(QApplication::applicationName()),
                     qPrintable(ignored));
    }
    InitInstance(arguments);
    return 0;
}

bool CorvanApp::InitInstance(const Arguments& arguments) {
    CorvanDlg dialog;
    dialog.m_startFile = arguments.startFile;
    dialog.m_port = arguments.port;
    dialog.DoModal();
    return false;
}

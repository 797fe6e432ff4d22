#include "app/CorvanApp.h"

#include <QApplication>
#include <cstdio>

#include "app/CorvanDlg.h"
#include "app/Language.h"

CorvanApp g_app;

CorvanApp::Arguments CorvanApp::ParseArguments(const QStringList& arguments) {
    Arguments result;
    for (const QString& argument : arguments.mid(1)) {  // the first is the program
        if (result.startFile.isEmpty() && !argument.isEmpty() && !argument.startsWith(QLatin1Char('-'))) {
            result.startFile = argument;
        } else {
            result.ignored.push_back(argument);
        }
    }
    return result;
}

int CorvanApp::Run(int& argc, char** argv) {
    // The application name stays the executable's file name: it is the
    // caption of every message box.
    QApplication application(argc, argv);
    // The settings key name; nothing is ever read or written under it.
    QApplication::setOrganizationName(
        QString::fromUtf8("アプリケーション ウィザードで生成されたローカル アプリケーション"));
    ApplyLanguage(StartLanguage());
    const Arguments arguments = ParseArguments(QApplication::arguments());
    for (const QString& ignored : arguments.ignored) {
        std::fprintf(stderr, "%s: argument ignored: %s\n", qPrintable(QApplication::applicationName()),
                     qPrintable(ignored));
    }
    InitInstance(arguments.startFile);
    return 0;
}

bool CorvanApp::InitInstance(const QString& startFile) {
    CorvanDlg dialog;
    dialog.m_startFile = startFile;
    dialog.DoModal();
    return false;
}

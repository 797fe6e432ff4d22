#include "app/CorvanApp.h"

#include <QApplication>

#include "app/CorvanDlg.h"

CorvanApp g_app;

int CorvanApp::Run(int& argc, char** argv) {
    // The application name stays the executable's file name: it is the
    // caption of every message box.
    QApplication application(argc, argv);
    // The settings key name; nothing is ever read or written under it.
    QApplication::setOrganizationName(
        QString::fromUtf8("アプリケーション ウィザードで生成されたローカル アプリケーション"));
    InitInstance();
    return 0;
}

bool CorvanApp::InitInstance() {
    CorvanDlg dialog;
    dialog.DoModal();
    return false;
}

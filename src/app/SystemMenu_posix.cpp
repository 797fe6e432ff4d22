#include "app/CorvanDlg.h"

// Only Windows gives the window a system menu the program can extend.
void CorvanDlg::AddSystemMenuItem() {}
void CorvanDlg::RetranslateSystemMenu() {}

bool CorvanDlg::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    return QDialog::nativeEvent(eventType, message, result);
}

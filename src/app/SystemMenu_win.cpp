/*
 * Adds an About entry to the native system menu, rewrites its text from the string table, and
 * catches its choice in nativeEvent, since Qt raises no signal for it.
 */
#include <windows.h>
// windows.h maps LoadString to LoadStringW; here it is the string table's own.
#undef LoadString

#include "app/CorvanDlg.h"
#include "res/Strings.h"
#include "res/resource.h"

void CorvanDlg::AddSystemMenuItem() {
    HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(winId()), FALSE);
    const QString text = LoadString(IDS_ABOUTBOX);
    if (menu != nullptr && !text.isEmpty()) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, IDM_ABOUTBOX, reinterpret_cast<LPCWSTR>(text.utf16()));
    }
}

void CorvanDlg::RetranslateSystemMenu() {
    HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(winId()), FALSE);
    const QString text = LoadString(IDS_ABOUTBOX);
    if (menu != nullptr && !text.isEmpty()) {
        // Found by its command ID, so AddSystemMenuItem must have added it first.
        ModifyMenuW(menu, IDM_ABOUTBOX, MF_BYCOMMAND | MF_STRING, IDM_ABOUTBOX,
                    reinterpret_cast<LPCWSTR>(text.utf16()));
    }
}

bool CorvanDlg::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    const MSG* msg = static_cast<const MSG*>(message);
    // Windows uses the low four bits of wParam itself, so they are masked off; IDM_ABOUTBOX must
    // have them zero to match.
    if (msg->message == WM_SYSCOMMAND && (msg->wParam & 0xFFF0) == IDM_ABOUTBOX) {
        OnAbout();
        *result = 0;
        return true;
    }
    return QDialog::nativeEvent(eventType, message, result);
}

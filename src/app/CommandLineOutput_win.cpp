#include <windows.h>

#include <QCoreApplication>
#include <QFileInfo>

#include "app/CommandLineOutput.h"
#include "platform/SystemText.h"

namespace {

// A handle the program inherited (a redirection to a file or a pipe, or a
// console): usable as it is.
bool Usable(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

bool WriteTo(HANDLE handle, const QString& text) {
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        const std::wstring wide = text.toStdWString();
        DWORD written = 0;
        return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
    }
    const QByteArray bytes = text.toUtf8();
    // A pipe may take less than all at once.
    for (qsizetype done = 0; done < bytes.size();) {
        DWORD written = 0;
        if (WriteFile(handle, bytes.constData() + done, static_cast<DWORD>(bytes.size() - done), &written, nullptr) == 0 ||
            written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

}  // namespace

bool ShowCommandLineText(const QString& text, bool error, QString* problem) {
    const DWORD which = error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
    if (HANDLE inherited = GetStdHandle(which); Usable(inherited)) {
        if (WriteTo(inherited, text)) return true;
        // A redirection that failed (a full disk, a closed pipe) is said, not
        // shown elsewhere instead.
        if (GetFileType(inherited) != FILE_TYPE_CHAR) {
            if (problem != nullptr) *problem = QString::fromStdString(platform::SystemErrorText(static_cast<long>(GetLastError())));
            return false;
        }
    }
    // A second text of the same run (an error after the output) finds the
    // console already attached.
    if (AttachConsole(ATTACH_PARENT_PROCESS) || GetLastError() == ERROR_ACCESS_DENIED) {
        const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           nullptr, OPEN_EXISTING, 0, nullptr);
        const bool written = Usable(console) && WriteTo(console, text);
        if (Usable(console)) CloseHandle(console);
        if (written) return true;
    }
    // Started from the desktop or a shortcut: no console to write to.
    QString caption = QCoreApplication::applicationName();
    if (caption.isEmpty()) {
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        caption = QFileInfo(QString::fromWCharArray(path)).completeBaseName();
    }
    MessageBoxW(nullptr, text.toStdWString().c_str(), caption.toStdWString().c_str(),
                MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
    return true;
}

bool FinishCommandLineOutput(QString* problem) {
    // Bytes handed to WriteFile are the system's: a file's are flushed by it.
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (Usable(out) && GetFileType(out) == FILE_TYPE_DISK && FlushFileBuffers(out) == 0) {
        if (problem != nullptr) *problem = QString::fromStdString(platform::SystemErrorText(static_cast<long>(GetLastError())));
        return false;
    }
    return true;
}

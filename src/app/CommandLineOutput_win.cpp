#include <windows.h>

#include <QCoreApplication>
#include <QFileInfo>

#include "app/CommandLineOutput.h"
#include "platform/SystemText.h"

namespace {

// A handle the program inherited (a redirection to a file or a pipe, or a
// console): usable as it is.
bool Usable(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

// ERROR_SUCCESS when all of `text` got there, else why not: the error is
// taken at once, as a later call may set another or clear it, and a write
// that takes nothing without failing is given an error of its own.
DWORD WriteTo(HANDLE handle, const QString& text) {
    const auto failed = [] {
        const DWORD error = GetLastError();
        return error != ERROR_SUCCESS ? error : static_cast<DWORD>(ERROR_WRITE_FAULT);
    };
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        const std::wstring wide = text.toStdWString();
        for (std::size_t done = 0; done < wide.size();) {
            DWORD written = 0;
            SetLastError(ERROR_SUCCESS);
            if (WriteConsoleW(handle, wide.data() + done, static_cast<DWORD>(wide.size() - done),
                              &written, nullptr) == 0 ||
                written == 0) {
                return failed();
            }
            done += written;
        }
        return ERROR_SUCCESS;
    }
    const QByteArray bytes = text.toUtf8();
    // A pipe may take less than all at once.
    for (qsizetype done = 0; done < bytes.size();) {
        DWORD written = 0;
        SetLastError(ERROR_SUCCESS);
        if (WriteFile(handle, bytes.constData() + done, static_cast<DWORD>(bytes.size() - done), &written, nullptr) == 0 ||
            written == 0) {
            return failed();
        }
        done += written;
    }
    return ERROR_SUCCESS;
}

}  // namespace

bool ShowCommandLineText(const QString& text, bool error, QString* problem) {
    const DWORD which = error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
    if (HANDLE inherited = GetStdHandle(which); Usable(inherited)) {
        const DWORD error = WriteTo(inherited, text);
        if (error == ERROR_SUCCESS)
            return true;
        // A redirection that failed (a full disk, a closed pipe) is said, not
        // shown elsewhere instead.
        if (GetFileType(inherited) != FILE_TYPE_CHAR) {
            if (problem != nullptr)
                *problem =
                    QString::fromStdString(platform::SystemErrorText(static_cast<long>(error)));
            return false;
        }
    }
    // A second text of the same run (an error after the output) finds the
    // console already attached.
    if (AttachConsole(ATTACH_PARENT_PROCESS) || GetLastError() == ERROR_ACCESS_DENIED) {
        const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           nullptr, OPEN_EXISTING, 0, nullptr);
        const bool written = Usable(console) && WriteTo(console, text) == ERROR_SUCCESS;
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

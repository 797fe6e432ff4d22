/*
 * Writes command-line text to stdout or stderr as UTF-8 and turns a failed write, flush or close
 * into the system's error text.
 */
#include <cerrno>
#include <cstdio>

#include "app/CommandLineOutput.h"
#include "platform/SystemText.h"

namespace {

bool Failed(int error, QString* problem) {
    if (problem != nullptr) *problem = QString::fromStdString(platform::SystemErrorText(error));
    return false;
}

}  // namespace

bool ShowCommandLineText(const QString& text, bool error, QString* problem) {
    std::FILE* stream = error ? stderr : stdout;
    const QByteArray bytes = text.toUtf8();
    errno = 0;
    const std::size_t size = static_cast<std::size_t>(bytes.size());
    if (std::fwrite(bytes.constData(), 1, size, stream) != size || std::fflush(stream) != 0) {
        // errno was cleared first, so a stale error is not reported; a failure that sets none
        // counts as EIO.
        return Failed(errno != 0 ? errno : EIO, problem);
    }
    return true;
}

bool FinishCommandLineOutput(QString* problem) {
    // A file system may say only at close that the bytes did not fit.
    errno = 0;
    // Nothing may use stdout after this.
    if (std::fclose(stdout) != 0) return Failed(errno != 0 ? errno : EIO, problem);
    return true;
}

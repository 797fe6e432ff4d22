#include <cstdio>

#include "app/CommandLineOutput.h"

void ShowCommandLineText(const QString& text, bool error) {
    std::FILE* stream = error ? stderr : stdout;
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

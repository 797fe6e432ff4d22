#include "ops/LinkDiagnosis.h"

#include <QFile>

#include "link/CTX8.h"
#include "link/LinkChoice.h"
#include "platform/SystemText.h"
#include "res/Strings.h"
#include "res/resource.h"

namespace {

// "FT_DEVICE_NOT_OPENED (3)", or the bare number for one the interface does not name.
QString Status(FT_STATUS status) {
    const char* name = D2xxStatusName(status);
    return name != nullptr ? QStringLiteral("%1 (%2)").arg(QLatin1String(name)).arg(status) : QString::number(status);
}

#if defined(_WIN32)
constexpr int kSearchText = IDS_DIAG_SEARCH_WINDOWS;
constexpr int kOpenHint = IDS_DIAG_OPEN_HINT_WINDOWS;
#else
constexpr int kSearchText = IDS_DIAG_SEARCH_POSIX;
constexpr int kOpenHint = IDS_DIAG_OPEN_HINT_POSIX;
#endif

// The system's text for an error number in the window's language ("Permission
// denied"), else in English, else the bare number.
QString ErrorText(int error) {
    const std::string text = platform::SystemErrorText(error);
    return text.empty() ? QString::number(error) : QString::fromStdString(text);
}

}  // namespace

QString LinkCauseDetails(const LinkCause& cause) {
    const QString library = QLatin1String(D2xxLibraryFileName());
    const QString call = QLatin1String(cause.call != nullptr ? cause.call : "");
    const QString port = QFile::decodeName(cause.port.c_str());
    switch (cause.kind) {
        case LinkCause::Kind::LibraryMissing:
            return LoadString(IDS_DIAG_LIBRARY_MISSING).arg(library) + QLatin1Char('\n') + LoadString(kSearchText);
        case LinkCause::Kind::LibraryUnloadable:
            return LoadString(IDS_DIAG_LIBRARY_UNLOADABLE).arg(library, QString::fromStdString(cause.detail));
        case LinkCause::Kind::EntryPointMissing:
            return LoadString(IDS_DIAG_ENTRY_MISSING).arg(library, call);
        case LinkCause::Kind::NoDevice:
            return LoadString(IDS_DIAG_NO_DEVICE).arg(call, Status(cause.status));
        case LinkCause::Kind::OpenRefused:
            return LoadString(IDS_DIAG_OPEN_REFUSED).arg(call, Status(cause.status)) + QLatin1Char('\n') +
                   LoadString(kOpenHint);
        case LinkCause::Kind::StepRefused:
            return LoadString(IDS_DIAG_STEP_REFUSED).arg(call, Status(cause.status));
        case LinkCause::Kind::CallFailed:
            return LoadString(IDS_DIAG_CALL_FAILED).arg(call, Status(cause.status));
        case LinkCause::Kind::PortMissing:
            return LoadString(IDS_DIAG_PORT_MISSING).arg(port);
        case LinkCause::Kind::PortDenied:
            // No group when a folder on the way, not the node, refused: no usermod line then.
            return LoadString(IDS_DIAG_PORT_DENIED).arg(port) + QLatin1Char('\n') +
                   (cause.group.empty()
                        ? LoadString(IDS_DIAG_PORT_DENIED_FOLDER).arg(port)
                        : LoadString(IDS_DIAG_PORT_DENIED_HINT).arg(QString::fromStdString(cause.group)));
        case LinkCause::Kind::PortBusy:
            return LoadString(IDS_DIAG_PORT_BUSY).arg(port);
        case LinkCause::Kind::NotSerialPort:
            return LoadString(IDS_DIAG_NOT_SERIAL).arg(port);
        case LinkCause::Kind::PortStepRefused:
            return LoadString(IDS_DIAG_PORT_STEP).arg(port, call, ErrorText(cause.error));
        case LinkCause::Kind::PortCallFailed:
            return LoadString(IDS_DIAG_PORT_FAILED).arg(port, call, ErrorText(cause.error));
        case LinkCause::Kind::PortUnsupported:
            return LoadString(IDS_DIAG_PORT_UNSUPPORTED).arg(port);
        case LinkCause::Kind::Unknown:
            break;
    }
    return QString();
}

QString LinkChoiceDetails(const LinkChoice& choice) {
    QStringList parts;
    if (choice.d2xxTried) parts << LinkCauseDetails(choice.d2xx);
    if (choice.portsSearched && choice.ports.empty()) {
        parts << LoadString(IDS_DIAG_NO_FTDI_PORT);
    } else if (choice.portsSearched) {
        QStringList ports{LoadString(IDS_DIAG_FTDI_PORTS_TRIED)};
        for (const LinkCause& port : choice.ports) ports << LinkCauseDetails(port);
        parts << ports.join(QLatin1Char('\n'));
    } else {
        for (const LinkCause& port : choice.ports) parts << LinkCauseDetails(port);  // the port of --port
    }
    parts.removeAll(QString());
    return parts.join(QStringLiteral("\n\n"));
}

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

// What the governor's silence looked like, and what to check.
QString NoAnswerDetails(LinkCause::Seen seen) {
    int what = IDS_DIAG_SEEN_BAD_FRAME;
    if (seen == LinkCause::Seen::Nothing) what = IDS_DIAG_SEEN_NOTHING;
    if (seen == LinkCause::Seen::EchoOnly) what = IDS_DIAG_SEEN_ECHO;
    return LoadString(what) + QLatin1Char('\n') + LoadString(IDS_DIAG_NO_ANSWER_CHECK);
}

// The adapter gone: what happened, then the driver's or the system's word.
QString UnpluggedDetails(const LinkCause& cause, const QString& port) {
    QString text = port.isEmpty() ? LoadString(IDS_DIAG_UNPLUGGED) : LoadString(IDS_DIAG_UNPLUGGED_PORT).arg(port);
    if (port.isEmpty() && cause.status != FT_OK) text += QLatin1Char('\n') + LoadString(IDS_DIAG_SYSTEM_SAYS).arg(Status(cause.status));
    if (!port.isEmpty() && cause.error != 0) text += QLatin1Char('\n') + LoadString(IDS_DIAG_SYSTEM_SAYS).arg(ErrorText(cause.error));
    return text + QLatin1Char('\n') + LoadString(IDS_DIAG_RECONNECT_HINT);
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
            if (!cause.holder.empty()) {
                return LoadString(IDS_DIAG_PORT_BUSY_BY).arg(port, QString::fromLocal8Bit(cause.holder.c_str()));
            }
            return LoadString(IDS_DIAG_PORT_BUSY).arg(port);
        case LinkCause::Kind::NotSerialPort:
            return LoadString(IDS_DIAG_NOT_SERIAL).arg(port);
        case LinkCause::Kind::PortStepRefused:
            return LoadString(IDS_DIAG_PORT_STEP).arg(port, call, ErrorText(cause.error));
        case LinkCause::Kind::PortCallFailed:
            return LoadString(IDS_DIAG_PORT_FAILED).arg(port, call, ErrorText(cause.error));
        case LinkCause::Kind::PortUnsupported:
            return LoadString(IDS_DIAG_PORT_UNSUPPORTED).arg(port);
        case LinkCause::Kind::LineRefused:
            return LoadString(IDS_DIAG_LINE_REFUSED).arg(port, call);
        case LinkCause::Kind::Unplugged:
            return UnpluggedDetails(cause, port);
        case LinkCause::Kind::NoAnswer:
            return NoAnswerDetails(cause.seen);
        case LinkCause::Kind::WriteTimedOut:
            return LoadString(IDS_DIAG_WRITE_TIMED_OUT)
                .arg(port.isEmpty() ? call : port)
                .arg(cause.written)
                .arg(cause.requested);
        case LinkCause::Kind::NotTheAdapter:
            return LoadString(IDS_DIAG_NOT_THE_ADAPTER);
        case LinkCause::Kind::ChosenAbsent:
            return LoadString(IDS_DIAG_CHOSEN_ABSENT).arg(QString::fromStdString(cause.port));
        case LinkCause::Kind::Unknown:
            break;
    }
    return QString();
}

QString LinkChoiceDetails(const LinkChoice& choice) {
    QStringList parts;
    // Only the adapter asked for was looked for; not found, nothing was tried.
    if (!choice.chosen.empty() && !choice.d2xxTried && choice.ports.empty()) {
        return LoadString(IDS_DIAG_CHOSEN_ABSENT).arg(QFile::decodeName(choice.chosen.c_str()));
    }
    // Where the system's own serial driver was the way tried, a D2XX library
    // that is not there is a remark after what the ports said, not the cause.
    const bool libraryRemark =
        choice.portsSearched && choice.libraryMissing && choice.d2xx.kind == LinkCause::Kind::LibraryMissing;
    if (choice.d2xxTried && !libraryRemark) parts << LinkCauseDetails(choice.d2xx);
    if (choice.portsSearched && choice.ports.empty()) {
        parts << LoadString(libraryRemark ? IDS_DIAG_NO_FTDI_PORT_ALONE : IDS_DIAG_NO_FTDI_PORT);
    } else if (choice.portsSearched) {
        QStringList ports{LoadString(libraryRemark ? IDS_DIAG_FTDI_PORTS_TRIED_ALONE : IDS_DIAG_FTDI_PORTS_TRIED)};
        for (const LinkCause& port : choice.ports) ports << LinkCauseDetails(port);
        parts << ports.join(QLatin1Char('\n'));
    } else {
        for (const LinkCause& port : choice.ports) parts << LinkCauseDetails(port);  // the port of --port
    }
    if (libraryRemark) parts << LoadString(IDS_DIAG_LIBRARY_REMARK).arg(QLatin1String(D2xxLibraryFileName()));
    parts.removeAll(QString());
    return parts.join(QStringLiteral("\n\n"));
}

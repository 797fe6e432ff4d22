/*
 * Turns the link's failure records and the connection check's findings into text. LinkCauseDetails
 * words a single cause by its kind, and LinkChoiceDetails calls it for the library and the ports
 * of a start-up and joins the results. DescribeFinding does the like for a finding; FindingsText
 * and ConnectionCheckDetails build on it. No state is kept: the words come from LoadString and
 * their %1 markers are filled with arg, so a changed text and the arguments given here must stay
 * in step.
 */
#include "ops/LinkDiagnosis.h"

#include <QFile>

#include "link/CTX8.h"
#include "link/ConnectionCheck.h"
#include "link/LinkChoice.h"
#include "platform/SystemText.h"
#include "res/Strings.h"
#include "res/resource.h"

namespace {

// "FT_DEVICE_NOT_OPENED (3)", or the bare number for one the interface does not name.
QString Status(FT_STATUS status) {
    // A null name means the status is not in the table of names; it must be tested before
    // QLatin1String wraps it.
    const char* name = D2xxStatusName(status);
    return name != nullptr ? QStringLiteral("%1 (%2)").arg(QLatin1String(name)).arg(status) : QString::number(status);
}

#if defined(_WIN32)
// The two texts that differ by system are picked once here, and LinkCauseDetails uses them without
// a test of its own. A further one needs a value in both branches, or the other system's build
// breaks.
constexpr int kSearchText = IDS_DIAG_SEARCH_WINDOWS;
constexpr int kOpenHint = IDS_DIAG_OPEN_HINT_WINDOWS;
#else
constexpr int kSearchText = IDS_DIAG_SEARCH_POSIX;
constexpr int kOpenHint = IDS_DIAG_OPEN_HINT_POSIX;
#endif

// The system's text for an error number in the window's language ("Permission
// denied"), else in English, else the bare number.
QString ErrorText(int error) {
    // An empty text is the sign that there is none for this number. fromStdString reads the bytes
    // as UTF-8.
    const std::string text = platform::SystemErrorText(error);
    return text.empty() ? QString::number(error) : QString::fromStdString(text);
}

// What the governor's silence looked like, and what to check.
QString NoAnswerDetails(LinkCause::Seen seen) {
    // The bad frame is the default: a `seen` that is neither Nothing nor EchoOnly keeps this text.
    int what = IDS_DIAG_SEEN_BAD_FRAME;
    if (seen == LinkCause::Seen::Nothing) what = IDS_DIAG_SEEN_NOTHING;
    if (seen == LinkCause::Seen::EchoOnly) what = IDS_DIAG_SEEN_ECHO;
    return LoadString(what) + QLatin1Char('\n') + LoadString(IDS_DIAG_NO_ANSWER_CHECK);
}

// The adapter gone: what happened, then the driver's or the system's word.
QString UnpluggedDetails(const LinkCause& cause, const QString& port) {
    // Whether a port is named decides the first sentence and also which error field counts: the
    // D2XX status without a port, the system's error number with one. A field that holds no error
    // adds no line, and the reconnect hint closes the text either way.
    QString text = port.isEmpty() ? LoadString(IDS_DIAG_UNPLUGGED) : LoadString(IDS_DIAG_UNPLUGGED_PORT).arg(port);
    if (port.isEmpty() && cause.status != FT_OK) text += QLatin1Char('\n') + LoadString(IDS_DIAG_SYSTEM_SAYS).arg(Status(cause.status));
    if (!port.isEmpty() && cause.error != 0) text += QLatin1Char('\n') + LoadString(IDS_DIAG_SYSTEM_SAYS).arg(ErrorText(cause.error));
    return text + QLatin1Char('\n') + LoadString(IDS_DIAG_RECONNECT_HINT);
}

}  // namespace

// The fields are decoded up front, and each kind uses those its text has markers for. The switch
// has no default, so a kind added to the enum but not here ends at the empty string, as Unknown
// does. LinkChoiceDetails relies on that empty string to drop a cause it can say nothing about.
QString LinkCauseDetails(const LinkCause& cause) {
    const QString library = QLatin1String(D2xxLibraryFileName());
    // A cause without a call gives an empty text, which still replaces its marker, so no bare "%2"
    // is left in the message.
    const QString call = QLatin1String(cause.call != nullptr ? cause.call : "");
    // The port is a path in the system's file name encoding, so it is decoded as one and not as
    // UTF-8.
    const QString port = QFile::decodeName(cause.port.c_str());
    switch (cause.kind) {
        case LinkCause::Kind::LibraryMissing:
            return LoadString(IDS_DIAG_LIBRARY_MISSING).arg(library) + QLatin1Char('\n') + LoadString(kSearchText);
        case LinkCause::Kind::LibraryUnloadable:
            // Both markers are filled in one arg call. With two chained calls, a "%1" or "%2"
            // inside the first text put in could be taken for a marker by the second.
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
            // The holder may be unknown; the text without a name is used then.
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
            // Names the port, or the call when there is no port, then the amounts written and
            // requested. Each chained arg fills the lowest marker left, so the order of the three
            // calls matters.
            return LoadString(IDS_DIAG_WRITE_TIMED_OUT)
                .arg(port.isEmpty() ? call : port)
                .arg(cause.written)
                .arg(cause.requested);
        case LinkCause::Kind::NotTheAdapter:
            return LoadString(IDS_DIAG_NOT_THE_ADAPTER);
        case LinkCause::Kind::ChosenAbsent:
            return LoadString(IDS_DIAG_CHOSEN_ABSENT).arg(QFile::decodeName(cause.port.c_str()));
        case LinkCause::Kind::Unknown:
            break;
    }
    return QString();
}

QString LinkChoiceDetails(const LinkChoice& choice) {
    QStringList parts;
    // Only the adapter asked for was looked for; not found, nothing was tried.
    if (!choice.chosen.empty() && !choice.d2xxTried && choice.ports.empty()) {
        // A cause made up on the spot: it carries the key of the chosen adapter in `port`, which
        // the ChosenAbsent case prints.
        LinkCause absent{LinkCause::Kind::ChosenAbsent};
        absent.port = choice.chosen;
        return LinkCauseDetails(absent);
    }
    // Where the system's own serial driver was the way tried, a D2XX library
    // that is not there is a remark after what the ports said, not the cause.
    const bool libraryRemark =
        choice.portsSearched && choice.libraryMissing && choice.d2xx.kind == LinkCause::Kind::LibraryMissing;
    // The D2XX paragraph comes first unless it is demoted to the remark at the end. With the ports
    // searched, none found and the library missing, the result is the no-port text and then the
    // remark; with no port search, the missing library's full details lead.
    if (choice.d2xxTried && !libraryRemark) parts << LinkCauseDetails(choice.d2xx);
    if (choice.portsSearched && choice.ports.empty()) {
        // The _ALONE texts go with the remark, when no D2XX paragraph stands above them.
        parts << LoadString(libraryRemark ? IDS_DIAG_NO_FTDI_PORT_ALONE : IDS_DIAG_NO_FTDI_PORT);
    } else if (choice.portsSearched) {
        // The heading and its ports are joined by single line breaks, so that they stay one
        // paragraph among parts set apart by blank lines.
        QStringList ports{LoadString(libraryRemark ? IDS_DIAG_FTDI_PORTS_TRIED_ALONE : IDS_DIAG_FTDI_PORTS_TRIED)};
        for (const LinkCause& port : choice.ports) ports << LinkCauseDetails(port);
        parts << ports.join(QLatin1Char('\n'));
    } else {
        for (const LinkCause& port : choice.ports) parts << LinkCauseDetails(port);  // the port of --port
    }
    if (libraryRemark) parts << LoadString(IDS_DIAG_LIBRARY_REMARK).arg(QLatin1String(D2xxLibraryFileName()));
    // Removes the parts of causes without a text, which would otherwise leave doubled gaps in the
    // join.
    parts.removeAll(QString());
    return parts.join(QStringLiteral("\n\n"));
}

// Chooses the texts by `what` and fills them from `args` by position, so the order of the
// arguments is an agreement with the code that makes the finding. PortHeldByGetty, for one, puts 0
// and 1 into what was found and 2 into the fix.
FindingText DescribeFinding(const Finding& finding) {
    using What = Finding::What;
    // An index past the end gives an empty text instead of a read out of bounds. The D2XX cases
    // also use this to leave out the version line when no version came along.
    const auto arg = [&finding](std::size_t i) {
        return i < finding.args.size() ? QString::fromStdString(finding.args[i]) : QString();
    };
    FindingText text;
    text.problem = finding.problem;
    // Overwrites all three texts, so anything appended to `found` must come after it. A fix not
    // given stays empty, which FindingsText takes as nothing to print.
    const auto set = [&text](int checked, QString found, QString fix = QString()) {
        text.checked = LoadString(checked);
        text.found = std::move(found);
        text.fix = std::move(fix);
    };
    switch (finding.what) {
        case What::NoFtdiDevice: set(IDS_CHECK_USB, LoadString(IDS_FOUND_NO_FTDI), LoadString(IDS_FIX_NO_FTDI)); break;
        case What::FtdiDevices: set(IDS_CHECK_USB, LoadString(IDS_FOUND_FTDI).arg(arg(0))); break;
        case What::DriverNotLoaded:
            set(IDS_CHECK_DRIVER, LoadString(IDS_FOUND_DRIVER_NOT_LOADED), LoadString(IDS_FIX_DRIVER_NOT_LOADED));
            break;
        case What::DriverBound: set(IDS_CHECK_DRIVER, LoadString(IDS_FOUND_DRIVER_BOUND).arg(arg(0))); break;
        case What::OtherDriver:
            set(IDS_CHECK_DRIVER, LoadString(IDS_FOUND_OTHER_DRIVER).arg(arg(0), arg(1)),
                LoadString(IDS_FIX_OTHER_DRIVER).arg(arg(0), arg(1)));
            break;
        case What::Unbound:
            set(IDS_CHECK_DRIVER, LoadString(IDS_FOUND_UNBOUND).arg(arg(0)), LoadString(IDS_FIX_UNBOUND).arg(arg(0)));
            break;
        case What::BrlttyRunning:
            set(IDS_CHECK_BRLTTY, LoadString(IDS_FOUND_BRLTTY_RUNNING).arg(arg(0)), LoadString(IDS_FIX_BRLTTY));
            break;
        case What::BrlttyInstalled:
            set(IDS_CHECK_BRLTTY, LoadString(IDS_FOUND_BRLTTY_INSTALLED).arg(arg(0)), LoadString(IDS_FIX_BRLTTY));
            break;
        case What::PortReady: set(IDS_CHECK_PORT, LoadString(IDS_FOUND_PORT_READY).arg(arg(0))); break;
        case What::PortMissingNode:
            set(IDS_CHECK_PORT, LoadString(IDS_FOUND_PORT_NO_NODE).arg(arg(0)), LoadString(IDS_FIX_PORT_NO_NODE));
            break;
        case What::PortHeldByModemManager:
            set(IDS_CHECK_PORT, LoadString(IDS_FOUND_PORT_HELD).arg(arg(0), arg(1)),
                LoadString(IDS_FIX_PORT_MODEMMANAGER));
            break;
        case What::PortHeldByGetty:
            set(IDS_CHECK_PORT, LoadString(IDS_FOUND_PORT_HELD).arg(arg(0), arg(1)),
                LoadString(IDS_FIX_PORT_GETTY).arg(arg(2)));
            break;
        case What::PortHeld:
            set(IDS_CHECK_PORT, LoadString(IDS_FOUND_PORT_HELD).arg(arg(0), arg(1)),
                LoadString(IDS_FIX_PORT_HELD).arg(arg(1)));
            break;
        case What::PortDenied:
            set(IDS_CHECK_PORT, LoadString(IDS_FOUND_PORT_DENIED).arg(arg(0), arg(1)),
                LoadString(IDS_FIX_PORT_DENIED).arg(arg(1)));
            break;
        // `problem` picks the wording and also whether there is a fix: a sandbox that is no
        // problem is merely stated. The snap case works the same way.
        case What::FlatpakSandbox:
            set(IDS_CHECK_SANDBOX, LoadString(finding.problem ? IDS_FOUND_FLATPAK_NO_PORT : IDS_FOUND_FLATPAK).arg(arg(0)),
                finding.problem ? LoadString(IDS_FIX_FLATPAK).arg(arg(0)) : QString());
            break;
        case What::SnapSandbox:
            set(IDS_CHECK_SANDBOX, LoadString(finding.problem ? IDS_FOUND_SNAP_NO_PORT : IDS_FOUND_SNAP).arg(arg(0)),
                finding.problem ? LoadString(IDS_FIX_SNAP).arg(arg(0)) : QString());
            break;
        // There is a fix here even when `problem` is false; the flag just chooses between the
        // Windows and the POSIX text.
        case What::D2xxMissing:
            set(IDS_CHECK_D2XX, LoadString(IDS_FOUND_D2XX_MISSING).arg(arg(0)),
                LoadString(finding.problem ? IDS_FIX_D2XX_MISSING_WINDOWS : IDS_FIX_D2XX_MISSING_POSIX));
            break;
        case What::D2xxDevices:
            set(IDS_CHECK_D2XX, LoadString(IDS_FOUND_D2XX_DEVICES).arg(arg(0), arg(1)));
            if (!arg(2).isEmpty()) text.found += QLatin1Char('\n') + LoadString(IDS_FOUND_D2XX_VERSION).arg(arg(2));
            break;
        case What::D2xxNoDevice:
            set(IDS_CHECK_D2XX, LoadString(IDS_FOUND_D2XX_NONE),
                finding.problem ? LoadString(IDS_FIX_D2XX_NONE_WINDOWS) : QString());
            // The version is argument 0 here, but argument 2 where devices were found.
            if (!arg(0).isEmpty()) text.found += QLatin1Char('\n') + LoadString(IDS_FOUND_D2XX_VERSION).arg(arg(0));
            break;
        case What::D2xxLoneDevice:
            set(IDS_CHECK_D2XX, LoadString(IDS_FOUND_D2XX_LONE).arg(arg(0)),
                LoadString(IDS_FIX_D2XX_LONE));
            break;
        case What::NoFtdiComPort:
            set(IDS_CHECK_COM_PORTS, LoadString(IDS_FOUND_NO_FTDI_COM_PORT),
                finding.problem ? LoadString(IDS_FIX_NO_FTDI) : QString());
            break;
        case What::FtdiComPorts:
            set(IDS_CHECK_COM_PORTS, LoadString(IDS_FOUND_FTDI_COM_PORTS).arg(arg(0)));
            break;
        case What::ComPortOnly:
            set(IDS_CHECK_COM_PORTS, LoadString(IDS_FOUND_COM_PORT_ONLY).arg(arg(0)),
                LoadString(IDS_FIX_COM_PORT_ONLY));
            break;
    }
    // The D2XX row names the library it looked at.
    if (finding.what == What::D2xxMissing || finding.what == What::D2xxDevices ||
        finding.what == What::D2xxNoDevice || finding.what == What::D2xxLoneDevice) {
        // `checked` still holds its marker from `set`; these rows fill it with the library's file
        // name, not with an argument.
        text.checked = text.checked.arg(QLatin1String(D2xxLibraryFileName()));
    } else if (text.checked.contains(QLatin1String("%1"))) {
        // Filled only where a marker is present, because QString::arg prints a warning for a text
        // without one.
        text.checked = text.checked.arg(arg(0));
    }
    return text;
}

// Takes in every finding, problem or not, in the order given; an empty list gives an empty text.
QString FindingsText(const std::vector<Finding>& findings) {
    QStringList parts;
    for (const Finding& finding : findings) {
        const FindingText text = DescribeFinding(finding);
        // The parentheses are needed: + binds tighter than ?:, so without them a problem's part
        // would be the "[...]" mark alone.
        QString part = (text.problem ? QStringLiteral("[%1] ").arg(LoadString(IDS_CHECK_PROBLEM)) : QString()) +
                       text.checked + QLatin1Char('\n') + text.found;
        if (!text.fix.isEmpty()) part += QLatin1Char('\n') + LoadString(IDS_CHECK_COLUMN_FIX) + QLatin1Char(':') + QLatin1Char('\n') + text.fix;
        parts << part;
    }
    return parts.join(QStringLiteral("\n\n"));
}

QString ConnectionCheckDetails(const std::vector<Finding>& findings) {
    QStringList parts;
    for (const Finding& finding : findings) {
        // The choice is made by AddsToFailureDetails, not by `problem` alone.
        if (!AddsToFailureDetails(finding)) continue;
        const FindingText text = DescribeFinding(finding);
        // The fix is added without a test, so a finding let through is expected to have one;
        // without it the part would end in a bare line break.
        parts << text.found + QLatin1Char('\n') + text.fix;
    }
    return parts.join(QStringLiteral("\n\n"));
}

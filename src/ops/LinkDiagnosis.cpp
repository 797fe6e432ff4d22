#include "ops/LinkDiagnosis.h"

#include "link/CTX8.h"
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

}  // namespace

QString LinkCauseDetails(const LinkCause& cause) {
    const QString library = QLatin1String(D2xxLibraryFileName());
    const QString call = QLatin1String(cause.call != nullptr ? cause.call : "");
    switch (cause.kind) {
        case LinkCause::Kind::LibraryMissing:
            return LoadString(IDS_DIAG_LIBRARY_MISSING).arg(library) + QLatin1Char('\n') + LoadString(kSearchText);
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
        case LinkCause::Kind::Unknown:
            break;
    }
    return QString();
}

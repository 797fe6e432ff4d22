#include "app/RunningMark.h"

#include <windows.h>
#include <sddl.h>

namespace {

// Every account may wait on the mark (SYNCHRONIZE, which is all the
// installer asks for), so that an installer run by another account, an
// administrator elevating for this user among them, sees it; the owner, the
// system and administrators have it whole.
constexpr wchar_t kMarkSecurity[] = L"D:(A;;GA;;;OW)(A;;GA;;;SY)(A;;GA;;;BA)(A;;0x00100000;;;WD)";

}  // namespace

void MarkRunning() {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, FALSE};
    if (ConvertStringSecurityDescriptorToSecurityDescriptorW(kMarkSecurity, SDDL_REVISION_1, &descriptor, nullptr)) {
        attributes.lpSecurityDescriptor = descriptor;
    }
    // Never closed: the system lets it go when the process ends, however it ends.
    if (CreateMutexW(&attributes, FALSE, L"Global\\Tavrin.Running") == nullptr) {
        CreateMutexW(&attributes, FALSE, L"Tavrin.Running");
    }
    LocalFree(descriptor);
}

#include "link/CTX8.h"
#include "link/CompatibilityError.h"
#include "platform/Sleep.h"
#include "protocol/VT355.h"

namespace {

constexpr unsigned long kPageGapMs = 100;
constexpr int kPageCount = 9;

}  // namespace

void VT355::ReadOut(bool useId) {
    ReadoutAnswer answer;  // bytes that never arrive read as 0
    // The answer's first bytes are whatever preceded it on the line; emptying
    // the receive queue first makes the 101 bytes read start with this frame's echo.
    m_device->Purge();

    LoadPage(0);
    SetRequest(true);
    SetUseId(useId);
    SetReadOut(true);
    SetLimitMode(false);
    SendFrame();

    m_device->Read(answer.bytes.data(), ReadoutAnswer::kSize);
    if (!answer.MarkerOk() || !answer.CheckRuleHolds()) {
        throw CTX8::ReadError();
    }
    StoreAnswer(answer);
    if (m_deviceImage.modelCode() != kModelCode) {
        throw CompatibilityError(std::string());
    }
}

void VT355::WriteIn(bool useId) {
    for (int page = 0; page < kPageCount; ++page) {
        LoadPage(page);
        SetRequest(true);
        SetUseId(useId);
        SetReadOut(false);
        SetWritePage(true);
        SetLimitMode(false);
        SendFrame();
        platform::Sleep(kPageGapMs);
    }
    // The closing frame: the governor stores the pages it has received.
    LoadPage(0);
    SetRequest(false);
    SetUseId(false);
    SetReadOut(false);
    SetWritePage(false);
    SetLimitMode(false);
    SendFrame();
}

void VT355::SendLimitMode(bool on) {
    LoadPage(0);
    SetRequest(true);
    SetUseId(false);
    SetReadOut(false);
    SetLimitMode(on);
    SendFrame();
}

#include <algorithm>

#include "link/CTX8.h"
#include "link/CompatibilityError.h"
#include "platform/Sleep.h"
#include "protocol/VT355.h"

namespace {

constexpr unsigned long kPageGapMs = 100;
constexpr int kPageCount = 9;

}  // namespace

LinkCause::Seen VT355::SeenInstead(const ReadoutAnswer& answer) const {
    // Bytes that never arrived are still 0; the echo is the frame as it went.
    const auto begin = answer.bytes.begin();
    const auto zero = [](std::uint8_t b) { return b == 0; };
    if (std::all_of(begin, answer.bytes.end(), zero)) return LinkCause::Seen::Nothing;
    if (std::equal(m_frame.bytes.begin(), m_frame.bytes.end(), begin) &&
        std::all_of(begin + CommandFrame::kSize, answer.bytes.end(), zero)) {
        return LinkCause::Seen::EchoOnly;
    }
    return LinkCause::Seen::BadFrame;
}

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
        LinkCause cause;
        cause.kind = LinkCause::Kind::NoAnswer;
        cause.seen = SeenInstead(answer);
        throw CTX8::ReadError(cause);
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

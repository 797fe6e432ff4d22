#pragma once

#include "link/CTX8.h"
#include "link/ComDevice.h"
#include "protocol/Frames.h"
#include "settings/SettingsImage.h"

// The TMV-35 protocol: the persistent command frame, the working image and
// the image as last received from the governor.
//
// m_frame keeps, between transactions, the bytes of the last frame as they went
// on the line. A frame kind changes only the flag bits it sets, so the others
// carry mirrored bits of the previous frame; the governor expects exactly that.
class VT355 {
public:
    explicit VT355(ComDevice* device);
    virtual ~VT355() = default;
    VT355(const VT355&) = delete;
    VT355& operator=(const VT355&) = delete;

    // Bytes 1..4 from image bytes 0..3, the page number, the page's nine image
    // bytes (4 + 9 * page onward); header and flags stay. page is 0..8.
    void LoadPage(int page);

    // Each keeps the check byte right.
    void SetRequest(bool on) { SetFlag(CommandFrame::kRequest, on); }
    void SetUseId(bool on) { SetFlag(CommandFrame::kUseId, on); }
    void SetReadOut(bool on) { SetFlag(CommandFrame::kReadOut, on); }
    void SetWritePage(bool on) { SetFlag(CommandFrame::kWritePage, on); }
    void SetLimitMode(bool on) { SetFlag(CommandFrame::kLimitMode, on); }

    // Mirrors bytes 1..16 of m_frame in place and writes the 17 bytes in one
    // call. The frame stays mirrored even when the write throws.
    void SendFrame();

    // Takes an answer that passed the marker and check-rule tests into
    // m_deviceImage: bytes 1..83 (model code, ID, checksum and data).
    void StoreAnswer(const ReadoutAnswer& answer);
    // What came instead of an answer to the last read-out frame: nothing,
    // only that frame's echo, or bytes that failed the answer's checks.
    LinkCause::Seen SeenInstead(const ReadoutAnswer& answer) const;

    // Transactions; each throws a link exception or CompatibilityError.
    void ReadOut(bool useId);
    void WriteIn(bool useId);
    void SendLimitMode(bool on);

    CommandFrame m_frame;
    SettingsImage m_deviceImage;
    SettingsImage m_workImage;
    ComDevice* m_device;

private:
    void SetFlag(int bit, bool on);
};

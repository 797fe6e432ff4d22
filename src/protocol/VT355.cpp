/*
 * Builds command frames in the one persistent m_frame, sends them bit-mirrored, and takes a
 * read-out answer into m_deviceImage. A transaction first loads a page from m_workImage and sets
 * its flags, in plain bit order, then calls SendFrame, which mirrors the frame in place. The next
 * frame must therefore go through LoadPage again, which replaces all mirrored bytes but the flags.
 * Both LoadPage and SetFlag recompute the check byte, so it is right whichever of them ran last
 * before sending.
 */
#include "protocol/VT355.h"

#include <algorithm>

// The device is borrowed: it is neither checked for null nor deleted here, so it must outlive this
// object.
VT355::VT355(ComDevice* device) : m_device(device) {
    // The device image starts as a copy of the working image (declared after it).
    m_deviceImage = m_workImage;
}

void VT355::LoadPage(int page) {
    auto& f = m_frame.bytes;
    std::copy_n(m_workImage.data(), 4, f.begin() + CommandFrame::kSpare0);
    f[CommandFrame::kPage] = static_cast<std::uint8_t>(page);
    // Page 2 takes image bytes 4 + 9 * 2 = 22 to 30, and page 8, the last, bytes 76 to 84. The
    // page number is not checked, so a larger one would read past these.
    std::copy_n(m_workImage.data() + SettingsImage::kBlockFirst +
                    CommandFrame::kPayloadSize * static_cast<std::size_t>(page),
                CommandFrame::kPayloadSize, f.begin() + CommandFrame::kPayload);
    // The sum includes the flags byte just as the previous frame left it, mirrored bits and all;
    // the SetFlag calls that follow correct the check byte as they change the flags.
    f[CommandFrame::kCheckByte] = m_frame.ComputeCheckByte();
}

void VT355::SetFlag(int bit, bool on) {
    auto& flags = m_frame.bytes[CommandFrame::kFlags];
    const auto mask = static_cast<std::uint8_t>(1u << bit);
    // Only the one bit changes. After a read-out with flags 0x05 (request and read-out) the
    // mirrored byte is 0xA0; setting request and write-page for the next frame makes it 0xA9, not
    // 0x09. Clearing the whole byte first would change what goes on the line.
    flags = static_cast<std::uint8_t>(on ? (flags | mask) : (flags & ~mask));
    m_frame.bytes[CommandFrame::kCheckByte] = m_frame.ComputeCheckByte();
}

void VT355::SendFrame() {
    // Starts after the header, which goes out as it is. Calling SendFrame twice without a LoadPage
    // between would mirror the bytes back to plain order and send them that way.
    for (std::size_t i = CommandFrame::kSpare0; i < CommandFrame::kSize; ++i) {
        m_frame.bytes[i] = ReverseBits(m_frame.bytes[i]);
    }
    // The frame is mirrored in m_frame rather than in a copy, so that afterwards it holds the
    // bytes as sent; SeenInstead compares the received bytes with them to recognise the echo.
    m_device->Write(m_frame.bytes.data(), CommandFrame::kSize);
}

void VT355::StoreAnswer(const ReadoutAnswer& answer) {
    // Image byte 0 is not touched, since the answer is not used for it: it keeps the value it had
    // before.
    m_deviceImage[1] = answer.bytes[ReadoutAnswer::kModelCode];
    m_deviceImage[2] = answer.bytes[ReadoutAnswer::kDeviceId];
    m_deviceImage[3] = answer.bytes[ReadoutAnswer::kDeviceId + 1];
    // Answer bytes 21 to 100 become image bytes 4 to 83. Byte 84, which page 8 also sends, is not
    // part of the answer and stays as it was.
    std::copy_n(answer.bytes.begin() + ReadoutAnswer::kBlock, SettingsImage::kBlockSize,
                m_deviceImage.data() + SettingsImage::kBlockFirst);
}

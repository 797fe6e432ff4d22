// The frame codec and the S.BUS frame on any image and channel values: a page
// frame carries the image's bytes and sums to 0 before it is mirrored, goes on
// the line mirrored, and an S.BUS frame carries each channel's low 11 bits.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "link/ComDevice.h"
#include "protocol/Sbus.h"
#include "protocol/VT355.h"

namespace {

void Check(bool condition) {
    // Aborts instead of using assert, so a broken rule still stops the fuzzer when NDEBUG is
    // defined.
    if (!condition) std::abort();
}

class Recorder : public ComDevice {
public:
    void Open() override {}
    void Close() noexcept override {}
    void Read(unsigned char*, unsigned long) override {}
    void Purge() override {}
    bool IsOpen() const override { return true; }
    // Each write replaces the last, so the size check after SendFrame passes only if the final
    // write held the whole frame.
    void Write(const unsigned char* data, unsigned long count) override { sent.assign(data, data + count); }
    std::vector<std::uint8_t> sent;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input is the image, one byte for page and flags, then two bytes per channel; -1 keeps
    // shorter inputs out of libFuzzer's corpus.
    if (size < SettingsImage::kSize + 1 + 2 * kSbusChannelCount) return -1;
    Recorder line;
    VT355 governor(&line);
    std::memcpy(governor.m_workImage.data(), data, SettingsImage::kSize);
    // One byte gives both: 200 is page 2 and flags 22, so use-id, read-out and limit mode are on.
    const int page = data[SettingsImage::kSize] % 9;
    const std::uint8_t flags = data[SettingsImage::kSize] / 9;

    governor.LoadPage(page);
    governor.SetRequest(flags & 1);
    governor.SetUseId(flags & 2);
    governor.SetReadOut(flags & 4);
    governor.SetWritePage(flags & 8);
    governor.SetLimitMode(flags & 16);
    // Copied after the last setter, so the sum must hold with the flags in place, and before
    // sending, as the unmirrored reference.
    const CommandFrame plain = governor.m_frame;
    Check(plain.bytes[0] == 0x9F && plain.SumHolds());
    for (std::size_t i = 0; i < 4; ++i) Check(plain.bytes[1 + i] == governor.m_workImage[i]);
    Check(plain.bytes[CommandFrame::kPage] == page);
    // Page 8 puts image bytes 76..84 into frame bytes 6..14.
    for (std::size_t i = 0; i < 9; ++i) Check(plain.bytes[6 + i] == governor.m_workImage[4 + 9 * page + i]);
    const std::uint8_t bits = plain.bytes[CommandFrame::kFlags];
    Check(((bits & 0x1F) ^ (flags & 0x1F)) == 0);

    governor.SendFrame();
    Check(line.sent.size() == CommandFrame::kSize && line.sent[0] == 0x9F);
    // Starts at 1 because the 0x9F marker goes out unmirrored.
    for (std::size_t i = 1; i < CommandFrame::kSize; ++i) Check(ReverseBits(line.sent[i]) == plain.bytes[i]);

    std::array<std::atomic<std::uint16_t>, kSbusChannelCount> channels;
    const std::uint8_t* values = data + SettingsImage::kSize + 1;
    // Low byte first; values may exceed 11 bits, which tests the masking.
    for (std::size_t c = 0; c < kSbusChannelCount; ++c) channels[c] = static_cast<std::uint16_t>(values[2 * c] | values[2 * c + 1] << 8);
    SbusFrame frame{};
    PackSbusFrame(channels, frame);
    Check(frame[0] == kSbusStartByte && frame[24] == 0x00);
    for (std::size_t c = 0; c < kSbusChannelCount; ++c) {
        unsigned value = 0;
        for (unsigned k = 0; k < 11; ++k) {
            // Channel bits follow the start byte lowest first: channel 1, bit 0 is n = 11, found
            // in frame[2], bit 3.
            const std::size_t n = 11 * c + k;
            value |= ((frame[1 + n / 8] >> (n % 8)) & 1u) << k;
        }
        Check(value == (channels[c].load() & 0x7FFu));
    }
    return 0;
}

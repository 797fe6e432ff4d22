/*
 * Computes and tests the checksums of both directions: a byte sum for the command frame going out
 * and a word sum for the read-out answer coming in. In both, the stored check value is part of the
 * sum, so a correct message totals zero and no separate comparison value is needed.
 */
#include "protocol/Frames.h"

#include "settings/SettingsImage.h"

// Works on the frame before mirroring; reversing the bits of each byte changes the sum, so the
// result means nothing for a frame that SendFrame has already turned round.
std::uint8_t CommandFrame::ComputeCheckByte() const {
    unsigned sum = 0;
    for (std::size_t i = kSpare0; i < kCheckByte; ++i) {
        sum += bytes[i];
    }
    // With a sum of 0x1A5 the low byte is 165, so the check byte is 256 - 165 = 91 and the two add
    // up to 256. When the low byte is 0 the subtraction gives 256, which the outer mask turns into
    // 0.
    return static_cast<std::uint8_t>((256 - (sum & 0xFF)) & 0xFF);
}

bool CommandFrame::SumHolds() const { return ComputeCheckByte() == bytes[kCheckByte]; }

bool ReadoutAnswer::CheckRuleHolds() const {
    // The block size is in bytes and the sum takes words, hence the halving. The 80 bytes from
    // offset 21 end exactly at the last byte of the 101-byte answer.
    return BigEndianWordSum(bytes.data() + kBlock, SettingsImage::kBlockSize / 2) == 0;
}

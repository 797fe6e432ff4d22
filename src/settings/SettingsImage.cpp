/*
 * Compares, replaces and checksums ranges of the parameter memory; one word sum serves both to
 * verify the checksum and to work out the word that satisfies it.
 */
#include "settings/SettingsImage.h"

#include <algorithm>

std::uint16_t BigEndianWordSum(const std::uint8_t* bytes, std::size_t words) {
    std::uint32_t sum = 0;
    for (std::size_t w = 0; w < words; ++w) {
        sum += static_cast<std::uint32_t>((bytes[2 * w] << 8) | bytes[2 * w + 1]);
    }
    return static_cast<std::uint16_t>(sum & 0xFFFF);
}

bool SettingsImage::SameSettings(const SettingsImage& other) const {
    return std::equal(m_bytes.begin() + kSettingsFirst, m_bytes.begin() + kSettingsLast + 1,
                      other.m_bytes.begin() + kSettingsFirst);
}

void SettingsImage::ReplaceBlock(std::span<const std::uint8_t, kBlockSize> block) {
    std::copy(block.begin(), block.end(), m_bytes.begin() + kBlockFirst);
}

void SettingsImage::ReplaceBlockFrom(std::span<const std::uint8_t, kSize> image) {
    ReplaceBlock(image.subspan<kBlockFirst, kBlockSize>());
}

bool SettingsImage::ChecksumHolds() const {
    return BigEndianWordSum(m_bytes.data() + kBlockFirst, kBlockSize / 2) == 0;
}

// Negates the sum of the 39 words after the checksum, modulo 65536. A rest of 0x1234 gives 0xEDCC;
// together they make 0x10000, which wraps to 0. A rest of 0 gives 0.
std::uint16_t SettingsImage::ExpectedChecksum() const {
    const std::uint16_t rest =
        BigEndianWordSum(m_bytes.data() + kSettingsFirst, (kSettingsLast + 1 - kSettingsFirst) / 2);
    return static_cast<std::uint16_t>(0x10000u - rest);
}

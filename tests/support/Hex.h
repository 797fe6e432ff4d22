/*
 * Turns spaced hex text into bytes and back, so "9f 0" comes out again as "9F 00".
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

// "9F 00 B1" <-> bytes, so that tables read like the line traffic they describe.
inline std::vector<std::uint8_t> Hex(const std::string& text) {
    std::vector<std::uint8_t> out;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        // A token with no leading hex digits throws; the cast keeps the low byte, so "1FF" gives
        // FF.
        out.push_back(static_cast<std::uint8_t>(std::stoul(token, nullptr, 16)));
    }
    return out;
}

template <typename Bytes>
std::string ToHex(const Bytes& bytes) {
    std::string out;
    char buf[4];
    for (auto b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>(b));
        // Space only between bytes, so none trails.
        if (!out.empty()) out += ' ';
        out += buf;
    }
    return out;
}

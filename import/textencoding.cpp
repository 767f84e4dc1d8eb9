/*
 * Brings exported text to the single-byte Windows-1252 form that the readers work on. DecodeExport
 * looks at the byte-order mark of a whole file, while Utf8ToWindows1252 converts text already
 * known to be UTF-8; both pass decoded characters to one mapping function, so the two routes treat
 * an unsupported character alike.
 */
#include "import/textencoding.h"

#include <array>
#include <cstdint>

namespace FlowmereImportLib {

namespace {

// Windows-1252's characters 0x80..0x9F (0 where it has none); the rest are Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char Windows1252(char32_t c)
{
    if (c == 0x2212)
        return '-';
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    // The position in the table gives the byte: the first entry, U+20AC, becomes 0x80 + 0.
    for (size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == c && c != 0)
            return char(0x80 + i);
    }
    return '?';
}

} // namespace

std::string Utf8ToWindows1252(std::string_view utf8)
{
    std::string out;
    // Each step writes one byte for at least one byte read, so the output never outgrows this.
    out.reserve(utf8.size());
    const auto byte = [&](size_t i) { return uint8_t(utf8[i]); };
    for (size_t i = 0; i < utf8.size();) {
        const uint8_t lead = byte(i);
        size_t length = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            length = 4;
            c = lead & 0x07;
        }
        bool valid = length != 0 && i + length <= utf8.size();
        for (size_t k = 1; valid && k < length; ++k) {
            valid = (byte(i + k) & 0xC0) == 0x80;
            // Every continuation byte adds six bits: C3 A9 gives 3 << 6 | 0x29 = 0xE9.
            c = (c << 6) | (byte(i + k) & 0x3F);
        }
        if (!valid) {
            out.push_back(char(lead));
            // Only the lead is passed over, so the bytes after a broken sequence are examined
            // afresh.
            ++i;
            continue;
        }
        out.push_back(c > 0xFFFF ? '?' : Windows1252(c));
        i += length;
    }
    return out;
}

std::string_view DecodeExport(std::string_view bytes, std::string &storage)
{
    const auto byte = [&](size_t i) { return uint8_t(bytes[i]); };
    if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF)
        return bytes.substr(3);
    // Both UTF-16 marks take two bytes, so shorter input must leave before they are read.
    if (bytes.size() < 2)
        return bytes;
    const bool little = byte(0) == 0xFF && byte(1) == 0xFE;
    const bool big = byte(0) == 0xFE && byte(1) == 0xFF;
    if (!little && !big)
        return bytes;
    storage.clear();
    storage.reserve(bytes.size() / 2);
    // A surrogate pair is one character beyond Windows-1252, so one "?" stands for it.
    bool afterHighSurrogate = false;
    // Starts after the mark; an odd byte at the end is ignored.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const char16_t c =
            little ? char16_t(byte(i) | byte(i + 1) << 8) : char16_t(byte(i) << 8 | byte(i + 1));
        // The high half has already produced the "?", so its low half adds nothing. A low half
        // standing alone falls through and gets its own.
        if (c >= 0xDC00 && c < 0xE000 && afterHighSurrogate) {
            afterHighSurrogate = false;
            continue;
        }
        afterHighSurrogate = c >= 0xD800 && c < 0xDC00;
        storage.push_back(Windows1252(c));
    }
    return storage;
}

} // namespace FlowmereImportLib

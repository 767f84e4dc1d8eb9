/*
 * Stores and copies the name, hidden flag and print mark shared by model objects, and supplies the
 * version check and text helpers used around them. A record starts with its version, which
 * ReadVersion checks before any field is read, so a newer record is refused early. The text
 * helpers keep no state and put U+FFFD where they meet something they cannot convert, instead of
 * failing.
 */
#include "cbase.h"

#include "modelerror.h"

namespace Database {

void CBase::SerializeBase(Archive::Archive &ar)
{
    if (ar.IsStoring()) {
        ar.WriteDouble(1.1);
        ar.WriteString(name);
        ar.WriteBool(hidden);
        ar.WriteInt32(printMark);
        return;
    }
    const double version = ReadVersion(ar, 1.1);
    if (version >= 1.0) {
        name = ar.ReadString();
        hidden = ar.ReadBool();
    }
    // A 1.0 record ends after the hidden flag, so printMark keeps its value.
    if (version >= 1.1)
        printMark = ar.ReadInt32();
}

void CBase::CopyBaseFrom(const CBase &source)
{
    name = source.name;
    hidden = source.hidden;
    printMark = source.printMark;
}

std::u16string TrimName(std::u16string_view name)
{
    auto blank = [](char16_t c) {
        return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
    };
    size_t first = 0;
    size_t last = name.size();
    while (first < last && blank(name[first]))
        ++first;
    // Testing last > first stops the scan on an all-blank name before the indexes cross.
    while (last > first && blank(name[last - 1]))
        --last;
    // An empty or all-blank name becomes one space, the same value a new CBase starts with.
    if (first == last)
        return u" ";
    return std::u16string(name.substr(first, last - first));
}

double ReadVersion(Archive::Archive &ar, double current)
{
    const double version = ar.ReadDouble();
    // A NaN version is no version we know either.
    if (!(version <= current))
        throw ModelError(kNotSupported);
    // Older versions pass through, and the caller decides by the number which fields the record
    // holds.
    return version;
}

std::u16string FormatInt(long long value)
{
    const std::string text = std::to_string(value);
    // The text is only digits and perhaps a minus sign, all ASCII, so widening each char is a
    // correct conversion.
    return std::u16string(text.begin(), text.end());
}

std::u16string FromUtf8(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = uint8_t(text[i]);
        // These defaults serve a stray continuation byte or a sequence cut off by the end of the
        // text: one U+FFFD, then decoding resumes at the next byte.
        char32_t cp = 0xFFFD;
        size_t length = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 6 && i + 1 < text.size()) {
            // Example: C3 A9 gives 3 << 6 | 0x29 = 0xE9.
            cp = char32_t((c & 0x1F) << 6 | (uint8_t(text[i + 1]) & 0x3F));
            length = 2;
        } else if ((c >> 4) == 14 && i + 2 < text.size()) {
            cp = char32_t((c & 0x0F) << 12 | (uint8_t(text[i + 1]) & 0x3F) << 6
                          | (uint8_t(text[i + 2]) & 0x3F));
            length = 3;
        } else if ((c >> 3) == 30 && i + 3 < text.size()) {
            cp = char32_t((c & 0x07) << 18 | (uint8_t(text[i + 1]) & 0x3F) << 12
                          | (uint8_t(text[i + 2]) & 0x3F) << 6 | (uint8_t(text[i + 3]) & 0x3F));
            length = 4;
        }
        i += length;
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            // Beyond 16 bits a surrogate pair is needed: U+1F600 leaves 0xF600, which splits into
            // D83D and DE00.
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            // Four bytes can encode up to 0x1FFFFF, past the last Unicode code point, hence the
            // second check.
            out.push_back(char16_t(cp > 0x10FFFF ? 0xFFFD : cp));
        }
    }
    return out;
}

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] < 0xE000) {
            // Joins the pair again, D83D DE00 to U+1F600; the extra step of i skips the low half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD; // a lone surrogate has no UTF-8 form
        }
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

} // namespace Database

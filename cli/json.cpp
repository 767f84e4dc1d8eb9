/*
 * Writes JSON straight to the stream as the calls arrive, with no document held in memory.
 * m_levels has one entry per open object or array, recording its type and whether it has members
 * yet; BeforeValue and Key use it to place commas. Calls must nest correctly and each object
 * member needs a Key before its value: the asserts check this, and builds with NDEBUG do not.
 */
#include "json.h"

#include <cassert>
#include <charconv>
#include <cmath>

namespace Cli {

// Runs before each value. After a key there is nothing to separate, since Key wrote the comma; in
// an array the first element finds empty set and writes none, and the second writes one.
void JsonWriter::BeforeValue()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    assert(m_levels.empty() || !m_levels.back().isObject); // object members need a Key
    if (!m_levels.empty()) {
        if (!m_levels.back().empty)
            m_out << ',';
        m_levels.back().empty = false;
    }
}

JsonWriter &JsonWriter::BeginObject()
{
    // Must come before the push: the comma belongs to the enclosing level, not to the new one.
    BeforeValue();
    m_out << '{';
    m_levels.push_back({true});
    return *this;
}

JsonWriter &JsonWriter::EndObject()
{
    assert(!m_levels.empty() && m_levels.back().isObject && !m_afterKey);
    m_levels.pop_back();
    m_out << '}';
    return *this;
}

JsonWriter &JsonWriter::BeginArray()
{
    BeforeValue();
    m_out << '[';
    m_levels.push_back({false});
    return *this;
}

JsonWriter &JsonWriter::EndArray()
{
    assert(!m_levels.empty() && !m_levels.back().isObject);
    m_levels.pop_back();
    m_out << ']';
    return *this;
}

JsonWriter &JsonWriter::Key(std::string_view name)
{
    assert(!m_levels.empty() && m_levels.back().isObject && !m_afterKey);
    if (!m_levels.back().empty)
        m_out << ',';
    m_levels.back().empty = false;
    WriteEscaped(name);
    m_out << ':';
    m_afterKey = true;
    return *this;
}

JsonWriter &JsonWriter::String(std::string_view utf8)
{
    BeforeValue();
    WriteEscaped(utf8);
    return *this;
}

JsonWriter &JsonWriter::String(std::u16string_view text)
{
    return String(ToUtf8(text));
}

JsonWriter &JsonWriter::Int(int64_t value)
{
    BeforeValue();
    m_out << value;
    return *this;
}

JsonWriter &JsonWriter::Bool(bool value)
{
    BeforeValue();
    m_out << (value ? "true" : "false");
    return *this;
}

JsonWriter &JsonWriter::Double(double value)
{
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(value))
        return Null();
    BeforeValue();
    char buffer[32];
    // The shortest form of a double takes at most 24 characters, so the buffer suffices. to_chars
    // ignores the locale and adds no terminator, hence the explicit length.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_out.write(buffer, result.ptr - buffer);
    return *this;
}

JsonWriter &JsonWriter::Null()
{
    BeforeValue();
    m_out << "null";
    return *this;
}

void JsonWriter::WriteEscaped(std::string_view utf8)
{
    static constexpr char kHex[] = "0123456789abcdef";
    m_out << '"';
    for (const char c : utf8) {
        switch (c) {
        case '"':
            m_out << "\\\"";
            break;
        case '\\':
            m_out << "\\\\";
            break;
        case '\n':
            m_out << "\\n";
            break;
        case '\r':
            m_out << "\\r";
            break;
        case '\t':
            m_out << "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                m_out << "\\u00" << kHex[(c >> 4) & 0xF] << kHex[c & 0xF];
            else
                m_out << c;
        }
    }
    m_out << '"';
}

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair and steps over its second half: D83D DE00 gives 0x10000 +
            // 0xF400 + 0x200 = U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // For example U+20AC becomes E2 82 AC.
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

} // namespace Cli

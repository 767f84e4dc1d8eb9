/*
 * Implements byte-wise text helpers and fixed-point money arithmetic on a 64-bit count of
 * ten-thousandths. Parse drops the punctuation first, then reads whole units and cents from what
 * is left; Format goes the other way, and its wide form builds on the plain one. Parsing and
 * arithmetic test the range before they store, so a false result leaves the amount as it was.
 */
#include "import/basestruct.h"

#include "archive/archive.h"

#include <limits>

namespace BaseStruct {

namespace {

// The C library's white space in the "C" locale.
bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

String String::Substring(size_t start, size_t end) const
{
    // std::string::substr throws for a start past the end, and end - start would wrap round if end
    // were smaller, so both are caught here.
    if (start >= m_text.size() || end <= start)
        return {};
    return String(m_text.substr(start, end - start));
}

String &String::ToLower()
{
    for (char &c : m_text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return *this;
}

std::u16string String::WideText() const
{
    return Archive::DecodeWindows1252(m_text);
}

String String::Concat(std::string_view a, std::string_view b)
{
    std::string text;
    text.reserve(a.size() + b.size());
    text.append(a).append(b);
    return String(std::move(text));
}

uint32_t String::Hash() const
{
    uint32_t hash = 2166136261u;
    for (char c : m_text) {
        // Going through signed char gives one hash on every platform, whether plain char is signed
        // or not: 0xA3 is mixed in as 0xFFFFFFA3.
        hash ^= uint32_t(int32_t(static_cast<signed char>(c)));
        hash *= 16777619u;
    }
    return hash;
}

// "(1,234.567)" is cleaned to "1234.567" with negative set, giving whole 1234, cents 56 and the
// value -12345600.
bool Currency::Parse(std::string_view text)
{
    std::string cleaned;
    cleaned.reserve(text.size());
    bool negative = false;
    for (char c : text) {
        if (c == '$' || c == ',')
            continue;
        if (c == '(' || c == ')' || c == '-') {
            negative = true;
            continue;
        }
        cleaned.push_back(c);
    }

    size_t i = 0;
    while (i < cleaned.size() && IsSpace(cleaned[i]))
        ++i;
    // Also reached by "$ -", where only the blank is left: the sign is dropped and the amount is
    // 0.
    if (i == cleaned.size()) {
        m_value = 0;
        return true;
    }
    if (cleaned[i] == '+')
        ++i;
    if (i == cleaned.size() || !IsDigit(cleaned[i]))
        return false;

    // Anything past this many whole units cannot be held in ten-thousandths.
    constexpr int64_t kMaxWhole = std::numeric_limits<int64_t>::max() / 10000;
    int64_t whole = 0;
    for (; i < cleaned.size() && IsDigit(cleaned[i]); ++i) {
        whole = whole * 10 + (cleaned[i] - '0');
        // Checked after each digit, so whole * 10 cannot overflow on the next pass, however long
        // the figure is.
        if (whole > kMaxWhole)
            return false;
    }

    int64_t cents = 0;
    if (i < cleaned.size() && cleaned[i] == '.') {
        size_t end = ++i;
        while (end < cleaned.size() && !IsSpace(cleaned[end]))
            ++end;
        // Cut, never rounded: "5" is 50 cents, "567" is 56 and "5Cr" is 5.
        std::string fraction = cleaned.substr(i, end - i);
        if (fraction.size() < 3)
            fraction.resize(2, '0');
        else
            fraction.resize(2);
        size_t f = fraction[0] == '+' ? 1 : 0;
        for (; f < 2 && IsDigit(fraction[f]); ++f)
            cents = cents * 10 + (fraction[f] - '0');
    }

    // The largest whole part, 922337203685477, leaves room for 5807 ten-thousandths: 58 cents
    // still fit, 59 do not.
    if (whole * 10000 > std::numeric_limits<int64_t>::max() - cents * 100)
        return false;
    const int64_t value = whole * 10000 + cents * 100;
    m_value = negative ? -value : value;
    return true;
}

String Currency::Format() const
{
    const bool negative = m_value < 0;
    // Negated as unsigned, since the lowest int64_t has no positive counterpart.
    const uint64_t magnitude = negative ? 0 - uint64_t(m_value) : uint64_t(m_value);
    std::string whole = std::to_string(magnitude / 10000);
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains: "1234567" gets one at i = 1
        // and one at i = 4.
        if (i != 0 && (whole.size() - i) % 3 == 0)
            grouped.push_back(',');
        grouped.push_back(whole[i]);
    }
    const unsigned cents = unsigned((magnitude % 10000) / 100);
    std::string text = negative ? "-$" : "$";
    text += grouped;
    text.push_back('.');
    text.push_back(char('0' + cents / 10));
    text.push_back(char('0' + cents % 10));
    return String(std::move(text));
}

std::u16string Currency::Format(std::u16string_view symbol) const
{
    std::u16string text = Format().WideText();
    // The "$" is searched for because a minus may stand before it; Format writes exactly one, so
    // the search cannot fail.
    text.replace(text.find(u'$'), 1, symbol);
    return text;
}

bool Currency::Add(Currency other)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    // The limit is moved instead of adding first, because signed overflow is undefined; testing
    // the sign of other keeps the limit's own arithmetic in range.
    if ((other.m_value > 0 && m_value > kMax - other.m_value)
        || (other.m_value < 0 && m_value < kMin - other.m_value))
        return false;
    m_value += other.m_value;
    return true;
}

bool Currency::Subtract(Currency other)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    // Written out rather than adding the negated amount, which does not exist for the lowest
    // value.
    if ((other.m_value < 0 && m_value > kMax + other.m_value)
        || (other.m_value > 0 && m_value < kMin + other.m_value))
        return false;
    m_value -= other.m_value;
    return true;
}

bool Currency::Negate()
{
    if (m_value == std::numeric_limits<int64_t>::min())
        return false;
    m_value = -m_value;
    return true;
}

uint32_t Currency::Hash() const
{
    // Only the low 32 bits take part, so amounts 2^32 apart share a hash and Equals has to tell
    // them apart.
    return (uint32_t(uint64_t(m_value)) ^ 2166136261u) * 16777619u;
}

} // namespace BaseStruct

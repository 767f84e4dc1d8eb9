#include "import/amount.h"

#include <array>
#include <limits>

namespace FlowmereImportLib {

namespace {

// Multi-byte UTF-8 forms and their one-byte stand-ins, before anything else is looked at.
// 0xA3 and 0x80 are the pound and euro signs of Windows-1252; 0xA5 the yen.
struct Replacement
{
    std::string_view from;
    char to;
};
constexpr std::array kReplacements = {
    Replacement{"\xE2\x88\x92", '-'}, // minus sign
    Replacement{"\xC2\xA0", ' '}, // no-break space
    Replacement{"\xE2\x80\xAF", ' '}, // narrow no-break space
    Replacement{"\xE2\x80\x89", ' '}, // thin space
    Replacement{"\xC2\xA3", '\xA3'},  Replacement{"\xE2\x82\xAC", '\x80'},
    Replacement{"\xC2\xA5", '\xA5'},
};

// The "$" forms of the currencies that write one, longest first so that "NZ$" is taken whole.
constexpr std::array<std::string_view, 10> kDollarPrefixes = {
    "NZ$", "AU$", "US$", "CA$", "HK$", "SG$", "A$", "C$", "S$", "$",
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\xA0';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

std::string Normalised(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const Replacement &r : kReplacements) {
            if (text.substr(i, r.from.size()) == r.from) {
                out.push_back(r.to);
                i += r.from.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out.push_back(text[i++]);
    }
    return out;
}

void Trim(std::string_view &s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
}

bool StripCurrencyFront(std::string_view &s)
{
    if (!s.empty() && (s.front() == '\xA3' || s.front() == '\x80' || s.front() == '\xA5')) {
        s.remove_prefix(1);
        return true;
    }
    for (std::string_view prefix : kDollarPrefixes) {
        if (s.substr(0, prefix.size()) == prefix) {
            s.remove_prefix(prefix.size());
            return true;
        }
    }
    // An ISO code such as "NZD" stands apart from the figure or touches its first digit.
    if (s.size() >= 3 && IsUpper(s[0]) && IsUpper(s[1]) && IsUpper(s[2])
        && (s.size() == 3 || !IsUpper(s[3]))) {
        s.remove_prefix(3);
        return true;
    }
    return false;
}

bool StripCurrencyBack(std::string_view &s)
{
    if (!s.empty() && (s.back() == '\xA3' || s.back() == '\x80' || s.back() == '\xA5')) {
        s.remove_suffix(1);
        return true;
    }
    for (std::string_view suffix : kDollarPrefixes) {
        if (s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix) {
            s.remove_suffix(suffix.size());
            return true;
        }
    }
    const size_t n = s.size();
    if (n >= 3 && IsUpper(s[n - 1]) && IsUpper(s[n - 2]) && IsUpper(s[n - 3])
        && (n == 3 || !IsUpper(s[n - 4]))) {
        s.remove_suffix(3);
        return true;
    }
    return false;
}

// "CR" or "DR" at the end, in any case, after a blank or the figure itself.
bool StripCreditDebit(std::string_view &s, bool &negative)
{
    const size_t n = s.size();
    if (n < 2 || Upper(s[n - 1]) != 'R' || (Upper(s[n - 2]) != 'C' && Upper(s[n - 2]) != 'D'))
        return false;
    if (n > 2 && !IsBlank(s[n - 3]) && !IsDigit(s[n - 3]) && s[n - 3] != ')' && s[n - 3] != '.')
        return false;
    if (Upper(s[n - 2]) == 'C')
        negative = !negative;
    s.remove_suffix(2);
    return true;
}

// The figure without sign or currency: digits with thousands separators and a decimal mark.
std::optional<int64_t> ReadFigure(std::string_view s)
{
    if (s.empty())
        return 0;
    const size_t lastPoint = s.rfind('.');
    const size_t lastComma = s.rfind(',');
    char decimal = 0;
    if (lastPoint != std::string_view::npos && lastComma != std::string_view::npos) {
        decimal = lastPoint > lastComma ? '.' : ',';
    } else if (lastPoint != std::string_view::npos) {
        // "1.234.567" groups thousands with points; a single point is the decimal mark.
        decimal = s.find('.') == lastPoint ? '.' : 0;
    } else if (lastComma != std::string_view::npos) {
        const size_t after = s.size() - lastComma - 1;
        decimal = (s.find(',') == lastComma && after != 3) ? ',' : 0;
    }
    const size_t mark = decimal == 0 ? std::string_view::npos : s.rfind(decimal);
    const std::string_view whole = s.substr(0, mark);
    const std::string_view fraction =
        mark == std::string_view::npos ? std::string_view() : s.substr(mark + 1);

    // The whole part: digit groups, every group after the first of exactly three digits.
    constexpr int64_t kMaxWhole = std::numeric_limits<int64_t>::max() / 10000 - 1;
    int64_t units = 0;
    size_t groupDigits = 0;
    bool grouped = false;
    bool any = false;
    for (size_t i = 0; i < whole.size(); ++i) {
        const char c = whole[i];
        if (IsDigit(c)) {
            units = units * 10 + (c - '0');
            if (units > kMaxWhole)
                return std::nullopt;
            ++groupDigits;
            any = true;
            continue;
        }
        const bool separator = c == ',' || c == '.' || c == '\'' || IsBlank(c);
        if (!separator || groupDigits == 0 || (grouped && groupDigits != 3))
            return std::nullopt;
        grouped = true;
        groupDigits = 0;
    }
    if ((grouped && groupDigits != 3) || (!any && fraction.empty()))
        return std::nullopt;
    int64_t cents = 0;
    for (size_t i = 0; i < fraction.size(); ++i) {
        if (!IsDigit(fraction[i]))
            return std::nullopt;
        if (i < 2)
            cents = cents * 10 + (fraction[i] - '0');
    }
    if (fraction.size() == 1)
        cents *= 10;
    if (mark != std::string_view::npos && fraction.empty() && !any)
        return std::nullopt;
    return units * 10000 + cents * 100;
}

} // namespace

std::optional<BaseStruct::Currency> ReadAmount(std::string_view text)
{
    const std::string normalised = Normalised(text);
    std::string_view s = normalised;
    bool negative = false;
    int signs = 0;
    size_t marks = 0; // currency signs, codes and CR/DR taken off
    for (bool changed = true; changed;) {
        changed = false;
        Trim(s);
        if (s.empty())
            break;
        if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
            s.remove_prefix(1);
            s.remove_suffix(1);
            negative = !negative;
            changed = true;
            continue;
        }
        if (s.front() == '-' || s.front() == '+' || s.back() == '-' || s.back() == '+') {
            const bool front = s.front() == '-' || s.front() == '+';
            const char sign = front ? s.front() : s.back();
            if (front)
                s.remove_prefix(1);
            else
                s.remove_suffix(1);
            if (++signs > 1)
                return std::nullopt;
            negative = negative != (sign == '-');
            changed = true;
            continue;
        }
        if (StripCreditDebit(s, negative) || StripCurrencyFront(s) || StripCurrencyBack(s)) {
            changed = true;
            ++marks;
        }
    }
    // A word such as "TBC" or "NIL" is no amount, however much it looks like a code; "$ -" is
    // how an accounting format writes zero.
    if (s.empty() && marks > 0 && signs == 0)
        return std::nullopt;
    const std::optional<int64_t> figure = ReadFigure(s);
    if (!figure)
        return std::nullopt;
    return BaseStruct::Currency(negative ? -*figure : *figure);
}

UnreadableAmount::UnreadableAmount(size_t line, std::string text)
    : std::runtime_error("unreadable amount")
    , m_line(line)
    , m_text(std::move(text))
{ }

BaseStruct::Currency AmountCell(std::string_view text, size_t line)
{
    if (const std::optional<BaseStruct::Currency> amount = ReadAmount(text))
        return *amount;
    throw UnreadableAmount(line, std::string(text));
}

} // namespace FlowmereImportLib

#include "calculator.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace Calculator {

namespace {

// The number of length characters at text[from], which NumberLength accepted. Too large becomes
// infinite (refused by Evaluate), too small 0.
double ToDouble(std::string_view text, size_t from, size_t length)
{
    // from_chars accepts a minus but no plus, so the sign is taken off here and put back at the
    // end.
    bool negative = false;
    if (text[from] == '+' || text[from] == '-') {
        negative = text[from] == '-';
        ++from;
        --length;
    }
    double value = 0;
    const auto result = std::from_chars(text.data() + from, text.data() + from + length, value);
    // from_chars leaves value untouched in this case and does not tell which end of the range was
    // passed. The text has to show it: 1e-999 becomes 0 and 1e999 becomes HUGE_VAL.
    if (result.ec == std::errc::result_out_of_range) {
        const bool tiny = text.find_first_of("123456789", from) == std::string_view::npos
            || text.find("e-", from) < from + length || text.find("E-", from) < from + length;
        value = tiny ? 0.0 : HUGE_VAL;
    }
    return negative ? -value : value;
}

// A line break is not a space here, so Evaluate refuses a formula that contains one; LeadingNumber
// allows for it itself.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t';
}

// A recursive-descent reader of + - * / ( ) and postfix %. Every bracket and sign goes one
// level deeper; past kMaxNesting the text is refused, so that no input can exhaust the stack.
class Reader
{
public:
    explicit Reader(std::string_view text)
        : m_text(text)
    { }

    // m_at is not rewound, so each Reader serves for one Run.
    std::optional<double> Run()
    {
        Skip();
        if (m_at < m_text.size() && m_text[m_at] == '=')
            ++m_at;
        const std::optional<double> value = Sum();
        Skip();
        // Sum stops at the first character it cannot use, and leftovers show here: "2 3" stops
        // before the 3 and gives nothing.
        if (!value || m_at != m_text.size() || !std::isfinite(*value))
            return std::nullopt;
        return value;
    }

private:
    // One level deeper for as long as it lives.
    class Nested
    {
    public:
        explicit Nested(int &depth)
            : m_depth(depth)
        {
            ++m_depth;
        }
        ~Nested() { --m_depth; }
        // A copy would lower the depth at its end without having raised it.
        Nested(const Nested &) = delete;
        Nested &operator=(const Nested &) = delete;
        bool TooDeep() const { return m_depth > kMaxNesting; }

    private:
        int &m_depth;
    };

    void Skip()
    {
        while (m_at < m_text.size() && IsSpace(m_text[m_at]))
            ++m_at;
    }
    bool Take(char c)
    {
        // Blanks stay consumed even when c does not follow, so a caller can try one operator after
        // another.
        Skip();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    std::optional<double> Sum()
    {
        bool percent = false;
        // The flag of the first product goes unused, as the next one overwrites it: 5%+100 is
        // 100.05. Later percentages apply to the running total, so 100+10%+10% goes to 110 and
        // then to 121.
        std::optional<double> left = Product(percent);
        while (left) {
            int sign = 0;
            if (Take('+'))
                sign = 1;
            else if (Take('-'))
                sign = -1;
            else
                break;
            std::optional<double> right = Product(percent);
            if (!right)
                return std::nullopt;
            // "1200+5%" is 1200 and five percent of it, as on a calculator.
            *left += sign * (percent ? *left * *right : *right);
        }
        return left;
    }

    // percent says whether the product was a single percentage ("5%").
    std::optional<double> Product(bool &percent)
    {
        std::optional<double> left = Unary(percent);
        while (left) {
            char op = 0;
            if (Take('*'))
                op = '*';
            else if (Take('/'))
                op = '/';
            else
                break;
            // A percentage used as a factor is already divided by 100, so 200*5% is 10 and its
            // flag is not needed.
            bool ignored = false;
            const std::optional<double> right = Unary(ignored);
            if (!right || (op == '/' && *right == 0.0))
                return std::nullopt;
            *left = op == '*' ? *left * *right : *left / *right;
            // After an operator the product is a plain number: 100+50%*2 adds 1 and gives 101.
            percent = false;
        }
        return left;
    }

    std::optional<double> Unary(bool &percent)
    {
        if (Take('-')) {
            // Signs recurse, so each one counts as a level. The flag passes through them, which
            // makes 100+-5% come to 95.
            const Nested nested(m_depth);
            if (nested.TooDeep())
                return std::nullopt;
            const std::optional<double> value = Unary(percent);
            return value ? std::optional<double>(-*value) : std::nullopt;
        }
        if (Take('+')) {
            const Nested nested(m_depth);
            if (nested.TooDeep())
                return std::nullopt;
            return Unary(percent);
        }
        std::optional<double> value = Primary();
        // A percentage inside brackets does not count as one outside: 100+(5%) is 100.05, while
        // 100+(2+3)% is 105.
        percent = false;
        if (value && Take('%')) {
            *value /= 100.0;
            percent = true;
        }
        return value;
    }

    std::optional<double> Primary()
    {
        if (Take('(')) {
            const Nested nested(m_depth);
            if (nested.TooDeep())
                return std::nullopt;
            const std::optional<double> value = Sum();
            if (!value || !Take(')'))
                return std::nullopt;
            return value;
        }
        Skip();
        // NumberLength would accept a sign, but signs belong to Unary, which counts them against
        // the nesting limit.
        if (m_at < m_text.size() && (m_text[m_at] == '+' || m_text[m_at] == '-'))
            return std::nullopt;
        const size_t length = NumberLength(m_text, m_at);
        // An operand is due here, so "2+" fails as a whole.
        if (length == 0)
            return std::nullopt;
        const double value = ToDouble(m_text, m_at, length);
        m_at += length;
        return value;
    }

    std::string_view m_text;
    size_t m_at = 0;
    int m_depth = 0;
};

} // namespace

// Measures the longest number that starts exactly at from, without skipping blanks: 4 for
// "12.5kg", 2 for "5." or ".5", and 0 for a lone sign or point.
size_t NumberLength(std::string_view text, size_t from)
{
    auto digits = [&](size_t at) {
        size_t n = 0;
        while (at + n < text.size() && text[at + n] >= '0' && text[at + n] <= '9')
            ++n;
        return n;
    };
    size_t at = from;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    const size_t whole = digits(at);
    at += whole;
    size_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        fraction = digits(at + 1);
        if (whole + fraction > 0)
            at += 1 + fraction;
    }
    if (whole + fraction == 0)
        return 0;
    // The exponent belongs to the number only if it has digits: "2e+5" measures 4, but "3em"
    // measures 1 and leaves the e to the caller.
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        size_t e = at + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-'))
            ++e;
        const size_t exponent = digits(e);
        if (exponent > 0)
            at = e + exponent;
    }
    return at - from;
}

std::optional<double> Evaluate(std::string_view text)
{
    return Reader(text).Run();
}

std::optional<double> ParseNumber(std::string_view text)
{
    // The number must fill the whole text, so "5 ", "5%" and an empty text give nothing.
    const size_t length = NumberLength(text, 0);
    if (length == 0 || length != text.size())
        return std::nullopt;
    return ToDouble(text, 0, length);
}

double LeadingNumber(std::string_view text)
{
    // Text after the number is ignored: "12 kg" gives 12. A result of 0 can mean a zero or no
    // number at the start, as in "kg 12".
    size_t from = 0;
    while (from < text.size() && (IsSpace(text[from]) || text[from] == '\n'))
        ++from;
    const size_t length = NumberLength(text, from);
    return length == 0 ? 0.0 : ToDouble(text, from, length);
}

} // namespace Calculator

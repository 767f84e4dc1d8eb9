#include "format.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "model/money.h"

namespace Statement {

std::string FormatAmount(int64_t amount, bool cents, bool brackets)
{
    if (amount == 0)
        return "-  ";
    const double x = double(amount) * 0.01;
    char buffer[64];
    size_t point; // where the integer digits end
    if (cents) {
        std::snprintf(buffer, sizeof buffer, "%0.2f", x);
        point = std::string_view(buffer).size() - 3;
    } else {
        // printf rounds halves to even; amounts round halves away from zero.
        std::snprintf(buffer, sizeof buffer, "%0.0f", std::round(x));
        point = std::string_view(buffer).size();
    }
    std::string text = buffer;
    // The minus sign counts as a position, so a negative amount needs one more.
    const size_t digitsBeforeComma = amount < 0 ? 4 : 3;
    while (point > digitsBeforeComma) {
        point -= 3;
        text.insert(point, 1, ',');
    }
    if (brackets) {
        if (amount < 0)
            text = "(" + text.substr(1) + ")";
        else
            text += ' ';
    }
    return text;
}

std::string FormatPercentage(int64_t total, int64_t base, bool brackets)
{
    if (base == 0)
        return {};
    // A tiny base can give a ratio beyond 64 bits, which stops at the limit of its sign.
    const int64_t hundredths = Money::Truncate((double(total) * 10000.0) / double(base));
    return FormatAmount(hundredths, true, brackets);
}

LineTexts FormatLine(const StatementLine &line, bool cents, bool brackets, bool percentage)
{
    LineTexts texts;
    if (line.IsTitle())
        return texts;
    for (size_t m = 0; m < 12; ++m)
        texts.monthly[m] = FormatAmount(line.monthly[m], cents, brackets);
    texts.total = FormatAmount(line.total, cents, brackets);
    if (percentage)
        texts.percentage = FormatPercentage(line.total, line.percentageBase, brackets);
    return texts;
}

} // namespace Statement

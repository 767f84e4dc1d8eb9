#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "statement/statementline.h"

namespace Statement {

/**
 * The text of an amount in cents: thousands separators, two decimals with cents (else rounded
 * to whole units, halves away from zero), negative amounts in brackets or with a minus sign,
 * a trailing blank on the others when brackets are on, and "-  " for zero.
 */
std::string FormatAmount(int64_t amount, bool cents, bool brackets);

/**
 * The percentage column's text: total against base in hundredths of a percent, truncated,
 * written with cents and no "%" sign; empty when base is 0.
 */
std::string FormatPercentage(int64_t total, int64_t base, bool brackets);

/** The texts of one line's amounts (all twelve calendar months, whether shown or not). */
struct LineTexts
{
    std::array<std::string, 12> monthly;
    std::string total;
    std::string percentage; // empty when the option is off or the line has no base
};

/** The texts of a line with amounts; a title line gives empty texts. */
LineTexts FormatLine(const StatementLine &line, bool cents, bool brackets, bool percentage);

} // namespace Statement

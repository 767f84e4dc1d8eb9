/*
 * Checks how statement figures, held as whole cents, become text. Tables of cases run single
 * amounts and percentages through the two formatting functions, covering rounding, sign, thousands
 * separators, brackets and values at the int64 limits. The last tests format whole statement
 * lines, where the cents and brackets options apply to amounts and a percentage appears only if it
 * is asked for and the line has a base.
 */
#include <limits>

#include <gtest/gtest.h>

#include "statement/format.h"
#include "year_fixture.h"

using Statement::FormatAmount;
using Statement::FormatPercentage;

namespace {

struct AmountCase
{
    int64_t amount;
    bool cents;
    bool brackets;
    const char *text;
};

// GoogleTest finds this overload by argument type and uses it to describe the case in its output,
// instead of dumping the bytes of the struct.
void PrintTo(const AmountCase &c, std::ostream *os)
{
    *os << c.amount << (c.cents ? " cents" : "") << (c.brackets ? " brackets" : "");
}

class AmountText : public testing::TestWithParam<AmountCase>
{ };

TEST_P(AmountText, IsFormatted)
{
    const AmountCase &c = GetParam();
    EXPECT_EQ(FormatAmount(c.amount, c.cents, c.brackets), c.text);
}

// With brackets on, a positive amount ends in a space so that its digits line up with those of a
// bracketed negative. Without cents, -999999999999 is -9,999,999,999.99 and rounds to
// -10,000,000,000, gaining a digit. The int64 minimum is really -92,233,720,368,547,758.08. The
// expected text is the nearest double, as doubles of that size lie 16 apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, AmountText,
    testing::Values(
        // The four combinations of cents and brackets.
        AmountCase{123456789, false, false, "1,234,568"},
        AmountCase{123456789, true, false, "1,234,567.89"},
        AmountCase{123456789, false, true, "1,234,568 "},
        AmountCase{123456789, true, true, "1,234,567.89 "},
        AmountCase{-100000, false, false, "-1,000"}, AmountCase{-100000, true, false, "-1,000.00"},
        AmountCase{-100000, false, true, "(1,000)"}, AmountCase{-100000, true, true, "(1,000.00)"},
        AmountCase{50000, false, true, "500 "},
        // Zero, whatever the options.
        AmountCase{0, false, false, "-  "}, AmountCase{0, true, false, "-  "},
        AmountCase{0, false, true, "-  "}, AmountCase{0, true, true, "-  "},
        // Amounts that round to zero keep their sign.
        AmountCase{-49, false, false, "-0"}, AmountCase{-49, false, true, "(0)"},
        AmountCase{49, false, false, "0"}, AmountCase{49, false, true, "0 "},
        AmountCase{-1, true, true, "(0.01)"},
        // Halves round away from zero.
        AmountCase{50, false, false, "1"}, AmountCase{-50, false, false, "-1"},
        AmountCase{250, false, false, "3"}, AmountCase{-250, false, true, "(3)"},
        AmountCase{99950, false, false, "1,000"},
        // Separators: the minus sign counts as a position.
        AmountCase{99999, true, false, "999.99"}, AmountCase{-99999, true, false, "-999.99"},
        AmountCase{-100000000, false, false, "-1,000,000"},
        AmountCase{-10000000, false, true, "(100,000)"},
        AmountCase{100000000000, false, false, "1,000,000,000"},
        AmountCase{-999999999999, false, false, "-10,000,000,000"},
        // The column-width probe.
        AmountCase{-9999999999, true, true, "(99,999,999.99)"},
        AmountCase{std::numeric_limits<int64_t>::min(), true, false,
                   "-92,233,720,368,547,760.00"}));

struct PercentageCase
{
    const char *name;
    int64_t total;
    int64_t base;
    bool brackets;
    const char *text;
};

void PrintTo(const PercentageCase &c, std::ostream *os)
{
    *os << c.name;
}

class PercentageText : public testing::TestWithParam<PercentageCase>
{ };

// The percentage is total * 10000 / base, cut toward zero and then shown as an amount with cents:
// 250000 * 10000 / 1000000 = 2500, which reads 25.00.
TEST_P(PercentageText, IsHundredthsOfTheBaseTruncated)
{
    const PercentageCase &c = GetParam();
    EXPECT_EQ(FormatPercentage(c.total, c.base, c.brackets), c.text);
}

// 436 * 10000 / 26183653 is about 0.17, which is cut to 0 and reads as the zero dash, while a base
// of 0 gives an empty text. In the last case the product needs more than 64 bits, and the expected
// text is that of the int64 maximum, so the result is held at that limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, PercentageText,
    testing::Values(PercentageCase{"Quarter", 250000, 1000000, false, "25.00"},
                    PercentageCase{"QuarterWithBrackets", 250000, 1000000, true, "25.00 "},
                    PercentageCase{"OverAHundred", 30, 1, false, "3,000.00"},
                    PercentageCase{"TruncatedTowardZero", 1, 3, false, "33.33"},
                    PercentageCase{"NegativeTruncatedTowardZero", -2, 3, true, "(66.66)"},
                    PercentageCase{"BelowAHundredthIsZero", 436, 26183653, false, "-  "},
                    PercentageCase{"NegativeBase", 100, -400, false, "-25.00"},
                    PercentageCase{"NoBase", 100, 0, false, ""},
                    PercentageCase{"BeyondSixtyFourBits", std::numeric_limits<int64_t>::max(), 1,
                                   false, "92,233,720,368,547,760.00"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LineTexts, PercentageOnlyWithTheOptionAndABase)
{
    Statement::StatementLine line;
    line.monthly[3] = 250000;
    line.total = 250000;
    line.percentageBase = 1000000;
    EXPECT_EQ(Statement::FormatLine(line, true, false, true).percentage, "25.00");
    EXPECT_EQ(Statement::FormatLine(line, true, false, false).percentage, "");
    // The option is still on in the next call, so the zero base alone must suppress the
    // percentage.
    line.percentageBase = 0;
    EXPECT_EQ(Statement::FormatLine(line, true, false, true).percentage, "");

    // The flags after the line are cents, brackets and percentage, in that order. Here cents are
    // off and brackets on, hence the trailing space.
    const auto texts = Statement::FormatLine(line, false, true, true);
    EXPECT_EQ(texts.monthly[3], "2,500 ");
    EXPECT_EQ(texts.monthly[4], "-  ");
    EXPECT_EQ(texts.total, "2,500 ");
}

TEST(LineTexts, IncomeBaseOfZeroShowsNoPercentages)
{
    StatementFixture::Year y;
    y.AddItem(Item::kIncome, u"Sales").expected[5] = 100;
    // Sales has an amount but the base stays 0, so a line with a figure must still come out
    // without a percentage.
    y.year.incomeExpected = 0;
    for (const auto &line : y.Build().lines)
        EXPECT_EQ(Statement::FormatLine(line, true, true, true).percentage, "");
}

} // namespace

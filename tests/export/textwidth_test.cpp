// Widths of shown amounts, which fit the month, Total and percentage columns.
#include <gtest/gtest.h>

#include "export/textwidth.h"

namespace {

TEST(AmountWidth, IsTheWidthOfTheShownTextAndItsPadding)
{
    using Export::AmountPixels;
    using Export::ShownAmount;
    using Export::TextPixels;
    // Padding is measured in widths of a dash.
    const double pad = TextPixels("-");
    for (const bool brackets : {true, false}) {
        for (const bool cents : {true, false}) {
            // 999.49 and 999.5 lie on either side of a rounding step: without cents the second
            // becomes 1,000, a digit and a comma wider.
            for (const double v :
                 {0.004, 0.5, 9.994, 9.995, 999.5, 999.49, 1234567.891, 12.0, 1e16}) {
                const std::string where =
                    std::to_string(v) + (brackets ? " brackets" : "") + (cents ? " cents" : "");
                EXPECT_DOUBLE_EQ(AmountPixels(v, brackets, cents),
                                 TextPixels(ShownAmount(v, brackets, cents)) + 2 * pad)
                    << where;
                // A positive amount has two pads, a negative one in brackets none, and a negative
                // one with a minus sign one.
                EXPECT_DOUBLE_EQ(AmountPixels(-v, brackets, cents),
                                 TextPixels(ShownAmount(-v, brackets, cents))
                                     + (brackets ? 0 : pad))
                    << where;
            }
        }
    }
    EXPECT_EQ(ShownAmount(-1234.5, true, true), "(1,234.50)");
    EXPECT_EQ(ShownAmount(-1234.5, false, false), "-1,235");
    EXPECT_EQ(ShownAmount(0, true, true), "-");
    // Zero shows as a bare dash, yet its width must still include padding.
    EXPECT_GT(AmountPixels(0, true, true), TextPixels("-"));
}

} // namespace

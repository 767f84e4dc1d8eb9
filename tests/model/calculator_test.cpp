/*
 * Checks the calculator that turns typed text into a figure. The main table feeds whole
 * calculations to the evaluator and expects either a value or a refusal; further tests cover
 * extreme nesting and two plainer readers, one strict about the whole text and one that takes the
 * number at its start.
 */
#include "model/calculator.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct CalculationCase
{
    const char *name;
    std::string text;
    // Empty when the text must be refused.
    std::optional<double> value;
};

void PrintTo(const CalculationCase &c, std::ostream *out)
{
    *out << c.name;
}

class CalculatorEvaluate : public testing::TestWithParam<CalculationCase>
{ };

TEST_P(CalculatorEvaluate, GivesTheFigureOrRefusesTheText)
{
    const CalculationCase &c = GetParam();
    const std::optional<double> value = Calculator::Evaluate(c.text);
    // Stops the case on a mismatch, so the value is not read below when there is none.
    ASSERT_EQ(value.has_value(), c.value.has_value()) << c.text;
    if (c.value) {
        EXPECT_DOUBLE_EQ(*value, *c.value) << c.text;
    }
}

// Depth 2 gives ((1)), whose value is 1 at any accepted depth.
std::string Nested(int depth)
{
    return std::string(size_t(depth), '(') + "1" + std::string(size_t(depth), ')');
}

// A percentage after plus or minus is taken of the figure before it: 1200+5% is 1200 + 60 = 1260.
// Elsewhere it is a hundredth, so 5%*200 is 10. A number too large to read is refused, while one
// too small counts as zero. Signs use up nesting depth just as brackets do.
INSTANTIATE_TEST_SUITE_P(
    Table, CalculatorEvaluate,
    testing::Values(
        CalculationCase{"plain", "1200", 1200.0}, CalculationCase{"product", "=1200*1.05", 1260.0},
        CalculationCase{"percentAdded", "1200+5%", 1260.0},
        CalculationCase{"percentTakenOff", "=1200-10%", 1080.0},
        CalculationCase{"percentOf", "=5%*200", 10.0}, CalculationCase{"lonePercent", "5%", 0.05},
        CalculationCase{"brackets", "(300+450)/2", 375.0},
        CalculationCase{"precedence", "=2+3*4", 14.0},
        CalculationCase{"leftToRight", "100/10/2", 5.0},
        CalculationCase{"negated", "=-(1000+500)", -1500.0},
        CalculationCase{"signs", "--+-5", -5.0},
        CalculationCase{"spacesAndTabs", " = 2 *\t3 ", 6.0},
        CalculationCase{"exponent", "1.5e3+1", 1501.0},
        CalculationCase{"fractionOnly", ".5*4", 2.0}, CalculationCase{"empty", "", std::nullopt},
        CalculationCase{"onlyEquals", "=", std::nullopt},
        CalculationCase{"dangling", "=1200*", std::nullopt},
        CalculationCase{"unclosed", "(1+2", std::nullopt},
        CalculationCase{"unopened", "1+2)", std::nullopt},
        CalculationCase{"divisionByZero", "=1/0", std::nullopt},
        CalculationCase{"overflow", "1e308*10", std::nullopt},
        CalculationCase{"tooLargeToRead", "1e999", std::nullopt},
        CalculationCase{"tooSmallToRead", "1e-999+1", 1.0},
        CalculationCase{"letters", "12abc", std::nullopt},
        CalculationCase{"lineBreak", "1\n+2", std::nullopt},
        CalculationCase{"deepestNesting", Nested(Calculator::kMaxNesting), 1.0},
        CalculationCase{"nestedTooDeep", Nested(Calculator::kMaxNesting + 1), std::nullopt},
        CalculationCase{"signsTooDeep", std::string(Calculator::kMaxNesting + 1, '-') + "1",
                        std::nullopt}),
    [](const testing::TestParamInfo<CalculationCase> &info) {
        // Becomes part of the test's name, so it must be unique and free of spaces.
        return std::string(info.param.name);
    });

// Far beyond the limit the reader stops at it instead of running out of stack.
TEST(Calculator, AMillionBracketsAreRefusedWithoutExhaustingTheStack)
{
    // Running out of stack would end the whole test program, so returning at all is part of the
    // check.
    EXPECT_FALSE(Calculator::Evaluate(Nested(1'000'000)));
    EXPECT_FALSE(Calculator::Evaluate(std::string(1'000'000, '-') + "1"));
    EXPECT_FALSE(Calculator::Evaluate(std::string(1'000'000, '(')));
}

// A trailing point is accepted, but a trailing space or any arithmetic makes the text no number.
TEST(Calculator, ParseNumberTakesOnlyAWholeNumber)
{
    EXPECT_EQ(Calculator::ParseNumber("-12.5"), -12.5);
    EXPECT_EQ(Calculator::ParseNumber("+3e2"), 300.0);
    EXPECT_EQ(Calculator::ParseNumber("7."), 7.0);
    EXPECT_FALSE(Calculator::ParseNumber("12 "));
    EXPECT_FALSE(Calculator::ParseNumber("1+2"));
    EXPECT_FALSE(Calculator::ParseNumber("."));
    EXPECT_FALSE(Calculator::ParseNumber(""));
}

// Leading white space is skipped and reading stops at the first character that does not fit; in
// "1e" the unfinished exponent is dropped. Text without a number gives 0, which a caller cannot
// tell from a typed 0.
TEST(Calculator, LeadingNumberReadsWhatStartsTheText)
{
    EXPECT_EQ(Calculator::LeadingNumber("  \n42.5 apples"), 42.5);
    EXPECT_EQ(Calculator::LeadingNumber("-3e1x"), -30.0);
    EXPECT_EQ(Calculator::LeadingNumber("1e"), 1.0);
    EXPECT_EQ(Calculator::LeadingNumber("apples"), 0.0);
    EXPECT_EQ(Calculator::LeadingNumber(""), 0.0);
}

} // namespace

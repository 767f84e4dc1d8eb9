/*
 * Checks the sensitivity table by moving one item at a time, down and up, in reloaded copies and
 * recalculating them in full. The rows hold differences from the unchanged workbook, so the base
 * is established first and subtracted from each trial. Smaller tests cover items left out for want
 * of figures, a refused request, and the rounding and clamping of a moved figure.
 */
#include "analysis/sensitivity.h"

#include "analysisfixture.h"

#include <gtest/gtest.h>

namespace {

using AnalysisFixture::BruteForce;
using Statement::CalendarMonth;

struct SensitivityCase
{
    const char *name;
    bool example;
    Analysis::SensitivityRequest request;
};

void PrintTo(const SensitivityCase &c, std::ostream *out)
{
    *out << c.name;
}

class SensitivityTest : public testing::TestWithParam<SensitivityCase>
{ };

// Every row is the difference of two whole recalculations of edited copies from the base.
TEST_P(SensitivityTest, EachRowIsTheDifferenceOfTwoWholeRecalculations)
{
    const SensitivityCase &c = GetParam();
    const Storage::Document &document =
        c.example ? AnalysisFixture::Example() : AnalysisFixture::Synthetic();
    const Analysis::SensitivityRequest &r = c.request;
    const Analysis::Sensitivity result = Analysis::FindSensitivity(*document.root, r);
    // With no rows the loops below would pass without checking anything.
    ASSERT_FALSE(result.rows.empty());

    // The lever does not matter here: with a value of 0 the brute force never applies it.
    const Analysis::Lever none{Analysis::Lever::Type::Income, 0, 0, {}};
    const auto base = BruteForce(document, r.scenario, r.company, none, r.from, 0);
    EXPECT_EQ(result.baseLowest, Statement::FindLowestBalance(base).amount);
    EXPECT_EQ(result.baseLast, base.back().closing);
    for (const Analysis::SensitivityRow &row : result.rows) {
        SCOPED_TRACE(testing::Message() << "kind " << row.kind << " item " << row.index);
        const Analysis::Lever lever{Analysis::Lever::Type::Item, row.kind, row.index, {}};
        // The percentage is in hundredths, so 1000 moves the item's figures by 10 % each way.
        const auto down = BruteForce(document, r.scenario, r.company, lever, r.from, -r.percent);
        const auto up = BruteForce(document, r.scenario, r.company, lever, r.from, r.percent);
        EXPECT_EQ(row.lowestDown, Statement::FindLowestBalance(down).amount - result.baseLowest);
        EXPECT_EQ(row.lowestUp, Statement::FindLowestBalance(up).amount - result.baseLowest);
        EXPECT_EQ(row.lastDown, down.back().closing - result.baseLast);
        EXPECT_EQ(row.lastUp, up.back().closing - result.baseLast);
    }
    // Rows run from the largest effect to the smallest, and equal effects may follow each other.
    // Starting at 1 keeps i - 1 from going below zero.
    for (size_t i = 1; i < result.rows.size(); ++i)
        EXPECT_GE(result.rows[i - 1].LowestEffect(), result.rows[i].LowestEffect());
}

INSTANTIATE_TEST_SUITE_P(
    Workbooks, SensitivityTest,
    testing::Values(SensitivityCase{"ExampleTenPercent", true, {0, 0, 1000, {}}},
                    SensitivityCase{
                        "ExampleCautiousFromJanuary", true, {1, 0, 2550, CalendarMonth{2027, 0}}},
                    SensitivityCase{"Synthetic", false, {1, 1, 500, {}}}),
    [](const testing::TestParamInfo<SensitivityCase> &info) {
        return std::string(info.param.name);
    });

TEST(Sensitivity, LeavesOutItemsWithoutFiguresToMove)
{
    // The example is shared by the tests and const, so the new item goes into a copy.
    Storage::Document document = AnalysisFixture::Reload(AnalysisFixture::Example());
    document.root->AddItem(u"Nothing yet", Item::kExpense);
    document.root->Recalculate();
    const Analysis::Sensitivity result =
        Analysis::FindSensitivity(*document.root, {0, 0, 1000, {}});
    // The new item is the last of its kind, hence the count less one.
    const int added = document.root->ItemCount(Item::kExpense) - 1;
    for (const Analysis::SensitivityRow &row : result.rows)
        EXPECT_FALSE(row.kind == Item::kExpense && row.index == added);
    // A move of 0 % is refused.
    EXPECT_THROW(Analysis::FindSensitivity(*document.root, {0, 0, 0, {}}), Analysis::AnalysisError);
}

TEST(Lever, MovesFiguresToTheNearestCent)
{
    // 1000 raised by 12.34 % is 1123.4, which rounds to 1123; the negative figure mirrors it.
    EXPECT_EQ(Analysis::MovedFigure(1000, 1234), 1123);
    EXPECT_EQ(Analysis::MovedFigure(-1000, 1234), -1123);
    EXPECT_EQ(Analysis::MovedFigure(5, 1000), 6); // 5.5 rounds away from zero
    EXPECT_EQ(Analysis::MovedFigure(-5, 1000), -6);
    EXPECT_EQ(Analysis::MovedFigure(123456, 0), 123456);
    EXPECT_EQ(Analysis::MovedFigure(123456, -10000), 0);
    // Half as much again would pass the largest amount, so the result stays at the maximum.
    EXPECT_EQ(Analysis::MovedFigure(Money::kMax, 5000), Money::kMax);
}

} // namespace

/*
 * Checks the goal seeker's answers against full recalculations of edited copies. A table of cases
 * names a workbook, a request and the expected outcome; one parameterised test runs the seek, then
 * tries the answer, and the value one step nearer zero, on a freshly reloaded copy. Cases where
 * nothing keeps the floor are probed at the ends of the search range instead. Further tests cover
 * refused requests, the funding need, and the list of scenarios with their lowest balances.
 */
#include "analysis/goalseek.h"

#include "analysisfixture.h"

#include <gtest/gtest.h>

namespace {

using Analysis::Floor;
using Analysis::GoalSeekRequest;
using Analysis::Lever;
using AnalysisFixture::BruteForce;
using Statement::CalendarMonth;

// Any asserts nothing about the outcome itself; the checks that follow the switch still run for
// it.
enum class Expect { Change, NoChangeNeeded, NothingKeepsIt, Any };

struct SeekCase
{
    const char *name;
    bool example; // else the synthetic workbook
    GoalSeekRequest request;
    Expect expect;
};

const Lever kIncome{Lever::Type::Income, 0, 0, {}};
Lever ItemLever(int kind, int index)
{
    return {Lever::Type::Item, kind, index, {}};
}
// Months count from 0, so Receipt(2026, 3) falls in April 2026.
Lever Receipt(int year, int month)
{
    return {Lever::Type::Receipt, 0, 0, {year, month}};
}
const Floor kZero{Floor::Type::Zero, 0};
const Floor kLimit{Floor::Type::Limit, 0};
// Amounts are in cents: Amount(100000) is a floor of 1,000.00.
Floor Amount(int64_t cents)
{
    return {Floor::Type::Amount, cents};
}

// GoogleTest finds this by argument-dependent lookup, so a failure shows the case's name rather
// than the raw bytes of the struct.
void PrintTo(const SeekCase &c, std::ostream *out)
{
    *out << c.name;
}

class GoalSeekTest : public testing::TestWithParam<SeekCase>
{ };

// The answer meets the floor and one step less does not, each by a whole recalculation of a
// reloaded copy with the change typed in.
TEST_P(GoalSeekTest, MeetsTheFloorAndOneStepLessDoesNot)
{
    const SeekCase &c = GetParam();
    const Storage::Document &document =
        c.example ? AnalysisFixture::Example() : AnalysisFixture::Synthetic();
    const GoalSeekRequest &r = c.request;
    const Analysis::GoalSeekResult result = Analysis::GoalSeek(*document.root, r);
    // A start month goes to the brute force only for a percentage lever. The floor is still judged
    // from r.from for all levers, as meets passes it separately.
    const auto from = r.lever.InPercent() ? r.from : std::nullopt;
    // Each call reloads and recalculates a copy, so one trial leaves nothing behind for the next.
    // A value of 0 tries the workbook unchanged.
    const auto meets = [&](int64_t value) {
        return Analysis::MeetsFloor(
            BruteForce(document, r.scenario, r.company, r.lever, from, value), r.floor, r.from);
    };

    // The lowest balance before the change does not depend on the floor, so it is checked whatever
    // the outcome.
    EXPECT_EQ(
        Statement::FindLowestBalance(BruteForce(document, r.scenario, r.company, r.lever, from, 0))
            .amount,
        result.lowestBefore.amount);
    // The checks below accept whichever outcome the seek reports, as long as it agrees with
    // itself; this switch pins down which one the case is about.
    switch (c.expect) {
    case Expect::Change:
        EXPECT_TRUE(result.met);
        EXPECT_NE(result.change, 0);
        break;
    case Expect::NoChangeNeeded:
        EXPECT_TRUE(result.met);
        EXPECT_EQ(result.change, 0);
        break;
    case Expect::NothingKeepsIt:
        EXPECT_FALSE(result.met);
        break;
    case Expect::Any:
        break;
    }

    if (result.met && result.change == 0) {
        EXPECT_TRUE(meets(0));
    } else if (result.met) {
        // Recalculated once and used for the floor, the lowest amount and its month.
        const std::vector<Statement::MonthBalance> after =
            BruteForce(document, r.scenario, r.company, r.lever, from, result.change);
        EXPECT_TRUE(Analysis::MeetsFloor(after, r.floor, r.from));
        EXPECT_EQ(Statement::FindLowestBalance(after).amount, result.lowestAfter.amount);
        EXPECT_EQ(Statement::FindLowestBalance(after).month, result.lowestAfter.month);
        // One step back towards zero: an answer of 250 is tried at 249, and -250 at -249. For an
        // answer of 1 this tries no change at all, which must fail too.
        EXPECT_FALSE(meets(result.change + (result.change > 0 ? -1 : 1)));
    } else if (r.lever.InPercent()) {
        // Percentages are in hundredths, so these are plus and minus 100 %, the ends of the range,
        // with no change between them.
        EXPECT_FALSE(meets(10000));
        EXPECT_FALSE(meets(-10000));
        EXPECT_FALSE(meets(0));
    } else {
        // A lever that is not in percent is tried at 1,000 times the largest monthly figure.
        const Analysis::LeverTrial trial(*document.root, r.scenario, r.company, r.lever, {});
        EXPECT_FALSE(meets(trial.LargestMonthlyFigure() * 1000));
    }
}

// The last argument turns the case name into part of the test name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    LeversAndFloors, GoalSeekTest,
    testing::Values(
        SeekCase{"IncomeLiftsTheLowToZero", true, {0, 0, kZero, {}, kIncome}, Expect::Change},
        SeekCase{
            "LessWagesLiftTheLowToZero", true, {0, 0, kZero, {}, ItemLever(2, 0)}, Expect::Change},
        SeekCase{
            "MoreSalesLiftTheLowToZero", true, {0, 0, kZero, {}, ItemLever(0, 0)}, Expect::Change},
        SeekCase{"AReceiptBeforeTheLowCoversIt",
                 true,
                 {0, 0, kZero, {}, Receipt(2026, 3)},
                 Expect::Change},
        SeekCase{
            "CautiousIncomeBackWithinTheLimit", true, {1, 0, kLimit, {}, kIncome}, Expect::Change},
        SeekCase{"CautiousReceiptWithinTheLimitFromJanuary",
                 true,
                 {1, 0, kLimit, CalendarMonth{2027, 0}, Receipt(2027, 0)},
                 Expect::Change},
        SeekCase{"AnAmountFromAMonthOn",
                 true,
                 {0, 0, Amount(100000), CalendarMonth{2027, 0}, ItemLever(0, 0)},
                 Expect::Change},
        SeekCase{"AlreadyWithinTheLimitNeedsNoChange",
                 true,
                 {0, 0, kLimit, {}, ItemLever(2, 1)},
                 Expect::NoChangeNeeded},
        SeekCase{"AFloorBelowEveryBalanceNeedsNoChange",
                 true,
                 {1, 0, Amount(-1000000000), {}, kIncome},
                 Expect::NoChangeNeeded},
        SeekCase{"NoChangeOfRentKeepsAHugeFloor",
                 true,
                 {0, 0, Amount(100000000000), {}, ItemLever(2, 1)},
                 Expect::NothingKeepsIt},
        SeekCase{"AReceiptAfterTheLowCannotHelp",
                 true,
                 {0, 0, kZero, {}, Receipt(2027, 11)},
                 Expect::NothingKeepsIt},
        SeekCase{"SyntheticIncome", false, {1, 2, Amount(7000000), {}, kIncome}, Expect::Change},
        SeekCase{
            "SyntheticSales", false, {0, 1, Amount(2500000), {}, ItemLever(0, 1)}, Expect::Change},
        SeekCase{"SyntheticCostCannotReachIt",
                 false,
                 {0, 1, Amount(2500000), {}, ItemLever(1, 2)},
                 Expect::NothingKeepsIt},
        SeekCase{"SyntheticReceiptFromAMonth",
                 false,
                 {1, 0, Amount(40000000), CalendarMonth{2026, 0}, Receipt(2026, 0)},
                 Expect::Change},
        SeekCase{"SyntheticExpenseFromAMonth",
                 false,
                 {0, 2, Amount(60000000), CalendarMonth{2026, 6}, ItemLever(2, 3)},
                 Expect::NothingKeepsIt}),
    [](const testing::TestParamInfo<SeekCase> &info) { return std::string(info.param.name); });

TEST(GoalSeek, RefusesWhatTheWorkbookCannotAnswer)
{
    const Database::CPERT &root = *AnalysisFixture::Example().root;
    const auto seek = [&](GoalSeekRequest r) { return Analysis::GoalSeek(root, r); };
    // Scenario -1 stands for the consolidated scenario when balances are read, yet it cannot be
    // sought on.
    EXPECT_THROW(seek({-1, 0, kZero, {}, kIncome}), Analysis::AnalysisError);
    EXPECT_THROW(seek({0, -1, kZero, {}, kIncome}), Analysis::AnalysisError);
    EXPECT_THROW(seek({7, 0, kZero, {}, kIncome}), Analysis::AnalysisError);
    EXPECT_THROW(seek({0, 0, kZero, {}, ItemLever(7, 0)}), Analysis::AnalysisError);
    EXPECT_THROW(seek({0, 0, kZero, {}, ItemLever(2, 99)}), Analysis::AnalysisError);
    EXPECT_THROW(seek({0, 0, kZero, {}, Receipt(2040, 0)}), Analysis::AnalysisError);
}

TEST(FundingNeed, TakesTheLargestShortfallsAndTheirFirstMonths)
{
    // Each row holds the month, the closing balance, the overdraft limit and whether the balance
    // is beyond that limit. At -12000 a limit of 10000 leaves 2000 uncovered, a limit of 0 the
    // full 12000.
    const std::vector<Statement::MonthBalance> balances = {
        {{2026, 3}, 5000, 10000, false},
        {{2026, 4}, -12000, 10000, true},
        {{2026, 5}, -12000, 0, true},
        {{2026, 6}, -3000, 0, true},
    };
    const Analysis::FundingNeed need = Analysis::FindFundingNeed(balances);
    EXPECT_EQ(need.belowZero.amount, 12000);
    // April's index is 3, so 4 is May. May and June tie at 12000 below zero and the earlier one is
    // kept; beyond the limit May lacks only 2000, so June wins.
    EXPECT_EQ(need.belowZero.month, (CalendarMonth{2026, 4}));
    EXPECT_EQ(need.beyondLimit.amount, 12000);
    EXPECT_EQ(need.beyondLimit.month, (CalendarMonth{2026, 5}));
    // A balance exactly at its limit is below zero but not beyond the limit.
    const Analysis::FundingNeed none = Analysis::FindFundingNeed({{{2026, 0}, -100, 100, false}});
    EXPECT_EQ(none.belowZero.amount, 100);
    EXPECT_FALSE(none.beyondLimit.Any());
}

TEST(ScenariosAtAGlance, ListsEveryScenarioThenTheConsolidatedOne)
{
    const Database::CPERT &root = *AnalysisFixture::Example().root;
    const auto glance = Analysis::ScenariosAtAGlance(root, 0);
    ASSERT_EQ(glance.size(), 3u);
    // The consolidated scenario comes last and carries the index -1, which FindCompany accepts
    // below.
    EXPECT_EQ(glance[2].scenario, -1);
    for (const Analysis::ScenarioGlance &line : glance) {
        const auto balances =
            Analysis::CompanyBalances(root, *Analysis::FindCompany(root, line.scenario, 0));
        EXPECT_EQ(line.lowest.amount, Statement::FindLowestBalance(balances).amount);
        EXPECT_EQ(line.lastClosing, balances.back().closing);
        // A lowest balance of -500 needs 500, one of 500 needs nothing. The explicit type lets the
        // literal 0 be compared with an int64_t.
        EXPECT_EQ(line.need.belowZero.amount, std::max<int64_t>(0, -line.lowest.amount));
    }
}

} // namespace

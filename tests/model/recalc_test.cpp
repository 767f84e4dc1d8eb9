/*
 * Checks recalculated figures against amounts worked out by hand on small workbooks, from
 * consolidation by weighting and share to total lines, loan and bank interest, and percentage
 * items. A test builds a workbook, writes inputs straight into its items, calls Recalculate and
 * then reads results back through the helpers, which reach into the first tab view. Inputs must be
 * in place before Recalculate, since the expected results are derived by that call. Money is held
 * as integers in hundredths and rates in hundredths of a percent, so 600 means 6 %.
 */
#include "fixture.h"

#include "model/recalc.h"
#include "storage/synthetic.h"

#include <gtest/gtest.h>

using namespace Database;
using Item::CItem;

namespace {

// A scenario or company of -1 selects the consolidated one, so (-1, -1) is the consolidated
// company of the consolidated scenario. The reference points into the workbook, so writing through
// it changes the model.
CYear &YearOf(CPERT &root, int scenario, int company, int year = 0)
{
    return root.GetTabView(0).GetScenario(scenario).GetCompany(company).GetYear(year);
}

CItem &Line(CPERT &root, int scenario, int company, int line, int year = 0)
{
    return *YearOf(root, scenario, company, year).GetTotalLine(line);
}

// The index counts within the list of the given kind. The cast to a reference throws std::bad_cast
// if the entry is not a CItem, which fails the test at once instead of reading a wrong object.
CItem &ItemOf(CPERT &root, int scenario, int company, int kind, int index, int year = 0)
{
    return dynamic_cast<CItem &>(YearOf(root, scenario, company, year).GetItem(kind, index));
}

// A workbook of `scenarios` scenarios and `companies` companies with one Income item.
std::unique_ptr<CPERT> WithIncome(int scenarios, int companies, int years = 1)
{
    auto root = Fixture::Workbook(scenarios, companies, years);
    root->AddItem(u"Sales", Item::kIncome);
    return root;
}

} // namespace

TEST(Recalculation, ScenariosAreWeightedIntoTheConsolidatedScenario)
{
    auto root = WithIncome(2, 1);
    root->EditScenario(0, u"Likely", 75, true);
    root->EditScenario(1, u"Stretch", 25, true);
    ItemOf(*root, 0, 0, Item::kIncome, 0).expected[5] = 100000;
    ItemOf(*root, 1, 0, Item::kIncome, 0).expected[5] = 200000;
    // The two actuals are far apart so that the two rules give different results: the first
    // scenario's figure alone is 90000, while weighting gives 67500 + 100000 = 167500.
    ItemOf(*root, 0, 0, Item::kIncome, 0).actual[5] = 90000;
    ItemOf(*root, 1, 0, Item::kIncome, 0).actual[5] = 400000;
    root->Recalculate();

    // trunc(100000 × 10 × 0.75) + trunc(200000 × 10 × 0.25), scaled by 0.1.
    EXPECT_EQ(ItemOf(*root, -1, 0, Item::kIncome, 0).expected[5], 125000);
    EXPECT_EQ(Line(*root, -1, -1, Item::kTotalIncome).expected[5], 125000);
    // The consolidated scenario's companies take the first scenario's actuals, unweighted;
    // its consolidated company weighs them like the forecast.
    EXPECT_EQ(ItemOf(*root, -1, 0, Item::kIncome, 0).actual[5], 90000);
    EXPECT_EQ(ItemOf(*root, -1, -1, Item::kIncome, 0).actual[5], 167500);
    EXPECT_EQ(YearOf(*root, -1, -1).incomeExpected, 125000);
}

TEST(Recalculation, CompanySharesWeighTheScenariosConsolidatedCompany)
{
    auto root = WithIncome(1, 2);
    root->EditCompany(1, u"Half owned", 0.5, true);
    ItemOf(*root, 0, 0, Item::kIncome, 0).expected[0] = 100000;
    ItemOf(*root, 0, 1, Item::kIncome, 0).expected[0] = 30001;
    ItemOf(*root, 0, 1, Item::kIncome, 0).actual[0] = 15;
    root->Recalculate();
    EXPECT_EQ(ItemOf(*root, 0, -1, Item::kIncome, 0).expected[0], 115001); // 100000 + 15000.5
    EXPECT_EQ(ItemOf(*root, 0, -1, Item::kIncome, 0).actual[0], 8); // floor(75 + 0.5) / 10
    // The year's income figure loses the half that the item rounds up: 30001 × 0.5 counts here as
    // 15000, so the sum is 115000 while the item shows 115001.
    EXPECT_EQ(YearOf(*root, 0, -1).incomeExpected, 100000 + 15000);
}

TEST(Recalculation, AllWeightingsZeroGiveEmptyConsolidatedFigures)
{
    auto root = WithIncome(2, 1);
    root->EditScenario(0, u"A", 0, true);
    root->EditScenario(1, u"B", 0, true);
    ItemOf(*root, 0, 0, Item::kIncome, 0).expected[1] = 5000;
    root->Recalculate();
    EXPECT_EQ(ItemOf(*root, -1, 0, Item::kIncome, 0).expected[1], 0);
    // Weighting affects consolidation alone; the scenario's own total still shows its full 5000.
    EXPECT_EQ(Line(*root, 0, 0, Item::kTotalIncome).expected[1], 5000);
}

TEST(Recalculation, TotalLinesFollowTheirSections)
{
    auto root = Fixture::Workbook(1, 1);
    // One item of each kind, with amounts that make a missing or wrongly signed section visible in
    // the totals checked below.
    const std::vector<std::pair<int, int64_t>> entries = {
        {Item::kIncome, 50000},         {Item::kDirectCost, 20000},
        {Item::kExpense, 5000},         {Item::kOtherIncome, 700},
        {Item::kCapitalReceipt, 10000}, {Item::kCapitalExpense, 3000},
        {Item::kCapitalPayment, 1000},
    };
    for (const auto &[kind, amount] : entries) {
        root->AddItem(u"x", kind);
        ItemOf(*root, 0, 0, kind, 0).expected[3] = amount;
    }
    root->Recalculate();
    struct Case
    {
        int line;
        int64_t value;
    };
    // Each result builds on the one before: 50000 - 20000 = 30000, less 5000 is 25000, plus 700 is
    // 25700, and plus 10000 - 3000 - 1000 is 31700. With no loan, tax or opening balance here, the
    // last three lines agree.
    const std::vector<Case> cases = {
        {Item::kTotalGrossSurplus, 30000},
        {Item::kTotalNetBeforeInterest, 25000},
        {Item::kTotalNetBeforeOtherIncome, 25000},
        {Item::kTotalNetSurplus, 25700},
        {Item::kTotalNetMovementBeforeTax, 31700},
        {Item::kTotalNetCashMovement, 31700},
        {Item::kTotalBank, 31700},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Line(*root, 0, 0, c.line).expected[3], c.value) << c.line;
}

TEST(Recalculation, ALoansInterestAndPrincipalLandInTheirLines)
{
    auto root = Fixture::Workbook(1, 1);
    root->AddItem(u"Mortgage", Item::kLoan);
    auto &loan = dynamic_cast<Item::CLoan &>(YearOf(*root, 0, 0).GetItem(Item::kLoan, 0));
    loan.openingExpected = 1000000; // 10,000.00 at 6 %, paying 80.00 a month
    loan.interestRate.fill(600);
    loan.expectedPayment.fill(8000);
    root->Recalculate();
    const int april = 3;
    // A month's interest is 1000000 × 6 % / 12 = 5000. The rest of the 8000 payment, 3000, is
    // principal, which lowers cash and the loan balance but not the surplus. April closes after a
    // single payment although all twelve months have one, because the year here begins in April.
    EXPECT_EQ(Line(*root, 0, 0, Item::kTotalInterest).expected[april], 5000);
    EXPECT_EQ(Line(*root, 0, 0, Item::kTotalCapitalPayments).expected[april], 3000);
    EXPECT_EQ(Line(*root, 0, 0, Item::kTotalNetSurplus).expected[april], -5000);
    EXPECT_EQ(Line(*root, 0, 0, Item::kTotalNetCashMovement).expected[april], -8000);
    EXPECT_EQ(Line(*root, 0, 0, Item::kTotalLoans).expected[april], 997000);
}

TEST(Recalculation, TheBanksDebitInterestReachesTheFinalNetCashMovementOnly)
{
    auto root = WithIncome(1, 1);
    auto &bank = *YearOf(*root, 0, 0).GetBank();
    bank.openingExpected = -150000; // overdrawn 1,500.00 with a 1,000.00 limit
    bank.overdraftLimit.fill(100000);
    bank.overdraftRate.fill(1200);
    bank.excessRate.fill(2400);
    ItemOf(*root, 0, 0, Item::kIncome, 0).expected[3] = 10000;
    root->Recalculate();
    const int april = 3;
    // Interest is charged on the opening overdraft in two bands: 100000 within the limit at 12 % /
    // 12 gives 1000, and the 50000 beyond it at 24 % / 12 gives another 1000. Using the balance
    // after April's income would give 1800.
    EXPECT_EQ(bank.expectedDebitInterest[april], 2000);
    EXPECT_EQ(Line(*root, 0, 0, Item::kTotalInterest).expected[april], 2000);
    EXPECT_EQ(Line(*root, 0, 0, Item::kTotalNetCashMovement).expected[april], 8000);
    // The closing balance used the movement before the interest, then took the interest.
    EXPECT_EQ(Line(*root, 0, 0, Item::kTotalBank).expected[april], -150000 + 10000 - 2000);
}

TEST(Recalculation, PercentageOfIncomeUsesOnlyTheIncomeItemsBeforeIt)
{
    auto root = Fixture::Workbook(1, 1);
    root->AddItem(u"Sales", Item::kIncome);
    root->AddItem(u"Royalties", Item::kIncome);
    root->AddItem(u"Services", Item::kIncome);
    root->AddItem(u"Commission", Item::kExpense);
    ItemOf(*root, 0, 0, Item::kIncome, 0).expected[6] = 100000;
    auto &royalties = ItemOf(*root, 0, 0, Item::kIncome, 1);
    royalties.basis[6] = 1;
    royalties.percentage[6] = 1000; // 10 % of the income so far
    ItemOf(*root, 0, 0, Item::kIncome, 2).expected[6] = 50000;
    auto &commission = ItemOf(*root, 0, 0, Item::kExpense, 0);
    commission.basis[6] = 1;
    commission.percentage[6] = 500;
    root->Recalculate();
    // Order in the list matters: Services comes after Royalties, so its 50000 is left out and 10 %
    // applies to 100000. The expense sees all three income items, 100000 + 10000 + 50000.
    EXPECT_EQ(royalties.expected[6], 10000);
    EXPECT_EQ(commission.expected[6], 8000); // 5 % of 160,000
}

TEST(Recalculation, RunningItTwiceGivesTheSameFigures)
{
    Storage::Document document = Storage::SynthesizeWorkbook({2, 2, 2, 3, 7});
    document.root->Recalculate();
    const auto once = Fixture::Bytes(*document.root);
    // The totals are gathered separately from the stored bytes, so a sum that grew on the second
    // run shows up here whether or not it is part of those bytes.
    std::vector<int64_t> totals;
    document.root->ForEachYear([&](CYear &y) {
        totals.push_back(y.incomeExpected);
        for (const auto &line : y.items[Item::kTotal])
            totals.insert(totals.end(), Item::ItemCast<CItem>(line)->expected.begin(),
                          Item::ItemCast<CItem>(line)->expected.end());
    });
    document.root->Recalculate();
    std::vector<int64_t> again;
    document.root->ForEachYear([&](CYear &y) {
        again.push_back(y.incomeExpected);
        for (const auto &line : y.items[Item::kTotal])
            again.insert(again.end(), Item::ItemCast<CItem>(line)->expected.begin(),
                         Item::ItemCast<CItem>(line)->expected.end());
    });
    EXPECT_EQ(totals, again);
    EXPECT_EQ(Fixture::Bytes(*document.root), once);
}

TEST(Recalculation, AYearWithoutItsTotalLinesEndsThatTabViewOnly)
{
    auto root = WithIncome(1, 1);
    root->AddTabView(u"Copy", 0);
    // The two tab views get different income, so the 900 checked at the end can only have come
    // from the second view's own items.
    ItemOf(*root, 0, 0, Item::kIncome, 0).expected[0] = 700;
    dynamic_cast<CItem &>(
        root->GetTabView(1).GetScenario(0).GetCompany(0).GetYear(0).GetItem(Item::kIncome, 0))
        .expected[0] = 900;
    // The damage sits in the first tab view: its computation may stop there, but no exception may
    // leave Recalculate and the second view must still get its figures.
    YearOf(*root, 0, 0).items[Item::kTotal].RemoveLast();
    EXPECT_NO_THROW(root->Recalculate());
    const auto &other = root->GetTabView(1).GetScenario(-1).GetCompany(-1).GetYear(0);
    EXPECT_EQ(other.GetTotalLine(Item::kTotalIncome)->expected[0], 900);
}

// The lowest bank balance ahead: its month and amount across the years, and the months beyond
// the overdraft limit.
#include <filesystem>

#include <gtest/gtest.h>

#include "model/cbank.h"
#include "model/citem.h"
#include "model/workbook.h"
#include "statement/lowestbalance.h"
#include "storage/datafile.h"
#include "storage/newdocument.h"

namespace {

using Statement::CalendarMonth;

constexpr int kNovember = 10;
constexpr int kFebruary = 1;
constexpr int kMarch = 2;

// A workbook without tax (years from October) with Sales and Rent and two years:
// October 2025 to September 2026 and the year after.
struct TwoYears
{
    TwoYears()
    {
        Storage::NewDocument(document, 9, {2026, 3, 15});
        Database::CPERT &root = *document.root;
        root.AddYear(2027, 9, 12, 0);
        root.AddItem(u"Sales", Item::kIncome);
        root.AddItem(u"Rent", Item::kExpense);
    }
    Database::CYear &Year(int y) const
    {
        return *document.root->tabViews.At(0)->FindScenario(0)->FindCompany(0)->years.At(y);
    }
    Item::CItem &Item(int y, int kind) const
    {
        return dynamic_cast<Item::CItem &>(Year(y).GetItem(kind, 0));
    }
    Statement::LowestBalance Lowest()
    {
        document.root->Recalculate();
        return Statement::FindLowestBalance(*document.root, 0, 0);
    }

    Storage::Document document;
};

TEST(LowestBalance, TheEarliestLowAcrossTheYearsAndEveryMonthBeyondTheLimit)
{
    TwoYears book;
    book.Item(0, Item::kExpense).expected[kNovember] = 100000; // -1,000 from November 2025
    book.Item(0, Item::kIncome).expected[kFebruary] = 50000; // back to -500 from February
    book.Year(0).GetBank()->overdraftLimit.fill(80000);

    Statement::LowestBalance lowest = book.Lowest();
    ASSERT_TRUE(lowest.found);
    EXPECT_EQ(lowest.amount, -100000);
    EXPECT_EQ(lowest.month, (CalendarMonth{2025, kNovember})); // the first of three equal lows
    // November to January lie beyond the limit of 800; the second year has no limit at all.
    ASSERT_EQ(lowest.beyondLimit.size(), 3u + 12u);
    EXPECT_EQ(lowest.beyondLimit[0], (CalendarMonth{2025, kNovember}));
    EXPECT_EQ(lowest.beyondLimit[2], (CalendarMonth{2026, 0}));
    EXPECT_EQ(lowest.beyondLimit[3], (CalendarMonth{2026, 9}));
    EXPECT_EQ(Statement::LowestBalanceText(lowest, false, true),
              "Lowest bank balance: (1,000) in Nov 2025; beyond the overdraft limit in 15 months "
              "from Nov 2025, by up to 500 in Oct 2026");
    // The funding the limit leaves: 200 beyond it in November, 500 without one in October.
    EXPECT_EQ(lowest.beyondLimitBy, 50000);
    EXPECT_EQ(lowest.deepestBeyondLimit, (CalendarMonth{2026, 9}));

    // A deeper low in the second year takes over.
    book.Item(1, Item::kExpense).expected[kMarch] = 200000;
    book.Year(1).GetBank()->overdraftLimit.fill(300000);
    lowest = book.Lowest();
    EXPECT_EQ(lowest.amount, -250000);
    EXPECT_EQ(lowest.month, (CalendarMonth{2027, kMarch}));
    EXPECT_EQ(lowest.beyondLimit.size(), 3u);
    EXPECT_EQ(Statement::LowestBalanceText(lowest, true, false),
              "Lowest bank balance: -2,500.00 in Mar 2027; beyond the overdraft limit in 3 months "
              "from Nov 2025, by up to 200.00 in Nov 2025");
}

TEST(LowestBalance, WithinTheLimitAndWithoutYears)
{
    TwoYears book;
    book.Item(1, Item::kIncome).expected[kMarch] = 1000;
    const Statement::LowestBalance lowest = book.Lowest();
    EXPECT_EQ(lowest.amount, 0);
    EXPECT_EQ(lowest.month, (CalendarMonth{2025, 9}));
    EXPECT_EQ(Statement::LowestBalanceText(lowest, true, true),
              "Lowest bank balance: 0.00 in Oct 2025; within the overdraft limit in every month");
    EXPECT_FALSE(Statement::FindLowestBalance(*book.document.root, 0, 7).found);
    EXPECT_EQ(Statement::LowestBalanceText({}, true, true), "");
}

} // namespace

namespace {

// Read off the example's statements: in "Expected" the year to March 2027 dips to (26,277.18)
// in October and the next year only to (9,371.39), all within the 30,000 limit; in "Cautious"
// October, November, December and February of the first year pass the limit ("!"), then every
// month of the second, which bottoms out at (72,592.84) in October 2027.
TEST(LowestBalance, OfTheExampleWorkbook)
{
    Storage::Document example = Storage::LoadDocumentFile(std::filesystem::path(FLOWMERE_SOURCE_DIR)
                                                          / "examples" / "example.cfs");
    example.root->Recalculate();

    const Statement::LowestBalance expected = Statement::FindLowestBalance(*example.root, 0, 0);
    EXPECT_EQ(expected.amount, -2627718);
    EXPECT_EQ(expected.month, (CalendarMonth{2026, 9}));
    EXPECT_TRUE(expected.beyondLimit.empty());

    const Statement::LowestBalance cautious = Statement::FindLowestBalance(*example.root, 1, 0);
    ASSERT_EQ(cautious.beyondLimit.size(), 4u + 12u);
    EXPECT_EQ(std::vector(cautious.beyondLimit.begin(), cautious.beyondLimit.begin() + 4),
              (std::vector<CalendarMonth>{{2026, 9}, {2026, 10}, {2026, 11}, {2027, 1}}));
    EXPECT_EQ(cautious.amount, -7259284);
    EXPECT_EQ(cautious.month, (CalendarMonth{2027, 9}));
}

} // namespace

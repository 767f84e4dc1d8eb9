/*
 * Runs the editing commands against workbooks built in memory and checks both what they return and
 * what they leave in the model. A command takes the workbook by reference and returns an outcome
 * that tells whether it was done, whether it modified anything, what to select next and which
 * message to show. Some refusals are also checked by comparing the bytes of the workbook before
 * and after. A scenario or company index of -1 means the consolidated one, and a year index equal
 * to the year count means the Graphs tab. Months count from zero, so a start month of 3 is April.
 */
#include "fixture.h"

#include "model/edit/editcommands.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

using namespace Database;
using Edit::Command;
using Edit::Position;

namespace {

// The result is a reference into the workbook, so tests look it up again after a command that
// rebuilds years or items.
CCompany &Company(CPERT &root, int scenario, int company, int tab = 0)
{
    return root.GetTabView(tab).GetScenario(scenario).GetCompany(company);
}

// Takes the first income item of the first tab view. The cast to a reference throws std::bad_cast
// on another item type, so a wrong lookup ends the test instead of yielding a null pointer.
Item::CItem &Sales(CPERT &root, int scenario, int company, int year)
{
    return dynamic_cast<Item::CItem &>(
        Company(root, scenario, company).GetYear(year).GetItem(Item::kIncome, 0));
}

// Reads only company 0 of scenario 0; tests that care about other companies check their year
// counts separately.
std::vector<int> MonthCounts(CPERT &root)
{
    std::vector<int> counts;
    for (const auto &year : Company(root, 0, 0).years)
        counts.push_back(year->monthCount);
    return counts;
}

std::vector<int> StartMonths(CPERT &root)
{
    std::vector<int> starts;
    for (const auto &year : Company(root, 0, 0).years)
        starts.push_back(year->startMonth);
    return starts;
}

// Three January years 2000..2002 of 12 months; Sales holds 10000 × (year + 1) + month + 1.
std::unique_ptr<CPERT> JanuaryYears()
{
    // The fixture's own years start in April, so the workbook is made without years and January
    // ones are added by hand.
    auto root = Fixture::Workbook(1, 1, 0);
    for (int y = 0; y < 3; ++y)
        root->AddYear(2000 + y, 0, 12, 1);
    root->AddItem(u"Sales", Item::kIncome);
    root->AddItem(u"Savings", Item::kInvestment);
    root->ForEachCompany([](CCompany &company) {
        for (int y = 0; y < 3; ++y) {
            auto &sales = dynamic_cast<Item::CItem &>(company.years.At(y)->GetItem(0, 0));
            // The value names its origin: 20007 is the seventh calendar month, July, of the second
            // year, so a misplaced figure shows where it came from.
            for (int m = 0; m < 12; ++m)
                sales.expected[size_t(m)] = 10000 * (y + 1) + m + 1;
        }
        // Nonzero openings let the tests tell a carried balance from one left at zero.
        company.years.At(0)->GetBank()->openingExpected = 5000;
        // Investments use the same CLoan type as loans, so this cast holds for Savings.
        auto &savings = dynamic_cast<Item::CLoan &>(company.years.At(0)->GetItem(9, 0));
        savings.openingExpected = 700;
    });
    return root;
}

} // namespace

// Each case asks only whether a command is offered at a position; nothing is run. Year 0 may be
// removed, while year 1, with a neighbour on both sides, may not. Merging needs a second item of
// the same kind: the lone Income is refused, while Fees can go into Rent.
TEST(EditCommands, EnableRulesFollowThePosition)
{
    auto root = Fixture::Workbook(1, 1, 3);
    root->AddItem(u"Sales", Item::kIncome);
    root->AddItem(u"Rent", Item::kExpense);
    root->AddItem(u"Fees", Item::kExpense);
    struct Case
    {
        Position at;
        Command command;
        bool enabled;
    };
    const Case cases[] = {
        {{0, 0, 0}, Command::RemoveScenario, false}, // one scenario
        {{0, 0, 0}, Command::RemoveCompany, false},
        {{0, 0, 0}, Command::RemoveYear, true},
        {{0, 0, 1}, Command::RemoveYear, false}, // a middle year
        {{0, 0, 2}, Command::EditYear, true},
        {{0, 0, 1}, Command::EditYear, false},
        {{-1, 0, 0}, Command::EditYear, false},
        {{-1, 0, 0}, Command::EditScenario, false},
        {{0, -1, 0}, Command::EditCompany, false},
        {{0, 0, 3}, Command::AddItem, false}, // the Graphs tab
        {{0, 0, 3}, Command::AddYear, true},
        {{0, 0, 0, Item::kTax, 0}, Command::DeleteItem, false},
        {{0, 0, 0, Item::kBank, 0}, Command::DeleteItem, false},
        {{0, 0, 0, Item::kBank, 0}, Command::HideItem, false},
        {{0, 0, 0, Item::kIncome, 0}, Command::DeleteItem, true},
        {{0, 0, 0, Item::kIncome, 0}, Command::MergeItem, false}, // a single Income
        {{0, 0, 0, Item::kExpense, 1}, Command::MergeItem, true},
        {{0, 0, 0}, Command::UnhideItem, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Edit::IsEnabled(*root, c.at, c.command), c.enabled)
            << int(c.command) << " at " << c.at.scenario << "/" << c.at.company << "/" << c.at.year
            << " kind " << c.at.kind;
    }
    // Fees is hidden in the middle year alone, so Unhide becomes available there and stays off in
    // year 0.
    Company(*root, 0, 0).GetYear(1).GetItem(Item::kExpense, 1).SetHidden(true);
    EXPECT_TRUE(Edit::IsEnabled(*root, {0, 0, 1}, Command::UnhideItem));
    EXPECT_FALSE(Edit::IsEnabled(*root, {0, 0, 0}, Command::UnhideItem));
}

// Follows one workbook through a chain of edits, each building on the one before, so their order
// matters. The consolidated tab is shown once there are two scenarios or companies and hidden
// again when one company is left.
TEST(EditCommands, ScenariosAndCompaniesShowAndHideTheirConsolidatedTabs)
{
    auto root = Fixture::Workbook(1, 2, 1);
    // Hidden by hand, so that the check after Add Scenario proves the command shows it again.
    root->SetScenarioHidden(-1, true);
    EXPECT_FALSE(Edit::RemoveScenario(*root, 0).Done());

    // The last argument is a list position with the consolidated structure at 0, so 1 copies
    // scenario 0. The blanks and the tab around the name are trimmed.
    const auto added = Edit::AddScenario(*root, u"  Pessimistic\t", 40, 1);
    ASSERT_TRUE(added.Done());
    EXPECT_TRUE(added.modified);
    EXPECT_EQ(added.selectScenario, 1);
    EXPECT_FALSE(root->GetTabView(0).GetScenario(-1).hidden);
    EXPECT_EQ(root->GetTabView(0).GetScenario(1).name, u"Pessimistic");
    EXPECT_EQ(root->GetTabView(0).GetScenario(1).weighting, 40);
    EXPECT_TRUE(Edit::IsEnabled(*root, {1, 0, 0}, Command::RemoveScenario));

    // Renames keep the shares; a rename without a weighting keeps the one shown.
    Company(*root, 0, 1).share = 0.25;
    // Vertical tab and form feed do not vanish like the blanks above: this name is accepted and
    // ends as a single space.
    ASSERT_TRUE(Edit::EditCompany(*root, 1, u"\v\f").Done());
    EXPECT_EQ(Company(*root, 0, 1).name, u" ");
    EXPECT_EQ(Company(*root, 0, 1).share, 0.25);
    ASSERT_TRUE(Edit::EditScenario(*root, 1, u"Low", std::nullopt).Done());
    EXPECT_EQ(root->GetTabView(0).GetScenario(1).weighting, 40);
    // 101 here and -1 below lie just outside the accepted range, one on either side.
    EXPECT_EQ(Edit::EditScenario(*root, 1, u"Low", 101).message,
              "Enter an integer between 0 and 100.");
    EXPECT_FALSE(Edit::AddScenario(*root, u"X", -1, 0).Done());

    // Removing the second-to-last company hides the consolidated company again.
    EXPECT_FALSE(Company(*root, 0, -1).hidden);
    // Once company 0 is gone the former company 1 takes its index, and that is the one the outcome
    // selects.
    const auto removed = Edit::RemoveCompany(*root, 0);
    ASSERT_TRUE(removed.Done());
    EXPECT_EQ(removed.selectCompany, 0);
    EXPECT_EQ(root->CompanyCount(), 1);
    EXPECT_TRUE(Company(*root, 0, -1).hidden);
    EXPECT_TRUE(Company(*root, 1, -1).hidden);
    EXPECT_FALSE(Edit::RemoveCompany(*root, 0).Done());

    // The new company goes after the remaining one and so gets index 1.
    const auto company = Edit::AddCompany(*root, u"Branch", 0);
    EXPECT_EQ(company.selectCompany, 1);
    EXPECT_FALSE(Company(*root, 1, -1).hidden);
}

// Shortening the first year keeps the total number of months. Three years from April hold 36: the
// first year now takes 6 and ends in September, two full years follow from October, and the last
// 36 - 6 - 12 - 12 = 6 months need a fourth year.
TEST(EditCommands, EditYearOnTheFirstYearRebuildsTheTimeline)
{
    auto root = Fixture::Workbook(2, 2, 3);
    const auto out = Edit::EditYear(*root, 0, std::nullopt, std::nullopt, 6);
    ASSERT_TRUE(out.Done()) << out.message;
    EXPECT_TRUE(out.modified);
    EXPECT_EQ(MonthCounts(*root), (std::vector<int>{6, 12, 12, 6}));
    EXPECT_EQ(StartMonths(*root), (std::vector<int>{3, 9, 9, 9}));
    EXPECT_EQ(root->YearCount(), 4);
    // A company of another scenario is checked as well, because the timeline has to change in all
    // of them together.
    EXPECT_EQ(Company(*root, 1, 1).YearCount(), 4);
    EXPECT_EQ(Company(*root, 0, 0).GetYear(3).yearNumber, 2003);
}

// Edit Year on year 0 dates both timelines (a year reaching past December belongs to the
// calendar year before its number), skips the old months dated before the new start or clears
// the new months dated before the old start, then pairs the months one by one.
TEST(EditCommands, EditYearCarriesEachOldMonthIntoItsNewMonth)
{
    struct Timeline
    {
        // A year whose start + months passes 12 runs into the next calendar year and carries that
        // year's number: {1999, 9, 12} is October 1998 to September 1999.
        int number, start, months;
    };
    using Months = std::array<int64_t, 12>; // Sales by calendar month
    struct Case
    {
        const char *reading;
        std::vector<Timeline> old;
        // An empty number or start keeps the old first year's value: the second case stays in 2028
        // while its start moves to June.
        std::optional<int> number, start;
        int months;
        // The new years hold as many months as the old ones together, for example 7 + 5 = 9 + 3 in
        // the second case; the last new year takes what remains.
        std::vector<Timeline> shape;
        // Indexed by calendar month, not by place in the year. In the 1999 case the new timeline
        // starts in October 1998, 15 months before January 2000, so the whole first year and
        // October to December of the second are zero. January of the second year then takes 10001,
        // and the 36 - 15 = 21 months copied end at 20009, the old September 2001.
        std::vector<Months> expected;
    };
    // Old year y holds 10000 (y + 1) + m + 1 in calendar month m, inside its months or not.
    const std::vector<Case> cases = {
        {"nothing is lost: new 2000 (Jan, 6) takes old 2000 Jan-Jun; new 2001 (Jul, 12) old 2000 "
         "Jul-Dec and old 2001 Jan-Jun; new 2002 old 2001 Jul-Dec and old 2002 Jan-Jun; new 2003 "
         "(Jul, 6) old 2002 Jul-Dec",
         {{2000, 0, 12}, {2001, 0, 12}, {2002, 0, 12}},
         2000,
         0,
         6,
         {{2000, 0, 6}, {2001, 6, 12}, {2002, 6, 12}, {2003, 6, 6}},
         {{{10001, 10002, 10003, 10004, 10005, 10006, 0, 0, 0, 0, 0, 0}},
          {{20001, 20002, 20003, 20004, 20005, 20006, 10007, 10008, 10009, 10010, 10011, 10012}},
          {{30001, 30002, 30003, 30004, 30005, 30006, 20007, 20008, 20009, 20010, 20011, 20012}},
          {{0, 0, 0, 0, 0, 0, 30007, 30008, 30009, 30010, 30011, 30012}}}},
        {"old months dated before the new start are skipped: 2028 Feb-Oct and 2029 Nov-Jan "
         "(dated from November 2028) into 2028 Jun-Dec and 2029 Jan-May",
         {{2028, 1, 9}, {2029, 10, 3}},
         std::nullopt,
         5,
         7,
         {{2028, 5, 7}, {2029, 0, 5}},
         {{{0, 0, 0, 0, 0, 10006, 10007, 10008, 10009, 10010, 20011, 20012}},
          {{20001, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}}},
        {"new months dated before the old start are cleared: 1999 from October reaches 2000 "
         "and is dated from October 1998",
         {{2000, 0, 12}, {2001, 0, 12}, {2002, 0, 12}},
         1999,
         9,
         12,
         {{1999, 9, 12}, {2000, 9, 12}, {2001, 9, 12}},
         {{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
          {{10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008, 10009, 0, 0, 0}},
          {{20001, 20002, 20003, 20004, 20005, 20006, 20007, 20008, 20009, 10010, 10011, 10012}}}},
        {"the absolute months only decide where copying starts: an old timeline with a gap "
         "(2000 Jan-Jun, then 2001) starts the new 2001 at old January 2001",
         {{2000, 0, 6}, {2001, 0, 12}},
         2001,
         0,
         12,
         {{2001, 0, 12}, {2002, 0, 6}},
         {{{20001, 20002, 20003, 20004, 20005, 20006, 20007, 20008, 20009, 20010, 20011, 20012}},
          {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}}},
        {"after that new and old months pair one by one: a new timeline with a gap (2000 from "
         "April is dated from April 1999, 2001 from April is not) still takes each old month in "
         "its turn",
         {{2000, 0, 6}, {2001, 0, 12}},
         2000,
         3,
         12,
         {{2000, 3, 12}, {2001, 3, 6}},
         {{{10001, 10002, 10003, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
          {{0, 0, 0, 10004, 10005, 10006, 20001, 20002, 20003, 0, 0, 0}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reading);
        auto root = Fixture::Workbook(1, 1, 0);
        for (const Timeline &t : c.old)
            root->AddYear(t.number, t.start, t.months, 1);
        root->AddItem(u"Sales", Item::kIncome);
        root->ForEachCompany([&](CCompany &company) {
            for (int y = 0; y < int(c.old.size()); ++y) {
                auto &sales = dynamic_cast<Item::CItem &>(company.years.At(y)->GetItem(0, 0));
                // Months outside a short year are filled too, so a figure wrongly copied from
                // there would show up in the comparison.
                for (int m = 0; m < 12; ++m)
                    sales.expected[size_t(m)] = 10000 * (y + 1) + m + 1;
            }
        });
        const auto out = Edit::EditYear(*root, 0, c.number, c.start, c.months);
        ASSERT_TRUE(out.Done()) << out.message;
        // Stops on a wrong count, because the loop below indexes the years by the expected shape.
        ASSERT_EQ(Company(*root, 0, 0).YearCount(), int(c.shape.size()));
        for (size_t y = 0; y < c.shape.size(); ++y) {
            const CYear &year = Company(*root, 0, 0).GetYear(int(y));
            EXPECT_EQ(year.yearNumber, c.shape[y].number) << "year " << y;
            EXPECT_EQ(year.startMonth, c.shape[y].start) << "year " << y;
            EXPECT_EQ(year.monthCount, c.shape[y].months) << "year " << y;
            // Compares the whole array, so months outside the new year must be zero as well.
            EXPECT_EQ(Sales(*root, 0, 0, int(y)).expected, c.expected[y]) << "year " << y;
        }
    }
}

// The new first year must open with the balance the old timeline had at the first month copied,
// which differs from the old year's own opening once the start moves.
TEST(EditCommands, EditYearOpensAtTheOldBalancesOfTheFirstMonthCopied)
{
    // The January example: the first new year opens at the old first year's January balances.
    auto root = JanuaryYears();
    // The monthly opening balances read below are calculated values, so this has to run before the
    // edit.
    root->Recalculate();
    const CYear &oldFirst = Company(*root, 0, 0).GetYear(0);
    // Kept as a number, because Edit Year rebuilds the years that oldFirst refers to.
    const int64_t bankOpening = oldFirst.GetBank()->expectedOpening[0];
    const int64_t savingsOpening =
        dynamic_cast<const Item::CLoan &>(oldFirst.GetItem(9, 0)).expectedOpeningMonth[0];
    // With a zero balance the comparison after the edit would hold even if nothing were carried
    // over.
    ASSERT_NE(savingsOpening, 0);
    ASSERT_TRUE(Edit::EditYear(*root, 0, 2000, 0, 6).Done());
    const CYear &first = Company(*root, 0, 0).GetYear(0);
    EXPECT_EQ(first.GetBank()->openingExpected, bankOpening);
    EXPECT_EQ(dynamic_cast<const Item::CLoan &>(first.GetItem(9, 0)).openingExpected,
              savingsOpening);

    // Starting three months later, the openings are the old year's April ones.
    auto later = JanuaryYears();
    later->Recalculate();
    const CYear &oldLater = Company(*later, 0, 0).GetYear(0);
    const int64_t aprilBank = oldLater.GetBank()->expectedOpening[3];
    // Nine months from April end in December, so the year is dated from April 2000 and copying
    // starts at the fourth old month. Twelve months would pass December and date the start to
    // April 1999.
    ASSERT_TRUE(Edit::EditYear(*later, 0, 2000, 3, 9).Done());
    EXPECT_EQ(Company(*later, 0, 0).GetYear(0).GetBank()->openingExpected, aprilBank);
}

// The last year accepts a new month count and nothing else: a year number is refused even beside a
// valid count, and so is a count of 13. Both refusals must leave the workbook byte for byte the
// same.
TEST(EditCommands, EditYearOnTheLastYearChangesOnlyItsMonths)
{
    auto root = Fixture::Workbook(1, 1, 3);
    root->AddItem(u"Sales", Item::kIncome);
    // A value in each calendar month makes both the kept and the cleared range visible.
    Sales(*root, 0, 0, 2).expected.fill(9);
    const auto before = Fixture::Bytes(*root);
    EXPECT_FALSE(Edit::EditYear(*root, 2, 2005, std::nullopt, 6).Done());
    EXPECT_FALSE(Edit::EditYear(*root, 2, std::nullopt, std::nullopt, 13).Done());
    EXPECT_EQ(Fixture::Bytes(*root), before);

    ASSERT_TRUE(Edit::EditYear(*root, 2, std::nullopt, std::nullopt, 6).Done());
    EXPECT_EQ(MonthCounts(*root), (std::vector<int>{12, 12, 6}));
    // Months 3..8 stay, 9..2 are cleared and their flags switched off.
    EXPECT_EQ(Sales(*root, 0, 0, 2).expected[8], 9);
    EXPECT_EQ(Sales(*root, 0, 0, 2).expected[9], 0);
    EXPECT_FALSE(Company(*root, 0, 0).GetYear(2).displaySettings.actualFlag[9]);
    EXPECT_EQ(Company(*root, -1, -1).GetYear(2).monthCount, 6);

    // A middle year changes nothing but counts as done.
    const auto grown = Fixture::Bytes(*root);
    // Modified is reported here although the bytes stay equal, so it does not prove that a figure
    // changed.
    const auto middle = Edit::EditYear(*root, 1, std::nullopt, std::nullopt, 3);
    EXPECT_TRUE(middle.Done() && middle.modified);
    EXPECT_EQ(Fixture::Bytes(*root), grown);
}

// A short year stays short when it is the first one: alone, six months from April (3) put the new
// start at 3 + 6 = 9, October. As the second of two, it is filled up to twelve months, and the new
// year starts in April again.
TEST(EditCommands, AddYearFollowsTheLastYear)
{
    struct Case
    {
        int years;
        // Applied to the last year through SetLastYearMonths; that is the first year only when
        // years is 1.
        int firstMonths;
        std::vector<int> counts;
        std::vector<int> starts;
    };
    const Case cases[] = {
        {1, 6, {6, 12}, {3, 9}}, // the new year starts six months after the short one
        {2, 6, {12, 12, 12}, {3, 3, 3}}, // the short last year is extended first
    };
    for (const Case &c : cases) {
        auto root = Fixture::Workbook(1, 2, c.years);
        ASSERT_EQ(Edit::SetLastYearMonths(*root, c.firstMonths), 0);
        const auto proposal = Edit::AddYearProposal(*root);
        // The proposal is the last year's number plus one, for example 2001 after a single year
        // 2000.
        EXPECT_EQ(proposal.yearNumber, 2000 + c.years);
        const auto out = Edit::AddYear(*root, 12, 1);
        ASSERT_TRUE(out.Done()) << out.message;
        EXPECT_EQ(out.selectYear, c.years);
        EXPECT_EQ(MonthCounts(*root), c.counts);
        EXPECT_EQ(StartMonths(*root), c.starts);
        EXPECT_EQ(Company(*root, 0, 1).YearCount(), c.years + 1);
    }
    // The only year is already 3000, so its successor 3001 passes the limit and no year is added.
    auto late = Fixture::Workbook(1, 1, 1, 3000);
    EXPECT_EQ(Edit::AddYear(*late, 12, 0).message, "Enter an integer between 1950 and 3000.");
    EXPECT_EQ(late->YearCount(), 1);
}

// The first scope flag widens a command over the scenarios and the second over the companies; a
// scope left off keeps the position's own index. The hide below therefore reaches scenarios -1 to
// 2, but only at company 0 and year 1.
TEST(EditCommands, HideAndUnhideWalkTheirScopes)
{
    auto root = Fixture::Workbook(3, 2, 2);
    root->AddItem(u"Rent", Item::kExpense);
    // Returns the common base, since only the hidden flag is read.
    auto rent = [&](int s, int c, int y) -> const CBase & {
        return Company(*root, s, c).GetYear(y).GetItem(Item::kExpense, 0);
    };
    const Position at{1, 0, 1, Item::kExpense, 0};
    const auto out = Edit::HideItem(*root, at, {true, false, false});
    ASSERT_TRUE(out.Done());
    EXPECT_TRUE(out.modified && out.clearLine);
    for (int s = -1; s < 3; ++s) {
        EXPECT_TRUE(rent(s, 0, 1).hidden) << s;
        EXPECT_FALSE(rent(s, -1, 1).hidden) << s;
        EXPECT_FALSE(rent(s, 1, 1).hidden) << s;
        EXPECT_FALSE(rent(s, 0, 0).hidden) << s;
    }
    // The position named scenario 1; scenario 2 was reached through the scope alone.
    const auto hidden = Edit::HiddenItems(*root, 2, 0, 1);
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0].name, u"Rent");

    // Unhide over all companies of the current scenario and year, hidden there or not.
    const auto unhidden =
        Edit::UnhideItem(*root, {2, 0, 1, Item::kExpense, 0}, {false, true, false});
    ASSERT_TRUE(unhidden.Done());
    EXPECT_FALSE(rent(2, 0, 1).hidden);
    // The scenario flag was off, so the other scenarios keep the item hidden.
    EXPECT_TRUE(rent(1, 0, 1).hidden);
    // There is only one expense, so index 5 finds nothing to unhide.
    EXPECT_EQ(Edit::UnhideItem(*root, {0, 0, 1, Item::kExpense, 5}, {}).message,
              Edit::kFailedToUnhide);
    EXPECT_FALSE(Edit::HideItem(*root, {5, 0, 0, Item::kExpense, 0}, {}).Done());
    EXPECT_FALSE(Edit::HideItem(*root, {0, 0, 0, Item::kBank, 0}, {}).Done());
}

// Items are added and hidden in the order loan, expense, income and must come back reversed, so
// the list follows the kinds and not the order of adding or hiding.
TEST(EditCommands, HiddenItemsAreListedKindByKind)
{
    auto root = Fixture::Workbook(1, 1, 1);
    root->AddItem(u"Loan", Item::kLoan);
    root->AddItem(u"Rent", Item::kExpense);
    root->AddItem(u"Sales", Item::kIncome);
    for (int kind : {Item::kLoan, Item::kExpense, Item::kIncome})
        ASSERT_TRUE(Edit::HideItem(*root, {0, 0, 0, kind, 0}, {}).Done());
    const auto hidden = Edit::HiddenItems(*root, 0, 0, 0);
    ASSERT_EQ(hidden.size(), 3u);
    EXPECT_EQ(hidden[0].kind, Item::kIncome);
    EXPECT_EQ(hidden[1].kind, Item::kExpense);
    EXPECT_EQ(hidden[2].kind, Item::kLoan);
    EXPECT_TRUE(Edit::HiddenItems(*root, 0, 0, 1).empty()); // the Graphs tab
}

// Item indexes shift as the test goes on, because merging and deleting move the later items down:
// A, B, C, D becomes A, C, D and then C, D.
TEST(EditCommands, ItemsAreAddedDeletedAndMerged)
{
    auto root = Fixture::Workbook(2, 2, 2);
    EXPECT_FALSE(Edit::AddItem(*root, u"", Item::kExpense).modified);
    EXPECT_FALSE(Edit::AddItem(*root, u"Tax", Item::kTax).Done());
    EXPECT_FALSE(Edit::AddItem(*root, u"Other", Item::kOtherIncome).Done());
    for (const char16_t *name : {u"A", u"B", u"C", u" D "})
        ASSERT_TRUE(Edit::AddItem(*root, name, Item::kExpense).modified);
    EXPECT_EQ(root->ItemCount(Item::kExpense), 4);
    EXPECT_EQ(Company(*root, 1, 1).GetYear(1).GetItem(Item::kExpense, 3).name, u"D");

    // The second of four: the list shows the first, third and fourth.
    EXPECT_EQ(Edit::MergeCandidates(*root, Item::kExpense, 1),
              (std::vector<std::u16string>{u"A", u"C", u"D"}));
    // The list leaves out the source, so from there on a position is one behind the item index:
    // with source 1, position 1 is C at index 2, while position 0 is still A.
    EXPECT_EQ(Edit::MergeTarget(1, 1), 2);
    EXPECT_EQ(Edit::MergeTarget(1, 0), 0);
    // Kind 2 is the expense kind. These two references are not used after the merge, which removes
    // B.
    auto &b = dynamic_cast<Item::CItem &>(Company(*root, 0, 0).GetYear(0).GetItem(2, 1));
    auto &c = dynamic_cast<Item::CItem &>(Company(*root, 0, 0).GetYear(0).GetItem(2, 2));
    b.expected[4] = 30;
    c.expected[4] = 12;
    ASSERT_TRUE(Edit::MergeItem(*root, Item::kExpense, 1, 2).Done());
    EXPECT_EQ(root->ItemCount(Item::kExpense), 3);
    // The target moved from index 2 to 1 when B was removed, and now holds 30 + 12.
    EXPECT_EQ(
        dynamic_cast<Item::CItem &>(Company(*root, 0, 0).GetYear(0).GetItem(2, 1)).expected[4], 42);
    EXPECT_FALSE(Edit::MergeItem(*root, Item::kExpense, 1, 1).Done());

    EXPECT_FALSE(Edit::DeleteItem(*root, Item::kBank, 0).Done());
    // Three expenses are left at 0 to 2, so index 3 is one past the end.
    EXPECT_FALSE(Edit::DeleteItem(*root, Item::kExpense, 3).Done());
    const auto deleted = Edit::DeleteItem(*root, Item::kExpense, 0);
    EXPECT_TRUE(deleted.Done() && deleted.clearLine);
    EXPECT_EQ(Company(*root, 1, 1).GetYear(1).GetItem(Item::kExpense, 0).name, u"C");
}

// Years go from either end as long as one remains. Removing 2000 moves 2002 to index 1, where it
// is the last year and can go too; the remaining 2001 cannot.
TEST(EditCommands, RemovingYearsKeepsTheFirstOrLast)
{
    auto root = Fixture::Workbook(1, 1, 3);
    EXPECT_FALSE(Edit::RemoveYear(*root, 1).Done());
    const auto out = Edit::RemoveYear(*root, 0);
    ASSERT_TRUE(out.Done());
    EXPECT_EQ(out.selectYear, 0);
    EXPECT_EQ(Company(*root, 0, 0).GetYear(0).yearNumber, 2001);
    ASSERT_TRUE(Edit::RemoveYear(*root, 1).Done());
    EXPECT_FALSE(Edit::RemoveYear(*root, 0).Done());
}

// The address is filled from the outside in, and the question follows the innermost field given
// although the outer ones stay set.
TEST(EditCommands, DeleteQuestionsNameTheDeepestField)
{
    ModelAddress address;
    address.scenario = 1;
    EXPECT_EQ(Edit::DeleteQuestion(address),
              "Are you sure you want to delete the current scenario?");
    address.company = 0;
    EXPECT_EQ(Edit::DeleteQuestion(address),
              "Are you sure you want to delete the current company?");
    address.year = 0;
    EXPECT_EQ(Edit::DeleteQuestion(address), "Are you sure you want to delete the current year?");
    address.kind = 2;
    address.item = 0;
    EXPECT_EQ(Edit::DeleteQuestion(address), "Are you sure you want to delete the current item?");
}

// The main view's geometry and hit-testing, with text measured at 10 pixels a character.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "model/citem.h"
#include "model/workbook.h"
#include "statement/statement.h"
#include "storage/synthetic.h"
#include "view/viewlayout.h"

namespace {

using namespace View;

// Every character is 10 pixels wide and each text 20 high whatever the font, so the expected
// rectangles below can be worked out by hand from label lengths.
QSize FixedWidth(const QString &text)
{
    return {int(text.size()) * 10, 20};
}

Sizes TestSizes()
{
    return MakeSizes(100, 254.0, 254.0, 20); // 10 pixels a millimetre
}

TEST(ViewSizes, GapsScaleWithZoomAndRowIsTextPlusHalfGap)
{
    // At 254 dots an inch a millimetre is 10 pixels, so gap2.5 is 25 and gap1 is 10. The row is
    // the text height plus half of gap1: 20 + 5 = 25.
    const Sizes full = TestSizes();
    EXPECT_EQ(full.gap25.h, 25);
    EXPECT_EQ(full.gap15.v, 15);
    EXPECT_EQ(full.rowHeight, 25);
    // Zoom 50 with different resolutions across and down shows that each axis scales by its own:
    // 2.5 x 10 x 0.5 = 12.5 across, but 1 x 5 x 0.5 = 2.5 down, which rounds up to 3. The half gap
    // added to the row does not round up, leaving 10 + 1.
    const Sizes half = MakeSizes(50, 254.0, 127.0, 10);
    EXPECT_EQ(half.gap25.h, 13); // 12.5 rounds up
    EXPECT_EQ(half.gap1.v, 3);
    EXPECT_EQ(half.rowHeight, 10 + 1);
}

TEST(ViewTabs, ConsolidatedTabsComeFirstWithTwoOrMore)
{
    // Two scenarios, three companies and two years. Scenarios and companies each gain a
    // consolidated tab in front, with index -1, and the years gain the Graphs tab behind, with
    // index 2, one past the last year.
    const Storage::Document doc = Storage::SynthesizeWorkbook({2, 3, 2, 2, 1});
    const Sizes sizes = TestSizes();
    const TabRows tabs = LayoutTabs(*doc.root, QRect(0, 0, 800, 600), 20, sizes, FixedWidth);

    ASSERT_EQ(tabs.scenarios.size(), 3u);
    EXPECT_EQ(tabs.scenarios[0].index, -1);
    EXPECT_EQ(tabs.scenarios[0].label, QStringLiteral("Consolidated (Wt = 0)"));
    // Each tab is its label (21 characters here) plus 2 x gap1.5, 20 + 30 high, and starts
    // where the previous one ends; the row starts gap2.5 in, gap1 under the caption.
    const QRect first = tabs.scenarios[0].rect;
    EXPECT_EQ(first, QRect(25, 30, 240, 50));
    EXPECT_EQ(tabs.scenarios[1].rect.left(), 265);

    ASSERT_EQ(tabs.companies.size(), 4u);
    EXPECT_EQ(tabs.companies[0].index, -1);
    // Rows are stacked without a gap: the scenarios start at 30 and are 50 high, so the companies
    // start at 80 and the years at 130.
    EXPECT_EQ(tabs.companies[0].rect.top(), 80);
    ASSERT_EQ(tabs.years.size(), 3u);
    EXPECT_EQ(tabs.years.back().label, QStringLiteral("Graphs"));
    EXPECT_EQ(tabs.years.back().index, 2);
    EXPECT_EQ(tabs.years[0].rect.top(), 130);

    // Panels tuck under the last gap1.5 of their row; the white one reaches the bottom.
    EXPECT_EQ(tabs.scenarioPanel.top(), 65);
    // The panel starts at 80 - 15 = 65 and ends at 65 + 75 = 140, so it runs 10 pixels past the
    // top of the year row at 130.
    EXPECT_EQ(tabs.scenarioPanel.height(), 75);
    // QRect::bottom() is top + height - 1, so 599 is the last pixel row of a page 600 high.
    EXPECT_EQ(tabs.yearPanel.bottom(), 599);

    // HitTab returns a position in the vector, not the tab's index: the consolidated tab is hit as
    // 0 although its index is -1. A result of -1 means that no tab was hit, so the two must not be
    // mixed up.
    EXPECT_EQ(HitTab(tabs.scenarios, first.center()), 0);
    EXPECT_EQ(HitTab(tabs.scenarios, QPoint(0, 0)), -1);
}

TEST(ViewTabs, OneScenarioAndCompanyHaveNoConsolidatedTab)
{
    // With a single scenario and company there is nothing to consolidate, so the first tab is the
    // real item 0. The year row still has two tabs, the year and Graphs.
    const Storage::Document doc = Storage::SynthesizeWorkbook({1, 1, 1, 2, 1});
    const TabRows tabs = LayoutTabs(*doc.root, QRect(0, 0, 800, 600), 0, TestSizes(), FixedWidth);
    ASSERT_EQ(tabs.scenarios.size(), 1u);
    EXPECT_EQ(tabs.scenarios[0].index, 0);
    ASSERT_EQ(tabs.companies.size(), 1u);
    EXPECT_EQ(tabs.companies[0].index, 0);
    EXPECT_EQ(tabs.years.size(), 2u);
}

TEST(ViewColumns, ShortYearShowsOnlyItsMonthsThenTotalAfterDoubleGap)
{
    Database::CYear year;
    // Months count from 0, so a start of 6 with six months covers array places 6 to 11.
    year.startMonth = 6; // July
    year.monthCount = 6;
    const Sizes sizes = TestSizes();
    // Description 300, tax code 40, months 120 wide, gap2.5 = 25 between them.
    const Columns c = LayoutColumns(year, QRect(0, 100, 2000, 500), {300, 40, 120}, true, sizes, 0);
    // The description starts one gap in and the tax code follows it directly: 25 + 300 = 325. The
    // month area starts a gap after the tax code: 325 + 40 + 25 = 390.
    EXPECT_EQ(c.taxCode.left(), 325);
    EXPECT_EQ(c.monthAreaLeft, 390);
    // Months outside the year keep their place in the array with no width, so the array can still
    // be indexed by calendar month.
    for (int m = 0; m < 6; ++m)
        EXPECT_EQ(c.months[size_t(m)].width(), 0) << m;
    // Each month starts 120 + 25 = 145 after the one before. December ends at 1115 + 120 = 1235,
    // and two gaps of 25 put the total at 1285.
    const int julyToDecember[] = {390, 535, 680, 825, 970, 1115};
    for (int m = 6; m < 12; ++m) {
        EXPECT_EQ(c.months[size_t(m)].left(), julyToDecember[m - 6]) << m;
        EXPECT_EQ(c.months[size_t(m)].width(), 120);
    }
    EXPECT_EQ(c.total.left(), 1285); // after a double gap
    EXPECT_EQ(c.percentage.left(), 1455);
    EXPECT_EQ(c.percentage.width(), 80);

    // The same year scrolled by 30 and without the percentage column: July moves from 390 to 360,
    // and the unused column stays a null rectangle.
    const Columns scrolled =
        LayoutColumns(year, QRect(0, 100, 2000, 500), {300, 40, 120}, false, sizes, 30);
    EXPECT_EQ(scrolled.months[6].left(), 360);
    EXPECT_TRUE(scrolled.percentage.isNull());
    // The scroll range reaches from the first month to the end of the last column.
    EXPECT_EQ(HorizontalRange({300, 40, 120}, 6, false, sizes), 1040);
    // The percentage column ends at 1455 + 80 = 1535, which is 1145 from the month area's start at
    // 390; the range adds one more gap of 25.
    EXPECT_EQ(HorizontalRange({300, 40, 120}, 6, true, sizes), 1170);
}

// A small year with one hidden income item, laid out in rows of 20 pixels, 900 wide, from y = 100.
// The statement and rows are built once in the constructor, so items a test adds later change only
// the year, not these two.
struct RowsFixture : testing::Test
{
    RowsFixture()
    {
        for (const char16_t *name : {u"Sales", u"Fees", u"Rent"})
            year.AddItem(name, Item::kIncome);
        year.AddItem(u"Wages", Item::kExpense);
        year.AddItem(u"Deposit", Item::kInvestment);
        year.AddItem(u"Mortgage", Item::kLoan);
        year.AddItem(u"Car", Item::kLoan);
        // Hiding must come before BuildStatement and LayoutRows, which work from the year as it is
        // when they are called.
        year.GetItem(Item::kIncome, 1).hidden = true;
        statement = Statement::BuildStatement(year, options);
        rows = LayoutRows(statement, SlotCounts(year, false), 100, 0, 900, 20);
    }
    // An item can have lines in more than one section, as a loan has, so the label alone does not
    // identify a line. Returns -1 if the section has no such line.
    int TopOf(std::u16string_view label, int section = 0) const
    {
        for (size_t i = 0; i < statement.lines.size(); ++i) {
            if (statement.lines[i].label == label && statement.lines[i].section == section)
                return rows.lineTop[i];
        }
        return -1;
    }
    Database::CYear year;
    Statement::StatementOptions options;
    Statement::CashFlowStatement statement;
    Rows rows;
};

TEST_F(RowsFixture, SlotsSpanTheirBlocksAndHiddenItemsHaveNone)
{
    // A section's slots are its own items, hidden ones included, followed by the items of other
    // kinds that show there. Income has three of its own and the investment; capital receipts has
    // none of its own, one investment and two loans.
    const auto counts = SlotCounts(year, false);
    EXPECT_EQ(counts[Statement::kIncomeSection], 3 + 1);
    EXPECT_EQ(counts[Statement::kInterestSection], 1 + 2);
    EXPECT_EQ(counts[Statement::kCapitalReceiptsSection], 0 + 1 + 2);
    EXPECT_EQ(counts[Statement::kTaxSection], 0);
    EXPECT_EQ(SlotCounts(year, true)[Statement::kTaxSection], 1);

    const auto &income = rows.slots[Statement::kIncomeSection];
    // A slot covers the whole width. The hidden item keeps its number but takes no height, so slot
    // 2 starts just one row below slot 0.
    EXPECT_EQ(income[0], QRect(0, TopOf(u"Sales"), 900, 20));
    EXPECT_TRUE(income[1].isEmpty()); // hidden "Fees"
    EXPECT_EQ(income[2].top(), TopOf(u"Sales") + 20);
    // A bank or loan item is a block of lines, and its slot spans the entire block: 3 and 7 rows
    // here.
    EXPECT_EQ(rows.slots[Statement::kBankSection][0].height(), 3 * 20);
    EXPECT_EQ(rows.slots[Statement::kLoansSection][1].height(), 7 * 20);
    EXPECT_EQ(rows.slots[Statement::kLoansSection][1].top(),
              TopOf(u"Car", Statement::kLoansSection));

    // The first line starts at the given top; a line takes one row, a total its row and an
    // empty one below, and the height covers them all.
    EXPECT_EQ(rows.lineTop.front(), 100);
    int totals = 0;
    for (size_t i = 0; i + 1 < statement.lines.size(); ++i) {
        const auto kind = statement.lines[i].kind;
        const bool total =
            kind == Statement::LineKind::SectionTotal || kind == Statement::LineKind::Subtotal;
        totals += total ? 1 : 0;
        EXPECT_EQ(rows.lineTop[i + 1] - rows.lineTop[i], total ? 40 : 20) << i;
    }
    // Without at least one total, the loop would pass without ever testing the distance of 40.
    EXPECT_GT(totals, 0);
    // The loop above measures only distances between lines, so the last line's own height, one row
    // or two, is bounded here.
    EXPECT_GE(rows.height, rows.lineTop.back() - 100 + 20);
    EXPECT_LE(rows.height, rows.lineTop.back() - 100 + 40);

    // The result is the section and the slot. Rent is slot 2 because the hidden item still counts,
    // though it is drawn second.
    const auto hit = HitRow(rows, QPoint(10, TopOf(u"Rent") + 5));
    ASSERT_TRUE(hit);
    EXPECT_EQ(*hit, std::pair(0, 2));
    EXPECT_FALSE(HitRow(rows, QPoint(901, TopOf(u"Rent") + 5)));
}

// A section lists its own items first, then investments, then loans. After these additions, focus
// 6 has payments in rows 0 and 1, the investment in row 2 and loans from row 3, so row 3 is loan
// 0. A focus below 0 or above 10 gives -10 for both kind and index.
TEST_F(RowsFixture, SelectedItemTranslatesSectionRows)
{
    year.AddItem(u"Grant", Item::kCapitalReceipt);
    year.AddItem(u"Plant", Item::kCapitalPayment);
    year.AddItem(u"Van", Item::kCapitalPayment);
    struct Case
    {
        int focus, row, kind, index;
    } const cases[] = {
        {0, 2, Item::kIncome, 2},
        {0, 3, Item::kInvestment, 0},
        {2, 0, Item::kExpense, 0},
        {3, 0, Item::kBank, 0},
        {3, 2, Item::kLoan, 1},
        {4, 0, Item::kCapitalReceipt, 0},
        {4, 1, Item::kInvestment, 0},
        {4, 3, Item::kLoan, 1},
        {6, 1, Item::kCapitalPayment, 1},
        {6, 2, Item::kInvestment, 0},
        {6, 3, Item::kLoan, 0},
        {7, 0, Item::kTax, 0},
        {8, 0, Item::kBank, 0},
        {9, 0, Item::kInvestment, 0},
        {10, 1, Item::kLoan, 1},
        {-1, 0, -10, -10},
        {-3, 0, -10, -10},
        {11, 0, -10, -10},
    };
    for (const Case &c : cases) {
        const ItemRef item = SelectedItem(c.focus, c.row, year);
        EXPECT_EQ(item.kind, c.kind) << c.focus << "/" << c.row;
        EXPECT_EQ(item.index, c.index) << c.focus << "/" << c.row;
    }
}

// Dragging needs another item of the same kind to change places with. Rows that only repeat an
// item in another section, such as the second interest row, stay put even when there are several
// of that kind.
TEST_F(RowsFixture, OnlyRowsOfAKindWithSeveralItemsDrag)
{
    EXPECT_TRUE(RowDraggable(Statement::kIncomeSection, 0, year));
    EXPECT_FALSE(RowDraggable(Statement::kIncomeSection, 3, year)); // the investment
    EXPECT_FALSE(RowDraggable(Statement::kExpensesSection, 0, year)); // the only expense
    EXPECT_FALSE(RowDraggable(Statement::kInterestSection, 1, year));
    EXPECT_FALSE(RowDraggable(Statement::kBankSection, 0, year));
    EXPECT_TRUE(RowDraggable(Statement::kLoansSection, 1, year));
    EXPECT_FALSE(RowDraggable(Statement::kInvestmentsSection, 0, year));
}

// The signed x and y distances are added before the size is compared with 5. A move of (6, -6)
// therefore sums to 0 and starts nothing, while (3, 2) sums to 5 and does.
TEST(ViewDrag, StartsOnTheSummedDisplacement)
{
    struct Case
    {
        QPoint move;
        bool starts;
    } const cases[] = {
        {{4, 0}, false}, {{5, 0}, true},    {{0, -5}, true}, {{6, -6}, false},
        {{3, 2}, true},  {{-3, -1}, false}, {{-9, 3}, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DragStarts({100, 100}, QPoint(100, 100) + c.move), c.starts)
            << c.move.x() << "," << c.move.y();
}

TEST(ViewDrag, DropTargetsAndTheIndexThatFollows)
{
    // Four tabs of 100 pixels, the first with index -1. The drop target is the index of the tab
    // after which the dragged one would go; at x = 0 there is none.
    std::vector<Tab> tabs;
    for (int i = -1; i < 3; ++i)
        tabs.push_back({QRect(100 * (i + 1), 0, 100, 20), i, {}});
    EXPECT_EQ(TabDropTarget(tabs, 0), std::nullopt);
    EXPECT_EQ(TabDropTarget(tabs, 50), -1);
    EXPECT_EQ(TabDropTarget(tabs, 250), 1);
    EXPECT_EQ(TabDropTarget(tabs, 900), 2);

    // The empty second rectangle stands for a hidden row. Its top is 0, above every y tried, so it
    // must be skipped or it would be taken as a target. The count of 3 keeps slot 3 out even at y
    // = 500.
    const std::vector<QRect> slots = {QRect(0, 100, 50, 20), QRect(), QRect(0, 120, 50, 20),
                                      QRect(0, 140, 50, 20)};
    EXPECT_EQ(RowDropTarget(slots, 3, 90), -1);
    EXPECT_EQ(RowDropTarget(slots, 3, 115), 0);
    EXPECT_EQ(RowDropTarget(slots, 3, 500), 2); // slot 3 is of another kind

    // Dropping an item on itself or on its predecessor changes nothing. Moving up lands one past
    // the target: 3 after 0 becomes 1. Moving down lands on the target's index, since the items
    // between shift up by one: 1 after 3 becomes 3.
    struct Case
    {
        int dragged, target;
        std::optional<int> after;
    } const moves[] = {
        {2, 2, std::nullopt},
        {2, 1, std::nullopt},
        {0, -1, std::nullopt},
        {2, -1, 0},
        {3, 0, 1},
        {1, 3, 3},
    };
    for (const Case &c : moves)
        EXPECT_EQ(IndexAfterMove(c.dragged, c.target), c.after) << c.dragged << "->" << c.target;
}

// A delta of 120 is one notch and moves 3 lines x 20 = 60 pixels, a positive delta towards the
// start. Half a notch moves nothing, and 990 + 120 is held at 1000.
TEST(ViewWheel, ScrollsByLinesTimesRowsWithinTheRange)
{
    struct Case
    {
        int position, delta, expected;
    } const cases[] = {
        {0, 120, 0},       {100, 120, 40}, {100, -120, 160}, {1000, -120, 1000},
        {990, -240, 1000}, {20, 240, 0},   {100, 60, 100},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WheelScroll(c.position, c.delta, 3, 20, 1000), c.expected)
            << c.position << " " << c.delta;
}

// With two of each, -1 to 1 is valid for scenario and company, and the year may also be 2. A
// single value outside its range sets all three to 0.
TEST(ViewSelection, OutOfRangeResetsAllThree)
{
    struct Case
    {
        Selection before;
        bool reset;
    } const cases[] = {
        {{1, 1, 2}, false}, // year == count: the Graphs tab
        {{-1, -1, 0}, false}, {{2, 1, 1}, true}, {{1, 2, 1}, true}, {{1, 1, 3}, true},
    };
    for (const Case &c : cases) {
        // ResetOutOfRange changes the selection it is given, so it works on a copy and the case
        // stays intact for comparison.
        Selection s = c.before;
        EXPECT_EQ(ResetOutOfRange(s, 2, 2, 2), c.reset);
        if (c.reset)
            EXPECT_EQ(std::tuple(s.scenario, s.company, s.year), std::tuple(0, 0, 0));
        else
            EXPECT_EQ(s.year, c.before.year);
    }
}

} // namespace

TEST(ViewCaption, LastModifiedIsEnglishLocalTimeOrNothing)
{
    // Local time is what the user reads; pin it so the expected texts hold anywhere.
    setenv("TZ", "UTC", 1);
    // The C library reads TZ again at this call, so it has to follow setenv and come before the
    // first conversion.
    tzset();
    // A time of 0 means never saved with a date and leaves the text after the label empty.
    // 1775001600 is midnight, shown as 12:00AM; 13 hours and 5 minutes later is 01:05PM. The last
    // two cases lie on either side of a new year.
    const std::pair<int64_t, const char *> cases[] = {
        {0, "Last Modified: "},
        {1775001600, "Last Modified: 12:00AM Wed, 01 April, 2026"},
        {1775001600 + 13 * 3600 + 5 * 60, "Last Modified: 01:05PM Wed, 01 April, 2026"},
        {1798761540, "Last Modified: 11:59PM Thu, 31 December, 2026"},
        {1798761600 + 12 * 3600, "Last Modified: 12:00PM Fri, 01 January, 2027"},
    };
    for (const auto &[time, text] : cases)
        EXPECT_EQ(View::LastModifiedText(time).toStdString(), text) << time;
}

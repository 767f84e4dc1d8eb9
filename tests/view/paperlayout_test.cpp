// Paper geometry: the content rectangle inside the margins, and where strips and sheets break.
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

#include "model/workbook.h"
#include "statement/statement.h"
#include "storage/synthetic.h"
#include "view/paperlayout.h"
#include "view/viewlayout.h"

namespace {

using namespace View;

// Columns (or rows) of one length with a gap between them, starting at start.
std::vector<Span> Evenly(int count, int start, int length, int gap)
{
    std::vector<Span> spans;
    for (int i = 0; i < count; ++i)
        spans.push_back({start + i * (length + gap), length, 0});
    return spans;
}

std::vector<Span> Shifted(std::vector<Span> spans, int offset)
{
    for (Span &span : spans)
        span.start += offset;
    return spans;
}

struct ContentCase
{
    const char *name;
    QSize printable;
    Edges unprintable;
    Edges margins;
    QRect expected;
};

class PaperContentTest : public ::testing::TestWithParam<ContentCase>
{ };

TEST_P(PaperContentTest, StaysInsideThePrintableArea)
{
    const ContentCase &c = GetParam();
    const QRect content = PaperContent(c.printable, c.unprintable, c.margins);
    EXPECT_EQ(content, c.expected);
    EXPECT_TRUE(QRect(QPoint(0, 0), c.printable).contains(content));
    EXPECT_FALSE(content.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Margins, PaperContentTest,
    ::testing::Values(
        // Margins of 0 on a printer with a border: the printable area itself, never beyond.
        ContentCase{"zero", {1000, 800}, {30, 40, 20, 10}, {0, 0, 0, 0}, {0, 0, 1000, 800}},
        // Margins are measured from the paper's edge, so the border counts towards them.
        ContentCase{"measuredFromPaperEdge",
                    {1000, 800},
                    {30, 40, 20, 10},
                    {100, 50, 120, 60},
                    {70, 10, 1000 - 70 - 100, 800 - 10 - 50}},
        ContentCase{"smallerThanBorder",
                    {1000, 800},
                    {30, 40, 20, 10},
                    {10, 10, 10, 10},
                    {0, 0, 1000, 800}},
        ContentCase{
            "negativeFromAFile", {1000, 800}, {0, 0, 0, 0}, {-50, -5, -1, -900}, {0, 0, 1000, 800}},
        // Margins wider than the paper keep a quarter of it, in their own proportion.
        ContentCase{"widerThanThePaper",
                    {1000, 800},
                    {0, 0, 0, 0},
                    {3000, 100000, 1000, 100000},
                    {562, 300, 250, 200}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PaperContentNoPaper, IsEmptyButNotInverted)
{
    const QRect content = PaperContent({0, 0}, {}, {10, 10, 10, 10});
    EXPECT_EQ(content.width(), 0);
    EXPECT_EQ(content.height(), 0);
}

TEST(PaperMillimetres, FollowTheDevicesResolution)
{
    EXPECT_EQ(MillimetresToPixels(254, 100.0), 1000);
    EXPECT_EQ(MillimetresToPixels(10, 600.0), 236);
    EXPECT_EQ(MillimetresToPixels(0, 1200.0), 0);
}

TEST(PaperStrip, AColumnPassingTheEdgeStartsTheNextStrip)
{
    // Columns 100 wide with gaps of 10 from 0; the strip ends at 350.
    const std::vector<Span> columns = Evenly(6, 0, 100, 10);
    const Placement first = PlaceStrip(columns, 0, 350, 0);
    EXPECT_EQ(first.first, 0);
    EXPECT_EQ(first.end, 3); // 330 + 100 passes 350
    ASSERT_TRUE(first.more);
    EXPECT_EQ(first.nextOffset, -330);

    // The next strip begins exactly with that column, at the month area's start.
    const Placement second = PlaceStrip(Shifted(columns, -330), 0, 350, -330);
    EXPECT_EQ(second.first, 3);
    EXPECT_EQ(second.end, 6);
    EXPECT_FALSE(second.more);
}

TEST(PaperStrip, EmptyColumnsAndColumnsOfEarlierStripsAreSkipped)
{
    std::vector<Span> columns = Evenly(4, 200, 100, 10);
    columns.insert(columns.begin(), Span{200, 0, 0}); // a month outside the year
    const Placement placed = PlaceStrip(Shifted(columns, -110), 200, 1000, -110);
    EXPECT_EQ(placed.first, 2);
    EXPECT_EQ(placed.end, 5);
    EXPECT_FALSE(placed.more);
}

TEST(PaperStrip, AColumnWiderThanTheStripIsPrintedAloneAndTheJobGoesOn)
{
    const std::vector<Span> columns = Evenly(3, 0, 500, 10);
    int offset = 0;
    std::vector<std::pair<int, int>> strips;
    for (int guard = 0; guard < 10; ++guard) {
        const Placement placed = PlaceStrip(Shifted(columns, offset), 0, 350, offset);
        strips.emplace_back(placed.first, placed.end);
        if (!placed.more)
            break;
        ASSERT_LT(placed.nextOffset, offset);
        offset = placed.nextOffset;
    }
    EXPECT_EQ(strips, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}}));
}

TEST(PaperSheet, ARowCrossingTheBottomStartsTheNextSheet)
{
    // Rows of 10 from 100; the sheet ends at 195, so the row at 190 crosses it.
    const std::vector<Span> rows = Evenly(20, 100, 10, 0);
    const Placement first = PlaceSheet(rows, 100, 195, 0);
    EXPECT_EQ(first.first, 0);
    EXPECT_EQ(first.end, 9);
    ASSERT_TRUE(first.more);
    EXPECT_EQ(first.nextOffset, -90);

    const Placement second = PlaceSheet(Shifted(rows, -90), 100, 195, -90);
    EXPECT_EQ(second.first, 9);
    EXPECT_EQ(second.end, 18);
    const Placement third = PlaceSheet(Shifted(rows, -180), 100, 195, -180);
    EXPECT_EQ(third.first, 18);
    EXPECT_EQ(third.end, 20);
    EXPECT_FALSE(third.more);
}

using KeepCase = std::tuple<int, int, bool>; // title's row, rows kept, moves on

class PaperKeepTogetherTest : public ::testing::TestWithParam<KeepCase>
{ };

TEST_P(PaperKeepTogetherTest, ATitleNearTheBottomTakesItsRowsToTheNextSheet)
{
    const auto [titleRow, keep, moves] = GetParam();
    // Ten rows of 10 fit the sheet from 0 to 100.
    std::vector<Span> rows = Evenly(15, 0, 10, 0);
    rows[size_t(titleRow)].keepRows = keep;
    const Placement placed = PlaceSheet(rows, 0, 100, 0);
    ASSERT_TRUE(placed.more);
    EXPECT_EQ(placed.end, moves ? titleRow : 10);
    EXPECT_EQ(placed.nextOffset, -10 * placed.end);
}

INSTANTIATE_TEST_SUITE_P(Rows, PaperKeepTogetherTest,
                         ::testing::Values(KeepCase{3, 7, false}, // 30 + 70 just fits
                                           KeepCase{4, 7, true}, KeepCase{8, 2, false},
                                           KeepCase{9, 2, true}, KeepCase{9, 0, false},
                                           KeepCase{5, 9, true}));

TEST(PaperSheet, ATitleFirstOnItsSheetOrARowTallerThanTheSheetStays)
{
    // A first row that cannot keep its rows together anywhere is printed where it is.
    std::vector<Span> rows = Evenly(5, 0, 10, 0);
    rows[0].keepRows = 50;
    Placement placed = PlaceSheet(rows, 0, 100, 0);
    EXPECT_EQ(placed.first, 0);
    EXPECT_EQ(placed.end, 5);
    EXPECT_FALSE(placed.more);

    // A row taller than the sheet takes a sheet of its own and the next row goes on.
    rows = {{0, 300, 0}, {300, 10, 0}};
    placed = PlaceSheet(rows, 0, 100, 0);
    EXPECT_EQ(placed.end, 1);
    ASSERT_TRUE(placed.more);
    EXPECT_EQ(placed.nextOffset, -300);
}

TEST(PaperSheet, NoRoomAtAllStillEndsAfterEveryRowHadItsSheet)
{
    // Margins or tabs that leave nothing below the headings: one row a sheet, never stuck.
    const std::vector<Span> rows = Evenly(6, 100, 10, 0);
    int offset = 0;
    int sheets = 0;
    for (; sheets < 20; ++sheets) {
        const Placement placed = PlaceSheet(Shifted(rows, offset), 100, 90, offset);
        if (!placed.more)
            break;
        offset = placed.nextOffset;
    }
    EXPECT_EQ(sheets + 1, 6);
}

TEST(PaperKeepTogether, TitlesKeepTheirSectionsFirstRowsAndBlocksTheirRows)
{
    Storage::Document doc = Storage::SynthesizeWorkbook({1, 1, 1, 3, 4});
    doc.root->Recalculate();
    const Database::CCompany &company = doc.root->GetTabView(0).GetScenario(0).GetCompany(0);
    const Database::CYear &year = company.GetYear(0);
    const Statement::StatementOptions options = Statement::ReadStatementOptions(*doc.root, company);
    const Statement::CashFlowStatement statement = Statement::BuildStatement(year, options);
    const auto slots = SlotCounts(year, options.taxName.has_value());
    const std::vector<int> keep = KeepTogetherRows(statement, slots, year);
    ASSERT_EQ(keep.size(), statement.lines.size());

    std::map<std::u16string, int> titles;
    std::vector<std::pair<int, int>> blocks; // section, rows kept
    for (size_t i = 0; i < keep.size(); ++i) {
        const Statement::StatementLine &line = statement.lines[i];
        if (line.kind == Statement::LineKind::SectionTitle)
            titles[line.label] = keep[i];
        else if (line.kind == Statement::LineKind::BlockTitle)
            blocks.emplace_back(line.section, keep[i]);
        else
            EXPECT_EQ(keep[i], 0) << i;
    }
    // Three income items and two investments: five slots, so five rows and the title and total.
    EXPECT_EQ(slots[0], 5);
    EXPECT_EQ(titles[u"INCOME"], 7);
    EXPECT_EQ(titles[u"DIRECT COSTS"], 3 + 2);
    // CAPITAL RECEIPTS has three own items, two investments and two loans: capped at five.
    EXPECT_EQ(titles[u"CAPITAL RECEIPTS"], 7);
    EXPECT_EQ(titles[u"INVESTMENTS"], 8);
    EXPECT_EQ(titles[u"LOANS"], 8);
    // Two investments and two loans: the last block of each brings its section's total.
    EXPECT_EQ(blocks,
              (std::vector<std::pair<int, int>>{{Statement::kInvestmentsSection, 7},
                                                {Statement::kInvestmentsSection, 9},
                                                {Statement::kLoansSection, 7},
                                                {Statement::kLoansSection, 9}}));
}

} // namespace

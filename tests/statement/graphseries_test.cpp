// The Graphs page's figures: the sixteen lines against the statement, the series over years,
// the value scale and the time axis labels.
#include <limits>

#include <gtest/gtest.h>

#include "model/workbook.h"
#include "statement/format.h"
#include "statement/graphseries.h"
#include "storage/synthetic.h"
#include "year_fixture.h"

namespace {

using namespace Statement;
using StatementFixture::Line;

// A calendar month, not a position in the series. Points count from the first month of the first
// year, so for a year starting in April June is point kJune - 3 = 2.
constexpr int kJune = 5;
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// A company whose years are set up directly, as a recalculation would leave them.
struct Company
{
    // Years must be added in time order, since the series joins them in list order. Each year is
    // allocated on its own, and tests keep using the returned reference after adding another one.
    Database::CYear &AddYear(int32_t number, int32_t start, int32_t count)
    {
        Database::CYear &year = company.years.Append(std::make_unique<Database::CYear>());
        year.yearNumber = number;
        year.startMonth = start;
        year.monthCount = count;
        return year;
    }
    // The new item is fetched back as the last of its kind and cast to T. A T that does not fit
    // the kind throws std::bad_cast, so a wrong pairing fails at once.
    template<class T>
    static T &Add(Database::CYear &year, int kind, const char16_t *name, bool hidden = false)
    {
        year.AddItem(name, kind);
        auto &item = dynamic_cast<T &>(*year.items[size_t(kind)].Last());
        item.hidden = hidden;
        return item;
    }
    // The offset moves only the year shown in the time labels: with it, a year numbered 2000 that
    // starts in January reads 00 instead of 99.
    GraphSeries Build(bool offset = false) const
    {
        return BuildGraphSeries(company, options, offset);
    }

    Database::CCompany company;
    StatementOptions options;
};

// One June figure for everything the lines read, hidden items and a hidden bank among them,
// so that every line is distinct and a wrongly included item shows.
struct FullCompany : Company
{
    // Without tax the tax name stays unset and the exclusive flag is not used. The amounts up to
    // the holdings match those of FullYear in the statement tests, so the subtotals can be
    // compared between the two.
    explicit FullCompany(bool withTax, bool exclusive = true)
    {
        Database::CYear &y = AddYear(2024, 3, 12);
        Add<Item::CItem>(y, Item::kIncome, u"Sales").expected[kJune] = 100000;
        Add<Item::CItem>(y, Item::kIncome, u"Hidden Sales", true).expected[kJune] = 999;
        Add<Item::CItem>(y, Item::kDirectCost, u"Materials").expected[kJune] = 20000;
        Add<Item::CItem>(y, Item::kExpense, u"Rent").expected[kJune] = 30000;
        Add<Item::CItem>(y, Item::kOtherIncome, u"Grants").expected[kJune] = 777;
        Add<Item::CItem>(y, Item::kCapitalReceipt, u"Share Issue").expected[kJune] = 50000;
        Add<Item::CItem>(y, Item::kCapitalExpense, u"Vehicles").expected[kJune] = 40000;
        Add<Item::CItem>(y, Item::kCapitalPayment, u"Drawings").expected[kJune] = 10000;
        auto &fund = Add<Item::CLoan>(y, Item::kInvestment, u"Fund");
        fund.expectedInterestPaid[kJune] = 300;
        fund.expectedPrincipalPaid[kJune] = 2000;
        fund.expectedAdvance[kJune] = 5000;
        // The balance uses interest charged (350) and the whole payment (2300 = 300 interest +
        // 2000 principal), while the cash lines use the interest paid and principal paid. The
        // different values show when one is taken for the other.
        fund.expectedOpeningMonth[kJune] = 70000;
        fund.expectedInterest[kJune] = 350;
        fund.expectedPayment[kJune] = 2300;
        fund.expectedAdjustment[kJune] = 11;
        auto &loan = Add<Item::CLoan>(y, Item::kLoan, u"Mortgage");
        loan.expectedInterestPaid[kJune] = 700;
        loan.expectedAdvance[kJune] = 60000;
        loan.expectedPrincipalPaid[kJune] = 8000;
        loan.expectedOpeningMonth[kJune] = 400000;
        loan.expectedInterest[kJune] = 800;
        loan.expectedPayment[kJune] = 8700;
        loan.expectedAdjustment[kJune] = 22;
        auto &hiddenLoan = Add<Item::CLoan>(y, Item::kLoan, u"Old Loan", true);
        // Filled in every month, not just June, so that a leak also shows at point 0, where the
        // visible items have nothing.
        hiddenLoan.expectedInterestPaid.fill(5);
        hiddenLoan.expectedOpeningMonth.fill(5);
        if (withTax) {
            y.AddItem(u"GST", Item::kTax);
            Item::CTaxSum &tax = *y.GetTaxSum(0);
            tax.expectedOnSales[kJune] = 15000;
            tax.expectedOnExpenses[kJune] = 4000;
            tax.expectedPayments[kJune] = 6000;
            tax.expectedRefunds[kJune] = 1000;
            tax.expectedAdjustments[kJune] = 50;
            // The tax name in the options is what turns the tax lines on. It has to be set
            // together with the year's tax summary, as the summary alone does not do it.
            options.taxName = u"GST";
            options.taxExclusive = exclusive;
        }
        Item::CBank &bank = *y.GetBank();
        bank.hidden = true;
        bank.expectedDebitInterest[kJune] = 200;
        bank.expectedCreditInterest[kJune] = 888;
        bank.expectedOpening[kJune] = 12345;
        bank.expectedAdjustment[kJune] = -45;
    }
    Database::CYear &Year() { return *company.years.At(0); }
};

// The statement line each graph line follows, or nothing where there is none to compare.
const char16_t *StatementLabel(int line, bool withTax)
{
    // The entries must stay in the order of the graph line constants, because the line number is
    // the index.
    static const char16_t *const kLabels[kGraphLineCount] = {
        u"Total Income",
        u"Total Direct Costs",
        u"GROSS SURPLUS",
        u"Total Expenses",
        u"NET SURPLUS BEFORE INTEREST",
        u"Total Interest",
        u"NET SURPLUS",
        u"Total Capital Receipts",
        u"Total Capital Expenses",
        u"Total Capital Payments",
        u"NET MOVEMENT BEFORE GST",
        u"Total GST",
        u"NET CASH MOVEMENT",
        u"Closing Bank Balance",
        nullptr, // the statement's holding totals include adjustments
        nullptr,
    };
    if (!withTax && line == kGraphTax)
        return nullptr;
    // A statement without tax has a single net line, so the graph's movement before tax is
    // compared with that one, as is its net cash movement.
    if (!withTax && line == kGraphNetMovementBeforeTax)
        return u"NET CASH MOVEMENT";
    return kLabels[line];
}

// Returns the first line with this label, or null. The pointer leads into the statement, which
// must outlive it.
const StatementLine *FindLine(const CashFlowStatement &statement, std::u16string_view label)
{
    for (const auto &line : statement.lines) {
        if (line.label == label)
            return &line;
    }
    return nullptr;
}

// Every graph line against its statement line, point by point. A statement without a section
// has no line to compare with; unless allowMissing, that fails.
void ExpectLinesMatchStatement(const GraphSeries &series, const Database::CCompany &company,
                               const StatementOptions &options, const std::string &where,
                               bool allowMissing = false)
{
    // Counts points across all years without restarting, while the month index below starts again
    // with each year.
    int point = 0;
    for (const auto &year : company.years) {
        const CashFlowStatement statement = BuildStatement(*year, options);
        for (int j = 0; j < year->monthCount; ++j, ++point) {
            // Turns a position in the year into a calendar month: in a year starting in April (3),
            // position 9 is (3 + 9) % 12 = 0, January.
            const size_t month = size_t((year->startMonth + j) % 12);
            for (int k = 0; k < kGraphLineCount; ++k) {
                const char16_t *label = StatementLabel(k, options.taxName.has_value());
                if (!label)
                    continue;
                const StatementLine *line = FindLine(statement, label);
                if (!line) {
                    // A failed ASSERT leaves only this helper, not the test that called it, so the
                    // caller's later checks still run.
                    ASSERT_TRUE(allowMissing) << where << " no " << Database::ToUtf8(label);
                    continue;
                }
                ASSERT_EQ(series.lines[size_t(k)][size_t(point)], line->monthly[month])
                    << where << " line " << k << " point " << point;
            }
        }
    }
    // Catches a series with more points than the years have months, which the loop above would not
    // notice.
    EXPECT_EQ(point, series.PointCount());
}

struct TaxCase
{
    const char *name;
    bool withTax;
    bool exclusive;
};

void PrintTo(const TaxCase &c, std::ostream *out)
{
    *out << c.name;
}

class GraphLinesTest : public testing::TestWithParam<TaxCase>
{ };

TEST_P(GraphLinesTest, EveryLineSumsWhatItsStatementLineSums)
{
    FullCompany fixture(GetParam().withTax, GetParam().exclusive);
    const GraphSeries series = fixture.Build();
    ASSERT_EQ(series.PointCount(), 12);
    ExpectLinesMatchStatement(series, fixture.company, fixture.options, GetParam().name);

    // Holdings: opening + advances + interest - payments of the visible ones, no adjustments.
    const size_t june = kJune - 3;
    // Gives 73050. Had the fund's adjustment of 11 been included, it would be 73061.
    EXPECT_EQ(series.lines[kGraphInvestments][june], 70000 + 5000 + 350 - 2300);
    EXPECT_EQ(series.lines[kGraphLoans][june], 400000 + 60000 + 800 - 8700);
    // The hidden bank still gives interest and balance; the hidden loan gives nothing.
    EXPECT_EQ(series.lines[kGraphInterest][june], 200 + 700);
    // Point 0 is April, where only the hidden loan has amounts, 5 each for interest and opening
    // balance. Zero here and on the next line proves that it is skipped.
    EXPECT_EQ(series.lines[kGraphInterest][0], 0);
    EXPECT_EQ(series.lines[kGraphLoans][0], 0);
    // The fund's interest of 300 counts as income, as in the statement, and the hidden sales of
    // 999 do not.
    EXPECT_EQ(series.lines[kGraphIncome][june], 100000 + 300);
}

// The inclusive mode has no figures of its own to check: it must simply keep agreeing with a
// statement built from the same options.
INSTANTIATE_TEST_SUITE_P(TaxModes, GraphLinesTest,
                         testing::Values(TaxCase{"exclusive", true, true},
                                         TaxCase{"inclusive", true, false},
                                         TaxCase{"noTax", false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(GraphSeries, WithoutTaxLinesTenAndElevenHaveNoEntryAndCashMovementIsTheNetMovement)
{
    FullCompany fixture(false);
    const GraphSeries series = fixture.Build();
    for (int p = 0; p < series.PointCount(); ++p) {
        EXPECT_EQ(series.lines[kGraphTax][size_t(p)], 0);
        EXPECT_EQ(series.lines[kGraphNetCashMovement][size_t(p)],
                  series.lines[kGraphNetMovementBeforeTax][size_t(p)]);
    }
    // The net surplus of 49400 and the capital flows make 98400, the same figure the taxed company
    // has before tax.
    EXPECT_EQ(series.lines[kGraphNetCashMovement][kJune - 3], 49400 + 112000 - 40000 - 23000);

    const auto labels = GraphLegendLabels(series.taxName);
    // An empty label is how the legend marks a line that has no entry.
    EXPECT_TRUE(labels[kGraphNetMovementBeforeTax].empty());
    EXPECT_TRUE(labels[kGraphTax].empty());
    EXPECT_EQ(labels[kGraphNetCashMovement], u"Net Cash Movement");
    const auto taxed = GraphLegendLabels(u"GST");
    EXPECT_EQ(taxed[kGraphNetMovementBeforeTax], u"Net Movement Before GST");
    EXPECT_EQ(taxed[kGraphTax], u"GST");
    EXPECT_EQ(taxed[kGraphNetBeforeInterest], u"Net Surplus Before Interest");

    // Lines without an entry are not plotted, so they cannot stretch the scale either.
    GraphFlags shown{};
    // Both flags are switched on, but neither line has an entry without tax, so PlottedLines must
    // clear them.
    shown[kGraphNetMovementBeforeTax] = shown[kGraphTax] = true;
    EXPECT_EQ(PlottedLines(series, shown), GraphFlags{});
    // With nothing left to plot, the scale falls back to the one for all zeros, whose maximum is
    // 100 cents.
    EXPECT_EQ(MakeGraphScale(series, shown).max, 100);
    shown[kGraphIncome] = true;
    EXPECT_TRUE(PlottedLines(series, shown)[kGraphIncome]);
    // Income peaks at 100300. The next power of ten is 1000000, so a step is 100000 and two steps
    // are needed, up to 200000.
    EXPECT_EQ(MakeGraphScale(series, shown).max, 200000);
}

TEST(GraphSeries, HiddenTaxSummaryAddsNothing)
{
    FullCompany fixture(true);
    // The options still name the tax, so the Total GST row must still be there for the comparison
    // below, which allows no missing line. Only its amount drops from 6050 to 0.
    fixture.Year().GetTaxSum(0)->hidden = true;
    const GraphSeries series = fixture.Build();
    EXPECT_EQ(series.lines[kGraphTax][kJune - 3], 0);
    ExpectLinesMatchStatement(series, fixture.company, fixture.options, "hidden tax");
}

TEST(GraphSeries, YearsFollowEachOtherWithTheirOwnMonthCounts)
{
    Company c;
    Database::CYear &first = c.AddYear(2001, 3, 12); // Apr 2000 .. Mar 2001
    Database::CYear &second = c.AddYear(2002, 3, 6); // Apr 2001 .. Sep 2001
    auto &a = Company::Add<Item::CItem>(first, Item::kIncome, u"A");
    auto &b = Company::Add<Item::CItem>(second, Item::kIncome, u"A");
    // Amounts follow the calendar month, so the order of the points can be read from the values:
    // April gives 103 in the first year and 203 in the second, and January, point 9, gives 100.
    for (size_t m = 0; m < 12; ++m) {
        a.expected[m] = 100 + int64_t(m);
        b.expected[m] = 200 + int64_t(m);
    }
    const GraphSeries series = c.Build();
    ASSERT_EQ(series.PointCount(), 18);
    EXPECT_EQ(series.firstMonth, 3);
    EXPECT_EQ(series.lastMonth, 3 + 12 - 1 + 6); // S + N(first) - 1 + N(last)
    // The last month minus the first, 20 - 3 = 17, which is one less than the 18 points.
    EXPECT_EQ(series.Divisions(), 17);
    const std::vector<int64_t> &income = series.lines[kGraphIncome];
    EXPECT_EQ(income[0], 103); // April of the first year
    EXPECT_EQ(income[8], 111); // December
    EXPECT_EQ(income[9], 100); // January
    EXPECT_EQ(income[11], 102); // March
    EXPECT_EQ(income[12], 203); // April of the second year
    EXPECT_EQ(income[17], 208); // September, its last month
    EXPECT_EQ(TimeLabel(series, 0), "Apr 00");
    EXPECT_EQ(TimeLabel(series, 17), "Sep 01");

    // A short year in the middle still leaves the last point on the last division.
    c.AddYear(2003, 3, 12);
    // 12 + 6 + 12 = 30 points. Every year must count with its own length, not only the first and
    // the last.
    const GraphSeries three = c.Build();
    EXPECT_EQ(three.PointCount(), 30);
    EXPECT_EQ(three.Divisions(), three.PointCount() - 1);
}

TEST(GraphSeries, ASinglePointHasOneDivision)
{
    for (int start : {0, 6}) {
        Company c;
        c.AddYear(2000, start, 1);
        const GraphSeries series = c.Build();
        EXPECT_EQ(series.PointCount(), 1);
        EXPECT_EQ(series.firstMonth, start);
        // By the usual sum the last month would equal the first and leave no division. A single
        // point therefore gets the month after it as its end, so there is one division.
        EXPECT_EQ(series.lastMonth, start + 1);
    }
    // A company with no years must give an empty series, not the single division of the case
    // above.
    const GraphSeries none = Company().Build();
    EXPECT_EQ(none.PointCount(), 0);
    EXPECT_EQ(none.Divisions(), 0);
}

TEST(GraphSeries, DamagedAmountsWrapAsTheStatementsDo)
{
    Company c;
    Database::CYear &y = c.AddYear(2000, 0, 12);
    Company::Add<Item::CItem>(y, Item::kIncome, u"A").expected.fill(kMax);
    Company::Add<Item::CItem>(y, Item::kIncome, u"B").expected.fill(kMax);
    Company::Add<Item::CItem>(y, Item::kDirectCost, u"C").expected.fill(kMin);
    const GraphSeries series = c.Build();
    // Twice the int64 maximum is 2^64 - 2, which wraps to -2.
    EXPECT_EQ(series.lines[kGraphIncome][0], -2);
    // This company has no capital items, holdings or tax, so some sections and their totals may be
    // absent from the statement. Missing lines are therefore allowed.
    ExpectLinesMatchStatement(series, c.company, c.options, "damaged", true);
}

TEST(GraphSeries, ConsolidatedSelectionOfARecalculatedWorkbookMatchesItsStatements)
{
    Storage::Document document = Storage::SynthesizeWorkbook({2, 2, 2, 3, 7});
    Database::CPERT &root = *document.root;
    // Holding adjustments are left out of lines 14 and 15 by design; zero them so the
    // remaining lines can be compared with the statement one for one.
    root.ForEachYear([](Database::CYear &year) {
        for (int kind : {Item::kInvestment, Item::kLoan}) {
            for (const auto &item : year.items[size_t(kind)]) {
                // The cast gives null for an item of another type, so such an item is passed over.
                if (auto *holding = Item::ItemCast<Item::CLoan>(item))
                    holding->expectedAdjustment = {};
            }
        }
    });
    // Must come after the adjustments are cleared, so that the balances worked out from them no
    // longer contain any.
    root.Recalculate();
    // The index -1 selects the consolidated scenario or company, and the second pair is an
    // ordinary one. Both go through the same checks.
    for (const auto &[scenario, company] : {std::pair{-1, -1}, std::pair{0, 1}}) {
        const GraphSeries series = BuildGraphSeries(root, scenario, company, false);
        const Database::CCompany &c = root.GetTabView(0).GetScenario(scenario).GetCompany(company);
        ASSERT_EQ(series.PointCount(), 24);
        const StatementOptions options = ReadStatementOptions(root, c);
        // Stops here if no tax is set, because the tax lines would otherwise be skipped without
        // notice.
        ASSERT_TRUE(options.taxName);
        const std::string where = "s" + std::to_string(scenario) + "c" + std::to_string(company);
        ExpectLinesMatchStatement(series, c, options, where);
        for (size_t y = 0; y < 2; ++y) {
            const CashFlowStatement statement = BuildStatement(*c.years.At(int(y)), options);
            const int start = c.years.At(int(y))->startMonth;
            for (size_t j = 0; j < 12; ++j) {
                const size_t month = size_t((start + int(j)) % 12);
                // Each of the two years has twelve points, so position j of year y is point y * 12
                // + j. The holding totals can be compared here only because the adjustments were
                // cleared above.
                EXPECT_EQ(series.lines[kGraphInvestments][y * 12 + j],
                          Line(statement, u"Total Investments").monthly[month])
                    << where;
                EXPECT_EQ(series.lines[kGraphLoans][y * 12 + j],
                          Line(statement, u"Total Loans").monthly[month])
                    << where;
            }
        }
    }
    // An index out of range gives an empty series instead of a failure. For the company, -2 is the
    // first bad negative value, as -1 has a meaning.
    EXPECT_EQ(BuildGraphSeries(root, 5, 0, false).PointCount(), 0);
    EXPECT_EQ(BuildGraphSeries(root, 0, -2, false).PointCount(), 0);
}

struct ScaleCase
{
    const char *name;
    int64_t largest, smallest;
    int64_t step;
    // The numbers of steps over and under zero are counted separately, so zero always falls on a
    // grid line.
    int above, below;
    int64_t max, min;
};

void PrintTo(const ScaleCase &c, std::ostream *out)
{
    *out << c.name;
}

class GraphScaleTest : public testing::TestWithParam<ScaleCase>
{ };

TEST_P(GraphScaleTest, StepsArePowersOfTenAroundZero)
{
    const ScaleCase &c = GetParam();
    const GraphScale scale = MakeGraphScale(c.largest, c.smallest);
    EXPECT_EQ(scale.step, c.step);
    EXPECT_EQ(scale.stepsAbove, c.above);
    EXPECT_EQ(scale.stepsBelow, c.below);
    EXPECT_EQ(scale.max, c.max);
    EXPECT_EQ(scale.min, c.min);
    // Ticks are numbered from the bottom: 0 is the minimum, stepsBelow is zero and the last one is
    // the maximum.
    EXPECT_EQ(scale.TickValue(0), scale.min);
    EXPECT_EQ(scale.TickValue(scale.Steps()), scale.max);
    EXPECT_EQ(scale.TickValue(scale.stepsBelow), 0);
    // Must also hold at the int64 limits, where the outermost ticks are cut short: tick values may
    // be closer together there but never equal.
    for (int i = 1; i <= scale.Steps(); ++i)
        EXPECT_GT(scale.TickValue(i), scale.TickValue(i - 1)) << i;
    EXPECT_GE(scale.max, std::max<int64_t>(c.largest, 0));
    EXPECT_LE(scale.min, std::min<int64_t>(c.smallest, 0));
}

// The larger magnitude is raised to a power of ten and a tenth of that is the step, at least 1.
// For 5000 and -12000 the power is 100000 and the step 10000, giving one step above and two below.
// At the int64 limits ten steps of 10^18 would reach 10^19, so the last tick is held at the limit,
// still beyond the ninth.
INSTANTIATE_TEST_SUITE_P(
    Cases, GraphScaleTest,
    testing::Values(
        // All zero: one currency unit in ten steps of 10 cents.
        ScaleCase{"allZero", 0, 0, 10, 10, 0, 100, 0},
        ScaleCase{"justOver1000", 123456, 0, 100000, 2, 0, 200000, 0},
        // An exact power of ten is its own ceiling: 1,000.00 in ten steps of 100.00.
        ScaleCase{"exactly1000", 100000, 0, 10000, 10, 0, 100000, 0},
        ScaleCase{"oneCentOver1000", 100001, 0, 100000, 2, 0, 200000, 0},
        ScaleCase{"negativeWins", 5000, -12000, 10000, 1, 2, 10000, -20000},
        ScaleCase{"onlyNegative", -3, -100, 10, 0, 10, 0, -100},
        // One cent would call for a tenth of a cent.
        ScaleCase{"oneCent", 1, 0, 1, 1, 0, 1, 0}, ScaleCase{"minusOneCent", 0, -1, 1, 0, 1, 0, -1},
        ScaleCase{"positiveMinimumCounted", 500, 200, 100, 5, 0, 500, 0},
        // At the int64 limits the outer grid values are held at the limits.
        ScaleCase{"int64Limits", kMax, kMin, 1000000000000000000, 10, 10, kMax, kMin}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(GraphScale, AllZeroAxisReadsFromZeroToOne)
{
    const GraphScale scale = MakeGraphScale(0, 0);
    // Amounts are in cents, so the step of 10 reads as 0.10 and the tenth tick, 100, as 1.00.
    EXPECT_EQ(FormatAmount(scale.TickValue(1), true, false), "0.10");
    EXPECT_EQ(FormatAmount(scale.TickValue(10), true, false), "1.00");
    const GraphScale thousands = MakeGraphScale(123456, 0);
    EXPECT_EQ(FormatAmount(thousands.TickValue(2), true, false), "2,000.00");
}

struct IntervalCase
{
    // The widths share one unit, and the interval is the number of divisions from one label to the
    // next.
    int divisions, width, labelWidth, interval;
};

TEST(GraphTimeAxis, LabelIntervalIsTheSmallestThatLeavesRoomForALabel)
{
    // Labels need one and a half label widths each, so the interval is 3 * labelWidth * divisions
    // / (2 * width), rounded up and at most the number of divisions. For 2 divisions in 89, 360 /
    // 178 is just over 2 and rounds up to 3, which is then cut to 2. A width of zero gives the
    // full number of divisions.
    const IntervalCase cases[] = {
        {11, 1100, 60, 1}, // plenty of room
        {47, 300, 40, 10}, // 3 x 40 x 47 / (2 x 300) = 9.4
        {1, 90, 60, 1}, // 90 is exactly 1.5 labels
        {2, 89, 60, 2}, // never more than the divisions
        {5, 0, 60, 5},     {0, 500, 60, 0}, // no divisions, no labels
    };
    for (const IntervalCase &c : cases) {
        EXPECT_EQ(TimeLabelInterval(c.divisions, c.width, c.labelWidth), c.interval)
            << c.divisions << " " << c.width << " " << c.labelWidth;
    }
    // With the flag set, labelling starts half an interval in, rounded down but never before
    // division 1: 3 gives 1, 4 gives 2, and 1 stays at 1. Without the flag it starts at 0.
    EXPECT_EQ(FirstLabelledDivision(3, true), 1);
    EXPECT_EQ(FirstLabelledDivision(4, true), 2);
    EXPECT_EQ(FirstLabelledDivision(1, true), 1);
    EXPECT_EQ(FirstLabelledDivision(6, false), 0);
}

struct LabelCase
{
    int32_t firstNumber;
    int32_t start;
    bool offset;
    int division;
    const char *label;
};

TEST(GraphTimeAxis, LabelsNameTheMonthAndTwoDigitYear)
{
    // The label's year is the year number, less one unless the offset is on, plus one for each
    // January passed. For 1999 starting in April, division 21 is month 3 + 21 = 24, two Januaries
    // on, so 1998 + 2 = 2000 reads Jan 00. Negative years still wrap into 0 to 99: -1 reads 99 and
    // -5 reads 95.
    const LabelCase cases[] = {
        {2000, 0, false, 0, "Jan 99"}, // a calendar year numbered 2000 reads as 99
        {2000, 0, true, 0, "Jan 00"},
        {2000, 0, false, 11, "Dec 99"},
        {2001, 3, false, 0, "Apr 00"}, // April to March: Apr 00 .. Mar 01
        {2001, 3, false, 11, "Mar 01"},
        {2001, 3, true, 11, "Mar 02"},
        {1999, 3, false, 20, "Dec 99"}, // years 1999 and 2000 cross the century
        {1999, 3, false, 21, "Jan 00"},
        {0, 0, false, 0, "Jan 99"}, // a damaged year number still gives two digits
        {-5, 6, true, 0, "Jul 95"},
    };
    for (const LabelCase &c : cases) {
        Company company;
        company.AddYear(c.firstNumber, c.start, 12);
        // The second year provides divisions 12 to 23, which the cases that cross the century
        // need.
        company.AddYear(c.firstNumber + 1, c.start, 12);
        EXPECT_EQ(TimeLabel(company.Build(c.offset), c.division), c.label)
            << c.firstNumber << " " << c.start << " " << c.offset << " " << c.division;
    }
}

} // namespace

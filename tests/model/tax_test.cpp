/*
 * Tests taxes from a single rate up to the whole workbook. A rate picks its value by date; a
 * CTaxSum turns the tax on sales and expenses into payments and refunds in later months and adds
 * the outcome to the year's tax line; the root operations keep setups, summaries, item entries and
 * subtotal names in step across companies. TaxYears builds one company for the calculation tests,
 * where years must be calculated in order because a payment may be carried into the next summary.
 * The last group covers stored records, including older versions and refused newer ones.
 */
#include "items_fixture.h"

#include <functional>
#include <utility>
#include <vector>

using namespace Database;
using namespace Item;
using namespace ItemsFixture;

namespace {

// --- Rate in force --------------------------------------------------------------------

CTaxRate MakeRate(std::initializer_list<std::tuple<int32_t, int32_t, int64_t>> subRates)
{
    // The sub-rates are appended in the order given, without sorting, so a test can build a list
    // that is out of date order. Values are in hundredths of a percent: 1500 is 15%.
    CTaxRate rate(u"S");
    for (auto [year, month, value] : subRates) {
        auto sub = std::make_unique<CTaxSubRate>();
        sub->fromYear = year;
        sub->fromMonth = month;
        sub->rate = value;
        rate.subRates.Append(std::move(sub));
    }
    return rate;
}

// The search does not look for the latest date. It takes the last sub-rate in the list whose start
// is not after the asked month, and gives 0 if there is none.
TEST(GetRateAt, LastQualifyingSubRateInListOrder)
{
    const CTaxRate dated = MakeRate({{1986, 9, 1000}, {1989, 6, 1250}, {2010, 9, 1500}});
    const CTaxRate unordered = MakeRate({{2010, 9, 1500}, {1986, 9, 1000}});
    const CTaxRate none = MakeRate({});
    struct Case
    {
        const CTaxRate &rate;
        int year, month;
        int64_t value;
    };
    // The start month itself counts: 1986/9 gives 1000 but 1986/8 gives 0. The year is compared
    // before the month, so 2011/0 is after 2010/9 although its month is lower.
    const Case cases[] = {
        {dated, 2000, 3, 1250},     {dated, 2010, 9, 1500},  {dated, 1986, 8, 0},
        {dated, 1986, 9, 1000},     {dated, 2010, 8, 1250},  {dated, 1989, 5, 1000},
        {unordered, 2011, 0, 1000}, // both qualify: the later in the list wins
        {unordered, 2000, 0, 1000}, {unordered, 1986, 8, 0}, {none, 2000, 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.rate.GetRateAt(c.year, c.month), c.value) << c.year << "/" << c.month;
}

// --- Tax summary: periods and payments ----------------------------------------------------

// A company of `years` years (start, count) with one tax of the given period settings.
struct TaxYears
{
    std::unique_ptr<CCompany> company = std::make_unique<CCompany>();

    // The years are added before the tax, so AddTax finds them and gives each the summary that
    // Summary(y) dereferences.
    TaxYears(int years, int start, int count, int periodStart, int periodLength, int delay)
    {
        for (int y = 0; y < years; ++y)
            company->AddYear(2000 + y, start, count, 0);
        company->AddTax(u"GST", periodStart, periodLength, delay, false);
    }
    CYear &Year(int y) const { return company->GetYear(y); }
    CTaxSum &Summary(int y) const { return *Year(y).GetTaxSum(0); }
    /** Summary y's Calculate with the next year's summary (if any) and the tax line. */
    void Calculate(int y, bool taxExclusive) const
    {
        // At gives null past the last year, and the last year's Calculate then runs without a next
        // summary.
        CYear *next = company->years.At(y + 1);
        Summary(y).Calculate(taxExclusive, Year(y), company->GetTaxSetup(0),
                             next ? next->GetTaxSum(0) : nullptr, Year(y).GetTotalLine(kTotalTax));
    }
};

struct PeriodCase
{
    const char *name;
    int periodStart, periodLength, delay;
    // Positions count on past December: with a year starting at month 3, position 12 is month 0
    // and position 14 is month 2, the last of twelve. The array index is the position modulo 12.
    int taxPosition; // in a year of positions 3 .. 14
    int paidPosition; // beyond 14: in the next year
};

// GoogleTest finds this overload by its name and uses it in failure messages; without it, the
// parameter would be shown as raw bytes.
void PrintTo(const PeriodCase &c, std::ostream *os)
{
    *os << c.name;
}

class TaxPeriod : public testing::TestWithParam<PeriodCase>
{ };

TEST_P(TaxPeriod, PaysAtThePeriodsEndPlusTheDelay)
{
    const PeriodCase &c = GetParam();
    // Two years of twelve months from month 3, so a payment at position 15 or later lands in the
    // second summary. Only the first year is calculated.
    TaxYears f(2, 3, 12, c.periodStart, c.periodLength, c.delay);
    CTaxSum &summary = f.Summary(0);
    // The four amounts differ, so a mix-up of sales with expenses or of expected with actual
    // figures would show.
    const size_t m = size_t(c.taxPosition % 12);
    summary.expectedOnSales[m] = 300;
    summary.expectedOnExpenses[m] = 100;
    summary.actualOnSales[m] = 30;
    summary.actualOnExpenses[m] = 10;
    f.Calculate(0, true);

    // Position 14 is the last of the first year. In the LongDelay case the payment falls at 16,
    // which is month 4 of the second summary.
    const CTaxSum &target = c.paidPosition <= 14 ? summary : f.Summary(1);
    const CTaxSum &other = c.paidPosition <= 14 ? f.Summary(1) : summary;
    const size_t pm = size_t(c.paidPosition % 12);
    for (size_t month = 0; month < 12; ++month) {
        SCOPED_TRACE(month);
        // The whole amount must appear in the one paid month and nothing in the other eleven,
        // which also catches a payment made twice or left in its original month.
        const int64_t scale = month == pm ? 1 : 0;
        EXPECT_EQ(target.expectedPayments[month], 300 * scale);
        EXPECT_EQ(target.expectedRefunds[month], 100 * scale);
        EXPECT_EQ(target.actualPayments[month], 30 * scale);
        EXPECT_EQ(target.actualRefunds[month], 10 * scale);
        EXPECT_EQ(other.expectedPayments[month], 0);
        EXPECT_EQ(other.expectedRefunds[month], 0);
    }
}

// In the cases below, b is the end of a period lying before the year: the period start less one,
// lowered by whole period lengths until it is under the first position. From there, period ends
// are counted upwards, and the first end not before the tax's position, plus the delay, is the
// paid position. The lambda names the tests, so the names must be unique and contain no spaces.
INSTANTIATE_TEST_SUITE_P(
    Calculate, TaxPeriod,
    testing::Values(
        // Start 0, length 1, delay 0: b = -1, every month pays its own tax.
        PeriodCase{"EveryMonthItsOwnPeriod", 0, 1, 0, 5, 5},
        // Start 3, length 2, delay 1: b = 0, periods end at 0, 2, 4, ...
        PeriodCase{"FirstOfTwoMonths", 3, 2, 1, 3, 5},
        PeriodCase{"SecondOfTwoMonths", 3, 2, 1, 4, 5}, PeriodCase{"NextTwoMonths", 3, 2, 1, 5, 7},
        PeriodCase{"StartFebruaryAlignsTheSame", 1, 2, 1, 4, 5},
        // Length 3, start 4, delay 1: b = 0, positions 4..6 end at 6 and pay at 7.
        PeriodCase{"Quarter", 4, 3, 1, 4, 7}, PeriodCase{"QuarterLastMonth", 4, 3, 1, 6, 7},
        // The period of position 13 ends at 15, past the year's last position 14.
        PeriodCase{"PeriodEndsInNextYear", 1, 3, 0, 13, 15},
        PeriodCase{"PaidInTheLastMonth", 0, 1, 0, 14, 14},
        PeriodCase{"DelayIntoNextYear", 0, 1, 1, 14, 15},
        // Start 10, length 3: b = 9 aligns to 0, so periods end at 3, 6, ... not first at 9.
        PeriodCase{"AlignmentBeforeTheYear", 10, 3, 0, 4, 6},
        PeriodCase{"LongDelay", 0, 1, 13, 3, 16},
        // A period of no months would never end: such a setup pays monthly.
        PeriodCase{"ZeroLengthPaysMonthly", 3, 0, 0, 7, 7}),
    [](const auto &info) { return std::string(info.param.name); });

// With one year there is no later summary to carry the payment to, so no month receives it. The
// tax itself still appears in the tax line for its own month.
TEST(TaxSummary, PaymentBeyondTheLastYearIsDropped)
{
    TaxYears f(1, 3, 12, 0, 1, 1);
    f.Summary(0).expectedOnSales[2] = 300; // position 14, paid at 15
    f.Calculate(0, true);
    for (size_t m = 0; m < 12; ++m)
        EXPECT_EQ(f.Summary(0).expectedPayments[m], 0);
    EXPECT_EQ(f.Year(0).GetTotalLine(kTotalTax)->expected[2], 300);
}

// Where useActual is set, the expected payment and refund are built from the actual tax, 280 and
// 90 instead of 300 and 100. The actual payment stays 280.
TEST(TaxSummary, UseActualPaysTheActualTax)
{
    TaxYears f(1, 3, 12, 0, 1, 0);
    CTaxSum &s = f.Summary(0);
    s.expectedOnSales[4] = 300;
    s.actualOnSales[4] = 280;
    s.expectedOnExpenses[4] = 100;
    s.actualOnExpenses[4] = 90;
    s.useActual[4] = true;
    f.Calculate(0, false);
    EXPECT_EQ(s.expectedPayments[4], 280);
    EXPECT_EQ(s.expectedRefunds[4], 90);
    EXPECT_EQ(s.actualPayments[4], 280);
}

TEST(TaxSummary, TaxLineShowsTheTaxItselfOnlyWhenFiguresAreTaxExclusive)
{
    // Tax of month 5 paid in month 6, adjustments in month 5.
    struct Case
    {
        bool taxExclusive;
        int64_t expected5, actual5, expected6, actual6;
    };
    // When figures exclude tax, month 5 shows tax on sales less tax on expenses plus the
    // adjustment, 300 - 100 + 7 = 207. When they include it, only the adjustment 7 is left. In
    // both modes month 6 shows the settlement as refund less payment, 100 - 300 = -200.
    const Case cases[] = {
        {true, 300 - 100 + 7, 30 - 10 + 3, 100 - 300, 10 - 30},
        {false, 7, 3, 100 - 300, 10 - 30},
    };
    for (const Case &c : cases) {
        TaxYears f(1, 3, 12, 0, 1, 1);
        CTaxSum &s = f.Summary(0);
        s.expectedOnSales[5] = 300;
        s.expectedOnExpenses[5] = 100;
        s.actualOnSales[5] = 30;
        s.actualOnExpenses[5] = 10;
        s.expectedAdjustments[5] = 7;
        s.actualAdjustments[5] = 3;
        f.Calculate(0, c.taxExclusive);
        const CItem &line = *f.Year(0).GetTotalLine(kTotalTax);
        SCOPED_TRACE(c.taxExclusive);
        EXPECT_EQ(line.expected[5], c.expected5);
        EXPECT_EQ(line.actual[5], c.actual5);
        EXPECT_EQ(line.expected[6], c.expected6);
        EXPECT_EQ(line.actual[6], c.actual6);
    }
}

// The first Calculate writes the payment into the second year's summary, and the second one must
// keep it and count it in its own tax line. The calls cannot be swapped, or the second year's line
// would be built before the payment arrives.
TEST(TaxSummary, PaymentCarriedIntoTheNextYearCountsInItsTaxLine)
{
    TaxYears f(2, 3, 12, 0, 1, 1);
    f.Summary(0).expectedOnSales[2] = 300; // March 2000, paid in April
    f.Calculate(0, false);
    f.Calculate(1, false);
    EXPECT_EQ(f.Summary(1).expectedPayments[3], 300);
    EXPECT_EQ(f.Year(1).GetTotalLine(kTotalTax)->expected[3], -300);
    // The paying year bears the amount; with tax-inclusive figures the year in which the tax arose
    // shows nothing.
    EXPECT_EQ(f.Year(0).GetTotalLine(kTotalTax)->expected[2], 0);
}

// Six months from month 3 cover months 3 to 8, so month 10 holds values that lie outside the year.
// Neither its adjustment nor its tax may reach the line or the payments.
TEST(TaxSummary, MonthsOutsideTheYearAddNothing)
{
    TaxYears f(1, 3, 6, 0, 1, 0); // April .. September
    f.Summary(0).expectedAdjustments[10] = 50;
    f.Summary(0).expectedOnSales[10] = 300;
    f.Calculate(0, true);
    EXPECT_EQ(f.Year(0).GetTotalLine(kTotalTax)->expected[10], 0);
    EXPECT_EQ(f.Summary(0).expectedPayments[10], 0);
}

// Each pass has just one reason to do nothing: first a hidden summary with a valid setup, then a
// visible summary with a null setup. The adjustment is there to show that even it is left out of
// the tax line.
TEST(TaxSummary, HiddenOrWithoutSetupDoesNothing)
{
    for (bool hidden : {true, false}) {
        TaxYears f(1, 3, 12, 0, 1, 0);
        CTaxSum &s = f.Summary(0);
        s.hidden = hidden;
        s.expectedOnSales[4] = 300;
        s.expectedAdjustments[4] = 5;
        s.Calculate(true, f.Year(0), hidden ? f.company->GetTaxSetup(0) : nullptr, nullptr,
                    f.Year(0).GetTotalLine(kTotalTax));
        EXPECT_EQ(s.expectedPayments[4], 0);
        EXPECT_EQ(f.Year(0).GetTotalLine(kTotalTax)->expected[4], 0);
    }
}

// --- Tax setups across the workbook ---------------------------------------------------------

std::u16string SubtotalBeforeTax(const CYear &year)
{
    return year.GetTotalLine(kTotalNetMovementBeforeTax)->name;
}

// The item exists before the taxes are added, so AddTax must extend its entries as well as create
// the summaries. -1 in an entry means that no rate is chosen, and the subtotal name joins the tax
// names with a slash in their order.
TEST(TaxOperations, AddTaxGivesEveryYearASummaryAndEveryItemAnEntry)
{
    auto root = MakeWorkbook(2, 1, 1, 2);
    root->AddItem(u"Rent", kExpense);
    ASSERT_EQ(root->AddTax(u"GST", 3, 2, 1, false), 0);
    ASSERT_EQ(root->AddTax(u"", 0, 1, 0, true), 0);
    root->ForEachCompany([](CCompany &c) {
        ASSERT_EQ(c.taxSetups.Count(), 2);
        EXPECT_EQ(c.GetTaxSetup(0)->name, u"GST");
        EXPECT_EQ(c.GetTaxSetup(0)->periodStart, 3);
        EXPECT_EQ(c.GetTaxSetup(0)->periodLength, 2);
        EXPECT_EQ(c.GetTaxSetup(0)->paymentDelay, 1);
        EXPECT_EQ(c.GetTaxSetup(1)->name, u"Tax");
        EXPECT_TRUE(c.GetTaxSetup(1)->compound);
    });
    for (CYear *year : AllYears(*root)) {
        ASSERT_EQ(year->ItemCount(kTax), 2);
        EXPECT_EQ(year->GetTaxSum(0)->name, u"GST");
        EXPECT_EQ(year->GetTaxSum(1)->name, u"Tax");
        EXPECT_EQ(ItemAt(*year, kExpense, 0).taxRateIndex, (std::vector<int32_t>{-1, -1}));
        EXPECT_EQ(SubtotalBeforeTax(*year), u"NET MOVEMENT BEFORE GST/Tax");
    }
}

TEST(TaxOperations, EditTaxKeepsFieldsGivenAsMinusOne)
{
    struct Case
    {
        int32_t start, length, delay;
        int32_t wantStart, wantLength, wantDelay;
    };
    // -1 keeps the stored number, while 0 is a real value and replaces it, as the second and third
    // rows show for the start and the delay.
    const Case cases[] = {
        {-1, -1, -1, 3, 2, 1},
        {0, -1, -1, 0, 2, 1},
        {-1, 3, 0, 3, 3, 0},
        {11, 12, 6, 11, 12, 6},
    };
    for (const Case &c : cases) {
        auto root = MakeWorkbook(1, 1, 1, 1);
        root->AddTax(u"GST", 3, 2, 1, false);
        // The tax was added with compound off, so the flag must come out on even in the row where
        // the three numbers are all kept.
        ASSERT_EQ(root->EditTax(0, u"", c.start, c.length, c.delay, true), 0);
        root->ForEachCompany([&](CCompany &company) {
            const CTaxSetup &s = *company.GetTaxSetup(0);
            EXPECT_EQ(s.name, u"GST");
            EXPECT_EQ(s.periodStart, c.wantStart);
            EXPECT_EQ(s.periodLength, c.wantLength);
            EXPECT_EQ(s.paymentDelay, c.wantDelay);
            EXPECT_TRUE(s.compound);
        });
    }
}

// The name is held in several places: the setup, each year's summary and the subtotal text. A
// rename has to reach them together, or the year would show a tax that no longer exists under that
// name.
TEST(TaxOperations, EditTaxRenamesTheSummariesAndSubtotals)
{
    auto root = MakeWorkbook(1, 2, 1, 2);
    root->AddTax(u"GST", 0, 1, 0, true);
    ASSERT_EQ(root->EditTax(0, u"VAT", -1, -1, -1, false), 0);
    root->ForEachCompany([](CCompany &c) {
        EXPECT_EQ(c.GetTaxSetup(0)->name, u"VAT");
        EXPECT_FALSE(c.GetTaxSetup(0)->compound);
    });
    for (CYear *year : AllYears(*root)) {
        EXPECT_EQ(year->GetTaxSum(0)->name, u"VAT");
        EXPECT_EQ(SubtotalBeforeTax(*year), u"NET MOVEMENT BEFORE VAT");
    }
    // The workbook has one tax, at index 0, so index 1 is refused.
    EXPECT_EQ(root->EditTax(1, u"PST", -1, -1, -1, false), 1);
}

// Entry i of an item belongs to tax i, so the removed tax's entry must go too. The entries {3, 5}
// become {5}; if the first were kept, the second tax would take over the wrong rate.
TEST(TaxOperations, RemovingTheFirstOfTwoTaxesShiftsEveryEntry)
{
    auto root = MakeWorkbook(1, 1, 1, 2);
    root->AddTax(u"GST", 0, 1, 0, false);
    root->AddTax(u"PST", 0, 1, 0, false);
    root->AddItem(u"Sales", kIncome);
    for (CYear *year : AllYears(*root)) {
        // The rates 3 and 5 do not exist in the setups. SetTaxRate stores the index as given,
        // which is enough to follow the entries.
        ItemAt(*year, kIncome, 0).SetTaxRate(0, 3);
        ItemAt(*year, kIncome, 0).SetTaxRate(1, 5);
    }
    ASSERT_EQ(root->RemoveTax(0), 0);
    root->ForEachCompany([](CCompany &c) {
        ASSERT_EQ(c.taxSetups.Count(), 1);
        EXPECT_EQ(c.GetTaxSetup(0)->name, u"PST");
    });
    for (CYear *year : AllYears(*root)) {
        ASSERT_EQ(year->ItemCount(kTax), 1);
        EXPECT_EQ(year->GetTaxSum(0)->name, u"PST");
        EXPECT_EQ(ItemAt(*year, kIncome, 0).taxRateIndex, (std::vector<int32_t>{5}));
        EXPECT_EQ(SubtotalBeforeTax(*year), u"NET MOVEMENT BEFORE PST");
    }
    // After the removal a single tax is left at index 0.
    EXPECT_EQ(root->RemoveTax(1), 1);
}

// The second tax moves to the front, -1 being the place before the first. Setups, summaries and
// item entries must be reordered alike: the entries {-1, 2} become {2, -1}.
TEST(TaxOperations, MoveTaxMovesSetupsSummariesEntriesAndSubtotalNames)
{
    auto root = MakeWorkbook(1, 1, 1, 1);
    root->AddTax(u"GST", 0, 1, 0, false);
    root->AddTax(u"PST", 0, 1, 0, false);
    root->AddItem(u"Sales", kIncome);
    for (CYear *year : AllYears(*root))
        ItemAt(*year, kIncome, 0).SetTaxRate(1, 2);
    ASSERT_EQ(root->MoveTax(1, -1), 0);
    root->ForEachCompany([](CCompany &c) { EXPECT_EQ(c.GetTaxSetup(0)->name, u"PST"); });
    for (CYear *year : AllYears(*root)) {
        EXPECT_EQ(year->GetTaxSum(0)->name, u"PST");
        EXPECT_EQ(ItemAt(*year, kIncome, 0).taxRateIndex, (std::vector<int32_t>{2, -1}));
        EXPECT_EQ(SubtotalBeforeTax(*year), u"NET MOVEMENT BEFORE PST/GST");
    }
    // Two taxes have indexes 0 and 1, so a move from 2 fails.
    EXPECT_EQ(root->MoveTax(2, 0), 1);
}

TEST(TaxOperations, RemoveRateKeepsEveryItemsCode)
{
    // Codes A, B, C of tax 0; removing B leaves A and C, and items that used C still do.
    struct Case
    {
        int32_t before, after;
    };
    // An entry is an index into the tax's codes, so removing code 1 changes what the indexes mean:
    // lower ones stay, 1 itself becomes -1, and 2 drops to 1 to go on naming code C.
    const Case cases[] = {{-1, -1}, {0, 0}, {1, -1}, {2, 1}};
    auto root = MakeWorkbook(1, 1, 1, 2);
    root->AddTax(u"GST", 0, 1, 0, false);
    root->AddTax(u"PST", 0, 1, 0, false);
    for (const char16_t *code : {u"A", u"B", u"C"})
        root->AddRate(0, code);
    // One item for each row of the table, found again by its index since they share a name.
    for (size_t i = 0; i < std::size(cases); ++i)
        root->AddItem(u"Item", kCapitalExpense);
    for (CYear *year : AllYears(*root)) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            ItemAt(*year, kCapitalExpense, int(i)).SetTaxRate(0, cases[i].before);
            // Holds an index that would change if the removal touched it; it belongs to tax 1 and
            // must stay 2.
            ItemAt(*year, kCapitalExpense, int(i)).SetTaxRate(1, 2); // the other tax
        }
    }
    ASSERT_EQ(root->RemoveRate(0, 1), 0);
    root->ForEachCompany([](CCompany &c) {
        const CTaxSetup &s = *c.GetTaxSetup(0);
        ASSERT_EQ(s.RateCount(), 2);
        EXPECT_EQ(s.GetRate(0)->code, u"A");
        EXPECT_EQ(s.GetRate(1)->code, u"C");
    });
    for (CYear *year : AllYears(*root)) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            const CItem &item = ItemAt(*year, kCapitalExpense, int(i));
            EXPECT_EQ(item.GetTaxRate(0), cases[i].after) << cases[i].before;
            EXPECT_EQ(item.GetTaxRate(1), 2);
        }
    }
    // Two codes are left, so index 2 is out of range; the next call fails because there is no
    // third tax.
    EXPECT_EQ(root->RemoveRate(0, 2), 1);
    EXPECT_EQ(root->RemoveRate(2, 0), 1);
}

// The last company is damaged so that an addition fails there after other companies have taken it.
// Those must then be restored, or the companies would have different rates under the same index.
TEST(TaxOperations, FailedRateAdditionIsUndoneEverywhere)
{
    const CTaxRate source = MakeRate({{1950, 0, 1500}});
    // Each function makes one change through the root and returns its result, so the three
    // operations share the same damage and checks. AddRateCopy's lambda holds a reference to
    // source, which lives as long as the test.
    const std::pair<const char *, std::function<int(CPERT &)>> additions[] = {
        {"AddRate", [](CPERT &r) { return r.AddRate(0, u"X"); }},
        {"AddRateCopy", [&](CPERT &r) { return r.AddRateCopy(0, source); }},
        {"AddSubRate", [](CPERT &r) { return r.AddSubRate(0, 0, 2001, 6, 1250); }},
    };
    for (const auto &[name, add] : additions) {
        auto root = MakeWorkbook(2, 1, 1, 1);
        root->AddTax(u"GST", 0, 1, 0, false);
        root->AddRate(0, u"S");
        // The last company's tax has no code 0 for the sub-rate, nor a setup for the others.
        CCompany &last = *root->tabViews.Last()->scenarios.Last()->companies.Last();
        // A sub-rate needs an existing code to attach to, so the codes are cleared for it. The
        // other two need a setup, so the setups are cleared.
        if (std::string_view(name) == "AddSubRate")
            last.GetTaxSetup(0)->rates.Clear();
        else
            last.taxSetups.Clear();
        EXPECT_EQ(add(*root), 1) << name;
        root->ForEachCompany([&](CCompany &c) {
            // The damaged company is passed over: it no longer has the setup or code that the
            // checks read.
            if (&c == &last)
                return;
            // One code and no sub-rates is the state before the call; an addition left behind
            // would make it two codes, or one sub-rate.
            EXPECT_EQ(c.GetTaxSetup(0)->RateCount(), 1) << name;
            EXPECT_EQ(c.GetTaxSetup(0)->GetRate(0)->subRates.Count(), 0) << name;
        });
    }
}

// Both ways of handing over a rate must copy its sub-rates too, not share them with the source or
// with each other's companies.
TEST(TaxOperations, RateCopiesAreIndependentOfTheirSource)
{
    auto root = MakeWorkbook(1, 1, 1, 1);
    root->AddTax(u"GST", 0, 1, 0, false);
    root->AddRate(0, u"S");
    CTaxRate source = MakeRate({{1950, 0, 1250}, {2010, 9, 1500}});
    source.code = u"Z";
    ASSERT_EQ(root->ReplaceRate(0, 0, source), 0);
    ASSERT_EQ(root->AddRateCopy(0, source), 0);
    // Changed after the copies were made. A shared sub-rate would now give 1 instead of 1250 for
    // the year 2000.
    source.subRates.At(0)->rate = 1;
    root->ForEachCompany([](CCompany &c) {
        const CTaxSetup &s = *c.GetTaxSetup(0);
        ASSERT_EQ(s.RateCount(), 2);
        for (int r = 0; r < 2; ++r) {
            EXPECT_EQ(s.GetRate(r)->code, u"Z");
            EXPECT_EQ(s.GetRate(r)->GetRateAt(2000, 0), 1250);
            EXPECT_EQ(s.GetRate(r)->GetRateAt(2011, 0), 1500);
        }
    });
    // Codes 0 and 1 exist, so there is nothing at index 2 to replace.
    EXPECT_EQ(root->ReplaceRate(0, 2, source), 1);
}

TEST(TaxOperations, SetTaxModeConvertsOnlyTabViewsOfTheOtherMode)
{
    auto root = MakeWorkbook(2, 1, 1, 1);
    root->AddTax(u"GST", 0, 1, 0, false);
    root->AddRate(0, u"S");
    // The rate starts in 1950 so that it is in force in the workbook's years: 15% on 10000 makes
    // 11500.
    root->AddSubRate(0, 0, 1950, 0, 1500);
    root->AddItem(u"Pens", kExpense);
    for (CYear *year : AllYears(*root)) {
        ItemAt(*year, kExpense, 0).SetTaxRate(0, 0);
        ItemAt(*year, kExpense, 0).expected[5] = 10000;
    }
    // Its figures and taxExclusive flags are left as they are, so any conversion of this tab view
    // would be visible in them.
    root->tabViews.At(1)->taxMode = 0; // already tax-inclusive
    ASSERT_EQ(root->SetTaxMode(0), 0);
    EXPECT_EQ(root->GetTaxMode(0), 0);
    EXPECT_EQ(root->GetTaxMode(1), 0);
    for (int t = 0; t < 2; ++t) {
        root->tabViews.At(t)->ForEachYear([t](CYear &year) {
            // Tab view 0 changes from 10000 to 11500. Tab view 1 already has the requested mode
            // and is passed over completely, so it keeps 10000 and its flag stays on.
            EXPECT_EQ(ItemAt(year, kExpense, 0).expected[5], t == 0 ? 11500 : 10000);
            EXPECT_EQ(year.displaySettings.taxExclusive, t != 0);
        });
    }
    // The way back divides the tax out again, 11500 to 10000, so the round trip loses nothing.
    ASSERT_EQ(root->SetTaxMode(1), 0);
    root->tabViews.At(0)->ForEachYear([](CYear &year) {
        EXPECT_EQ(ItemAt(year, kExpense, 0).expected[5], 10000);
        EXPECT_TRUE(year.displaySettings.taxExclusive);
    });
    // Only 0 and 1 are accepted modes. Asking for the mode of a tab view that does not exist gives
    // 1.
    EXPECT_EQ(root->SetTaxMode(2), 1);
    EXPECT_EQ(root->GetTaxMode(5), 1);
}

// --- Records --------------------------------------------------------------------------

TEST(TaxRecords, SetupRoundTripsRatesAndReplacesExistingOnes)
{
    CTaxSetup setup(u"GST");
    setup.periodStart = 3;
    setup.periodLength = 2;
    setup.paymentDelay = 1;
    setup.compound = true;
    setup.AddRate(u"S");
    // Sub-rates go to a code by its index, so they are added while S is the only code, at index 0.
    setup.AddSubRate(0, 1986, 9, 1000);
    setup.AddSubRate(0, 2010, 9, 1250);
    setup.AddRate(u"E");

    Archive::Archive out;
    setup.Serialize(out);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    Archive::Archive in(bytes, ModelClassTable());
    CTaxSetup copy;
    // Reading must clear what the object held before: with OLD left in, there would be three codes
    // and S would no longer be at index 0.
    copy.AddRate(u"OLD");
    copy.Serialize(in);
    EXPECT_TRUE(in.AtEnd());

    EXPECT_EQ(copy.name, u"GST");
    EXPECT_EQ(copy.periodStart, 3);
    EXPECT_EQ(copy.periodLength, 2);
    EXPECT_EQ(copy.paymentDelay, 1);
    EXPECT_TRUE(copy.compound);
    ASSERT_EQ(copy.RateCount(), 2);
    EXPECT_EQ(copy.GetRate(0)->GetName(), u"S");
    EXPECT_EQ(copy.GetRate(1)->GetName(), u"E");
    ASSERT_EQ(copy.GetRate(0)->subRates.Count(), 2);
    const CTaxSubRate &sub = *copy.GetRate(0)->subRates.At(1);
    EXPECT_EQ(sub.fromYear, 2010);
    EXPECT_EQ(sub.fromMonth, 9);
    EXPECT_EQ(sub.rate, 1250);
}

// Writes the base fields that come before a class's own version number, with hidden off and a
// print mark of 0. The order and types must match what the model reads, since the archive stores
// no field names here.
void WriteBase(Archive::Archive &ar, std::u16string_view name)
{
    ar.WriteDouble(1.1);
    ar.WriteString(name);
    ar.WriteBool(false);
    ar.WriteInt32(0);
}

// The 1.0 layout has no list of sub-rates, just a code and one value. On loading, the value
// becomes a single sub-rate from 1950, month 0, so GetRateAt works without knowing about the old
// layout. The code comes from its own field and not from the base name.
TEST(TaxRecords, RateVersion10HoldsOneValue)
{
    auto rate = ReadRecord<CTaxRate>([](Archive::Archive &ar) {
        WriteBase(ar, u" ");
        ar.WriteDouble(1.0);
        ar.WriteString(u"GST");
        ar.WriteRate(1250);
    });
    EXPECT_EQ(rate->code, u"GST");
    ASSERT_EQ(rate->subRates.Count(), 1);
    EXPECT_EQ(rate->subRates.At(0)->fromYear, 1950);
    EXPECT_EQ(rate->subRates.At(0)->fromMonth, 0);
    EXPECT_EQ(rate->subRates.At(0)->rate, 1250);
    EXPECT_EQ(rate->GetRateAt(2024, 0), 1250);
}

TEST(TaxRecords, NewerVersionsAreRefused)
{
    // Each number is above the newest version its class accepts.
    const std::pair<const char *, double> records[] = {
        {"CTaxSetup", 1.1}, {"CTaxRate", 1.2}, {"CTaxSubRate", 1.1}, {"CTaxSum", 1.3}};
    for (auto [className, version] : records) {
        Archive::Archive out;
        // A summary's record starts with the longer item base. With the short one the reader would
        // be out of step before reaching the version, and the test would not show that the version
        // is what gets refused.
        if (std::string_view(className) == "CTaxSum")
            WriteBaseItem(out, u"GST");
        else
            WriteBase(out, u"GST");
        out.WriteDouble(version);
        const std::vector<uint8_t> bytes = out.TakeBuffer();
        Archive::Archive in(bytes, ModelClassTable());
        // The object is made from its class name through the model's table and reads the record
        // directly, as no class tag was written.
        auto object = ModelClassTable().Find(className)->create();
        EXPECT_THROW(object->Serialize(in), ModelError) << className;
    }
}

TEST(TaxRecords, SummaryKeepsInputsAndReadsOlderVersions)
{
    CTaxSum summary;
    summary.name = u"GST";
    // 0 differs from the value 1 that old records give, so its return proves that the field is
    // stored.
    summary.displayState = 0;
    for (size_t m = 0; m < 12; ++m) {
        summary.expectedAdjustments[m] = int64_t(m) * 101;
        summary.actualAdjustments[m] = -int64_t(m);
        summary.useActual[m] = m % 3 == 0;
    }
    // Payments come from Calculate and are not part of the record, so the loaded copy has 0 here.
    summary.expectedPayments[4] = 999; // computed: not stored
    auto copy = RoundTrip(summary);
    EXPECT_EQ(copy->name, u"GST");
    EXPECT_EQ(copy->expectedAdjustments, summary.expectedAdjustments);
    EXPECT_EQ(copy->actualAdjustments, summary.actualAdjustments);
    EXPECT_EQ(copy->useActual, summary.useActual);
    EXPECT_EQ(copy->displayState, 0);
    EXPECT_EQ(copy->expectedPayments[4], 0);

    for (double version : {1.0, 1.1}) {
        auto old = ReadRecord<CTaxSum>([version](Archive::Archive &ar) {
            WriteBaseItem(ar, u"GST");
            ar.WriteDouble(version);
            for (int m = 0; m < 12; ++m) {
                // The actual adjustment is stored before the expected one. Writing m and 2 * m
                // makes a swap visible: month 7 must give 7 and 14.
                ar.WriteMoney(m);
                ar.WriteMoney(2 * m);
                if (version >= 1.1)
                    ar.WriteBool(m == 5);
            }
        });
        EXPECT_EQ(old->actualAdjustments[7], 7);
        EXPECT_EQ(old->expectedAdjustments[7], 14);
        // Version 1.0 has no useActual flags, so they stay off; 1.1 has them but no displayState,
        // which is 1 after both.
        EXPECT_EQ(old->useActual[5], version >= 1.1);
        EXPECT_EQ(old->displayState, 1);
    }
}

} // namespace

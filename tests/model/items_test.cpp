/*
 * Checks the arithmetic and the stored record of CItem. Calculate turns percentages into
 * forecasts, adds the item to a total line and posts its tax to the year's tax summaries;
 * TaxedYear builds the small company this needs, and the parameterised tests run tables of cases
 * through it. Further tests cover scaling, accumulating, copying and the change between
 * tax-inclusive and tax-exclusive amounts, and the last ones read records of several versions.
 * Amounts are whole hundredths, so the rounding direction matters throughout: tax and forecasts
 * truncate toward zero, while scaling rounds halves upwards.
 */
#include "items_fixture.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

using namespace Database;
using namespace Item;
using namespace ItemsFixture;

namespace {

struct Tax
{
    int64_t rate; // hundredths of a percent, in force since 1950
    bool compound;
};

// A one-year company with one tax per entry of taxes (one code each) and one item of kind
// that uses code 0 of every tax.
struct TaxedYear
{
    // Owns what year and item point into; both are valid as long as the company lives.
    std::unique_ptr<CCompany> company = MakeCompany(1);
    CYear *year = nullptr;
    CItem *item = nullptr;

    TaxedYear(int kind, const std::vector<Tax> &taxes)
    {
        // The year exists before the taxes are added, and each tax gets a summary in it, which
        // Summary reads by the same index. The item comes afterwards and is given code 0 of each
        // tax.
        for (size_t t = 0; t < taxes.size(); ++t) {
            company->AddTax(u"T" + FormatInt(static_cast<long long>(t)), 0, 1, 0,
                            taxes[t].compound);
            company->AddRate(int(t), u"S");
            // Tax, code, first year, first month with January as 0, then the rate. Starting in
            // 1950 puts the whole test year under this one rate.
            company->AddSubRate(int(t), 0, 1950, 0, taxes[t].rate);
        }
        year = &company->GetYear(0);
        year->AddItem(u"Item", kind);
        item = &ItemAt(*year, kind, 0);
        for (size_t t = 0; t < taxes.size(); ++t)
            item->SetTaxRate(int(t), 0);
    }

    void Calculate(bool taxExclusive, const CBaseItem *previous = nullptr)
    {
        // The sign picks the total the item is added to. The income total is passed separately
        // because it is also the base for percentages; for an income item both arguments are the
        // same line.
        const int line = item->sign >= 1 ? kTotalIncome : kTotalExpenses;
        item->Calculate(taxExclusive, *company, *year, year->GetTotalLine(kTotalIncome),
                        year->GetTotalLine(line), previous);
    }
    CTaxSum &Summary(int t) const { return *year->GetTaxSum(t); }
};

// --- Tax on one month -------------------------------------------------------------------

struct TaxCase
{
    const char *name;
    int kind;
    std::vector<Tax> taxes;
    bool taxExclusive;
    int64_t amount;
    std::vector<int64_t> tax; // per tax summary, on the item's side
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const TaxCase &c, std::ostream *os)
{
    *os << c.name;
}

class TaxOfOneMonth : public testing::TestWithParam<TaxCase>
{ };

TEST_P(TaxOfOneMonth, LandsOnTheItemsSideOfEverySummary)
{
    const TaxCase &c = GetParam();
    TaxedYear f(c.kind, c.taxes);
    const size_t m = 6;
    // The same amount on both sides, so forecast and actual must give the same tax.
    f.item->expected[m] = c.amount;
    f.item->actual[m] = c.amount;
    f.Calculate(c.taxExclusive);

    const bool onSales = SignOfKind(c.kind) >= 1;
    for (size_t t = 0; t < c.tax.size(); ++t) {
        const CTaxSum &s = f.Summary(int(t));
        SCOPED_TRACE(t);
        // All twelve months and both sides are compared, so tax posted to a neighbouring month or
        // to the opposite side fails as well.
        for (size_t month = 0; month < 12; ++month) {
            const int64_t want = month == m ? c.tax[t] : 0;
            EXPECT_EQ((onSales ? s.expectedOnSales : s.expectedOnExpenses)[month], want);
            EXPECT_EQ((onSales ? s.actualOnSales : s.actualOnExpenses)[month], want);
            EXPECT_EQ((onSales ? s.expectedOnExpenses : s.expectedOnSales)[month], 0);
            EXPECT_EQ((onSales ? s.actualOnExpenses : s.actualOnSales)[month], 0);
        }
    }
}

// An inclusive amount is first divided by F, then each tax is worked out on the net and truncated.
// CompoundInclusive has net 9999: 5 % is 499.95, giving 499, and 10 % on net plus first tax is
// just under 1050, giving 1049. In CompoundFirstInclusive the compound tax has nothing before it
// to build on, so it is 10 % of 9999, giving 999. The case names become test names, so they must
// be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Calculate, TaxOfOneMonth,
    testing::Values(
        // 115.00 with 15 % in it: 100.00 + 15.00.
        TaxCase{"ExpenseInclusive", kExpense, {{1500, false}}, false, 11500, {1500}},
        // 115.00 before tax: trunc(11500 × 1500 × 0.0001).
        TaxCase{"ExpenseExclusive", kExpense, {{1500, false}}, true, 11500, {1725}},
        TaxCase{"NegativeTruncatesTowardZero", kExpense, {{1500, false}}, true, -11501, {-1725}},
        // 5 % simple, then 10 % on the amount plus the 5 %.
        TaxCase{
            "CompoundExclusive", kIncome, {{500, false}, {1000, true}}, true, 10000, {500, 1050}},
        // F = (1 + 0.05) × (1 + 0.1) is a hair above 1.155 in doubles: 11550 / F = 9999.
        TaxCase{
            "CompoundInclusive", kIncome, {{500, false}, {1000, true}}, false, 11550, {499, 1049}},
        // Compound first: F = 1 × 1.1 + 0.05, again a hair above 1.15.
        TaxCase{"CompoundFirstInclusive",
                kCapitalReceipt,
                {{1000, true}, {500, false}},
                false,
                11500,
                {999, 499}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Calculate, TaxUsesTheRateInForceInEachMonthsCalendarYear)
{
    // April 1999 .. March 2000: 15 % from January 2000, 10 % before.
    struct Case
    {
        bool taxExclusive;
        int64_t amount, taxBefore, taxFrom2000;
    };
    // Exclusive: 10 % and 15 % of 10000. Inclusive: the net is 10454 before 2000, whose 10 %
    // truncates to 1045, and 11500 / 1.15 = 10000 from 2000 on, with 1500 tax.
    const Case cases[] = {
        {true, 10000, 1000, 1500}, {false, 11500, 1045, 1500}, // trunc(11500 / 1.1) = 10454
    };
    for (const Case &c : cases) {
        TaxedYear f(kExpense, {{1000, false}});
        // A second rate for the same code; each month uses the latest one that has started by
        // then.
        f.company->AddSubRate(0, 0, 2000, 0, 1500);
        f.item->expected.fill(c.amount);
        f.Calculate(c.taxExclusive);
        // The year labelled 2000 starts in April 1999, so indexes 0 to 2 are its last months,
        // January to March 2000, and fall under the new rate.
        for (size_t m = 0; m < 12; ++m) {
            EXPECT_EQ(f.Summary(0).expectedOnExpenses[m], m < 3 ? c.taxFrom2000 : c.taxBefore)
                << m << (c.taxExclusive ? " exclusive" : " inclusive");
        }
    }
}

TEST(Calculate, EntriesWithoutCodeOrSummaryGiveNoTax)
{
    TaxedYear f(kExpense, {{1500, false}, {1000, false}});
    f.item->SetTaxRate(0, 5); // no such code
    f.year->RemoveLastItem(kTax); // the second tax has no summary in this year ...
    f.item->taxRateIndex.push_back(0); // ... but a loaded item may still name its code
    f.item->expected[2] = 11500;
    f.Calculate(false);
    // Neither entry may yield tax: the first names a code that does not exist, the second has no
    // summary to post to.
    EXPECT_EQ(f.Summary(0).expectedOnExpenses[2], 0);
    // The amount itself still reaches the total.
    EXPECT_EQ(f.year->GetTotalLine(kTotalExpenses)->expected[2], 11500);
}

// --- Forecasts from percentages -----------------------------------------------------------

struct BasisCase
{
    const char *name;
    // 0 keeps the entered amount, 1 is a share of this year's income total, 2 of last year's
    // forecast and 3 of last year's actual. Other values behave like 0.
    int32_t basis;
    int64_t percentage;
    // PreviousLoan stands for a previous item that is not a CItem and so has no figures to take a
    // share of.
    enum Previous { NoPrevious, PreviousItem, PreviousLoan } previous;
    int64_t expected;
};

void PrintTo(const BasisCase &c, std::ostream *os)
{
    *os << c.name;
}

class ForecastFromPercentage : public testing::TestWithParam<BasisCase>
{ };

TEST_P(ForecastFromPercentage, UsesTheBasisOfTheMonth)
{
    // Income 200.00 this month; last year's forecast 100.00 and actual -123.45.
    const BasisCase &c = GetParam();
    TaxedYear f(kExpense, {});
    const size_t m = 4;
    // Written straight to the total line, since Calculate reads the income from there and this
    // company has no income item.
    f.year->GetTotalLine(kTotalIncome)->expected[m] = 20000;
    CItem previousItem;
    previousItem.expected[m] = 10000;
    previousItem.actual[m] = -12345;
    CLoan previousLoan;
    const CBaseItem *previous = nullptr;
    if (c.previous == BasisCase::PreviousItem)
        previous = &previousItem;
    else if (c.previous == BasisCase::PreviousLoan)
        previous = &previousLoan;
    // The entered amount, unlike any computed result in the table. It must survive basis 0 and 4
    // and be overwritten by the others, even when their result is 0.
    f.item->expected[m] = 777;
    f.item->basis[m] = c.basis;
    f.item->percentage[m] = c.percentage;
    f.Calculate(true, previous);
    EXPECT_EQ(f.item->expected[m], c.expected);
    // The total must receive the new forecast, so the forecast has to be made before the item is
    // added up.
    EXPECT_EQ(f.year->GetTotalLine(kTotalExpenses)->expected[m], c.expected);
}

// ShareOfIncome is 20000 × 12.5 % = 2500 and LastYearsForecast 10000 × 50 % = 5000. Where last
// year is missing or of another class, a basis of 2 or 3 gives 0 and not the entered 777.
INSTANTIATE_TEST_SUITE_P(
    Calculate, ForecastFromPercentage,
    testing::Values(BasisCase{"ShareOfIncome", 1, 1250, BasisCase::NoPrevious, 2500},
                    BasisCase{"LastYearsForecast", 2, 5000, BasisCase::PreviousItem, 5000},
                    // trunc(-12345 × 3333 × 0.0001) = trunc(-4114.59)
                    BasisCase{"LastYearsActual", 3, 3333, BasisCase::PreviousItem, -4114},
                    BasisCase{"FirstYearHasNoLastYear", 2, 5000, BasisCase::NoPrevious, 0},
                    BasisCase{"LastYearsItemOfAnotherClass", 3, 2500, BasisCase::PreviousLoan, 0},
                    BasisCase{"EnteredAmount", 0, 5000, BasisCase::PreviousItem, 777},
                    BasisCase{"UnknownBasisKeepsAmount", 4, 5000, BasisCase::PreviousItem, 777}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Calculate, IncomeShareSeesOnlyTheIncomeBeforeIt)
{
    auto company = MakeCompany(1);
    CYear &year = company->GetYear(0);
    year.AddItem(u"Sales", kIncome);
    year.AddItem(u"Commission", kIncome);
    CItem &sales = ItemAt(year, kIncome, 0);
    CItem &commission = ItemAt(year, kIncome, 1);
    sales.expected[0] = 10000;
    sales.actual[0] = 9000;
    commission.basis[0] = 1;
    commission.percentage[0] = 5000;
    CItem *income = year.GetTotalLine(kTotalIncome);
    // The order of these two calls decides the result: the total holds 10000 once Sales is in, and
    // Commission takes its share of that. Calculated first, it would find 0.
    sales.Calculate(true, *company, year, income, income, nullptr);
    commission.Calculate(true, *company, year, income, income, nullptr);
    // The share is taken before Commission adds its own amount: 50 % of 10000 is 5000, and the
    // total then becomes 15000.
    EXPECT_EQ(commission.expected[0], 5000);
    EXPECT_EQ(income->expected[0], 15000);
    // A percentage makes a forecast and no actual, so Sales' 9000 stands alone.
    EXPECT_EQ(income->actual[0], 9000);
}

TEST(Calculate, HiddenItemContributesNothing)
{
    TaxedYear f(kExpense, {{1500, false}});
    CItem previous;
    previous.expected[1] = 10000;
    f.item->hidden = true;
    f.item->expected[0] = 11500;
    f.item->actual[0] = 11500;
    // Were the item visible, month 1 would become 50 % of last year's 10000, that is 5000, and
    // month 0 would bring 1500 tax.
    f.item->basis[1] = 2;
    f.item->percentage[1] = 5000;
    f.Calculate(false, &previous);
    EXPECT_EQ(f.item->expected[1], 0); // no forecast made either
    EXPECT_EQ(f.year->GetTotalLine(kTotalExpenses)->expected[0], 0);
    EXPECT_EQ(f.year->GetTotalLine(kTotalExpenses)->actual[0], 0);
    EXPECT_EQ(f.Summary(0).expectedOnExpenses[0], 0);
    EXPECT_EQ(f.Summary(0).actualOnExpenses[0], 0);
}

// --- Scaling, accumulating, copying, converting -------------------------------------------

TEST(Scale, RoundsHalvesUpwards)
{
    // Halves go toward plus infinity and not away from zero: 1.5 becomes 2, but -1.5 becomes -1.
    const std::pair<int64_t, int64_t> cases[] = {{15, 2},   {-15, -1}, {25, 3},
                                                 {-25, -2}, {14, 1},   {-14, -1}};
    for (auto [before, after] : cases) {
        CItem item;
        item.expected[3] = before;
        item.actual[3] = before;
        item.Scale(0.1);
        EXPECT_EQ(item.expected[3], after) << before;
        EXPECT_EQ(item.actual[3], after) << before;
    }
}

TEST(Scale, AgreesWithFloorOverTheWholeRange)
{
    const int64_t big = int64_t(1) << 53; // where doubles stop holding every whole number
    // INT64_MAX / 4 leaves room for the largest factor: times 3 it still fits an int64_t, while
    // converting a double beyond that range would be undefined.
    std::vector<int64_t> values = {0,  1,  4,         5,       6,       14,        15,
                                   25, 35, 999999995, big - 1, big + 1, big * 100, INT64_MAX / 4};
    // And each negated: there truncation and floor part.
    for (size_t i = 0, n = values.size(); i < n; ++i)
        values.push_back(-values[i]);
    // The negative factor swaps the signs, and 1.0 must still follow the formula for values a
    // double cannot hold exactly, such as big + 1.
    const double factors[] = {0.1, 1.0, 0.5, 0.25, -0.1, 1e-3, 3.0};
    for (int64_t v : values) {
        for (double factor : factors) {
            Item::MonthArray months;
            months.fill(v);
            ScaleMonths(months, factor);
            // The reference is computed in doubles like this on purpose. Whatever shortcut
            // ScaleMonths takes must agree with it to the last unit, even where the double has
            // already lost digits.
            EXPECT_EQ(months[7], int64_t(std::floor(double(v) * factor + 0.5)))
                << v << " × " << factor;
        }
    }
}

TEST(Accumulate, ActualSideFollowsTheMode)
{
    struct Case
    {
        // The mode governs the actual side alone: 0 leaves it, 1 adds the source times a, 2 adds
        // it times a × b. The forecast is added times a × b in each mode.
        int mode;
        bool sourceHidden;
        int64_t expected;
        int64_t actual;
    };
    // a = 5, b = 0.25; source expected 1001, actual 333; target starts at 1 and 2.
    const Case cases[] = {
        {0, false, 1 + 1251, 2},
        {1, false, 1 + 1251, 2 + 1665},
        {2, false, 1 + 1251, 2 + 416},
        {2, true, 1, 2},
    };
    for (const Case &c : cases) {
        CItem source;
        source.hidden = c.sourceHidden;
        source.expected[7] = 1001;
        source.actual[7] = 333;
        CItem target;
        target.expected[7] = 1;
        target.actual[7] = 2;
        // 1001 × 5 × 0.25 = 1251.25 adds 1251 to the forecast. For the actual, 333 × 5 = 1665 in
        // mode 1 and 333 × 1.25 = 416.25, so 416, in mode 2. A hidden source adds nothing to
        // either.
        target.Accumulate(source, 5.0, 0.25, c.mode);
        EXPECT_EQ(target.expected[7], c.expected) << c.mode;
        EXPECT_EQ(target.actual[7], c.actual) << c.mode;
    }
}

TEST(CopyFrom, ModesCopyTheForecastTheirWay)
{
    struct Case
    {
        // 0 leaves the target's forecast, percentage and basis; 1 copies all three; 2 takes the
        // source's actual as forecast and copies the percentage.
        int mode;
        bool copyActuals;
        int64_t expected, actual, percentage;
        int32_t basis;
    };
    // Mode 2 sets the basis to 0 although the source has 1. With another basis, the next Calculate
    // would replace the copied 70 by a share of something.
    const Case cases[] = {
        {0, false, 5, 6, 7, 3},
        {0, true, 5, 70, 7, 3},
        {1, false, 100, 6, 1250, 1},
        {2, true, 70, 70, 1250, 0}, // the forecast from last year's actuals
    };
    for (const Case &c : cases) {
        // Two tax entries; the first is not set and stays at -1.
        CItem source(2);
        source.name = u"Rent";
        source.hidden = true;
        source.SetTaxRate(1, 4);
        source.expected[9] = 100;
        source.actual[9] = 70;
        source.percentage[9] = 1250;
        source.basis[9] = 1;
        CItem target;
        target.expected[9] = 5;
        target.actual[9] = 6;
        target.percentage[9] = 7;
        target.basis[9] = 3;
        ASSERT_EQ(target.CopyFrom(source, c.mode, c.copyActuals, false), 0);
        EXPECT_EQ(target.expected[9], c.expected) << c.mode;
        EXPECT_EQ(target.actual[9], c.actual) << c.mode;
        EXPECT_EQ(target.percentage[9], c.percentage) << c.mode;
        EXPECT_EQ(target.basis[9], c.basis) << c.mode;
        // The tax codes come along in each of these modes, whereas the name Rent does not.
        EXPECT_EQ(target.taxRateIndex, (std::vector<int32_t>{-1, 4}));
        EXPECT_EQ(target.name, u" ");
    }
    CItem target;
    CTaxSum wrongClass;
    // A source of another class is refused with 1; success is 0.
    EXPECT_EQ(target.CopyFrom(wrongClass, 1, true, true), 1);
}

TEST(ConvertTaxMode, ConvertsOnlyTheYearsMonthsAndRecordsTheMode)
{
    TaxedYear f(kExpense, {{1500, false}});
    f.year->monthCount = 6; // April .. September
    f.item->expected.fill(11500);
    // A negative amount converts by the same factor, with the sign kept.
    f.item->actual.fill(-11500);
    ASSERT_EQ(f.item->ConvertTaxMode(true, *f.company, *f.year), 0);
    EXPECT_TRUE(f.year->displaySettings.taxExclusive);
    for (size_t m = 0; m < 12; ++m) {
        // Six months from April are indexes 3 to 8. Months outside the year keep their figures,
        // hence the unchanged 11500 there.
        const bool inYear = m >= 3 && m <= 8;
        EXPECT_EQ(f.item->expected[m], inYear ? 10000 : 11500) << m;
        EXPECT_EQ(f.item->actual[m], inYear ? -10000 : -11500) << m;
    }
    // 11500 / 1.15 = 10000 on the way out and 10000 × 1.15 = 11500 back, so these figures return
    // exactly; the flag follows the direction each time.
    ASSERT_EQ(f.item->ConvertTaxMode(false, *f.company, *f.year), 0);
    EXPECT_FALSE(f.year->displaySettings.taxExclusive);
    EXPECT_EQ(f.item->expected[5], 11500);
    EXPECT_EQ(f.item->actual[5], -11500);
}

// --- Records --------------------------------------------------------------------------

TEST(ItemRecord, RoundTripsEveryField)
{
    CItem item(3);
    item.name = u"Wages";
    item.hidden = true;
    item.noteCount = 2;
    item.sign = -1;
    // Sets the last of three entries, so the list also carries two unset ones.
    item.SetTaxRate(2, 7);
    for (size_t m = 0; m < 12; ++m) {
        // Each array gets its own pattern, with negative values and all four bases among them, so
        // a mix-up of fields or months in the record shows.
        item.expected[m] = int64_t(m) * 100001 - 5;
        item.actual[m] = -int64_t(m) * 3;
        item.percentage[m] = 1250 - int64_t(m);
        item.basis[m] = int32_t(m % 4);
    }
    auto copy = RoundTrip(item);
    EXPECT_EQ(copy->name, item.name);
    EXPECT_TRUE(copy->hidden);
    EXPECT_EQ(copy->noteCount, 2);
    EXPECT_EQ(copy->sign, -1);
    EXPECT_EQ(copy->expected, item.expected);
    EXPECT_EQ(copy->actual, item.actual);
    EXPECT_EQ(copy->percentage, item.percentage);
    EXPECT_EQ(copy->basis, item.basis);
    EXPECT_EQ(copy->taxRateIndex, item.taxRateIndex);
}

TEST(ItemRecord, Version10HasOneBasisForTheYear)
{
    // Pairs of the basis stored in the file and the one expected in every month; a stored 2 is
    // read as 1.
    for (auto [stored, basis] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 1}}) {
        auto item = ReadRecord<CItem>([stored](Archive::Archive &ar) {
            WriteBaseItem(ar, u"Old");
            // The item's own version follows the base record. In 1.0 come the sign, one basis for
            // the year, then amount, actual and percentage month by month, and last the tax codes.
            // The order written here is the file format and must not follow changes to the class.
            ar.WriteDouble(1.0);
            ar.WriteInt32(-1);
            ar.WriteInt32(stored);
            for (int m = 0; m < 12; ++m) {
                ar.WriteMoney(100 * m);
                ar.WriteMoney(-m);
                ar.WriteRate(1250);
            }
            ar.WriteIntList({2, -1});
        });
        EXPECT_EQ(item->sign, -1);
        for (size_t m = 0; m < 12; ++m) {
            EXPECT_EQ(item->basis[m], basis);
            EXPECT_EQ(item->expected[m], int64_t(100 * m));
            EXPECT_EQ(item->actual[m], -int64_t(m));
            EXPECT_EQ(item->percentage[m], 1250);
        }
        EXPECT_EQ(item->taxRateIndex, (std::vector<int32_t>{2, -1}));
    }
}

TEST(ItemRecord, BelowVersion10NothingFollows)
{
    auto item = ReadRecord<CItem>([](Archive::Archive &ar) {
        WriteBaseItem(ar, u"Oldest");
        // Below 1.0 the record ends at the version. ReadRecord checks that reading stops exactly
        // there, and the fields not read keep the values of a new item, such as sign 1.
        ar.WriteDouble(0.9);
    });
    EXPECT_EQ(item->name, u"Oldest");
    EXPECT_EQ(item->sign, 1);
    EXPECT_TRUE(item->taxRateIndex.empty());
}

TEST(ItemRecord, NewerVersionIsRefused)
{
    Archive::Archive out;
    WriteBaseItem(out, u"New");
    // A version above the known ones must throw, because the layout after it cannot be known.
    out.WriteDouble(1.2);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    Archive::Archive in(bytes, ModelClassTable());
    CItem item;
    EXPECT_THROW(item.Serialize(in), ModelError);
}

} // namespace

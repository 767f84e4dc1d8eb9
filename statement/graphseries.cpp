#include "graphseries.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "model/cbank.h"
#include "model/citem.h"
#include "model/cloan.h"
#include "model/cpert.h"
#include "model/ctaxsum.h"
#include "model/cyear.h"
#include "model/money.h"
#include "model/months.h"

namespace Statement {

namespace {

using Item::MonthArray;
using YearLines = std::array<MonthArray, kGraphLineCount>;

// Adds field of every visible item of kind that is of ItemClass, as the statement's rows do.
template<class ItemClass>
void AddVisible(MonthArray &target, const Database::CYear &year, int kind,
                MonthArray ItemClass::*field, int sign = 1)
{
    for (const auto &item : year.items[size_t(kind)]) {
        if (item->IsHidden())
            continue;
        if (const auto *typed = Item::ItemCast<ItemClass>(item))
            Item::AddMonths(target, typed->*field, sign);
    }
}

// The sixteen lines of one year by calendar month.
YearLines LinesOf(const Database::CYear &year, const StatementOptions &options)
{
    using Item::CItem;
    using Item::CLoan;
    YearLines l{};
    AddVisible(l[kGraphIncome], year, Item::kIncome, &CItem::expected);
    AddVisible(l[kGraphIncome], year, Item::kInvestment, &CLoan::expectedInterestPaid);
    AddVisible(l[kGraphDirectCosts], year, Item::kDirectCost, &CItem::expected);
    AddVisible(l[kGraphExpenses], year, Item::kExpense, &CItem::expected);
    // The bank account counts even when hidden, as in the statement's "O/D Interest" row.
    const auto *bank = Item::ItemCast<Item::CBank>(year.items[Item::kBank].At(0));
    if (bank)
        Item::AddMonths(l[kGraphInterest], bank->expectedDebitInterest, 1);
    AddVisible(l[kGraphInterest], year, Item::kLoan, &CLoan::expectedInterestPaid);
    AddVisible(l[kGraphCapitalReceipts], year, Item::kCapitalReceipt, &CItem::expected);
    AddVisible(l[kGraphCapitalReceipts], year, Item::kInvestment, &CLoan::expectedPrincipalPaid);
    AddVisible(l[kGraphCapitalReceipts], year, Item::kLoan, &CLoan::expectedAdvance);
    AddVisible(l[kGraphCapitalExpenses], year, Item::kCapitalExpense, &CItem::expected);
    AddVisible(l[kGraphCapitalPayments], year, Item::kCapitalPayment, &CItem::expected);
    AddVisible(l[kGraphCapitalPayments], year, Item::kInvestment, &CLoan::expectedAdvance);
    AddVisible(l[kGraphCapitalPayments], year, Item::kLoan, &CLoan::expectedPrincipalPaid);

    // The summary of the first tax only; a hidden one adds nothing, like its absent rows.
    const auto *summary = Item::ItemCast<Item::CTaxSum>(year.items[Item::kTax].At(0));
    if (options.taxName && summary && !summary->IsHidden()) {
        if (options.taxExclusive) {
            Item::AddMonths(l[kGraphTax], summary->expectedOnSales, 1);
            Item::AddMonths(l[kGraphTax], summary->expectedOnExpenses, -1);
        }
        Item::AddMonths(l[kGraphTax], summary->expectedPayments, -1);
        Item::AddMonths(l[kGraphTax], summary->expectedRefunds, 1);
        Item::AddMonths(l[kGraphTax], summary->expectedAdjustments, 1);
    }

    // Unlike the statement's closing balances, the holdings leave their adjustments out.
    for (const auto &[line, kind] :
         {std::pair{kGraphInvestments, Item::kInvestment}, std::pair{kGraphLoans, Item::kLoan}}) {
        AddVisible(l[size_t(line)], year, kind, &CLoan::expectedOpeningMonth);
        AddVisible(l[size_t(line)], year, kind, &CLoan::expectedAdvance);
        AddVisible(l[size_t(line)], year, kind, &CLoan::expectedInterest);
        AddVisible(l[size_t(line)], year, kind, &CLoan::expectedPayment, -1);
    }

    const auto derive = [&l](GraphLine target, GraphLine from, int sign, GraphLine other) {
        l[target] = l[from];
        Item::AddMonths(l[target], l[other], sign);
    };
    derive(kGraphGrossSurplus, kGraphIncome, -1, kGraphDirectCosts);
    derive(kGraphNetBeforeInterest, kGraphGrossSurplus, -1, kGraphExpenses);
    derive(kGraphNetSurplus, kGraphNetBeforeInterest, -1, kGraphInterest);
    derive(kGraphNetMovementBeforeTax, kGraphNetSurplus, 1, kGraphCapitalReceipts);
    Item::AddMonths(l[kGraphNetMovementBeforeTax], l[kGraphCapitalExpenses], -1);
    Item::AddMonths(l[kGraphNetMovementBeforeTax], l[kGraphCapitalPayments], -1);
    // Without a tax line 11 is zero, so the cash movement is the movement before tax.
    derive(kGraphNetCashMovement, kGraphNetMovementBeforeTax, 1, kGraphTax);
    l[kGraphBank] = l[kGraphNetCashMovement];
    if (bank) {
        Item::AddMonths(l[kGraphBank], bank->expectedOpening, 1);
        Item::AddMonths(l[kGraphBank], bank->expectedAdjustment, 1);
    }
    return l;
}

} // namespace

GraphSeries BuildGraphSeries(const Database::CCompany &company, const StatementOptions &options,
                             bool offsetYear)
{
    GraphSeries series;
    series.taxName = options.taxName;
    size_t points = 0;
    for (const auto &year : company.years)
        points += size_t(std::clamp(int(year->monthCount), 1, 12));
    for (auto &line : series.lines)
        line.reserve(points);

    for (const auto &year : company.years) {
        const int start = std::clamp(int(year->startMonth), 0, 11);
        const int count = std::clamp(int(year->monthCount), 1, 12);
        const YearLines lines = LinesOf(*year, options);
        for (int j = 0; j < count; ++j) {
            const size_t month = size_t((start + j) % 12);
            for (size_t k = 0; k < kGraphLineCount; ++k)
                series.lines[k].push_back(lines[k][month]);
        }
    }
    if (points == 0)
        return series;
    const Database::CYear &first = *company.years.At(0);
    series.firstMonth = std::clamp(int(first.startMonth), 0, 11);
    // Months run on from the first year's start; a lone point still gets one division so
    // that the time axis has a length to divide.
    series.lastMonth = series.firstMonth + std::max(1, int(points) - 1);
    series.yearBase = int64_t(first.yearNumber) - (offsetYear ? 0 : 1);
    return series;
}

GraphSeries BuildGraphSeries(const Database::CPERT &root, int scenario, int company,
                             bool offsetYear)
{
    const Database::CTabView *view = root.tabViews.At(0);
    const Database::CScenario *s = view ? view->FindScenario(scenario) : nullptr;
    const Database::CCompany *c = s && company >= -1 ? s->FindCompany(company) : nullptr;
    if (!c)
        return {};
    return BuildGraphSeries(*c, ReadStatementOptions(root, *c), offsetYear);
}

std::array<std::u16string, kGraphLineCount>
GraphLegendLabels(const std::optional<std::u16string> &taxName)
{
    std::array<std::u16string, kGraphLineCount> labels = {
        u"Income",
        u"Direct Costs",
        u"Gross Surplus",
        u"Expenses",
        u"Net Surplus Before Interest",
        u"Interest",
        u"Net Surplus",
        u"Capital Receipts",
        u"Capital Expenses",
        u"Capital Payments",
        u"",
        u"",
        u"Net Cash Movement",
        u"Bank A/C",
        u"Total Investments",
        u"Total Loans",
    };
    if (taxName) {
        labels[kGraphNetMovementBeforeTax] = u"Net Movement Before " + *taxName;
        labels[kGraphTax] = *taxName;
    }
    return labels;
}

GraphFlags PlottedLines(const GraphSeries &series, const GraphFlags &shown)
{
    GraphFlags plotted = shown;
    if (!series.taxName) {
        plotted[kGraphNetMovementBeforeTax] = false;
        plotted[kGraphTax] = false;
    }
    return plotted;
}

int64_t GraphScale::TickValue(int i) const
{
    if (i <= 0)
        return min;
    if (i >= Steps())
        return max;
    return Money::SaturateMul(step, int64_t(i) - stepsBelow);
}

GraphScale MakeGraphScale(int64_t largest, int64_t smallest)
{
    largest = std::max<int64_t>(largest, 0);
    smallest = std::min<int64_t>(smallest, 0);
    if (largest == smallest)
        largest = 100;
    // The smallest power of ten that reaches the magnitude, found with integers so that an
    // exact power (1,000.00) is not pushed a decade up by rounding. It fits: magnitudes stop at
    // 2^63 and 10^19 < 2^64.
    const uint64_t magnitude = std::max(Money::Magnitude(largest), Money::Magnitude(smallest));
    uint64_t power = 1;
    while (power < magnitude)
        power *= 10;
    GraphScale scale;
    // A magnitude of one cent would ask for a tenth of a cent.
    scale.step = int64_t(std::max<uint64_t>(1, power / 10));
    const auto stepsFor = [&scale](uint64_t m) {
        const uint64_t step = uint64_t(scale.step);
        return int(m / step + (m % step != 0 ? 1 : 0));
    };
    scale.stepsAbove = stepsFor(Money::Magnitude(largest));
    scale.stepsBelow = stepsFor(Money::Magnitude(smallest));
    scale.max = Money::SaturateMul(scale.step, scale.stepsAbove);
    scale.min = Money::SaturateMul(scale.step, -int64_t(scale.stepsBelow));
    return scale;
}

GraphScale MakeGraphScale(const GraphSeries &series, const GraphFlags &shown)
{
    int64_t largest = 0;
    int64_t smallest = 0;
    const GraphFlags plotted = PlottedLines(series, shown);
    for (size_t k = 0; k < kGraphLineCount; ++k) {
        if (!plotted[k])
            continue;
        for (int64_t v : series.lines[k]) {
            largest = std::max(largest, v);
            smallest = std::min(smallest, v);
        }
    }
    return MakeGraphScale(largest, smallest);
}

int TimeLabelInterval(int divisions, int width, int labelWidth)
{
    if (divisions <= 0)
        return 0;
    if (width <= 0)
        return divisions;
    // width x G / C >= 1.5 x label  <=>  2 x width x G >= 3 x label x C
    const int64_t needed = 3 * int64_t(std::max(0, labelWidth)) * divisions;
    const int64_t per = 2 * int64_t(width);
    const int64_t g = (needed + per - 1) / per;
    return int(std::clamp<int64_t>(g, 1, divisions));
}

int FirstLabelledDivision(int interval, bool belowZero)
{
    return belowZero ? (interval + 2) / 3 : 0;
}

std::string TimeLabel(const GraphSeries &series, int division)
{
    const int64_t index = int64_t(series.firstMonth) + division;
    const int64_t month = index % 12;
    // A damaged year number may be negative; the label still shows two digits.
    const int64_t year = ((series.yearBase + index / 12) % 100 + 100) % 100;
    char text[16];
    // "%s %0.2d": the precision alone pads the year to two digits.
    std::snprintf(text, sizeof text, "%s %.2d", Database::kMonthAbbreviations[size_t(month)],
                  int(year));
    return text;
}

} // namespace Statement

#pragma once

#include <array>
#include <cstdint>

#include "model/money.h"

namespace Item {

/** The thirteen item lists of a year, by index. */
enum Kind : int {
    kIncome = 0,
    kDirectCost = 1,
    kExpense = 2,
    kOtherIncome = 3,
    kCapitalReceipt = 4,
    kCapitalExpense = 5,
    kCapitalPayment = 6,
    kTax = 7,
    kBank = 8,
    kInvestment = 9,
    kLoan = 10,
    kTotal = 11,
    kNote = 12,
};
inline constexpr int kKindCount = 13;

/** Singular display name of each kind. */
inline constexpr std::array<const char16_t *, kKindCount> kKindNames = {
    u"Income",
    u"Direct Cost",
    u"Expense",
    u"Other Income",
    u"Capital Receipt",
    u"Capital Expense",
    u"Capital Payment",
    u"Tax",
    u"Bank A/C",
    u"Investment",
    u"Loan",
    u"Total",
    u"Note",
};

/** The sign an item of each kind takes when it is added (total lines and others keep +1). */
constexpr int32_t SignOfKind(int kind)
{
    switch (kind) {
    case kDirectCost:
    case kExpense:
    case kCapitalExpense:
    case kCapitalPayment:
    case kLoan:
        return -1;
    default:
        return 1;
    }
}

/** How an ordinary item's forecast of a month is obtained (`CItem::basis`, stored as is). */
enum Basis : int32_t {
    kBasisEntered = 0, // the amount typed in
    kBasisIncome = 1, // percentage of the year's expected Income total that month
    kBasisPreviousForecast = 2, // percentage of the item's forecast in the previous year
    kBasisPreviousActual = 3, // percentage of the item's actual in the previous year
};

/** What `CopyFrom` (and a year copy) takes of the source's forecast side. */
enum CopyMode : int {
    kCopyNoForecast = 0, // the forecast is left as it is
    kCopyForecast = 1, // the forecast inputs are copied
    kCopyForecastFromActuals = 2, // the source's actuals become the forecast
};

/** The eighteen total lines of list 11, by position. */
enum TotalLine : int {
    kTotalIncome = 0,
    kTotalDirectCosts = 1,
    kTotalGrossSurplus = 2,
    kTotalExpenses = 3,
    kTotalNetBeforeInterest = 4,
    kTotalInterest = 5,
    kTotalNetBeforeOtherIncome = 6,
    kTotalOtherIncome = 7,
    kTotalNetSurplus = 8,
    kTotalCapitalReceipts = 9,
    kTotalCapitalExpenses = 10,
    kTotalCapitalPayments = 11,
    kTotalNetMovementBeforeTax = 12,
    kTotalTax = 13,
    kTotalNetCashMovement = 14,
    kTotalBank = 15,
    kTotalInvestments = 16,
    kTotalLoans = 17,
};
inline constexpr int kTotalLineCount = 18;

inline constexpr std::array<const char16_t *, kTotalLineCount> kTotalLineNames = {
    u"Income",
    u"Direct Costs",
    u"Gross Surplus",
    u"Expenses",
    u"Net Surplus Before Interest",
    u"Interest",
    u"Net Surplus Before Other Income",
    u"Other Income",
    u"Net Surplus",
    u"Capital Receipts",
    u"Capital Expenses",
    u"Capital Payments",
    u"Net Movement Before ",
    u"",
    u"Net Cash Movement",
    u"Bank A/C",
    u"Investments",
    u"Loans",
};

using MonthArray = std::array<int64_t, 12>;
using MonthFlags = std::array<bool, 12>;

/** target += trunc(factor × source) month by month: how consolidation adds figures up. */
inline void AddScaledMonths(MonthArray &target, const MonthArray &source, double factor)
{
    for (size_t m = 0; m < 12; ++m)
        target[m] = Money::WrapAdd(target[m], Money::Truncate(factor * double(source[m])));
}

/** target += source month by month, wrapping as the recalculation does. */
inline void AddMonths(MonthArray &target, const MonthArray &source)
{
    for (size_t m = 0; m < 12; ++m)
        target[m] = Money::WrapAdd(target[m], source[m]);
}

/** target += sign × source month by month, wrapping as the recalculation does. */
inline void AddMonths(MonthArray &target, const MonthArray &source, int sign)
{
    for (size_t m = 0; m < 12; ++m)
        target[m] = Money::WrapAdd(target[m], Money::WrapSigned(sign, source[m]));
}

/** The sum of the twelve months, wrapping as the recalculation does. */
inline int64_t SumOfMonths(const MonthArray &values)
{
    int64_t sum = 0;
    for (int64_t v : values)
        sum = Money::WrapAdd(sum, v);
    return sum;
}

/**
 * Consolidation of items whose figures come in an expected and an actual group of month
 * arrays: the expected group gains trunc(a × b × value); the actual group trunc(a × value) in
 * mode 1, trunc(a × b × value) in mode 2, nothing otherwise.
 */
template<class T, class Fields>
void AccumulateGroups(T &target, const T &source, const Fields &expected, const Fields &actual,
                      double a, double b, int mode)
{
    for (auto field : expected)
        AddScaledMonths(target.*field, source.*field, a * b);
    if (mode != 1 && mode != 2)
        return;
    const double f = mode == 1 ? a : a * b;
    for (auto field : actual)
        AddScaledMonths(target.*field, source.*field, f);
}

/** floor(x × factor + 0.5) on every month: the final rounding of consolidated figures. */
inline void ScaleMonths(MonthArray &values, double factor)
{
    for (int64_t &v : values)
        v = Money::Floor(double(v) * factor + 0.5);
}

} // namespace Item

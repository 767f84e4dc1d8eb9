/*
 * Stores, copies, clears, merges and calculates investments and loans whose figures stand in
 * arrays of twelve months, with an expected side and an actual side. Advances, payments,
 * adjustments, rates and the actual interest are inputs; opening months, expected interest and the
 * split of each payment are derived by Calculate. A calculation needs ResetForRecalculation first
 * and the lines from TotalsOf, and it must take the years in order, since each year adds its
 * closing balance to the next one's openings. The arrays that can be summed are listed in two
 * tables, which Accumulate, AddToDigest, Scale and MergeFrom share.
 */
#include "cloan.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "citem.h"
#include "cyear.h"
#include "modelerror.h"

namespace Item {

// Reads the fields in exactly the order in which they are written; a change to one half needs the
// same change in the other. A new field needs a higher version number and a version test on
// reading, or older records would be read out of step.
void CLoan::Serialize(Archive::Archive &ar)
{
    SerializeBaseItem(ar);
    if (ar.IsStoring()) {
        ar.WriteDouble(1.3);
        ar.WriteInt32(sign);
        ar.WriteMoney(openingExpected);
        ar.WriteMoney(openingActual);
        for (int m = 0; m < 12; ++m) {
            ar.WriteMoney(expectedAdvance[m]);
            ar.WriteRate(interestRate[m]);
            ar.WriteMoney(expectedPayment[m]);
            ar.WriteMoney(actualAdvance[m]);
            ar.WriteMoney(actualInterest[m]);
            ar.WriteMoney(actualPayment[m]);
            ar.WriteMoney(expectedAdjustment[m]);
            ar.WriteMoney(actualAdjustment[m]);
            ar.WriteBool(reconcile[m]);
        }
        ar.WriteInt32(displayState);
        return;
    }
    const double version = Database::ReadVersion(ar, 1.3);
    // The base part is already read by now, so such a record leaves the loan's own fields as they
    // were.
    if (version < 1.0)
        return;
    sign = ar.ReadInt32();
    openingExpected = ar.ReadMoney();
    openingActual = ar.ReadMoney();
    for (int m = 0; m < 12; ++m) {
        expectedAdvance[m] = ar.ReadMoney();
        interestRate[m] = ar.ReadRate();
        expectedPayment[m] = ar.ReadMoney();
        actualAdvance[m] = ar.ReadMoney();
        actualInterest[m] = ar.ReadMoney();
        actualPayment[m] = ar.ReadMoney();
        // A 1.1 record, for example, holds the adjustments but neither the reconcile flags nor the
        // display state; those keep the values they had before.
        if (version >= 1.1) {
            expectedAdjustment[m] = ar.ReadMoney();
            actualAdjustment[m] = ar.ReadMoney();
        }
        if (version >= 1.2)
            reconcile[m] = ar.ReadBool();
    }
    if (version >= 1.3)
        displayState = ar.ReadInt32();
}

// Takes over the inputs and the reconcile flag of one month, on both sides. The derived arrays are
// not copied, so the year must be recalculated afterwards. An item that is not a CLoan gives 1 and
// changes nothing.
int CLoan::CopyMonth(int month, const CBaseItem &source, int sourceMonth)
{
    const auto *from = ItemCast<CLoan>(&source);
    if (!from)
        return 1;
    const int m = month;
    const int s = sourceMonth;
    expectedAdvance[m] = from->expectedAdvance[s];
    interestRate[m] = from->interestRate[s];
    expectedPayment[m] = from->expectedPayment[s];
    expectedAdjustment[m] = from->expectedAdjustment[s];
    actualAdvance[m] = from->actualAdvance[s];
    actualInterest[m] = from->actualInterest[s];
    actualPayment[m] = from->actualPayment[s];
    actualAdjustment[m] = from->actualAdjustment[s];
    reconcile[m] = from->reconcile[s];
    return 0;
}

// The three parts are independent: names, actuals and forecast can each be copied or left. A mode
// other than the two tested here leaves the expected side alone.
int CLoan::CopyFrom(const CBaseItem &source, int mode, bool copyActuals, bool copyNames)
{
    const auto *from = ItemCast<CLoan>(&source);
    if (!from)
        return 1;
    if (copyNames) {
        name = from->name;
        hidden = from->hidden;
    }
    if (copyActuals) {
        openingActual = from->openingActual;
        actualAdvance = from->actualAdvance;
        actualInterest = from->actualInterest;
        actualPayment = from->actualPayment;
        actualAdjustment = from->actualAdjustment;
        reconcile = from->reconcile;
    }
    if (mode == kCopyForecast) {
        openingExpected = from->openingExpected;
        expectedAdvance = from->expectedAdvance;
        interestRate = from->interestRate;
        expectedPayment = from->expectedPayment;
        expectedAdjustment = from->expectedAdjustment;
    } else if (mode == kCopyForecastFromActuals) {
        // The source's actual figures become the forecast. Actual interest has no counterpart
        // among the expected inputs, because Calculate works out expected interest from the rate,
        // so the rate comes from the source's forecast.
        openingExpected = from->openingActual;
        expectedAdvance = from->actualAdvance;
        expectedPayment = from->actualPayment;
        expectedAdjustment = from->actualAdjustment;
        interestRate = from->interestRate;
    }
    return 0;
}

void CLoan::ClearMonth(int month)
{
    for (MonthArray *a : {&expectedAdvance, &interestRate, &expectedPayment, &expectedAdjustment,
                          &actualAdvance, &actualInterest, &actualPayment, &actualAdjustment,
                          &expectedOpeningMonth, &expectedInterest, &expectedInterestPaid,
                          &actualInterestPaid, &expectedPrincipalPaid, &actualPrincipalPaid})
        (*a)[month] = 0;
    reconcile[month] = false;
}

// Clears the figures of one side only; the month's interest rate and reconcile flag stay.
void CLoan::ClearInputMonth(int month, bool actualSide)
{
    if (actualSide) {
        actualAdvance[month] = 0;
        actualInterest[month] = 0;
        actualPayment[month] = 0;
        actualAdjustment[month] = 0;
    } else {
        expectedAdvance[month] = 0;
        expectedInterest[month] = 0;
        expectedPayment[month] = 0;
        expectedAdjustment[month] = 0;
    }
}

void CLoan::ResetForRecalculation(bool firstYear, bool clearInputs)
{
    // The openings of the first year are inputs and must survive. Those of later years are sums
    // that the previous year's Calculate adds to, so a value left here would be counted twice.
    if (!firstYear) {
        openingExpected = 0;
        openingActual = 0;
    }
    // Calculate adds each closing balance to the opening of the following month, which therefore
    // has to start at zero.
    expectedOpeningMonth.fill(0);
    expectedInterest.fill(0);
    expectedPrincipalPaid.fill(0);
    expectedInterestPaid.fill(0);
    actualOpeningMonth.fill(0);
    if (clearInputs) {
        for (MonthArray *a : {&expectedAdvance, &expectedPayment, &expectedAdjustment,
                              &actualAdvance, &actualInterest, &actualPayment, &actualAdjustment,
                              &actualInterestPaid, &actualPrincipalPaid})
            a->fill(0);
    }
}

namespace {

using Field = MonthArray CLoan::*;

// Everything that is summed when loans are consolidated, in their two groups.
constexpr Field kExpectedArrays[] = {
    &CLoan::expectedOpeningMonth, &CLoan::expectedAdvance,      &CLoan::expectedInterest,
    &CLoan::expectedPayment,      &CLoan::expectedInterestPaid, &CLoan::expectedPrincipalPaid,
    &CLoan::expectedAdjustment,
};
// The interest rate is in neither table, because rates cannot be added; MergeFrom derives it
// instead. The two yearly openings are single values and need their own lines wherever they are to
// be summed.
constexpr Field kActualArrays[] = {
    &CLoan::actualOpeningMonth, &CLoan::actualAdvance,      &CLoan::actualInterest,
    &CLoan::actualPayment,      &CLoan::actualInterestPaid, &CLoan::actualPrincipalPaid,
    &CLoan::actualAdjustment,
};

} // namespace

// A hidden source, or one of another class, contributes nothing.
void CLoan::Accumulate(const CBaseItem &source, double a, double b, int mode)
{
    const auto *from = ItemCast<CLoan>(&source);
    if (!from || from->hidden)
        return;
    AccumulateGroups(*this, *from, kExpectedArrays, kActualArrays, a, b, mode);
}

void CLoan::AddToDigest(Digest &digest) const
{
    // The lowest bit holds the hidden flag and the class sits above it, so the two cannot run into
    // each other: a class value of 5 gives 10 when shown and 11 when hidden.
    digest.Add(uint64_t(GetItemClass()) << 1 | (hidden ? 1 : 0));
    for (Field field : kExpectedArrays)
        digest.AddAll(this->*field);
    for (Field field : kActualArrays)
        digest.AddAll(this->*field);
}

void CLoan::Scale(double factor)
{
    for (Field field : kExpectedArrays)
        ScaleMonths(this->*field, factor);
    for (Field field : kActualArrays)
        ScaleMonths(this->*field, factor);
}

// The arrays must be summed before the loop, which reads the merged interest and the merged
// opening months. Both items should have been calculated, as those arrays are derived.
void CLoan::MergeFrom(const CLoan &source)
{
    for (Field field : kExpectedArrays)
        AddMonths(this->*field, source.*field);
    for (Field field : kActualArrays)
        AddMonths(this->*field, source.*field);
    openingExpected = Money::WrapAdd(openingExpected, source.openingExpected);
    openingActual = Money::WrapAdd(openingActual, source.openingActual);
    for (int m = 0; m < 12; ++m) {
        // A month either item carries at its actual closing stays reconciled.
        reconcile[m] = reconcile[m] || source.reconcile[m];
        // Inverts the interest formula of Calculate: openings of 100000 and 100000 with interest
        // of 500 and 1500 give 2000 / 200000 * 120000 = 1200, or 12 percent a year. A zero opening
        // would divide by zero, hence the test.
        interestRate[m] = expectedOpeningMonth[m] == 0
            ? 0
            : Money::Truncate(double(expectedInterest[m]) / double(expectedOpeningMonth[m])
                              * 120000.0);
    }
}

namespace {

// Turns a missing line into an exception, so that the references in LoanTotals are bound to
// existing items.
CItem &LineOf(Database::CYear &year, int line)
{
    CItem *item = year.GetTotalLine(line);
    if (!item)
        throw Database::ModelError(Database::kNotFound);
    return *item;
}

} // namespace

LoanTotals CLoan::TotalsOf(Database::CYear &year, int kind)
{
    assert(kind == kInvestment || kind == kLoan);
    // A deposit into an investment is a payment out of the business and a withdrawal a
    // receipt, the reverse of a loan's advance and repayment.
    if (kind == kInvestment) {
        // The order is that of the members of LoanTotals: advance, interest paid, principal paid,
        // balance.
        return {LineOf(year, kTotalCapitalPayments), LineOf(year, kTotalOtherIncome),
                LineOf(year, kTotalCapitalReceipts), LineOf(year, kTotalInvestments)};
    }
    return {LineOf(year, kTotalCapitalReceipts), LineOf(year, kTotalInterest),
            LineOf(year, kTotalCapitalPayments), LineOf(year, kTotalLoans)};
}

void CLoan::Calculate(const Database::CYear &year, CBaseItem *nextItem, const LoanTotals &lines)
{
    if (hidden)
        return;
    const Database::CDisplaySettings &flags = year.displaySettings;
    auto *next = ItemCast<CLoan>(nextItem);
    const int start = year.startMonth;
    // The first month is assigned, not added to, so it holds just the year's opening; the later
    // months are filled by the carry below.
    expectedOpeningMonth[start] = openingExpected;
    actualOpeningMonth[start] = openingActual;

    for (int k = 0; k < year.monthCount; ++k) {
        const int position = year.startMonth + k;
        // The year may run past December: with a start month of 3 and twelve months, positions 3
        // to 14 become months 3 to 11 and then 0 to 2.
        const int m = position % 12;
        using Money::WrapAdd;
        using Money::WrapSub;
        // The rate is in hundredths of a percent a year, so 12 * 10000 turns it into a monthly
        // fraction: 1000000 at 600 comes to 5000 before truncation. Only the opening balance bears
        // interest; an advance of this month counts from the next.
        expectedInterest[m] = Money::Truncate(double(expectedOpeningMonth[m]) * (1.0 / 120000.0)
                                              * double(interestRate[m]));
        // A payment pays the month's interest first; interest beyond it stays in the balance.
        expectedInterestPaid[m] = std::min(expectedInterest[m], expectedPayment[m]);
        // With interest of 5000, a payment of 8000 repays 3000 of principal, while a payment of
        // 3000 repays none and the balance grows by the unpaid 2000.
        expectedPrincipalPaid[m] = WrapSub(expectedPayment[m], expectedInterestPaid[m]);
        actualInterestPaid[m] = std::min(actualInterest[m], actualPayment[m]);
        actualPrincipalPaid[m] = WrapSub(actualPayment[m], actualInterestPaid[m]);

        // A month whose figures are not admitted keeps its opening balance.
        int64_t closingActual = actualOpeningMonth[m];
        if (flags.ActualAdmitted(m)) {
            closingActual = WrapAdd(
                closingActual,
                WrapSub(WrapAdd(WrapAdd(actualAdvance[m], actualInterest[m]), actualAdjustment[m]),
                        actualPayment[m]));
        }
        int64_t closingExpected = expectedOpeningMonth[m];
        if (flags.ForecastAdmitted(m)) {
            closingExpected =
                WrapAdd(closingExpected,
                        WrapSub(WrapAdd(WrapAdd(expectedAdvance[m], expectedInterest[m]),
                                        expectedAdjustment[m]),
                                expectedPayment[m]));
        }
        // In a reconciled month the forecast goes on from the actual closing balance. The month's
        // own expected balance still shows closingExpected in the total line below.
        const int64_t carriedExpected = reconcile[m] ? closingActual : closingExpected;
        if (k + 1 < year.monthCount) {
            const int n = (position + 1) % 12;
            actualOpeningMonth[n] = WrapAdd(actualOpeningMonth[n], closingActual);
            expectedOpeningMonth[n] = WrapAdd(expectedOpeningMonth[n], carriedExpected);
        } else if (next) {
            // The last month has no successor in this year, so its balance goes to the openings of
            // the next year's item, which must be calculated after this one.
            next->openingActual = WrapAdd(next->openingActual, closingActual);
            next->openingExpected = WrapAdd(next->openingExpected, carriedExpected);
        }

        auto add = [m](CItem &line, const MonthArray &expected, const MonthArray &actual) {
            line.expected[m] = WrapAdd(line.expected[m], expected[m]);
            line.actual[m] = WrapAdd(line.actual[m], actual[m]);
        };
        add(lines.advance, expectedAdvance, actualAdvance);
        add(lines.interestPaid, expectedInterestPaid, actualInterestPaid);
        add(lines.principalPaid, expectedPrincipalPaid, actualPrincipalPaid);
        lines.balance.expected[m] = WrapAdd(lines.balance.expected[m], closingExpected);
        lines.balance.actual[m] = WrapAdd(lines.balance.actual[m], closingActual);
    }
}

} // namespace Item

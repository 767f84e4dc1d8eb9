/*
 * Turns the tax gathered month by month on sales and expenses into payments and refunds at the end
 * of each tax period, then carries the result into a total line. The adjustments and the useActual
 * flags are input and are stored; the other eight arrays are worked out afresh. Calculate adds to
 * whatever the arrays hold and may write into the following year's summary, so
 * ResetForRecalculation has to run on both years before it. Accumulate, AddToDigest and Scale
 * reach all ten arrays through two shared lists.
 */
#include "ctaxsum.h"

#include "citem.h"
#include "ctaxsetup.h"
#include "cyear.h"

#include <algorithm>
#include <cmath>

namespace Item {

namespace {

using Field = MonthArray CTaxSum::*;

// This list and the next name matching figures in the same order: entry 2, for instance, is
// payments in both. A new array belongs in both lists at the same place.
constexpr Field kExpectedArrays[] = {&CTaxSum::expectedOnSales, &CTaxSum::expectedOnExpenses,
                                     &CTaxSum::expectedPayments, &CTaxSum::expectedRefunds,
                                     &CTaxSum::expectedAdjustments};
constexpr Field kActualArrays[] = {&CTaxSum::actualOnSales, &CTaxSum::actualOnExpenses,
                                   &CTaxSum::actualPayments, &CTaxSum::actualRefunds,
                                   &CTaxSum::actualAdjustments};

} // namespace

void CTaxSum::Serialize(Archive::Archive &ar)
{
    SerializeBaseItem(ar);
    if (ar.IsStoring()) {
        ar.WriteDouble(1.2);
        for (int m = 0; m < 12; ++m) {
            ar.WriteMoney(actualAdjustments[m]);
            ar.WriteMoney(expectedAdjustments[m]);
            ar.WriteBool(useActual[m]);
        }
        ar.WriteInt32(displayState);
        return;
    }
    // Data before 1.1 holds no flags and data before 1.2 no display state; those fields then keep
    // what the object already has, false and 1 in a new one.
    const double version = Database::ReadVersion(ar, 1.2);
    for (int m = 0; m < 12; ++m) {
        actualAdjustments[m] = ar.ReadMoney();
        expectedAdjustments[m] = ar.ReadMoney();
        if (version >= 1.1)
            useActual[m] = ar.ReadBool();
    }
    if (version >= 1.2)
        displayState = ar.ReadInt32();
}

int CTaxSum::CopyMonth(int month, const CBaseItem &source, int sourceMonth)
{
    const auto *from = ItemCast<CTaxSum>(&source);
    if (!from)
        return 1;
    expectedAdjustments[month] = from->expectedAdjustments[sourceMonth];
    actualAdjustments[month] = from->actualAdjustments[sourceMonth];
    useActual[month] = from->useActual[sourceMonth];
    return 0;
}

int CTaxSum::CopyFrom(const CBaseItem &source, int mode, bool copyActuals, bool copyNames)
{
    const auto *from = ItemCast<CTaxSum>(&source);
    if (!from)
        return 1;
    if (copyNames)
        name = from->GetName();
    // The flags are dropped even when the actuals are not copied; otherwise Calculate would still
    // schedule actual tax for the months they mark.
    useActual.fill(false);
    if (copyActuals) {
        actualAdjustments = from->actualAdjustments;
        useActual = from->useActual;
    }
    // With a mode other than these two the expected adjustments stay as they are.
    if (mode == kCopyForecast)
        expectedAdjustments = from->expectedAdjustments;
    else if (mode == kCopyForecastFromActuals)
        expectedAdjustments = from->actualAdjustments;
    return 0;
}

void CTaxSum::ClearMonth(int month)
{
    expectedAdjustments[month] = 0;
    actualAdjustments[month] = 0;
    useActual[month] = false;
}

void CTaxSum::ClearInputMonth(int month, bool actualSide)
{
    if (actualSide)
        actualAdjustments[month] = 0;
    else
        expectedAdjustments[month] = 0;
}

void CTaxSum::ResetForRecalculation(bool, bool clearInputs)
{
    // The two adjustment arrays are missing here because they are entered, not computed; they are
    // emptied just below, when asked.
    for (Field field :
         {&CTaxSum::expectedOnSales, &CTaxSum::expectedOnExpenses, &CTaxSum::expectedPayments,
          &CTaxSum::expectedRefunds, &CTaxSum::actualOnSales, &CTaxSum::actualOnExpenses,
          &CTaxSum::actualPayments, &CTaxSum::actualRefunds})
        (this->*field).fill(0);
    if (clearInputs) {
        expectedAdjustments.fill(0);
        actualAdjustments.fill(0);
    }
}

void CTaxSum::Accumulate(const CBaseItem &source, double a, double b, int mode)
{
    const auto *from = ItemCast<CTaxSum>(&source);
    if (!from || from->hidden)
        return;
    AccumulateGroups(*this, *from, kExpectedArrays, kActualArrays, a, b, mode);
}

void CTaxSum::AddToDigest(Digest &digest) const
{
    // The lowest bit carries the hidden state beside the class. It has to count, since Accumulate
    // skips a hidden source and so gives a different sum.
    digest.Add(uint64_t(GetItemClass()) << 1 | (hidden ? 1 : 0));
    for (Field field : kExpectedArrays)
        digest.AddAll(this->*field);
    for (Field field : kActualArrays)
        digest.AddAll(this->*field);
}

void CTaxSum::Scale(double factor)
{
    for (Field field : kExpectedArrays)
        ScaleMonths(this->*field, factor);
    for (Field field : kActualArrays)
        ScaleMonths(this->*field, factor);
}

void CTaxSum::Calculate(bool taxExclusive, const Database::CYear &year,
                        const Database::CTaxSetup *setup, CTaxSum *next, CItem *taxLine)
{
    if (hidden || !setup)
        return;
    // A period of no months would never end; such a setup pays every month.
    const int64_t length = std::max<int64_t>(setup->periodLength, 1);
    // Periods end every `length` positions from here: the first end at or after -1.
    int64_t periodEnd = int64_t(setup->periodStart) - 1;
    // With periodStart 7 and length 3, 6 % 3 leaves 0. Periods then end at 0, 3, 6 and so on, the
    // same boundaries as before.
    if (periodEnd >= 0)
        periodEnd %= length;
    const int last = year.LastPosition();
    for (int i = year.FirstPosition(); i <= last; ++i) {
        // Rounds the gap up to whole periods. With periodEnd 2, length 3 and i 3 it adds (1 + 2) /
        // 3 * 3 = 3, so months 3 to 5 share the end 5.
        if (periodEnd < i)
            periodEnd += (i - periodEnd + length - 1) / length * length;
        const int64_t payment = periodEnd + setup->paymentDelay;
        const size_t m = size_t(i % 12);
        // With last 14, a period end of 14 and a delay of 1 give 15, which lands in calendar month
        // 3 of next. A negative delay can take payment below 0, hence the extra 12 in the index.
        if (CTaxSum *target = payment <= last ? this : next) {
            const size_t pm = size_t((payment % 12 + 12) % 12);
            const bool fromActual = useActual[m];
            auto add = [](int64_t &to, int64_t value) { to = Money::WrapAdd(to, value); };
            // A month marked useActual feeds its actual tax into the expected payment too, so the
            // forecast follows the recorded figures.
            add(target->expectedPayments[pm], fromActual ? actualOnSales[m] : expectedOnSales[m]);
            add(target->expectedRefunds[pm],
                fromActual ? actualOnExpenses[m] : expectedOnExpenses[m]);
            add(target->actualPayments[pm], actualOnSales[m]);
            add(target->actualRefunds[pm], actualOnExpenses[m]);
        }
        // After this month's own scheduling, so a payment due in the same month counts.
        if (!taxLine)
            continue;
        using Money::WrapAdd;
        using Money::WrapSub;
        int64_t &lineExpected = taxLine->expected[m];
        int64_t &lineActual = taxLine->actual[m];
        // Here the month's own tax enters the line: 100 on sales and 40 on expenses raise it by
        // 60, apart from any payment or refund due.
        if (taxExclusive) {
            lineExpected =
                WrapAdd(lineExpected, WrapSub(expectedOnSales[m], expectedOnExpenses[m]));
            lineActual = WrapAdd(lineActual, WrapSub(actualOnSales[m], actualOnExpenses[m]));
        }
        lineExpected = WrapAdd(
            lineExpected,
            WrapSub(WrapAdd(expectedRefunds[m], expectedAdjustments[m]), expectedPayments[m]));
        lineActual =
            WrapAdd(lineActual,
                    WrapSub(WrapAdd(actualRefunds[m], actualAdjustments[m]), actualPayments[m]));
    }
}

} // namespace Item

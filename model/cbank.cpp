/*
 * Works out a bank account's year: each month's interest, closing balance and carry into the
 * following month. TotalsOf gathers the year's total lines, and Calculate then reads net cash
 * movement from them and adds interest and balances to them. Because Calculate adds its carries,
 * ResetForRecalculation has to run first, and the years have to be calculated in order, since the
 * last closing balance becomes the next year's opening. The other methods store, copy, clear and
 * combine the same twelve-slot month arrays.
 */
#include "cbank.h"

#include <algorithm>
#include <cmath>

#include "citem.h"
#include "cyear.h"
#include "modelerror.h"

namespace Item {

namespace {

// Turns a missing line into a "Not Found" error, so that BankTotals can hold references and
// Calculate needs no null checks.
CItem &LineOf(Database::CYear &year, int line)
{
    CItem *item = year.GetTotalLine(line);
    if (!item)
        throw Database::ModelError(Database::kNotFound);
    return *item;
}

} // namespace

// Handing kItemClass to the base is what lets ItemCast<CBank> recognise the object.
CBank::CBank()
    : CBaseItem(kItemClass)
{
    name = u"Bank A/C";
}

// Reads and writes the fields in the same order, which must stay matched. The opening arrays and
// the expected interest are not stored, as Calculate produces them again.
void CBank::Serialize(Archive::Archive &ar)
{
    SerializeBaseItem(ar);
    if (ar.IsStoring()) {
        // The record version; it has to equal the limit given to ReadVersion below, or the program
        // would refuse its own files.
        ar.WriteDouble(1.2);
        ar.WriteBool(noCreditInterest);
        ar.WriteBool(noDebitInterest);
        ar.WriteBool(bankFlag3);
        ar.WriteMoney(openingActual);
        ar.WriteMoney(openingExpected);
        for (int m = 0; m < 12; ++m) {
            ar.WriteMoney(actualAdjustment[m]);
            ar.WriteMoney(actualOverdraftLimit[m]);
            ar.WriteMoney(expectedAdjustment[m]);
            ar.WriteMoney(overdraftLimit[m]);
            ar.WriteRate(overdraftRate[m]);
            ar.WriteRate(excessRate[m]);
            ar.WriteRate(creditRate[m]);
            ar.WriteMoney(actualCreditInterest[m]);
            ar.WriteMoney(actualDebitInterest[m]);
            ar.WriteBool(reconcile[m]);
        }
        return;
    }
    const double version = Database::ReadVersion(ar, 1.2);
    if (version < 1.0)
        return;
    noCreditInterest = ar.ReadBool();
    noDebitInterest = ar.ReadBool();
    bankFlag3 = ar.ReadBool();
    openingActual = ar.ReadMoney();
    openingExpected = ar.ReadMoney();
    for (int m = 0; m < 12; ++m) {
        actualAdjustment[m] = ar.ReadMoney();
        actualOverdraftLimit[m] = ar.ReadMoney();
        expectedAdjustment[m] = ar.ReadMoney();
        overdraftLimit[m] = ar.ReadMoney();
        overdraftRate[m] = ar.ReadRate();
        excessRate[m] = ar.ReadRate();
        creditRate[m] = ar.ReadRate();
        // Records of version 1.0 hold no actual interest, and those before 1.2 no reconcile flag.
        // Such fields keep the values they had, zero and false in a new object. A further field
        // needs a higher version and a test like these.
        if (version >= 1.1) {
            actualCreditInterest[m] = ar.ReadMoney();
            actualDebitInterest[m] = ar.ReadMoney();
        }
        if (version >= 1.2)
            reconcile[m] = ar.ReadBool();
    }
}

// Copies the month's typed figures and its expected interest, but neither opening array. A source
// that is not a CBank gives 1 and changes nothing; the month indexes are not checked, so both must
// be 0 to 11.
int CBank::CopyMonth(int month, const CBaseItem &source, int sourceMonth)
{
    const auto *from = ItemCast<CBank>(&source);
    if (!from)
        return 1;
    const int m = month;
    const int s = sourceMonth;
    actualCreditInterest[m] = from->actualCreditInterest[s];
    actualDebitInterest[m] = from->actualDebitInterest[s];
    actualAdjustment[m] = from->actualAdjustment[s];
    actualOverdraftLimit[m] = from->actualOverdraftLimit[s];
    reconcile[m] = from->reconcile[s];
    expectedCreditInterest[m] = from->expectedCreditInterest[s];
    expectedDebitInterest[m] = from->expectedDebitInterest[s];
    expectedAdjustment[m] = from->expectedAdjustment[s];
    overdraftLimit[m] = from->overdraftLimit[s];
    overdraftRate[m] = from->overdraftRate[s];
    excessRate[m] = from->excessRate[s];
    creditRate[m] = from->creditRate[s];
    return 0;
}

// Copies up to three independent groups: names with flags, actuals, and the forecast as mode
// directs. Any other mode, such as 0, leaves the forecast alone. Expected openings and interest
// are not copied, so they are out of date until the next Calculate.
int CBank::CopyFrom(const CBaseItem &source, int mode, bool copyActuals, bool copyNames)
{
    const auto *from = ItemCast<CBank>(&source);
    if (!from)
        return 1;
    if (copyNames) {
        name = from->name;
        hidden = from->hidden;
        noCreditInterest = from->noCreditInterest;
        noDebitInterest = from->noDebitInterest;
        bankFlag3 = from->bankFlag3;
    }
    if (copyActuals) {
        openingActual = from->openingActual;
        actualCreditInterest = from->actualCreditInterest;
        actualDebitInterest = from->actualDebitInterest;
        actualAdjustment = from->actualAdjustment;
        actualOverdraftLimit = from->actualOverdraftLimit;
        actualOpening = from->actualOpening;
        reconcile = from->reconcile;
    }
    if (mode == kCopyForecast) {
        openingExpected = from->openingExpected;
        expectedAdjustment = from->expectedAdjustment;
        overdraftLimit = from->overdraftLimit;
        overdraftRate = from->overdraftRate;
        excessRate = from->excessRate;
        creditRate = from->creditRate;
    } else if (mode == kCopyForecastFromActuals) {
        // The source's actual opening, adjustments and limits become the forecast here. Rates have
        // no actual counterpart, so they come from the source's forecast.
        openingExpected = from->openingActual;
        expectedAdjustment = from->actualAdjustment;
        overdraftLimit = from->actualOverdraftLimit;
        overdraftRate = from->overdraftRate;
        excessRate = from->excessRate;
        creditRate = from->creditRate;
    }
    return 0;
}

// Clears typed and computed figures of one month, but not its openings, which belong to the chain
// of balances.
void CBank::ClearMonth(int month)
{
    for (MonthArray *a :
         {&actualCreditInterest, &actualDebitInterest, &actualAdjustment, &actualOverdraftLimit,
          &expectedAdjustment, &overdraftLimit, &overdraftRate, &excessRate, &creditRate,
          &expectedCreditInterest, &expectedDebitInterest})
        (*a)[month] = 0;
    // The flags are a different array type from MonthArray, so they cannot join the list above.
    reconcile[month] = false;
}

// Clears the typed amounts of one side only. Limits, rates and the reconcile flag stay, and so
// does expected interest, which Calculate overwrites.
void CBank::ClearInputMonth(int month, bool actualSide)
{
    if (actualSide) {
        actualAdjustment[month] = 0;
        actualCreditInterest[month] = 0;
        actualDebitInterest[month] = 0;
    } else {
        expectedAdjustment[month] = 0;
    }
}

void CBank::ResetForRecalculation(bool firstYear, bool clearInputs)
{
    // Only the first year's openings are input. Later years receive theirs as a carry that
    // Calculate adds, so an old value left here would be counted again.
    if (!firstYear) {
        openingActual = 0;
        openingExpected = 0;
    }
    // Calculate adds each closing balance to the next month's opening, so these must start from
    // zero.
    actualOpening.fill(0);
    expectedOpening.fill(0);
    expectedCreditInterest.fill(0);
    expectedDebitInterest.fill(0);
    // Even with the inputs cleared, limits, rates and reconcile flags survive.
    if (clearInputs) {
        actualCreditInterest.fill(0);
        actualDebitInterest.fill(0);
        actualAdjustment.fill(0);
        expectedAdjustment.fill(0);
    }
}

// Adds the source's months, weighted: expected figures by a * b, actual ones by a in mode 1, by a
// * b in mode 2 and not at all otherwise. With a = 0.5 and b = 0.8 the expected weight is 0.4, and
// the actual weight 0.5 or 0.4. A source of another class is ignored.
void CBank::Accumulate(const CBaseItem &source, double a, double b, int mode)
{
    const auto *from = ItemCast<CBank>(&source);
    if (!from)
        return;
    const double ab = a * b;
    AddScaledMonths(expectedOpening, from->expectedOpening, ab);
    AddScaledMonths(expectedCreditInterest, from->expectedCreditInterest, ab);
    AddScaledMonths(expectedDebitInterest, from->expectedDebitInterest, ab);
    AddScaledMonths(expectedAdjustment, from->expectedAdjustment, ab);
    if (mode != 1 && mode != 2)
        return;
    const double f = mode == 1 ? a : ab;
    AddScaledMonths(actualOpening, from->actualOpening, f);
    AddScaledMonths(actualCreditInterest, from->actualCreditInterest, f);
    AddScaledMonths(actualDebitInterest, from->actualDebitInterest, f);
    AddScaledMonths(actualAdjustment, from->actualAdjustment, f);
}

// Covers the eight arrays that Accumulate reads. An array added there must be added here too, or a
// change in it would go unnoticed. Limits and rates are left out because Accumulate does not use
// them.
void CBank::AddToDigest(Digest &digest) const
{
    digest.Add(uint64_t(GetItemClass()));
    for (const MonthArray *values :
         {&expectedOpening, &expectedCreditInterest, &expectedDebitInterest, &expectedAdjustment,
          &actualOpening, &actualCreditInterest, &actualDebitInterest, &actualAdjustment})
        digest.AddAll(*values);
}

// Scales the same eight arrays that Accumulate fills; rates, limits and the two year openings keep
// their values.
void CBank::Scale(double factor)
{
    for (MonthArray *a :
         {&expectedOpening, &expectedCreditInterest, &expectedDebitInterest, &expectedAdjustment,
          &actualOpening, &actualCreditInterest, &actualDebitInterest, &actualAdjustment})
        ScaleMonths(*a, factor);
}

BankTotals CBank::TotalsOf(Database::CYear &year)
{
    // The references point at the year's own lines, so the result must not be used after those
    // lines are gone.
    return {LineOf(year, kTotalInterest), LineOf(year, kTotalOtherIncome),
            LineOf(year, kTotalNetCashMovement), LineOf(year, kTotalBank)};
}

// Net cash movement is only read here, so its months must be complete before the call.
void CBank::Calculate(const Database::CYear &year, Database::CYear *nextYear,
                      const BankTotals &lines)
{
    const Database::CDisplaySettings &flags = year.displaySettings;
    CBank *next = nextYear ? nextYear->GetBank() : nullptr;
    const int start = year.startMonth;
    // The first month is assigned its opening; the later ones receive theirs by addition at the
    // end of each pass.
    expectedOpening[start] = openingExpected;
    actualOpening[start] = openingActual;

    for (int k = 0; k < year.monthCount; ++k) {
        // Arrays are indexed by calendar month, and the year may cross into the next one: a start
        // of 9 with 6 months visits 9, 10, 11, 0, 1, 2.
        const int position = year.startMonth + k;
        const int m = position % 12;
        // Interest rests on the opening balance alone, so a month's own movement first bears
        // interest in the month after.
        const int64_t balance = expectedOpening[m];
        expectedCreditInterest[m] = 0;
        expectedDebitInterest[m] = 0;
        if (balance > 0 && !noCreditInterest) {
            // Rates are hundredths of a percent a year, so 10000 * 12 gives one month's share. A
            // balance of 100050 at 250 (2.5%) yields 208.4375 before Money::Truncate.
            expectedCreditInterest[m] =
                Money::Truncate(double(balance) * (1.0 / 120000.0) * double(creditRate[m]));
        } else if (balance < 0 && !noDebitInterest) {
            // The arranged part and the part beyond the limit bear different rates; the two
            // exact products are added before the one conversion.
            const int64_t overdrawn = Money::WrapNeg(balance);
            const int64_t within = std::min(overdrawn, overdraftLimit[m]);
            // Within the limit the difference is negative and counts as 0. With a limit of 0 the
            // whole overdraft bears the excess rate.
            const int64_t beyond =
                std::max<int64_t>(Money::WrapSub(overdrawn, overdraftLimit[m]), 0);
            const int64_t weighted = Money::WrapAdd(Money::WrapMul(within, overdraftRate[m]),
                                                    Money::WrapMul(beyond, excessRate[m]));
            // Example: 150050 overdrawn, limit 100000, rates 750 and 1500. Within is 100000 and
            // beyond 50050, so weighted is 75000000 + 75075000 = 150075000, or 1250.625 before
            // Money::Truncate.
            expectedDebitInterest[m] = Money::Truncate(double(weighted) * (1.0 / 120000.0));
        }

        using Money::WrapAdd;
        using Money::WrapSub;
        // A month whose figures are not admitted keeps its opening balance.
        int64_t closingActual = actualOpening[m];
        if (flags.ActualAdmitted(m)) {
            closingActual = WrapAdd(
                closingActual,
                WrapSub(WrapAdd(WrapAdd(lines.netCashMovement.actual[m], actualAdjustment[m]),
                                actualCreditInterest[m]),
                        actualDebitInterest[m]));
        }
        int64_t closingExpected = expectedOpening[m];
        if (flags.ForecastAdmitted(m)) {
            // Opening 1000, movement 200, adjustment -50 and credit interest 5 close at 1155.
            // Debit interest is held as a positive amount and therefore subtracted.
            closingExpected = WrapAdd(
                closingExpected,
                WrapSub(WrapAdd(WrapAdd(lines.netCashMovement.expected[m], expectedAdjustment[m]),
                                expectedCreditInterest[m]),
                        expectedDebitInterest[m]));
        }
        // A reconciled month hands its actual closing balance to the next month's forecast, so the
        // forecast restarts from the real figure. The month's own expected balance line still
        // shows closingExpected.
        const int64_t carriedExpected = reconcile[m] ? closingActual : closingExpected;
        if (k + 1 < year.monthCount) {
            const int n = (position + 1) % 12;
            actualOpening[n] = WrapAdd(actualOpening[n], closingActual);
            expectedOpening[n] = WrapAdd(expectedOpening[n], carriedExpected);
        } else if (next) {
            // The last month has no successor in this year, so its balance goes to the next year's
            // openings, which that year's Calculate then places in its first month.
            next->openingActual = WrapAdd(next->openingActual, closingActual);
            next->openingExpected = WrapAdd(next->openingExpected, carriedExpected);
        }

        // The flag also keeps typed actual interest off the line, while the closing balance above
        // includes it whatever the flag says.
        if (!noDebitInterest) {
            lines.interest.expected[m] =
                WrapAdd(lines.interest.expected[m], expectedDebitInterest[m]);
            lines.interest.actual[m] = WrapAdd(lines.interest.actual[m], actualDebitInterest[m]);
        }
        if (!noCreditInterest) {
            lines.otherIncome.expected[m] =
                WrapAdd(lines.otherIncome.expected[m], expectedCreditInterest[m]);
            lines.otherIncome.actual[m] =
                WrapAdd(lines.otherIncome.actual[m], actualCreditInterest[m]);
        }
        lines.balance.expected[m] = WrapAdd(lines.balance.expected[m], closingExpected);
        lines.balance.actual[m] = WrapAdd(lines.balance.actual[m], closingActual);
    }
}

} // namespace Item

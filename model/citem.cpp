/*
 * Holds an item's monthly forecast and actual amounts and turns them into a year's totals and
 * taxes. Amounts are indexed by calendar month, and loops that need a rate walk positions from the
 * year's start month to find the calendar year of each. Entry t of taxRateIndex picks a rate of
 * the company's tax setup t, and the resulting tax goes to the year's tax summary t, so the three
 * lists must keep the same order. Calculate adds to totals and summaries owned by others, which
 * therefore have to be reset before a recalculation.
 */
#include "citem.h"

#include "ccompany.h"
#include "ctaxsum.h"

#include <cmath>

namespace Item {

namespace {

// Money × rate as an exact 64-bit product before the one conversion.
int64_t Percent(int64_t amount, int64_t hundredths)
{
    // Rates are in hundredths of a percent, hence the factor 0.0001: 10000 at 2500 (25 %) gives
    // 25000000, then 2500.
    return Money::Truncate(double(Money::WrapMul(amount, hundredths)) * 0.0001);
}

} // namespace

// A negative count is taken as 0, since the cast to size_t would otherwise make it huge.
CItem::CItem(int taxCount)
    : CBaseItem(kItemClass)
    , taxRateIndex(size_t(std::max(taxCount, 0)), -1)
{ }

void CItem::Serialize(Archive::Archive &ar)
{
    SerializeBaseItem(ar);
    if (ar.IsStoring()) {
        ar.WriteDouble(1.1);
        ar.WriteInt32(sign);
        for (int m = 0; m < 12; ++m) {
            ar.WriteMoney(expected[m]);
            ar.WriteMoney(actual[m]);
            ar.WriteRate(percentage[m]);
            ar.WriteInt32(basis[m]);
        }
        ar.WriteCount(taxRateIndex.size());
        for (int32_t index : taxRateIndex)
            ar.WriteInt32(index);
        return;
    }
    const double version = Database::ReadVersion(ar, 1.1);
    if (version < 1.0)
        return;
    sign = ar.ReadInt32();
    if (version < 1.1) {
        // The oldest records held one basis for the whole year.
        const int32_t all = ar.ReadInt32() == 0 ? kBasisEntered : kBasisIncome;
        basis.fill(all);
    }
    // The twelve months are one fixed-size block: checked once, then decoded.
    const size_t monthBytes = version >= 1.1 ? 28 : 24;
    const uint8_t *month = ar.ReadBlock(12 * monthBytes);
    for (size_t m = 0; m < 12; ++m, month += monthBytes) {
        expected[m] = Archive::Archive::MoneyAt(month);
        actual[m] = Archive::Archive::MoneyAt(month + 8);
        percentage[m] = Archive::Archive::MoneyAt(month + 16);
        if (version >= 1.1)
            basis[m] = Archive::Archive::Int32At(month + 24);
    }
    const size_t taxes = ar.ReadCount(4);
    const uint8_t *index = ar.ReadBlock(4 * taxes);
    taxRateIndex.assign(taxes, -1);
    for (size_t t = 0; t < taxes; ++t)
        taxRateIndex[t] = Archive::Archive::Int32At(index + 4 * t);
}

// Returns 1 and changes nothing when the source is not a CItem. Sign and tax entries belong to the
// whole item and are not copied.
int CItem::CopyMonth(int month, const CBaseItem &source, int sourceMonth)
{
    const auto *from = ItemCast<CItem>(&source);
    if (!from)
        return 1;
    expected[month] = from->expected[sourceMonth];
    actual[month] = from->actual[sourceMonth];
    percentage[month] = from->percentage[sourceMonth];
    basis[month] = from->basis[sourceMonth];
    return 0;
}

int CItem::CopyFrom(const CBaseItem &source, int mode, bool copyActuals, bool copyNames)
{
    const auto *from = ItemCast<CItem>(&source);
    if (!from)
        return 1;
    // The tax entries are taken over in every mode, whereas sign is left as it is. A mode that
    // matches neither branch below leaves the forecast side alone.
    taxRateIndex = from->taxRateIndex;
    if (copyNames) {
        name = from->name;
        hidden = from->hidden;
    }
    for (int m = 0; m < 12; ++m) {
        if (copyActuals)
            actual[m] = from->actual[m];
        if (mode == kCopyForecast) {
            expected[m] = from->expected[m];
            percentage[m] = from->percentage[m];
            basis[m] = from->basis[m];
        } else if (mode == kCopyForecastFromActuals) {
            expected[m] = from->actual[m];
            percentage[m] = from->percentage[m];
            // The copied actuals count as entered amounts; with a percentage basis the next
            // Calculate would overwrite them.
            basis[m] = kBasisEntered;
        }
    }
    return 0;
}

// The basis stays, so a month on a percentage basis works out to 0 until a new percentage is set.
void CItem::ClearMonth(int month)
{
    expected[month] = 0;
    actual[month] = 0;
    percentage[month] = 0;
}

void CItem::ClearInputMonth(int month, bool actualSide)
{
    if (actualSide) {
        actual[month] = 0;
    } else {
        expected[month] = 0;
        percentage[month] = 0;
    }
}

// Percentages and bases survive, which lets Calculate rebuild the forecasts that depend on them.
// Actuals and entered forecasts are not rebuilt by it.
void CItem::ResetForRecalculation(bool, bool clearInputs)
{
    if (clearInputs) {
        expected.fill(0);
        actual.fill(0);
    }
}

// Gives the item's own total and also adds each month to the caller's accumulator. It does not
// look at hidden.
int64_t CItem::SumExpected(MonthArray &accumulator) const
{
    int64_t sum = 0;
    for (int m = 0; m < 12; ++m) {
        accumulator[m] = Money::WrapAdd(accumulator[m], expected[m]);
        sum = Money::WrapAdd(sum, expected[m]);
    }
    return sum;
}

int64_t CItem::SumActual() const
{
    int64_t sum = 0;
    for (int64_t v : actual)
        sum = Money::WrapAdd(sum, v);
    return sum;
}

void CItem::Accumulate(const CBaseItem &source, double a, double b, int mode)
{
    const auto *from = ItemCast<CItem>(&source);
    if (!from || from->hidden)
        return;
    // (a × b) × value, as the products are written.
    AddScaledMonths(expected, from->expected, a * b);
    // Actuals are scaled by a alone in mode 1 and by a * b in mode 2; other modes add the forecast
    // only.
    if (mode == 1 || mode == 2)
        AddScaledMonths(actual, from->actual, mode == 1 ? a : a * b);
}

void CItem::AddToDigest(Digest &digest) const
{
    // The class is shifted up one bit to leave the lowest bit for hidden, so neither can alter the
    // other.
    digest.Add(uint64_t(GetItemClass()) << 1 | (hidden ? 1 : 0));
    digest.AddAll(expected);
    digest.AddAll(actual);
}

void CItem::Scale(double factor)
{
    ScaleMonths(expected, factor);
    ScaleMonths(actual, factor);
}

bool CItem::MoveTaxEntry(int a, int b)
{
    const int count = int(taxRateIndex.size());
    if (a < 0 || a >= count)
        return true;
    const int32_t entry = taxRateIndex[size_t(a)];
    // The target is a position after the erase. Moving 0 after 2 in p, q, r, s inserts at 2 and
    // gives q, r, p, s; moving 3 after 1 also inserts at 2 and gives p, q, s, r. As in the other
    // tax entry methods, true means the index was out of range.
    int target = (b < 0 || b >= count) ? 0 : (b < a ? b + 1 : b);
    taxRateIndex.erase(taxRateIndex.begin() + a);
    taxRateIndex.insert(taxRateIndex.begin() + target, entry);
    return false;
}

bool CItem::AddTaxEntry()
{
    taxRateIndex.push_back(-1);
    return false;
}

bool CItem::RemoveTaxEntry(int index)
{
    if (index < 0 || index >= int(taxRateIndex.size()))
        return true;
    taxRateIndex.erase(taxRateIndex.begin() + index);
    return false;
}

bool CItem::ClearTaxRateIfUsed(int taxIndex, int rateIndex)
{
    if (taxIndex < 0 || taxIndex >= int(taxRateIndex.size()))
        return true;
    // Only an exact match is cleared; higher rate indexes are not shifted here.
    if (taxRateIndex[size_t(taxIndex)] == rateIndex)
        taxRateIndex[size_t(taxIndex)] = -1;
    return false;
}

bool CItem::SetTaxRate(int taxIndex, int rateIndex)
{
    if (taxIndex < 0 || taxIndex >= int(taxRateIndex.size()))
        return true;
    // The rate index is stored unchecked. TaxFactor and Calculate skip an entry whose rate cannot
    // be found.
    taxRateIndex[size_t(taxIndex)] = rateIndex;
    return false;
}

int32_t CItem::GetTaxRate(int taxIndex) const
{
    if (taxIndex < 0 || taxIndex >= int(taxRateIndex.size()))
        return -1;
    return taxRateIndex[size_t(taxIndex)];
}

double CItem::TaxFactor(const Database::CCompany &company, int calendarYear, int month) const
{
    double factor = 1.0;
    for (size_t t = 0; t < taxRateIndex.size(); ++t) {
        if (taxRateIndex[t] < 0)
            continue;
        const Database::CTaxSetup *setup = company.GetTaxSetup(int(t));
        const Database::CTaxRate *rate = setup ? setup->GetRate(taxRateIndex[t]) : nullptr;
        if (!rate)
            continue;
        const double r = double(rate->GetRateAt(calendarYear, month));
        // The order of taxes matters: a simple 500 followed by a compound 1000 gives 1.05 * 1.1 =
        // 1.155, while the reverse order gives 1.1 + 0.05 = 1.15.
        if (setup->compound)
            factor = factor * (1.0 + r * 0.0001);
        else
            factor = factor + r * 0.0001;
    }
    return factor;
}

// Converts the amounts without comparing toExclusive with the year's current mode, so call it once
// per item and only when the mode changes. Months outside monthCount are left alone.
int CItem::ConvertTaxMode(bool toExclusive, const Database::CCompany &company,
                          Database::CYear &year)
{
    for (int k = 0; k < year.monthCount; ++k) {
        const int position = year.startMonth + k;
        const int m = position % 12;
        const double factor = TaxFactor(company, year.CalendarYearOf(position), m);
        if (toExclusive) {
            actual[m] = Money::Truncate(double(actual[m]) / factor);
            expected[m] = Money::Truncate(double(expected[m]) / factor);
        } else {
            actual[m] = Money::Truncate(double(actual[m]) * factor);
            expected[m] = Money::Truncate(double(expected[m]) * factor);
        }
    }
    // Each converted item sets this flag, so during a loop over items it does not tell whether the
    // whole year is done.
    year.displaySettings.taxExclusive = toExclusive;
    return 0;
}

std::u16string TaxCodeOf(const CBaseItem &item, const Database::CTaxSetup *firstTax)
{
    const auto *ordinary = ItemCast<CItem>(&item);
    if (!ordinary || !firstTax)
        return {};
    // Entry 0 can be -1, so this relies on GetRate giving null for it.
    const Database::CTaxRate *rate = firstTax->GetRate(ordinary->GetTaxRate(0));
    return rate ? rate->GetName() : std::u16string();
}

YearTaxRates::YearTaxRates(const Database::CCompany &company, const Database::CYear &year)
{
    m_rates.resize(size_t(company.taxSetups.Count()));
    for (size_t t = 0; t < m_rates.size(); ++t) {
        const Database::CTaxSetup &setup = *company.taxSetups.At(int(t));
        m_rates[t].resize(size_t(setup.RateCount()));
        for (int r = 0; r < setup.RateCount(); ++r) {
            // All twelve months are filled, even for a shorter year, because Calculate reads them
            // all. With startMonth 9, k = 3 is position 12, which is stored under month 0 with the
            // calendar year of position 12. The table is a snapshot and must be built again when
            // taxes or rates change.
            for (int k = 0; k < 12; ++k) {
                const int position = year.startMonth + k;
                m_rates[t][size_t(r)][size_t(position % 12)] =
                    setup.GetRate(r)->GetRateAt(year.CalendarYearOf(position), position % 12);
            }
        }
    }
}

// Works in a fixed order: forecasts, then totals, then taxes, as each step uses the forecasts of
// the first. The expected amounts of baseLine, and the figures of previous, must be final before
// the call. Calling it twice without a reset adds the item twice to the total line and the
// summaries.
void CItem::Calculate(bool taxExclusive, const Database::CCompany &company, Database::CYear &year,
                      const CItem *baseLine, CItem *accumulationLine, const CBaseItem *previous,
                      const YearTaxRates *rates)
{
    if (hidden)
        return;
    const auto *prior = ItemCast<CItem>(previous);

    for (size_t m = 0; m < 12; ++m) {
        const CItem *source = nullptr;
        const MonthArray *base = nullptr;
        switch (basis[m]) {
        case kBasisIncome:
            source = baseLine;
            base = source ? &source->expected : nullptr;
            break;
        case kBasisPreviousForecast:
            source = prior;
            base = source ? &source->expected : nullptr;
            break;
        case kBasisPreviousActual:
            source = prior;
            base = source ? &source->actual : nullptr;
            break;
        default:
            continue; // entered amount
        }
        // A percentage month without a source line becomes 0 and does not keep its old forecast.
        // With a base of 20000 and a percentage of 1500 it becomes 3000.
        expected[m] = base ? Percent((*base)[m], percentage[m]) : 0;
    }

    // The amounts are added as entered, so tax-inclusive figures enter the total line with their
    // tax.
    if (accumulationLine) {
        AddMonths(accumulationLine->expected, expected);
        AddMonths(accumulationLine->actual, actual);
    }

    // The amounts without tax, which the tax is a percentage of.
    MonthArray exA = actual;
    MonthArray exE = expected;
    if (!taxExclusive) {
        for (int k = 0; k < 12; ++k) {
            const int position = year.startMonth + k;
            const size_t m = size_t(position % 12);
            double factor = 1.0;
            // This repeats TaxFactor's formula on the prepared values, and the two must stay in
            // step. A 25 % tax gives 1.25, which turns 12500 into 10000.
            if (rates) {
                for (size_t t = 0; t < taxRateIndex.size(); ++t) {
                    const MonthArray *values = rates->Find(t, taxRateIndex[t]);
                    if (!values)
                        continue;
                    const double r = double((*values)[m]);
                    // Reading compound without a null check relies on rates having been built from
                    // this same company with its present list of taxes.
                    if (company.taxSetups.At(int(t))->compound)
                        factor = factor * (1.0 + r * 0.0001);
                    else
                        factor = factor + r * 0.0001;
                }
            } else {
                factor = TaxFactor(company, year.CalendarYearOf(position), int(m));
            }
            exA[m] = Money::Truncate(double(actual[m]) / factor);
            exE[m] = Money::Truncate(double(expected[m]) / factor);
        }
    }

    // Taxes already charged, on which a compound tax is charged too.
    MonthArray accA{};
    // These sums include simple taxes as well. On 10000, a simple 500 adds 500, then a compound
    // 1000 is charged on 10500 and adds 1050; the total of 1550 agrees with the factor 1.155.
    MonthArray accE{};
    for (size_t t = 0; t < taxRateIndex.size(); ++t) {
        if (taxRateIndex[t] < 0)
            continue;
        CTaxSum *summary = year.GetTaxSum(int(t));
        const Database::CTaxSetup *setup = company.GetTaxSetup(int(t));
        const Database::CTaxRate *rate = setup ? setup->GetRate(taxRateIndex[t]) : nullptr;
        if (!summary || !rate)
            continue;
        // The sign picks the side of the summary for both figures, so a sign of 0 or below counts
        // as an expense.
        MonthArray &taxActual = sign >= 1 ? summary->actualOnSales : summary->actualOnExpenses;
        MonthArray &taxExpected =
            sign >= 1 ? summary->expectedOnSales : summary->expectedOnExpenses;
        const MonthArray *values = rates ? rates->Find(t, taxRateIndex[t]) : nullptr;
        for (int k = 0; k < 12; ++k) {
            const int position = year.startMonth + k;
            // One subtraction is enough because startMonth is at most 11 and k at most 11, which
            // keeps the position below 24.
            const size_t m = size_t(position >= 12 ? position - 12 : position);
            const int64_t r =
                values ? (*values)[m] : rate->GetRateAt(year.CalendarYearOf(position), int(m));
            const int64_t onA = setup->compound ? Money::WrapAdd(exA[m], accA[m]) : exA[m];
            const int64_t onE = setup->compound ? Money::WrapAdd(exE[m], accE[m]) : exE[m];
            const int64_t taxA = Percent(onA, r);
            const int64_t taxE = Percent(onE, r);
            accA[m] = Money::WrapAdd(accA[m], taxA);
            accE[m] = Money::WrapAdd(accE[m], taxE);
            // Added to what earlier items left in the summary, not assigned, since many items can
            // share one tax.
            taxActual[m] = Money::WrapAdd(taxActual[m], taxA);
            taxExpected[m] = Money::WrapAdd(taxExpected[m], taxE);
        }
    }
}

} // namespace Item

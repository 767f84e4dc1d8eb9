/*
 * Keeps a company's years, tax setups and ledger matchings in step. The tax setup at an index
 * belongs to the kTax item at the same index in the years, and matchings point at those summaries
 * by index too. Adding, removing or moving a tax therefore has to change the lists alike and
 * renumber the matchings. Status results are 0 for success and 1 for failure.
 */
#include "ccompany.h"

#include "citem.h"
#include "modelerror.h"
#include "siblings.h"

namespace Database {

void CCompany::Serialize(Archive::Archive &ar)
{
    SerializeBase(ar);
    if (ar.IsStoring()) {
        ar.WriteDouble(1.0);
        ar.WriteDouble(share);
        ar.WriteObjectList(taxSetups.Raw());
        ar.WriteObjectList(years.Raw());
        ar.WriteString(importPath);
        ar.WriteString(importPackage);
        ar.WriteBool(importTaxInclusive);
        matchings.Serialize(ar);
        return;
    }
    if (ReadVersion(ar, 1.0) < 1.0)
        return;
    share = ar.ReadDouble();
    ar.ReadObjectList(taxSetups.Raw());
    ar.ReadObjectList(years.Raw());
    importPath = ar.ReadString();
    importPackage = ar.ReadString();
    importTaxInclusive = ar.ReadBool();
    // The same call serves both directions, so it has to stay last here as it is when storing.
    matchings.Serialize(ar);
}

const CYear &CCompany::GetYear(int index) const
{
    const CYear *year = years.At(index);
    if (!year)
        throw ModelError(kNotFound);
    return *year;
}

int CCompany::AddYear(int32_t label, int32_t start, int32_t count, int copyMode)
{
    // Fetched before the append, after which Last would give the new year itself.
    const CYear *prior = years.Last();
    CYear &year = years.Append(std::make_unique<CYear>());
    if (prior) {
        // A copy with structure takes over the prior year's settings, items and graphs.
        if (year.CopyYear(*prior, copyMode, false, true) != 0) {
            // Drops the partly copied year, so a failure leaves the list as it was.
            years.RemoveLast();
            return 1;
        }
    }
    // Set after the copy, so that nothing taken over from the prior year can replace them.
    year.yearNumber = label;
    year.startMonth = start;
    year.monthCount = count;
    year.ClearMonthsOutside();

    // The first month continues the prior year's last month; every later month the one
    // before it.
    const int first = start % 12;
    if (prior && copyMode != Item::kCopyNoForecast) {
        // A prior year starting at 3 with 12 months ends at (3 + 12 - 1) % 12 = 2.
        const int priorLast = (prior->startMonth + prior->monthCount - 1) % 12;
        year.displaySettings.CopyMonthFlags(first, prior->displaySettings, priorLast);
    } else {
        year.displaySettings.SetMonthFlags(first, true);
    }
    // Runs in ascending order, so the first month's flags spread through the year. With start 10
    // and count 4, month 11 copies 10, 0 copies 11, and 1 copies 0.
    for (int p = start + 1; p < start + count; ++p)
        year.displaySettings.CopyMonthFlags(p % 12, year.displaySettings, (p - 1) % 12);
    return 0;
}

int CCompany::RemoveYear(int index)
{
    return years.Remove(index) ? 0 : 1;
}

// Pairs years and tax setups by position and appends those the target lacks; surplus ones in the
// target stay. Years created here are also copied with their structure.
int CCompany::CopyCompany(const CCompany &source, int mode, bool copyActuals, bool copyNames)
{
    if (&source == this)
        return 0;
    if (copyNames) {
        name = source.name;
        share = source.share;
    }
    int failed = 0;
    for (int y = 0; y < source.years.Count(); ++y) {
        CYear *target = years.At(y);
        const bool created = !target;
        if (created)
            target = &years.Append(std::make_unique<CYear>());
        // A failed year is remembered but does not stop the rest, so a result of 1 can leave a
        // partly copied company.
        failed |= target->CopyYear(*source.years.At(y), mode, copyActuals, created);
    }
    for (int t = 0; t < source.taxSetups.Count(); ++t) {
        CTaxSetup *target = taxSetups.At(t);
        if (!target)
            target = &taxSetups.Append(std::make_unique<CTaxSetup>());
        target->CopyTaxSetup(*source.taxSetups.At(t));
    }
    return failed;
}

int CCompany::AddTax(std::u16string_view taxName, int32_t periodStart, int32_t periodLength,
                     int32_t paymentDelay, bool compound)
{
    auto setup = std::make_unique<CTaxSetup>();
    if (!taxName.empty())
        setup->name = taxName;
    setup->periodStart = periodStart;
    setup->periodLength = periodLength;
    setup->paymentDelay = paymentDelay;
    setup->compound = compound;
    // The summaries carry the tax's name, "Tax" included.
    const std::u16string summaryName = setup->name;
    taxSetups.Append(std::move(setup));
    // The second function takes a summary back out of a year, for when adding fails partway.
    const int failed = AddToAll(
        years, [&](CYear &y) { return y.AddItem(summaryName, Item::kTax); },
        [](CYear &y) { y.RemoveLastItem(Item::kTax); });
    // Without its summaries the setup must go too, or later indexes would no longer pair up.
    if (failed)
        taxSetups.RemoveLast();
    return failed;
}

void CCompany::RemoveLastTax()
{
    taxSetups.RemoveLast();
    for (const auto &year : years)
        year->RemoveLastItem(Item::kTax);
}

// An empty name or a negative number leaves that setting as it is; compound has no such value and
// is set on every call.
int CCompany::EditTax(int index, std::u16string_view taxName, int32_t periodStart,
                      int32_t periodLength, int32_t paymentDelay, bool compound)
{
    CTaxSetup *setup = taxSetups.At(index);
    if (!setup)
        return 1;
    if (!taxName.empty())
        setup->name = taxName;
    if (periodStart >= 0)
        setup->periodStart = periodStart;
    if (periodLength >= 0)
        setup->periodLength = periodLength;
    if (paymentDelay >= 0)
        setup->paymentDelay = paymentDelay;
    setup->compound = compound;
    return ApplyToAll(years,
                      [&](CYear &y) { return y.EditItem(Item::kTax, index, taxName, -1, -1, -1); });
}

int CCompany::RemoveTax(int index)
{
    // Removing the setup first also checks the index, so a bad one changes nothing.
    if (!taxSetups.Remove(index))
        return 1;
    // Ledgers matched to the removed summary become unmatched; later summaries move up.
    std::erase_if(matchings.matchings,
                  [&](const Matching &m) { return m.kind == Item::kTax && m.index == index; });
    // After removing tax 1, a matching to 2 becomes 1. The erasing has to come first, or this
    // renumbered matching would be erased as well.
    for (Matching &m : matchings.matchings) {
        if (m.kind == Item::kTax && m.index > index)
            --m.index;
    }
    return ApplyToAll(years, [&](CYear &y) { return y.RemoveItem(Item::kTax, index); });
}

int CCompany::MoveTax(int a, int b)
{
    const int count = taxSetups.Count();
    if (!taxSetups.MoveAfter(a, b, true))
        return 1;
    // Matchings follow their summaries: a lands after b (at the head when b is absent) and
    // the summaries between close up or make room.
    const int target = (b < 0 || b >= count) ? 0 : (b < a ? b + 1 : b);
    // With five taxes, moving 3 after 0 gives target 1: 3 becomes 1, 1 becomes 2 and 2 becomes 3.
    // Moving 1 after 3 gives target 3: 1 becomes 3, 2 becomes 1 and 3 becomes 2. The else chain
    // shifts a matching at most once.
    for (Matching &m : matchings.matchings) {
        if (m.kind != Item::kTax || m.index < 0 || m.index >= count)
            continue;
        if (m.index == a)
            m.index = target;
        else if (target < a && m.index >= target && m.index < a)
            ++m.index;
        else if (target > a && m.index > a && m.index <= target)
            --m.index;
    }
    return ApplyToAll(years, [&](CYear &y) { return y.MoveItem(Item::kTax, a, b); });
}

int CCompany::AddRate(int taxIndex, std::u16string_view code)
{
    CTaxSetup *setup = taxSetups.At(taxIndex);
    if (!setup)
        return 1;
    setup->AddRate(std::u16string(code));
    return 0;
}

int CCompany::RemoveRate(int taxIndex, int rateIndex)
{
    CTaxSetup *setup = taxSetups.At(taxIndex);
    if (!setup || !setup->rates.Remove(rateIndex))
        return 1;
    int failed = 0;
    for (const auto &year : years) {
        // Relies on the kinds from kIncome to kCapitalPayment being consecutive numbers.
        for (int kind = Item::kIncome; kind <= Item::kCapitalPayment; ++kind) {
            for (const auto &item : year->items[size_t(kind)]) {
                // Has to precede the shift below: an entry just moved down to rateIndex would
                // otherwise be cleared. With rate 1 removed, an entry of 1 is cleared and one of 3
                // becomes 2.
                failed |= item->ClearTaxRateIfUsed(taxIndex, rateIndex) ? 1 : 0;
                // The later codes moved up one place; the item keeps the code it had.
                auto *ordinary = Item::ItemCast<Item::CItem>(item);
                // Items of another class yield -1, which is never above rateIndex, so ordinary is
                // not null where it is used below.
                const int32_t entry = ordinary ? ordinary->GetTaxRate(taxIndex) : -1;
                if (entry > rateIndex)
                    ordinary->SetTaxRate(taxIndex, entry - 1);
            }
        }
    }
    return failed;
}

int CCompany::AddSubRate(int taxIndex, int rateIndex, int32_t year, int32_t month, int64_t rate)
{
    CTaxSetup *setup = taxSetups.At(taxIndex);
    // A missing setup counts as failure; otherwise the setup's own status is passed on.
    return setup ? setup->AddSubRate(rateIndex, year, month, rate) : 1;
}

int CCompany::ReplaceRate(int taxIndex, int rateIndex, const CTaxRate &source)
{
    CTaxSetup *setup = taxSetups.At(taxIndex);
    return setup ? setup->ReplaceRate(rateIndex, source) : 1;
}

int CCompany::AddRateCopy(int taxIndex, const CTaxRate &source)
{
    CTaxSetup *setup = taxSetups.At(taxIndex);
    if (!setup)
        return 1;
    setup->AddRateCopy(source);
    return 0;
}

// Leaves the years alone, since the setup keeps its index and so its pairing with their summaries.
int CCompany::CopyTaxSetup(int taxIndex, const CTaxSetup &source)
{
    CTaxSetup *setup = taxSetups.At(taxIndex);
    if (!setup)
        return 1;
    setup->CopyTaxSetup(source);
    return 0;
}

} // namespace Database

/*
 * Stores taxes as three nested levels: a setup with its period settings, its rates by code, and
 * each rate's values with the year and month they start from. Serialize handles each level's own
 * version and passes the lists down. Copies are deep, so a copied setup shares no rate objects
 * with its source.
 */
#include "ctaxsetup.h"

namespace Database {

void CTaxSubRate::Serialize(Archive::Archive &ar)
{
    SerializeBase(ar);
    if (ar.IsStoring()) {
        ar.WriteDouble(1.0);
        ar.WriteInt32(fromYear);
        ar.WriteInt32(fromMonth);
        ar.WriteRate(rate);
        return;
    }
    if (ReadVersion(ar, 1.0) < 1.0)
        return;
    fromYear = ar.ReadInt32();
    fromMonth = ar.ReadInt32();
    rate = ar.ReadRate();
}

void CTaxRate::Serialize(Archive::Archive &ar)
{
    SerializeBase(ar);
    if (ar.IsStoring()) {
        ar.WriteDouble(1.1);
        ar.WriteString(code);
        ar.WriteObjectList(subRates.Raw());
        return;
    }
    const double version = ReadVersion(ar, 1.1);
    // Version 1.1 stores a list of sub-rates; 1.0 stores a single value, which becomes a one-entry
    // list.
    if (version >= 1.1) {
        code = ar.ReadString();
        ar.ReadObjectList(subRates.Raw());
    } else if (version >= 1.0) {
        // The first edition had one value per code.
        code = ar.ReadString();
        subRates.Clear();
        auto only = std::make_unique<CTaxSubRate>();
        only->rate = ar.ReadRate();
        subRates.Append(std::move(only));
    }
}

// Scans the whole list and lets the last entry already in force win, so entries must stand in
// ascending date order. With entries from 2020/1 and 2021/7, 2021/6 yields the first, 2021/7 the
// second, and 2019/12 yields 0.
int64_t CTaxRate::GetRateAt(int year, int month) const
{
    int64_t rate = 0;
    for (const auto &sub : subRates) {
        if (sub->fromYear < year || (sub->fromYear == year && month >= sub->fromMonth))
            rate = sub->rate;
    }
    return rate;
}

void CTaxRate::CopyRate(const CTaxRate &source)
{
    code = source.code;
    // Source must be a different object, since clearing would empty its list before it is copied.
    subRates.Clear();
    for (const auto &sub : source.subRates)
        subRates.Append(std::make_unique<CTaxSubRate>(*sub));
}

void CTaxSetup::Serialize(Archive::Archive &ar)
{
    SerializeBase(ar);
    if (ar.IsStoring()) {
        ar.WriteDouble(1.0);
        ar.WriteInt32(periodStart);
        ar.WriteInt32(periodLength);
        ar.WriteInt32(paymentDelay);
        ar.WriteBool(compound);
        ar.WriteObjectList(rates.Raw());
        return;
    }
    // Cleared before the version check, so even a record below 1.0 leaves no earlier rates behind.
    rates.Clear();
    if (ReadVersion(ar, 1.0) < 1.0)
        return;
    periodStart = ar.ReadInt32();
    periodLength = ar.ReadInt32();
    paymentDelay = ar.ReadInt32();
    compound = ar.ReadBool();
    ar.ReadObjectList(rates.Raw());
}

void CTaxSetup::AddRate(std::u16string code)
{
    rates.Append(std::make_unique<CTaxRate>(std::move(code)));
}

int CTaxSetup::AddSubRate(int rateIndex, int32_t year, int32_t month, int64_t rate)
{
    CTaxRate *target = rates.At(rateIndex);
    if (!target)
        return 1;
    auto sub = std::make_unique<CTaxSubRate>();
    sub->fromYear = year;
    sub->fromMonth = month;
    sub->rate = rate;
    // Appended without sorting; the order of calls therefore decides which entry GetRateAt picks.
    target->subRates.Append(std::move(sub));
    return 0;
}

int CTaxSetup::ReplaceRate(int rateIndex, const CTaxRate &source)
{
    CTaxRate *target = rates.At(rateIndex);
    if (!target)
        return 1;
    // Replacing a rate with itself counts as success and skips CopyRate, which would lose its
    // sub-rates.
    if (target != &source)
        target->CopyRate(source);
    return 0;
}

void CTaxSetup::AddRateCopy(const CTaxRate &source)
{
    // The placeholder code is overwritten by CopyRate.
    auto copy = std::make_unique<CTaxRate>(u"tmp");
    copy->CopyRate(source);
    rates.Append(std::move(copy));
}

void CTaxSetup::CopyTaxSetup(const CTaxSetup &source)
{
    // Copying onto itself would clear the very rates about to be read.
    if (&source == this)
        return;
    rates.Clear();
    for (const auto &rate : source.rates)
        AddRateCopy(*rate);
    name = source.name;
    periodStart = source.periodStart;
    periodLength = source.periodLength;
    paymentDelay = source.paymentDelay;
    compound = source.compound;
}

} // namespace Database

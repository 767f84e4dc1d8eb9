#include "ccompany.h"

#include "modelerror.h"

namespace Database {

void CCompany::Serialize(Storage::Archive &ar)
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
    matchings.Serialize(ar);
}

CYear &CCompany::GetYear(int index) const
{
    CYear *year = years.At(index);
    if (!year)
        throw ModelError(kNotFound);
    return *year;
}

int CCompany::AddYear(int32_t label, int32_t start, int32_t count, int copyMode)
{
    const CYear *prior = years.Last();
    CYear &year = years.Append(std::make_unique<CYear>());
    if (prior) {
        // A copy with structure takes over the prior year's settings, items and graphs.
        if (year.CopyYear(*prior, copyMode, false, true) != 0) {
            years.RemoveLast();
            return 1;
        }
    }
    year.yearNumber = label;
    year.startMonth = start;
    year.monthCount = count;
    year.ClearMonthsOutside();

    // The first month continues the prior year's last month; every later month the one
    // before it.
    const int first = start % 12;
    if (prior && copyMode > 0) {
        const int priorLast = (prior->startMonth + prior->monthCount - 1) % 12;
        year.displaySettings.CopyMonthFlags(first, prior->displaySettings, priorLast);
    } else {
        year.displaySettings.SetMonthFlags(first, true);
    }
    for (int p = start + 1; p < start + count; ++p)
        year.displaySettings.CopyMonthFlags(p % 12, year.displaySettings, (p - 1) % 12);
    return 0;
}

int CCompany::RemoveYear(int index)
{
    return years.Remove(index) ? 0 : 1;
}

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

} // namespace Database

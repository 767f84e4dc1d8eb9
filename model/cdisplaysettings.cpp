/*
 * Stores a year's format flags and its flags per calendar month, and copies or extends them when a
 * year is edited. The month methods index by calendar month 0 to 11, so callers must wrap a
 * position in the year first.
 */
#include "cdisplaysettings.h"

#include <cassert>

#include "cbase.h"

namespace Database {

void CDisplaySettings::Serialize(Archive::Archive &ar)
{
    if (ar.IsStoring()) {
        ar.WriteDouble(1.0);
        ar.WriteBool(taxExclusive);
        ar.WriteBool(yearBrackets);
        ar.WriteBool(yearCents);
        ar.WriteBool(allMonths);
        for (bool flag : extraFlags)
            ar.WriteBool(flag);
        // The flags are interleaved month by month, and the read loop must follow the same order.
        for (size_t m = 0; m < 12; ++m) {
            ar.WriteBool(actualFlag[m]);
            ar.WriteBool(forecastFlag[m]);
            ar.WriteBool(monthFlag3[m]);
        }
        return;
    }
    // An older record ends the read here, so every flag keeps the value it already had.
    if (ReadVersion(ar, 1.0) < 1.0)
        return;
    taxExclusive = ar.ReadBool();
    yearBrackets = ar.ReadBool();
    yearCents = ar.ReadBool();
    allMonths = ar.ReadBool();
    for (bool &flag : extraFlags)
        flag = ar.ReadBool();
    for (size_t m = 0; m < 12; ++m) {
        actualFlag[m] = ar.ReadBool();
        forecastFlag[m] = ar.ReadBool();
        monthFlag3[m] = ar.ReadBool();
    }
}

void CDisplaySettings::CopyFrom(const CDisplaySettings &source)
{
    // The assignment below overwrites allMonths too, so it is saved first.
    const bool keep = allMonths;
    *this = source;
    allMonths = keep;
}

void CDisplaySettings::SetMonthFlags(int month, bool on)
{
    actualFlag[size_t(month)] = on;
    forecastFlag[size_t(month)] = on;
    monthFlag3[size_t(month)] = on;
}

void CDisplaySettings::CopyMonthFlags(int month, const CDisplaySettings &source, int sourceMonth)
{
    actualFlag[size_t(month)] = source.actualFlag[size_t(sourceMonth)];
    forecastFlag[size_t(month)] = source.forecastFlag[size_t(sourceMonth)];
    monthFlag3[size_t(month)] = source.monthFlag3[size_t(sourceMonth)];
}

void CDisplaySettings::ExtendMonths(int startMonth, int oldCount, int newCount)
{
    assert(startMonth >= 0 && oldCount >= 1);
    // Going upwards carries the last old month forward: start 10 growing from 2 to 4 months fills
    // month 0 from 11, then month 1 from 0.
    for (int p = startMonth + oldCount; p < startMonth + newCount; ++p)
        CopyMonthFlags(p % 12, *this, (p - 1) % 12);
}

} // namespace Database

#pragma once

#include "archive/archive.h"

#include <array>

namespace Database {

/** A year's number-format flags and the per-month flags the computations read. */
class CDisplaySettings : public Archive::ArchiveObject
{
public:
    bool taxExclusive = true;
    bool yearBrackets = true;
    bool yearCents = true;
    bool allMonths = true;
    std::array<bool, 12> actualFlag = Filled(true);
    std::array<bool, 12> forecastFlag = Filled(true);
    std::array<bool, 12> monthFlag3 = Filled(true);
    std::array<bool, 8> extraFlags = {true, true, true, true, true, true, false, false};

    std::string_view ClassName() const override { return "CDisplaySettings"; }
    void Serialize(Archive::Archive &ar) override;

    /** Copies everything but allMonths, which the target keeps. */
    void CopyFrom(const CDisplaySettings &source);
    /** The month's actual figures count (A) and its forecast figures count (F). */
    bool ActualAdmitted(int month) const { return actualFlag[size_t(month)] || allMonths; }
    bool ForecastAdmitted(int month) const { return forecastFlag[size_t(month)] || allMonths; }
    /** Sets the three per-month flags of a month. */
    void SetMonthFlags(int month, bool on);
    /** Month takes the three per-month flags of sourceMonth of source. */
    void CopyMonthFlags(int month, const CDisplaySettings &source, int sourceMonth);
    /**
     * A year starting at startMonth grows from oldCount to newCount months: each added month
     * takes the three per-month flags of the month before it.
     */
    void ExtendMonths(int startMonth, int oldCount, int newCount);

private:
    static constexpr std::array<bool, 12> Filled(bool value)
    {
        std::array<bool, 12> flags{};
        flags.fill(value);
        return flags;
    }
};

} // namespace Database

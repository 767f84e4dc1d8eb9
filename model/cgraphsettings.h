#pragma once

#include "cbase.h"

#include <array>

namespace Database {

/** Stored graph choices of a year: three sets of 18 lines. Only stored, restored and copied. */
class CGraphSettings : public CBase
{
public:
    CGraphSettings();

    using LineMonths = std::array<std::array<bool, 12>, 18>;
    std::array<LineMonths, 3> monthFlags; // [set][line][calendar month]
    std::array<std::array<bool, 18>, 3> lineFlags{}; // [set][line]
    std::array<std::array<int32_t, 18>, 3> lineValues{}; // [set][line]

    std::string_view ClassName() const override { return "CGraphSettings"; }
    void Serialize(Archive::Archive &ar) override;

    void CopyFrom(const CGraphSettings &source) { *this = source; }
    /** Month takes sourceMonth's flags of every set and line. */
    void CopyMonth(int month, const CGraphSettings &source, int sourceMonth);
};

} // namespace Database

#pragma once

#include "cbase.h"
#include "cmatchinglist.h"
#include "ctaxsetup.h"
#include "cyear.h"
#include "ownedlist.h"

namespace Database {

/** A company of a scenario: its years, its taxes and its remembered import settings. */
class CCompany : public CBase
{
public:
    std::u16string importPath;
    std::u16string importPackage;
    bool importTaxInclusive = false;
    CMatchingList matchings;
    double share = 1.0;
    OwnedList<CYear> years;
    OwnedList<CTaxSetup> taxSetups;

    std::string_view ClassName() const override { return "CCompany"; }
    void Serialize(Storage::Archive &ar) override;

    CYear &GetYear(int index) const; // raises "Not Found"
    int YearCount() const { return years.Count(); }
    CTaxSetup *GetTaxSetup(int index) const { return taxSetups.At(index); }

    /** Appends a year after the last one, copying the prior year by copy mode (0, 1, 2). */
    int AddYear(int32_t label, int32_t start, int32_t count, int copyMode);
    int RemoveYear(int index);

    /**
     * Copies another company into this one: names and share when copyNames; every year into
     * the year at the same position (created when missing) and every tax setup likewise.
     * mode and copyActuals as for an item copy.
     */
    int CopyCompany(const CCompany &source, int mode, bool copyActuals, bool copyNames);
};

} // namespace Database

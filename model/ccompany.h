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
    void Serialize(Archive::Archive &ar) override;

    const CYear &GetYear(int index) const; // raises "Not Found"
    CYear &GetYear(int index) { return const_cast<CYear &>(std::as_const(*this).GetYear(index)); }
    int YearCount() const { return years.Count(); }
    const CTaxSetup *GetTaxSetup(int index) const { return taxSetups.At(index); }
    CTaxSetup *GetTaxSetup(int index) { return taxSetups.At(index); }

    /** Appends a year after the last one, copying the prior year by copy mode (0, 1, 2). */
    int AddYear(int32_t label, int32_t start, int32_t count, int copyMode);
    int RemoveYear(int index);

    /**
     * Copies another company into this one: names and share when copyNames; every year into
     * the year at the same position (created when missing) and every tax setup likewise.
     * mode and copyActuals as for an item copy.
     */
    int CopyCompany(const CCompany &source, int mode, bool copyActuals, bool copyNames);

    // Taxes. Tax setup t belongs to tax summary t (kind 7) of every year; operations that
    // change the list of taxes change the summaries and the items' tax entries with it.
    /** Appends a tax setup (an empty name gives "Tax") and its summary in every year. */
    int AddTax(std::u16string_view taxName, int32_t periodStart, int32_t periodLength,
               int32_t paymentDelay, bool compound);
    /** Undoes AddTax: removes the last tax setup and the last summary of every year. */
    void RemoveLastTax();
    /**
     * A non-empty name renames the tax and its summaries; a number below 0 keeps its field;
     * compound is always replaced.
     */
    int EditTax(int index, std::u16string_view taxName, int32_t periodStart, int32_t periodLength,
                int32_t paymentDelay, bool compound);
    int RemoveTax(int index);
    /** Moves tax a after tax b (to the head when b is absent), summaries and entries alike. */
    int MoveTax(int a, int b);
    int AddRate(int taxIndex, std::u16string_view code);
    /**
     * Removes a rate code. Items that used it are left without a rate for that tax; items
     * that used a later code of the tax keep it under its new position.
     */
    int RemoveRate(int taxIndex, int rateIndex);
    int AddSubRate(int taxIndex, int rateIndex, int32_t year, int32_t month, int64_t rate);
    int ReplaceRate(int taxIndex, int rateIndex, const CTaxRate &source);
    int AddRateCopy(int taxIndex, const CTaxRate &source);
    /** Tax setup taxIndex becomes a copy of source (rates, name, period and compound). */
    int CopyTaxSetup(int taxIndex, const CTaxSetup &source);
};

} // namespace Database

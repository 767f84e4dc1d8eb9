#pragma once

#include "cbase.h"
#include "ownedlist.h"

namespace Database {

/** A rate value in force from a calendar month on. */
class CTaxSubRate : public CBase
{
public:
    int32_t fromYear = 1950;
    int32_t fromMonth = 0; // calendar month 0..11
    int64_t rate = 0; // hundredths of a percent

    std::string_view ClassName() const override { return "CTaxSubRate"; }
    void Serialize(Archive::Archive &ar) override;
};

/** A rate code of a tax, with its dated values in the order they were added. */
class CTaxRate : public CBase
{
public:
    explicit CTaxRate(std::u16string code = u"N")
        : code(std::move(code))
    { }

    std::u16string code;
    OwnedList<CTaxSubRate> subRates;

    std::string_view ClassName() const override { return "CTaxRate"; }
    void Serialize(Archive::Archive &ar) override;
    std::u16string GetName() const override { return code; }

    /** The rate in force in calendar (year, month): the last qualifying value in list order. */
    int64_t GetRateAt(int year, int month) const;
    /** Takes the source's code and copies of its sub-rates. */
    void CopyRate(const CTaxRate &source);
};

/** One tax of a company: its rate codes, period, payment delay and compounding. */
class CTaxSetup : public CBase
{
public:
    explicit CTaxSetup(std::u16string taxName = u"Tax") { name = std::move(taxName); }

    OwnedList<CTaxRate> rates;
    int32_t periodStart = 0;
    int32_t periodLength = 1;
    int32_t paymentDelay = 0;
    bool compound = false;

    std::string_view ClassName() const override { return "CTaxSetup"; }
    void Serialize(Archive::Archive &ar) override;

    const CTaxRate *GetRate(int index) const { return rates.At(index); }
    CTaxRate *GetRate(int index) { return rates.At(index); }
    int RateCount() const { return rates.Count(); }
    void AddRate(std::u16string code);
    /** Appends a sub-rate to rate rateIndex; 1 when the rate is absent. */
    int AddSubRate(int rateIndex, int32_t year, int32_t month, int64_t rate);
    /** Rate rateIndex takes the source's code and sub-rates; 1 when absent. */
    int ReplaceRate(int rateIndex, const CTaxRate &source);
    void AddRateCopy(const CTaxRate &source);
    /** Replaces rates, name, period fields and compound by copies of the source's. */
    void CopyTaxSetup(const CTaxSetup &source);
};

} // namespace Database

#pragma once

#include "cbaseitem.h"
#include "rateindexlist.h"

#include <string>
#include <vector>

namespace Database {
class CTaxSetup;
} // namespace Database

namespace Item {

/**
 * The value of every rate code of every tax of a company in each calendar month of one year.
 * The recalculation looks them up once per year instead of once per item and month.
 */
class YearTaxRates
{
public:
    YearTaxRates(const Database::CCompany &company, const Database::CYear &year);
    /** The rate's 12 monthly values, or null when the tax or the rate does not exist. */
    const MonthArray *Find(size_t tax, int32_t rate) const
    {
        if (tax >= m_rates.size() || rate < 0 || size_t(rate) >= m_rates[tax].size())
            return nullptr;
        return &m_rates[tax][size_t(rate)];
    }

private:
    std::vector<std::vector<MonthArray>> m_rates; // [tax][rate][calendar month]
};

/** An ordinary item (kinds 0 to 6) or one of a year's total lines (kind 11). */
class CItem final : public CBaseItem
{
public:
    static constexpr ItemClass kItemClass = ItemClass::Item;
    /** A new item with taxCount entries of -1 ("no rate"). */
    explicit CItem(int taxCount = 0);

    int32_t sign = 1;
    MonthArray expected{};
    MonthArray actual{};
    MonthArray percentage{}; // hundredths of a percent
    std::array<int32_t, 12>
        basis{}; // 0 entered, 1 % of income, 2 % of last year's forecast, 3 actual
    RateIndexList taxRateIndex; // one rate index per tax summary, -1 for none

    std::string_view ClassName() const override { return "CItem"; }
    void Serialize(Archive::Archive &ar) override;

    int CopyMonth(int month, const CBaseItem &source, int sourceMonth) override;
    int CopyFrom(const CBaseItem &source, int mode, bool copyActuals, bool copyNames) override;
    void ClearMonth(int month) override;
    void ClearInputMonth(int month, bool actualSide) override;
    void ResetForRecalculation(bool firstYear, bool clearInputs) override;
    int64_t SumExpected(MonthArray &accumulator) const override;
    int64_t SumActual() const override;
    void Accumulate(const CBaseItem &source, double a, double b, int mode) override;
    void AddToDigest(Digest &digest) const override;
    void Scale(double factor) override;
    int ConvertTaxMode(bool toExclusive, const Database::CCompany &company,
                       Database::CYear &year) override;
    bool MoveTaxEntry(int a, int b) override;
    bool AddTaxEntry() override;
    bool RemoveTaxEntry(int index) override;
    bool ClearTaxRateIfUsed(int taxIndex, int rateIndex) override;
    bool SetTaxRate(int taxIndex, int rateIndex) override;

    /** Entry t, or -1 when absent. */
    int32_t GetTaxRate(int taxIndex) const;
    /**
     * The factor between tax-inclusive and tax-exclusive amounts in calendar (year, month):
     * 1.0, plus each simple rate, times (1 + rate) for each compound one, over the item's
     * entries whose tax setup and rate exist.
     */
    double TaxFactor(const Database::CCompany &company, int calendarYear, int month) const;

    /**
     * The item's part of a year's recalculation: forecasts from percentages (basis 1 of
     * baseLine, 2 and 3 of previous), its figures added to accumulationLine, and its tax added
     * to the year's tax summaries, on sales when sign >= 1 and on expenses otherwise.
     * taxExclusive tells whether the figures were entered without tax. previous is the item
     * at the same kind and position in the year before; null (or not a CItem) in a company's
     * first year. A missing line is skipped; a hidden item does nothing.
     */
    void Calculate(bool taxExclusive, const Database::CCompany &company, Database::CYear &year,
                   const CItem *baseLine, CItem *accumulationLine, const CBaseItem *previous,
                   const YearTaxRates *rates = nullptr);
};

/**
 * The tax code shown beside an item: the code of the rate an ordinary item uses for the first
 * tax, looked up in firstTax (its company's first tax setup); empty for other items, an item
 * without a rate for that tax, or no tax setup.
 */
std::u16string TaxCodeOf(const CBaseItem &item, const Database::CTaxSetup *firstTax);

} // namespace Item

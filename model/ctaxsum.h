#pragma once

#include "cbaseitem.h"

namespace Database {
class CTaxSetup;
} // namespace Database

namespace Item {

class CItem;

/** A year's summary of one tax (kind 7): tax on sales and expenses, payments and refunds. */
class CTaxSum final : public CBaseItem
{
public:
    static constexpr ItemClass kItemClass = ItemClass::TaxSum;
    CTaxSum()
        : CBaseItem(kItemClass)
    { }

    MonthArray expectedOnSales{};
    MonthArray expectedOnExpenses{};
    MonthArray expectedPayments{};
    MonthArray expectedRefunds{};
    MonthArray expectedAdjustments{};
    MonthArray actualOnSales{};
    MonthArray actualOnExpenses{};
    MonthArray actualPayments{};
    MonthArray actualRefunds{};
    MonthArray actualAdjustments{};
    MonthFlags useActual{};
    int32_t displayState = 1;

    std::string_view ClassName() const override { return "CTaxSum"; }
    void Serialize(Archive::Archive &ar) override;

    int CopyMonth(int month, const CBaseItem &source, int sourceMonth) override;
    int CopyFrom(const CBaseItem &source, int mode, bool copyActuals, bool copyNames) override;
    void ClearMonth(int month) override;
    void ClearInputMonth(int month, bool actualSide) override;
    void ResetForRecalculation(bool firstYear, bool clearInputs) override;
    void Accumulate(const CBaseItem &source, double a, double b, int mode) override;
    void AddToDigest(Digest &digest) const override;
    void Scale(double factor) override;
    int32_t *GetDisplayState() override { return &displayState; }

    /**
     * Schedules the tax of each of the year's months as a payment (tax on sales) and a refund
     * (tax on expenses) at the end of its tax period plus the payment delay, here or, past
     * the year's last month, in next (dropped when there is none), and adds the month's
     * effect to taxLine. Runs after every ordinary item of the year has added its tax; does
     * nothing when hidden or without a setup.
     */
    void Calculate(bool taxExclusive, const Database::CYear &year, const Database::CTaxSetup *setup,
                   CTaxSum *next, CItem *taxLine);
};

} // namespace Item

#pragma once

#include "cbaseitem.h"

namespace Item {

/** The year's bank account (kind 8): balances carried month to month, with interest. */
class CBank : public CBaseItem
{
public:
    CBank();

    int64_t openingActual = 0;
    int64_t openingExpected = 0;
    MonthArray actualCreditInterest{};
    MonthArray actualDebitInterest{};
    MonthArray actualAdjustment{};
    MonthArray actualOverdraftLimit{};
    MonthArray expectedAdjustment{};
    MonthArray overdraftLimit{};
    MonthArray overdraftRate{}; // hundredths of a percent a year, on the overdrawn part
    MonthArray excessRate{}; // on the part beyond the limit
    MonthArray creditRate{};
    MonthArray expectedOpening{};
    MonthArray actualOpening{};
    MonthArray expectedCreditInterest{};
    MonthArray expectedDebitInterest{};
    MonthFlags reconcile{};
    bool noCreditInterest = false;
    bool noDebitInterest = false;
    bool bankFlag3 = false;

    std::string_view ClassName() const override { return "CBank"; }
    void Serialize(Storage::Archive &ar) override;

    int CopyMonth(int month, const CBaseItem &source, int sourceMonth) override;
    int CopyFrom(const CBaseItem &source, int mode, bool copyActuals, bool copyNames) override;
    void ClearMonth(int month) override;
    void ClearInputMonth(int month, bool actualSide) override;
    void ResetForRecalculation(bool firstYear, bool clearInputs) override;
    void Accumulate(const CBaseItem &source, double a, double b, int mode) override;
    void Scale(double factor) override;
};

} // namespace Item

#pragma once

#include "cbaseitem.h"

namespace Item {

class CItem;

/** The total lines a bank account feeds, all of the same year. */
struct BankTotals
{
    CItem &interest; // debit interest
    CItem &otherIncome; // credit interest
    const CItem &netCashMovement; // the month's movement of the balance
    CItem &balance; // closing balance of each month
};

/** The year's bank account (kind 8): balances carried month to month, with interest. */
class CBank final : public CBaseItem
{
public:
    static constexpr ItemClass kItemClass = ItemClass::Bank;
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
    void Serialize(Archive::Archive &ar) override;

    int CopyMonth(int month, const CBaseItem &source, int sourceMonth) override;
    int CopyFrom(const CBaseItem &source, int mode, bool copyActuals, bool copyNames) override;
    void ClearMonth(int month) override;
    void ClearInputMonth(int month, bool actualSide) override;
    void ResetForRecalculation(bool firstYear, bool clearInputs) override;
    void Accumulate(const CBaseItem &source, double a, double b, int mode) override;
    void AddToDigest(Digest &digest) const override;
    void Scale(double factor) override;

    /** The year's Interest, Other Income, Net Cash Movement and Bank A/C lines. */
    static BankTotals TotalsOf(Database::CYear &year); // raises "Not Found"

    /**
     * Computes the year's balances and interest month by month from the openings, adds them
     * to the total lines and carries the closing balance into the next year's bank account
     * (nextYear's item (8, 0) when it is a CBank; otherwise the balance is dropped). The
     * computed arrays, the next year's openings and the lines must have been reset first:
     * carries and totals are added to them.
     */
    void Calculate(const Database::CYear &year, Database::CYear *nextYear, const BankTotals &lines);
};

} // namespace Item

#pragma once

#include "cbaseitem.h"

namespace Item {

class CItem;

/**
 * The total lines an investment or loan feeds, all of the same year. For a loan: Capital
 * Receipts, Interest, Capital Payments, Loans; for an investment: Capital Payments, Other
 * Income, Capital Receipts, Investments.
 */
struct LoanTotals
{
    CItem &advance;
    CItem &interestPaid;
    CItem &principalPaid;
    CItem &balance; // closing balance of each month
};

/** An investment (kind 9, sign +1) or a loan (kind 10, sign -1). */
class CLoan final : public CBaseItem
{
public:
    static constexpr ItemClass kItemClass = ItemClass::Loan;
    CLoan()
        : CBaseItem(kItemClass)
    { }

    int32_t sign = 1;
    int64_t openingExpected = 0;
    int64_t openingActual = 0;
    MonthArray expectedAdvance{};
    MonthArray interestRate{}; // hundredths of a percent a year
    MonthArray expectedPayment{};
    MonthArray expectedAdjustment{};
    MonthArray actualAdvance{};
    MonthArray actualInterest{};
    MonthArray actualPayment{};
    MonthArray actualAdjustment{};
    MonthArray expectedOpeningMonth{};
    MonthArray actualOpeningMonth{};
    MonthArray expectedInterest{};
    MonthArray expectedInterestPaid{};
    MonthArray actualInterestPaid{};
    MonthArray expectedPrincipalPaid{};
    MonthArray actualPrincipalPaid{};
    MonthFlags reconcile{};
    int32_t displayState = 1;

    std::string_view ClassName() const override { return "CLoan"; }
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
     * Merging two investments or loans: this one gains every array of source but the rates,
     * and both openings; each month's rate is then the one the merged interest implies (0
     * where the merged opening is 0).
     */
    void MergeFrom(const CLoan &source);

    /** The lines of the year that items of kind (investment or loan) feed. */
    static LoanTotals TotalsOf(Database::CYear &year, int kind); // raises "Not Found"

    /**
     * Computes the year's balances, interest and the split of each payment month by month,
     * adds them to the total lines and carries the closing balance into nextItem (the next
     * year's item at the same kind and position; anything but a CLoan drops the balance).
     * Nothing happens when the item is hidden. The computed arrays, the next item's openings
     * and the lines must have been reset first: carries and totals are added to them.
     */
    void Calculate(const Database::CYear &year, CBaseItem *nextItem, const LoanTotals &lines);
};

} // namespace Item

#pragma once

#include "statement/statement.h"

namespace Item {
class CBaseItem;
}

namespace Statement {

/**
 * Builds one statement. It keeps the working sums: the section sum (emptied after every
 * section total), the running total that section totals add to or subtract from and that
 * subtotals show, and the item sum of the investment or loan being shown.
 */
class StatementBuilder
{
public:
    StatementBuilder(const Database::CYear &year, const StatementOptions &options);
    CashFlowStatement Build();

private:
    // Sections INCOME to CAPITAL PAYMENTS with their subtotals.
    void IncomeSection();
    void CostSections();
    void InterestSection();
    void CapitalSections();
    // The tax, bank, investment and loan blocks.
    void TaxBlock();
    void BankBlock();
    void HoldingBlock(int section, int kind, const char16_t *title, const char16_t *totalLabel);

    /** One row per visible item of kind, from its values; slots count from firstSlot. */
    template<class ItemClass>
    void ItemRows(int section, int kind, int firstSlot, Item::MonthArray ItemClass::*values);
    /** The section's total of the section sum, added (+1) to or subtracted (-1) from the
     * running total; the section sum is emptied. */
    void SectionTotal(int section, std::u16string label, int effect);
    void Subtotal(int section, std::u16string label);

    void Title(LineKind kind, int section, int slot, std::u16string label);
    /** An item row: sign x values each month, totalled by sum, added into sum when given. */
    StatementLine &Row(int section, int slot, std::u16string label, const Item::MonthArray &values,
                       int sign, Item::MonthArray *sum);
    /** A total line showing values unchanged, added (+1) or subtracted (-1) into higher. */
    StatementLine &Total(LineKind kind, int section, int slot, std::u16string label,
                         const Item::MonthArray &values, int effect, Item::MonthArray *higher);

    int Count(int kind) const;
    int VisibleCount(int kind) const;
    std::u16string TaxCodeOf(const Item::CBaseItem &item) const;
    /** The tax-dependent label of the subtotal after the capital sections. */
    std::u16string NetMovementLabel() const;

    const Database::CYear &m_year;
    const StatementOptions &m_options;
    int64_t m_incomeBase;
    int m_firstMonth; // calendar month of the year's first and last months
    int m_lastMonth;
    Item::MonthArray m_sectionSum{};
    Item::MonthArray m_runningTotal{};
    Item::MonthArray m_itemSum{};
    std::vector<StatementLine> m_lines;
};

} // namespace Statement

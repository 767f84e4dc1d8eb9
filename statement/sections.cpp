// Sections INCOME to CAPITAL PAYMENTS: one row per visible item, a total, and the subtotal
// that may follow.
#include "builder.h"

#include "model/cbank.h"
#include "model/citem.h"
#include "model/cloan.h"
#include "model/cyear.h"

namespace Statement {

namespace {

using Item::CItem;
using Item::CLoan;

const Item::MonthArray kNoFigures{};

} // namespace

template<class ItemClass>
void StatementBuilder::ItemRows(int section, int kind, int firstSlot,
                                Item::MonthArray ItemClass::*values)
{
    const auto &list = m_year.items[size_t(kind)];
    for (int i = 0; i < list.Count(); ++i) {
        const Item::CBaseItem &item = *list.At(i);
        if (item.IsHidden())
            continue;
        // An item of another class in the list (a damaged file) still has its row, empty.
        const auto *typed = Item::ItemCast<ItemClass>(&item);
        StatementLine &row = Row(section, firstSlot + i, item.GetName(),
                                 typed ? typed->*values : kNoFigures, 1, &m_sectionSum);
        if (kind <= Item::kCapitalPayment)
            row.taxCode = TaxCodeOf(item);
    }
}

void StatementBuilder::IncomeSection()
{
    if (VisibleCount(Item::kIncome) + VisibleCount(Item::kInvestment) == 0)
        return;
    Title(LineKind::SectionTitle, kIncomeSection, -1, u"INCOME");
    ItemRows(kIncomeSection, Item::kIncome, 0, &CItem::expected);
    // Interest received on investments; the income base does not include it.
    ItemRows(kIncomeSection, Item::kInvestment, Count(Item::kIncome), &CLoan::expectedInterestPaid);
    SectionTotal(kIncomeSection, u"Total Income", +1);
    // Hidden costs still take the gross surplus to the cost sections, shown or not.
    if (Count(Item::kDirectCost) == 0 && Count(Item::kExpense) == 0)
        Subtotal(kIncomeSection, u"GROSS SURPLUS");
}

void StatementBuilder::CostSections()
{
    if (VisibleCount(Item::kDirectCost) > 0) {
        Title(LineKind::SectionTitle, kDirectCostsSection, -1, u"DIRECT COSTS");
        ItemRows(kDirectCostsSection, Item::kDirectCost, 0, &CItem::expected);
        SectionTotal(kDirectCostsSection, u"Total Direct Costs", -1);
        Subtotal(kDirectCostsSection, u"GROSS SURPLUS");
    }
    if (VisibleCount(Item::kExpense) > 0) {
        Title(LineKind::SectionTitle, kExpensesSection, -1, u"EXPENSES");
        ItemRows(kExpensesSection, Item::kExpense, 0, &CItem::expected);
        SectionTotal(kExpensesSection, u"Total Expenses", -1);
        Subtotal(kExpensesSection, u"NET SURPLUS BEFORE INTEREST");
    }
}

void StatementBuilder::InterestSection()
{
    Title(LineKind::SectionTitle, kInterestSection, -1, u"INTEREST");
    // The overdraft interest is shown even when the bank account is hidden.
    const auto *bank = Item::ItemCast<Item::CBank>(m_year.items[Item::kBank].At(0));
    Row(kInterestSection, 0, u"O/D Interest", bank ? bank->expectedDebitInterest : kNoFigures, 1,
        &m_sectionSum);
    ItemRows(kInterestSection, Item::kLoan, 1, &CLoan::expectedInterestPaid);
    SectionTotal(kInterestSection, u"Total Interest", -1);
    Subtotal(kInterestSection, u"NET SURPLUS");
}

void StatementBuilder::CapitalSections()
{
    const int receipts = Count(Item::kCapitalReceipt);
    const int payments = Count(Item::kCapitalPayment);
    const int investments = Count(Item::kInvestment);
    const int loans = Count(Item::kLoan);
    const int visibleHoldings = VisibleCount(Item::kInvestment) + VisibleCount(Item::kLoan);
    // The net movement follows the last capital section the year has items for, hidden or not.
    const bool movementAfterReceipts =
        Count(Item::kCapitalExpense) == 0 && payments == 0 && investments == 0 && loans == 0;
    const bool movementAfterExpenses = payments == 0 && investments == 0 && loans == 0;

    if (VisibleCount(Item::kCapitalReceipt) + visibleHoldings > 0) {
        Title(LineKind::SectionTitle, kCapitalReceiptsSection, -1, u"CAPITAL RECEIPTS");
        ItemRows(kCapitalReceiptsSection, Item::kCapitalReceipt, 0, &CItem::expected);
        // Withdrawals from investments and money borrowed.
        ItemRows(kCapitalReceiptsSection, Item::kInvestment, receipts,
                 &CLoan::expectedPrincipalPaid);
        ItemRows(kCapitalReceiptsSection, Item::kLoan, receipts + investments,
                 &CLoan::expectedAdvance);
        SectionTotal(kCapitalReceiptsSection, u"Total Capital Receipts", +1);
        if (movementAfterReceipts)
            Subtotal(kCapitalReceiptsSection, NetMovementLabel());
    }
    if (VisibleCount(Item::kCapitalExpense) > 0) {
        Title(LineKind::SectionTitle, kCapitalExpensesSection, -1, u"CAPITAL EXPENSES");
        ItemRows(kCapitalExpensesSection, Item::kCapitalExpense, 0, &CItem::expected);
        SectionTotal(kCapitalExpensesSection, u"Total Capital Expenses", -1);
        if (movementAfterExpenses)
            Subtotal(kCapitalExpensesSection, NetMovementLabel());
    }
    if (VisibleCount(Item::kCapitalPayment) + visibleHoldings > 0) {
        Title(LineKind::SectionTitle, kCapitalPaymentsSection, -1, u"CAPITAL PAYMENTS");
        ItemRows(kCapitalPaymentsSection, Item::kCapitalPayment, 0, &CItem::expected);
        // Money placed in investments and loan principal repaid.
        ItemRows(kCapitalPaymentsSection, Item::kInvestment, payments, &CLoan::expectedAdvance);
        ItemRows(kCapitalPaymentsSection, Item::kLoan, payments + investments,
                 &CLoan::expectedPrincipalPaid);
        SectionTotal(kCapitalPaymentsSection, u"Total Capital Payments", -1);
        Subtotal(kCapitalPaymentsSection, NetMovementLabel());
    }
}

} // namespace Statement

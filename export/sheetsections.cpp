// The statement on a sheet, section by section. The sheet has its own rules for which
// sections and rows appear: a section shows when its lists hold items, hidden ones included,
// while hidden items take no row. Every total is a formula over the rows above it; the
// running totals combine the rows recorded in m_recorded.
#include "sheetwriter.h"

#include "model/cbank.h"
#include "model/citem.h"
#include "model/cloan.h"
#include "model/ctaxsum.h"
#include "model/cyear.h"

namespace Export {

namespace {

using Item::CItem;
using Item::CLoan;

// Fallbacks for figures, a bank, a tax summary or a holding that the year lacks. Data rows keep
// pointers into them, so they must outlive every block that is written.
const Item::MonthArray kNoFigures{};
const Item::CBank kNoBank;
const Item::CTaxSum kNoTax;
const Item::CLoan kNoHolding;

} // namespace

// Appends one row per visible item of a kind; values picks the month figures to show, so the same
// item can supply different figures to different sections. Because it appends, several kinds can
// be gathered into one section. The rows point into the items and do not copy their figures.
template<class ItemClass>
void SheetWriter::AddRows(std::vector<DataRow> &rows, int kind, Item::MonthArray ItemClass::*values,
                          const std::u16string &prefix) const
{
    for (const auto &item : m_year.items[size_t(kind)]) {
        if (item->IsHidden())
            continue;
        // An item of another class in the list (a damaged file) keeps its row, empty.
        const auto *typed = Item::ItemCast<ItemClass>(item);
        DataRow row{prefix + item->GetName(), typed ? &(typed->*values) : &kNoFigures};
        // Relies on the order of the item kinds: those after kCapitalPayment get no tax code.
        if (kind <= Item::kCapitalPayment)
            row.taxCode = TaxCodeOf(*item);
        rows.push_back(std::move(row));
    }
}

// Writes title, rows, closing total and, when subtotal is given, a running total after an empty
// row. With the title in row 10 and three rows, the items take rows 11 to 13, the closing total
// row 14 and the subtotal row 16, and the next section starts in row 18 (row 16 without a
// subtotal). sign says how the closing total enters the next running total.
void SheetWriter::ItemSection(const char16_t *title, const std::vector<DataRow> &rows,
                              const char16_t *closing, int sign, const char16_t *subtotal,
                              bool percentageBase)
{
    const int titleRow = m_nextRow;
    const int closingRow = titleRow + 1 + int(rows.size());
    // Must be set before WriteBlock, which writes the percentage formulas only when
    // m_percentageRow is known. The rows refer down to a closing row that is not written yet.
    if (percentageBase && m_percentageColumn)
        m_percentageRow = closingRow;
    Label(titleRow, title);
    MarkRowBold(titleRow);
    WriteBlock(titleRow + 1, rows, true);
    // With three rows the offset is -4. With none, because every item is hidden, it is -1, and the
    // range is still a valid one that covers just the title row.
    Label(closingRow, closing);
    // The sum starts at the title row, which holds no figures.
    WriteSectionTotal(closingRow, -(int(rows.size()) + 1), true);
    m_recorded.push_back({closingRow, sign});
    int last = closingRow;
    if (subtotal) {
        last = closingRow + 2;
        Subtotal(last, subtotal);
    }
    m_nextRow = last + 2;
}

// Combines the recorded totals, then replaces them with this row, so that the next running total
// carries on from here and counts nothing twice. The formula has to be written before m_recorded
// is overwritten.
void SheetWriter::Subtotal(int row, const char16_t *label)
{
    Label(row, label);
    WriteRunningTotal(row, m_recorded, true, true);
    MarkRowHeading(row);
    m_recorded = {{row, +1}};
}

// Unlike the sections before it, INTEREST is written even without rows, so NET SURPLUS is there in
// every statement and is the single entry in m_recorded when the capital sections begin. The
// INCOME total is the base of the percentages; without that section no row gets one.
void SheetWriter::IncomeSections()
{
    if (Count(Item::kIncome) + Count(Item::kInvestment) > 0) {
        std::vector<DataRow> rows;
        AddRows(rows, Item::kIncome, &CItem::expected);
        AddRows(rows, Item::kInvestment, &CLoan::expectedInterestPaid);
        ItemSection(u"INCOME", rows, u"Total Income", +1, nullptr, true);
    }
    if (Count(Item::kDirectCost) > 0) {
        std::vector<DataRow> rows;
        AddRows(rows, Item::kDirectCost, &CItem::expected);
        ItemSection(u"DIRECT COSTS", rows, u"Total Direct Costs", -1, u"GROSS SURPLUS");
    }
    if (Count(Item::kExpense) > 0) {
        std::vector<DataRow> rows;
        AddRows(rows, Item::kExpense, &CItem::expected);
        ItemSection(u"EXPENSES", rows, u"Total Expenses", -1, u"NET SURPLUS BEFORE INTEREST");
    }
    std::vector<DataRow> rows;
    // The overdraft interest row goes with the bank's setting, whether the bank is hidden or not.
    const Item::CBank *bank = m_year.GetBank();
    if (bank && !bank->noDebitInterest)
        rows.push_back({u"O/D Interest " + bank->GetName(), &bank->expectedDebitInterest});
    AddRows(rows, Item::kLoan, &CLoan::expectedInterestPaid, u"Interest ");
    ItemSection(u"INTEREST", rows, u"Total Interest", -1, u"NET SURPLUS");
}

// Loans and investments appear on both sides: a loan's advance is a receipt and its principal a
// payment, while an investment's deposits are payments and its withdrawals receipts. Whichever
// sections appear, m_recorded ends with one entry: the net movement, or NET SURPLUS when there is
// no capital section at all. TaxBlock depends on this.
void SheetWriter::CapitalSections()
{
    const int investments = Count(Item::kInvestment);
    const int loans = Count(Item::kLoan);
    const int payments = Count(Item::kCapitalPayment);
    // The net movement follows the last capital section that the year has items for.
    const bool netAfterExpenses = payments == 0 && investments == 0 && loans == 0;
    // A year with capital receipts alone gets the net movement there; one loan is enough to move
    // it down to CAPITAL PAYMENTS, since that section then follows.
    const bool netAfterReceipts = netAfterExpenses && Count(Item::kCapitalExpense) == 0;
    constexpr const char16_t *kNetMovement = u"NET MOVEMENT BEFORE TAX";

    if (Count(Item::kCapitalReceipt) + investments + loans > 0) {
        std::vector<DataRow> rows;
        AddRows(rows, Item::kCapitalReceipt, &CItem::expected);
        AddRows(rows, Item::kInvestment, &CLoan::expectedPrincipalPaid, u"Withdrawals ");
        AddRows(rows, Item::kLoan, &CLoan::expectedAdvance, u"Advance ");
        ItemSection(u"CAPITAL RECEIPTS", rows, u"Total Capital Receipts", +1,
                    netAfterReceipts ? kNetMovement : nullptr);
    }
    if (Count(Item::kCapitalExpense) > 0) {
        std::vector<DataRow> rows;
        AddRows(rows, Item::kCapitalExpense, &CItem::expected);
        ItemSection(u"CAPITAL EXPENSES", rows, u"Total Capital Expenses", -1,
                    netAfterExpenses ? kNetMovement : nullptr);
    }
    if (payments + investments + loans > 0) {
        std::vector<DataRow> rows;
        AddRows(rows, Item::kCapitalPayment, &CItem::expected);
        AddRows(rows, Item::kInvestment, &CLoan::expectedAdvance, u"Deposits ");
        AddRows(rows, Item::kLoan, &CLoan::expectedPrincipalPaid, u"Principal ");
        ItemSection(u"CAPITAL PAYMENTS", rows, u"Total Capital Payments", -1, kNetMovement);
    }
}

void SheetWriter::TaxBlock()
{
    // The last subtotal waits for the tax totals; NET CASH MOVEMENT adds the two.
    const std::vector<Entry> before(m_recorded.begin(),
                                    m_recorded.begin() + (m_recorded.empty() ? 0 : 1));
    // From here the list gathers the tax totals alone, for the joint total below.
    m_recorded.clear();
    const int taxes = Count(Item::kTax);
    int row = m_nextRow;
    if (taxes > 1) {
        Label(row, JoinedTaxNames());
        MarkRowBold(row++);
    }
    int lastTotal = row;
    // Each tax takes eight rows: with its name in row 40, the figures are in rows 41 to 45, the
    // total in row 46, and the next tax starts in row 48.
    for (int t = 0; t < taxes; ++t) {
        const auto *found = Item::ItemCast<Item::CTaxSum>(m_year.items[Item::kTax].At(t));
        const Item::CTaxSum &tax = found ? *found : kNoTax;
        const std::u16string name = TaxName(t);
        Label(row, name);
        MarkRowBold(row);
        // All five rows, whatever the tax mode; only the total depends on it.
        WriteBlock(row + 1,
                   {{u"on Sales", &tax.expectedOnSales, +1},
                    {u"on Expenses", &tax.expectedOnExpenses, -1},
                    {u"Payments", &tax.expectedPayments, -1},
                    {u"Refunds", &tax.expectedRefunds, +1},
                    {u"Adjustments", &tax.expectedAdjustments, +1}},
                   true);
        lastTotal = row + 6;
        Label(lastTotal, u"Total " + name);
        // -5 reaches up to "on Sales" and takes in all five rows; -3 starts at "Payments" and
        // leaves out the tax on sales and expenses, which is then shown but not counted.
        WriteSectionTotal(lastTotal, m_taxExclusive ? -5 : -3, true);
        m_recorded.push_back({lastTotal, +1});
        row = lastTotal + 2;
    }
    // The joint total takes over as lastTotal, so that NET CASH MOVEMENT adds it once instead of
    // adding each tax again. A single tax goes in with its own total.
    if (taxes > 1) {
        lastTotal = row;
        Label(row, u"Total " + JoinedTaxNames());
        WriteRunningTotal(row, m_recorded, true, true);
        MarkRowBold(row);
        row += 2;
    }
    std::vector<Entry> net;
    for (const Entry &entry : before)
        net.push_back({entry.row, +1});
    net.push_back({lastTotal, +1});
    Label(row, u"NET CASH MOVEMENT");
    WriteRunningTotal(row, net, true, true);
    MarkRowHeading(row);
    m_recorded = {{row, +1}};
    m_nextRow = row + 2;
}

// Net Movement repeats the one subtotal left in m_recorded, which is NET CASH MOVEMENT when there
// are taxes. The balance and limit rows set the flag that makes their Total column show the first
// month, because adding up twelve balances would mean nothing.
void SheetWriter::BankBlock()
{
    const Item::CBank *found = m_year.GetBank();
    const Item::CBank &bank = found ? *found : kNoBank;
    const int row = m_nextRow;
    Label(row, bank.GetName());
    MarkRowBold(row);
    WriteBlock(row + 1, {{u"Opening Balance", &bank.expectedOpening, +1, true}}, false);
    Label(row + 2, u"Net Movement");
    WriteRunningTotal(row + 2, m_recorded, false, false);
    // HoldingBlock collects its own totals and needs an empty list to start with.
    m_recorded.clear();
    WriteBlock(row + 3, {{u"Adjustments", &bank.expectedAdjustment}}, false);
    Label(row + 4, u"Closing Balance");
    // The range runs from the name row, which has no figures, to Adjustments. In the Total column
    // an opening balance of 100, a movement of 30 and adjustments of -5 give 125.
    WriteSectionTotal(row + 4, -4, false);
    if (bank.bankFlag3) {
        m_nextRow = row + 6;
        return;
    }
    WriteBlock(row + 6, {{u"O/D Limit", &bank.overdraftLimit, +1, true}}, false);
    m_nextRow = row + 8;
}

// Writes eight rows per visible holding and then a total of their closing balances. When all
// holdings are hidden, the list stays empty and the total is the formula "=0". The list is cleared
// at the end for the next kind.
void SheetWriter::HoldingBlock(int kind)
{
    if (Count(kind) == 0)
        return;
    const bool loans = kind == Item::kLoan;
    int row = m_nextRow;
    Label(row, loans ? u"LOANS" : u"INVESTMENTS");
    MarkRowBold(row++);
    for (const auto &item : m_year.items[size_t(kind)]) {
        if (item->IsHidden())
            continue;
        const auto *found = Item::ItemCast<CLoan>(item);
        const CLoan &holding = found ? *found : kNoHolding;
        Label(row, item->GetName());
        MarkRowBold(row);
        WriteBlock(row + 1,
                   {{u"Opening Balance", &holding.expectedOpeningMonth, +1, true},
                    {loans ? u"Advances" : u"Deposits", &holding.expectedAdvance},
                    {u"Interest", &holding.expectedInterest},
                    {loans ? u"Payments" : u"Withdrawals", &holding.expectedPayment, -1},
                    {u"Adjustments", &holding.expectedAdjustment}},
                   false);
        Label(row + 6, u"Closing Balance");
        // Payments or withdrawals were written with sign -1, so a plain sum gives the closing
        // balance.
        WriteSectionTotal(row + 6, -6, false);
        m_recorded.push_back({row + 6, +1});
        row += 8;
    }
    Label(row, loans ? u"Total Loans" : u"Total Investments");
    WriteRunningTotal(row, m_recorded, false, true);
    MarkRowBold(row);
    m_recorded.clear();
    m_nextRow = row + 2;
}

} // namespace Export

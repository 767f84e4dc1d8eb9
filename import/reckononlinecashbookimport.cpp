/*
 * Reads a trial balance whose header stands at a fixed row, finding the three columns by heading
 * and turning the named rows below into ledgers with credits negative. A missing heading refuses
 * the file, while a header with no usable rows under it gives an empty list.
 */
#include "import/reckononlinecashbookimport.h"

namespace FlowmereImportLib {

namespace {
constexpr size_t kHeaderRow = 5;
}

std::optional<LedgerList> ReckonOnlineCashbookImport::BuildLedgers()
{
    if (m_rows.size() <= kHeaderRow)
        return std::nullopt;

    size_t account = 0, debit = 0, credit = 0, minimumCells = 0;
    bool hasAccount = false, hasDebit = false, hasCredit = false;
    const Row &header = m_rows[kHeaderRow];
    // Headings must match exactly, with no trimming or case folding.
    for (size_t i = 0; i < header.size(); ++i) {
        const std::string_view text = header[i].Text().Bytes();
        if (text == "Account") {
            account = i;
            hasAccount = true;
        } else if (text == "Debit") {
            debit = i;
            hasDebit = true;
        } else if (text == "Credit") {
            credit = i;
            hasCredit = true;
        } else {
            continue;
        }
        // Ends as the index of the rightmost of the three columns, so with headings at 0, 3 and 4
        // a row needs at least five cells.
        minimumCells = i;
    }
    if (!hasAccount || !hasDebit || !hasCredit)
        return std::nullopt;

    LedgerList ledgers;
    for (size_t r = kHeaderRow + 1; r < m_rows.size(); ++r) {
        const Row &row = m_rows[r];
        // The account column holds the code; the name is in the cell after it.
        if (row.size() <= minimumCells || row.size() <= account + 1)
            continue;
        Ledger ledger{row[account + 1].Text(), {}};
        // Rows without a name are not ledgers, whatever their amount cells hold.
        if (ledger.name.IsEmpty())
            continue;
        if (const Cell &cell = CellAt(row, debit); !cell.Text().IsEmpty())
            ledger.amount = AmountAt(r, cell);
        // Read after the debit, so a filled credit cell decides the amount: 250 is stored as -250.
        if (const Cell &cell = CellAt(row, credit); !cell.Text().IsEmpty())
            ledger.amount = Negated(AmountAt(r, cell));
        ledgers.push_back(std::move(ledger));
    }
    return ledgers;
}

} // namespace FlowmereImportLib

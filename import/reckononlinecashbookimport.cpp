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
        if (const auto &text = CellAt(row, debit).Text(); !text.IsEmpty())
            ledger.amount = ParseAmount(text.Bytes());
        if (const auto &text = CellAt(row, credit).Text(); !text.IsEmpty())
            ledger.amount = ParseCredit(text.Bytes());
        if (!ledger.name.IsEmpty())
            ledgers.push_back(std::move(ledger));
    }
    return ledgers;
}

} // namespace FlowmereImportLib

/*
 * Turns the rows of a trial balance into ledgers: it finds the columns by exact title in one fixed
 * header row, then makes a ledger of each later row that is long enough and has an account.
 * Without a usable header there is no list at all.
 */
#include "import/moneyworksimport.h"

namespace FlowmereImportLib {

namespace {
constexpr size_t kHeaderRow = 5;
}

std::optional<LedgerList> MoneyWorksImport::BuildLedgers()
{
    if (m_rows.size() <= kHeaderRow)
        return std::nullopt;

    size_t account = 0, name = 0, debit = 0, credit = 0, minimumCells = 0;
    bool hasAccount = false;
    int debits = 0, credits = 0;
    const Row &header = m_rows[kHeaderRow];
    for (size_t i = 0; i < header.size(); ++i) {
        const std::string_view text = header[i].Text().Bytes();
        if (text == "Account") {
            account = i;
            name = i + 1;
            minimumCells = i + 1;
            hasAccount = true;
        } else if (text == "Debit") {
            // The first Debit is passed over: with Account, Name, Debit, Credit, Debit, Credit the
            // amounts come from cells 4 and 5, so a row needs six cells.
            if (++debits == 2) {
                debit = i;
                minimumCells = i;
            }
        } else if (text == "Credit") {
            if (++credits == 2) {
                credit = i;
                minimumCells = i;
            }
        }
    }
    if (!hasAccount || debits < 2 || credits < 2)
        return std::nullopt;

    LedgerList ledgers;
    for (size_t r = kHeaderRow + 1; r < m_rows.size(); ++r) {
        const Row &row = m_rows[r];
        if (row.size() <= minimumCells || CellAt(row, account).Text().IsEmpty())
            continue;
        Ledger ledger{CellAt(row, name).Text(), AmountAt(r, CellAt(row, debit))};
        // The credit is read only when the debit is zero, and is negated because debits are
        // positive.
        if (ledger.amount.IsZero())
            ledger.amount = Negated(AmountAt(r, CellAt(row, credit)));
        ledgers.push_back(std::move(ledger));
    }
    return ledgers;
}

} // namespace FlowmereImportLib

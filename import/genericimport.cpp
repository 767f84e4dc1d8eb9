#include "import/genericimport.h"

#include <array>

namespace FlowmereImportLib {

std::optional<LedgerList> GenericImport::BuildLedgers()
{
    if (m_rows.empty())
        return std::nullopt;

    enum : unsigned { Ledger_ = 1, Code = 2, Amount = 4, Debit = 8, Credit = 16 };
    static constexpr std::array<std::string_view, 5> kNames = {"Ledger", "LedgerCode", "Amount",
                                                               "Debit", "Credit"};
    std::array<size_t, 5> column{};
    unsigned found = 0;
    size_t minimumCells = 0;
    const Row &header = m_rows.front();
    for (size_t i = 0; i < header.size(); ++i) {
        for (size_t name = 0; name < kNames.size(); ++name) {
            if (header[i].Text().Bytes() == kNames[name]) {
                column[name] = i; // a later cell of the same name wins
                found |= 1u << name;
                minimumCells = i;
            }
        }
    }
    if (found != (Ledger_ | Amount) && found != (Ledger_ | Code | Amount)
        && found != (Ledger_ | Debit | Credit))
        return std::nullopt;

    LedgerList ledgers;
    for (size_t r = 1; r < m_rows.size(); ++r) {
        const Row &row = m_rows[r];
        if (row.size() <= minimumCells)
            return std::nullopt;
        Ledger ledger{CellAt(row, column[0]).Text(), {}};
        if (found & Amount)
            ledger.amount = ParseAmount(CellAt(row, column[2]).Text().Bytes());
        if (found & Debit) {
            if (const auto &debit = CellAt(row, column[3]).Text(); !debit.IsEmpty())
                ledger.amount = ParseAmount(debit.Bytes());
        }
        if (found & Credit) {
            if (const auto &credit = CellAt(row, column[4]).Text(); !credit.IsEmpty())
                ledger.amount = ParseCredit(credit.Bytes());
        }
        if (found & Code) {
            const std::string_view code = CellAt(row, column[1]).Text().Bytes();
            if (code == "Cr")
                ledger.amount = Negated(ledger.amount);
            else if (code != "Dr")
                return std::nullopt;
        }
        ledgers.push_back(std::move(ledger));
    }
    return ledgers;
}

} // namespace FlowmereImportLib

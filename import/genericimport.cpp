/*
 * Turns delimited rows, already collected by the base reader, into ledgers, with the layout taken
 * from the header row. The header decides which columns are read; a later row that is not blank
 * then gives one ledger, its amount coming from a single column, a column with a Dr/Cr marker, or
 * a debit and credit pair. Credits are negated. A refusal gives up the whole list, so the caller
 * gets no partial result.
 */
#include "import/genericimport.h"

#include <algorithm>
#include <array>

namespace FlowmereImportLib {

std::optional<LedgerList> GenericImport::BuildLedgers()
{
    if (m_rows.empty())
        return std::nullopt;

    // The header names, in the order of their bits in found.
    enum Column : unsigned { Name, Code, Amount, Debit, Credit, ColumnCount };
    static constexpr std::array<std::string_view, ColumnCount> kNames = {
        "Ledger", "LedgerCode", "Amount", "Debit", "Credit"};
    constexpr auto bit = [](Column c) { return 1u << c; };
    std::array<size_t, ColumnCount> column{};
    unsigned found = 0;
    size_t minimumCells = 0;
    const Row &header = m_rows.front();
    for (size_t i = 0; i < header.size(); ++i) {
        for (unsigned c = 0; c < ColumnCount; ++c) {
            if (header[i].Text().Bytes() == kNames[c]) {
                column[c] = i; // a later cell of the same name wins
                found |= bit(Column(c));
                // Cells are visited left to right, so the last assignment holds the rightmost
                // named column; rows must reach it.
                minimumCells = i;
            }
        }
    }
    // Only exact sets pass: Ledger with Amount and Debit gives 1 + 4 + 8 = 13, none of the
    // accepted 5, 7 and 25.
    if (found != (bit(Name) | bit(Amount)) && found != (bit(Name) | bit(Code) | bit(Amount))
        && found != (bit(Name) | bit(Debit) | bit(Credit)))
        return std::nullopt;

    LedgerList ledgers;
    for (size_t r = 1; r < m_rows.size(); ++r) {
        const Row &row = m_rows[r];
        // A blank line is no row: line ends written twice ("\r\r\n", "\n\r" from mixed
        // conversions) leave them, and the other readers pass over them too.
        if (std::all_of(row.begin(), row.end(),
                        [](const Cell &cell) { return cell.Text().IsEmpty(); }))
            continue;
        if (row.size() <= minimumCells)
            return std::nullopt;
        Ledger ledger{CellAt(row, column[Name]).Text(), {}};
        if (found & bit(Amount))
            ledger.amount = AmountAt(r, CellAt(row, column[Amount]));
        if (found & bit(Debit)) {
            if (const Cell &debit = CellAt(row, column[Debit]); !debit.Text().IsEmpty())
                ledger.amount = AmountAt(r, debit);
        }
        // Read after the debit, so a row with both filled keeps the credit.
        if (found & bit(Credit)) {
            if (const Cell &credit = CellAt(row, column[Credit]); !credit.Text().IsEmpty())
                ledger.amount = Negated(AmountAt(r, credit));
        }
        if (found & bit(Code)) {
            const std::string_view code = CellAt(row, column[Code]).Text().Bytes();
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

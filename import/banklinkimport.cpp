/*
 * Turns the rows into one ledger per account block by summing the block's net column. BuildLedgers
 * finds that column in the first row, drops the rows IsNoise picks out, then walks the rest with
 * Classify naming each row. Anything but an account row between blocks, a sum that overflows or a
 * block without its closing row gives nothing at all rather than a partial list.
 */
#include "import/banklinkimport.h"

#include <algorithm>

namespace FlowmereImportLib {

namespace {

enum class RowKind { Account, Closing, Amount, Other };

bool IsNoise(const Row &row)
{
    if (row.empty())
        return true;
    if (row.size() == 1 && row[0].Kind() == CellKind::Unclassified)
        return true;
    // Left in, an opening balance with a figure in the net column would be added like a
    // transaction.
    if (row.size() >= 3 && row[2].Text().Bytes() == "Opening Balance")
        return true;
    return row.size() >= 5 && std::all_of(row.begin(), row.begin() + 4, [](const Cell &cell) {
               return cell.Text().IsEmpty();
           });
}

RowKind Classify(const Row &row, size_t netColumn)
{
    // The cell's kind does not matter here, so a name such as "1200" opens a block too.
    if (row.size() == 1)
        return RowKind::Account;
    // Tested before the net column: a closing row with a number there would otherwise be added and
    // leave the block open.
    if (row.size() >= 3 && row[2].Text().Bytes() == "Closing Balance")
        return RowKind::Closing;
    if (row.size() > netColumn && row[netColumn].Kind() == CellKind::Number)
        return RowKind::Amount;
    return RowKind::Other;
}

} // namespace

std::optional<LedgerList> BankLinkImport::BuildLedgers()
{
    if (m_rows.empty())
        return std::nullopt;
    // Kept as an index because the erase below moves the rows, which a reference would not
    // survive.
    std::optional<size_t> netColumn;
    const Row &header = m_rows.front();
    for (size_t i = 0; i < header.size(); ++i) {
        const std::string_view text = header[i].Text().Bytes();
        if (text == "Net Amount" || text == "$ Net")
            netColumn = i;
    }
    if (!netColumn)
        return std::nullopt;

    // The header row is cleaned like any other, so what is skipped below is the first survivor.
    std::erase_if(m_rows, IsNoise);

    LedgerList ledgers;
    size_t r = 1;
    while (r < m_rows.size()) {
        const Row &accountRow = m_rows[r++];
        if (Classify(accountRow, *netColumn) != RowKind::Account)
            return std::nullopt;
        Ledger ledger{accountRow[0].Text(), {}};
        bool closed = false;
        while (!closed && r < m_rows.size()) {
            const Row &row = m_rows[r++];
            switch (Classify(row, *netColumn)) {
            case RowKind::Amount:
                if (!ledger.amount.Add(ParseAmount(row[*netColumn].Text().Bytes())))
                    return std::nullopt;
                break;
            case RowKind::Closing:
                closed = true;
                break;
            case RowKind::Account: // a second name inside a block is passed over
            case RowKind::Other:
                break;
            }
        }
        if (!closed)
            return std::nullopt;
        ledgers.push_back(std::move(ledger));
    }
    return ledgers;
}

} // namespace FlowmereImportLib

/*
 * Reads a report of nested groups, where a header row opens a group and a matching "Total" row
 * closes it, into one ledger for each group without subgroups. BuildLedgers finds the amount
 * columns first, because ClassifyNext depends on them, then calls ReadGroup for each top-level
 * group. ReadGroup calls itself for subgroups, and all levels share one cursor into the rows. A
 * failure at any level rejects the whole file.
 */
#include "import/qbimport.h"

#include "import/amount.h"

#include <algorithm>
#include <optional>

namespace FlowmereImportLib {

namespace {

// The match is exact: "Total Sales" closes "Sales", while "Total Sales Tax" does not and would
// count as a header.
bool ClosesGroup(std::string_view text, std::string_view group)
{
    constexpr std::string_view kTotal = "Total ";
    return text.size() == kTotal.size() + group.size() && text.starts_with(kTotal)
        && text.substr(kTotal.size()) == group;
}

// The amount of a cell: a number as the layout writes it, or one as today's exports write it
// with a currency symbol or code ("\xA3" "1,234.56", "NZ$100"), which the cell classes do not
// take for a number. Text without a digit (a heading, a period label) is no amount.
std::optional<BaseStruct::Currency> AmountOf(const Cell &cell)
{
    if (cell.Kind() == CellKind::Number)
        return ParseAmount(cell.Text().Bytes());
    const std::string_view text = cell.Text().Bytes();
    if (std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return ReadAmount(text);
}

} // namespace

// Moves the cursor past the row it classifies, except at the end. The group is the one now open,
// since only its own total row may close it.
QBImport::Classified QBImport::ClassifyNext(size_t &cursor, std::string_view group) const
{
    if (cursor >= m_rows.size())
        return {RowKind::End, {}, {}};
    const Row &row = m_rows[cursor++];
    if (!row.empty() && row[0].Kind() == CellKind::Text) {
        const std::string_view text = row[0].Text().Bytes();
        if (ClosesGroup(text, group))
            return {RowKind::Total, {}, {}};
        return {RowKind::Header, text, {}};
    }
    if (m_amountMode) {
        if (row.size() > m_amountColumn) {
            if (const auto amount = AmountOf(row[m_amountColumn]))
                return {RowKind::Amount, {}, *amount};
        }
    } else if (row.size() > m_debitColumn && row.size() > m_creditColumn) {
        // The credit is looked at only when the debit cell holds no amount.
        if (const auto debit = AmountOf(row[m_debitColumn]))
            return {RowKind::Amount, {}, *debit};
        if (const auto credit = AmountOf(row[m_creditColumn]))
            return {RowKind::Amount, {}, Negated(*credit)};
    }
    return {RowKind::Nothing, {}, {}};
}

bool QBImport::ReadGroup(size_t &cursor, std::string_view parent, int depth,
                         LedgerList &ledgers) const
{
    if (depth > kMaxGroupDepth)
        return false;
    const Classified header = ClassifyNext(cursor, {});
    if (header.kind != RowKind::Header)
        return false;
    std::string_view name = header.name;
    // The grand total has no rows of its own and no closing row, so it ends here without a ledger.
    if (name == "TOTAL")
        return true;
    if (name == "No accnt")
        name = "no accnt"; // its total row is written "Total no accnt"

    std::string fullName(parent);
    if (!fullName.empty())
        fullName.push_back(':');
    fullName.append(name);

    BaseStruct::Currency total;
    bool overflowed = false;
    bool hasSubgroups = false;
    for (;;) {
        const Classified next = ClassifyNext(cursor, name);
        switch (next.kind) {
        case RowKind::End:
            return false;
        case RowKind::Header:
            // Steps back because ClassifyNext already consumed the header, which the nested call
            // has to read again.
            --cursor;
            if (!ReadGroup(cursor, fullName, depth + 1, ledgers))
                return false;
            hasSubgroups = true;
            break;
        case RowKind::Amount:
            // Once a sum has overflowed nothing more is added; it matters only if this group turns
            // out to give a ledger.
            overflowed = overflowed || !total.Add(next.amount);
            break;
        case RowKind::Nothing:
            break;
        case RowKind::Total:
            // A group with subgroups gives no ledger, and amounts directly in it are dropped:
            // "Income" holding "Sales" yields just "Income:Sales".
            if (!hasSubgroups) {
                if (overflowed)
                    return false;
                ledgers.push_back({std::move(fullName), total});
            }
            return true;
        }
    }
}

std::optional<LedgerList> QBImport::BuildLedgers()
{
    if (m_rows.empty())
        return std::nullopt;
    bool hasDebit = false, hasCredit = false;
    const Row &header = m_rows.front();
    for (size_t i = 0; i < header.size(); ++i) {
        const std::string_view text = header[i].Text().Bytes();
        if (text == "Amount" || text == "Paid Amount") {
            m_amountColumn = i;
            m_amountMode = true;
        } else if (text == "Debit") {
            m_debitColumn = i;
            hasDebit = true;
        } else if (text == "Credit") {
            m_creditColumn = i;
            hasCredit = true;
        }
    }
    // An amount column takes precedence when the header also has Debit and Credit; without one,
    // both of those are required.
    if (!m_amountMode && !(hasDebit && hasCredit))
        return std::nullopt;

    LedgerList ledgers;
    size_t cursor = 1;
    while (cursor < m_rows.size()) {
        // Each call consumes at least one row, so the loop ends. A row between top-level groups
        // that is not a header fails the file.
        if (!ReadGroup(cursor, {}, 0, ledgers))
            return std::nullopt;
    }
    return ledgers;
}

} // namespace FlowmereImportLib

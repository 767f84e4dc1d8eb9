/*
 * Builds ledgers from a report whose grouping shows only in the order of its rows and in the total
 * rows that close each group. It first finds the header row and its amount columns, then turns the
 * named rows below into nodes, linking them to parents as the total rows arrive. Nodes that
 * qualify become ledgers, debits positive and credits negative, and UniqueByPath settles their
 * names. Nodes and ledgers refer to one another by index, and names are views into m_rows, so
 * those rows must stay unchanged while the function runs.
 */
#include "import/qbonlineimport.h"

#include "import/reportlayout.h"

#include <algorithm>

namespace FlowmereImportLib {

using namespace ReportLayout;

namespace {

// Larger than any real index, so the one test "index < nodes.size()" also rejects a missing
// parent.
constexpr size_t kNone = size_t(-1);

struct Node
{
    size_t row;
    std::string_view name; // in the reader's rows
    bool hasAmount;
    bool group = false;
    size_t parent = kNone;
    bool top = false; // an account of a report without groups
};

} // namespace

std::optional<LedgerList> QBOnlineImport::BuildLedgers()
{
    size_t header = 0;
    std::optional<size_t> amount;
    std::optional<size_t> debit;
    std::optional<size_t> credit;
    for (; header < m_rows.size(); ++header) {
        const Row &row = m_rows[header];
        const std::string first = row.empty() ? std::string() : Folded(row[0].Text().Bytes());
        for (size_t i = 1; i < row.size(); ++i) {
            const std::string heading = Folded(row[i].Text().Bytes());
            if (heading == "debit" && !debit)
                debit = i;
            else if (heading == "credit" && !credit)
                credit = i;
        }
        const bool accountColumn = first == "distribution account" || first == "account";
        // The trial balance leaves the account column's heading empty.
        if (debit && credit && (accountColumn || first.empty()))
            break;
        // A row with only one of the two headings, or with an unsuitable first cell, must not
        // leave half a match behind for a later row.
        debit.reset();
        credit.reset();
        if (!accountColumn)
            continue;
        std::optional<size_t> total;
        for (size_t i = 1; i < row.size(); ++i) {
            const std::string heading = Folded(row[i].Text().Bytes());
            if (heading == "total" && !total)
                total = i;
            // Overwritten on the way, so without a "Total" heading the last filled one wins:
            // "Account", "Jan", "Feb" reads column 2.
            if (!heading.empty())
                amount = i;
        }
        if (total)
            amount = total;
        if (amount)
            break;
    }
    if (header == m_rows.size())
        return std::nullopt;
    const bool debitCredit = debit && credit;

    std::vector<Node> nodes;
    nodes.reserve(m_rows.size() - header);
    std::vector<size_t> open; // nodes not yet known to be leaves or groups, innermost last
    for (size_t r = header + 1; r < m_rows.size(); ++r) {
        const Row &row = m_rows[r];
        const std::string_view name = Trimmed(CellAt(row, 0).Text().Bytes());
        // Period labels under the header, blank lines and the footer's empty first cells.
        if (name.empty())
            continue;
        const auto filled = [&](std::optional<size_t> c) {
            return c && !Trimmed(CellAt(row, *c).Text().Bytes()).empty();
        };
        const bool hasAmount = debitCredit ? filled(debit) || filled(credit) : filled(amount);

        // Folding a trimmed name changes its case but not its length, so offsets found in folded
        // also fit name.
        const std::string folded = Folded(name);
        std::string_view closes;
        if (folded.starts_with("total for "))
            closes = name.substr(10);
        else if (folded.starts_with("total "))
            closes = name.substr(6);
        if (!closes.empty()) {
            const std::string target = Folded(closes);
            // The group row itself, rather than an account of the same name inside it; a
            // group already closed is a child now, never closed twice.
            size_t found = kNone;
            // Searches outwards from the innermost open node. The first match without an amount
            // wins, and the innermost match with an amount is only the fallback: with "Rent" open
            // and an account "Rent" of 100 inside it, "Total for Rent" closes the outer one.
            for (size_t k = open.size(); k-- > 0;) {
                const Node &node = nodes[open[k]];
                if (!node.group && Folded(node.name) == target
                    && (found == kNone || !node.hasAmount)) {
                    found = k;
                    if (!node.hasAmount)
                        break;
                }
            }
            if (found != kNone) {
                const size_t group = open[found];
                nodes[group].group = true;
                // Whatever opened after the group is its child: with Income, Sales and Fees open,
                // "Total for Income" makes Income the parent of the other two and leaves only
                // Income open.
                for (size_t k = found + 1; k < open.size(); ++k)
                    nodes[open[k]].parent = group;
                // The group stays open as a child of whichever group closes around it.
                open.resize(found + 1);
            }
            continue;
        }
        if (folded == "total")
            continue;
        nodes.push_back({r, name, hasAmount});
        open.push_back(nodes.size() - 1);
    }
    // Without groups a debit and credit report lists its accounts at the top level.
    if (debitCredit) {
        for (size_t k : open)
            nodes[k].top = !nodes[k].group;
    }

    std::vector<PathLedger> ledgers;
    std::vector<size_t> ledgerNodes;
    ledgers.reserve(nodes.size());
    ledgerNodes.reserve(nodes.size());
    for (size_t n = 0; n < nodes.size(); ++n) {
        const Node &node = nodes[n];
        // In a single-amount report a row that no total row enclosed has no parent and is left out
        // here.
        if (!node.hasAmount || (node.parent == kNone && !node.top) || IsComputedLine(node.name))
            continue;
        PathLedger ledger{node.name, {}};
        size_t section = node.parent;
        // Climbs to the outermost group, whose name alone decides the sign. A parent comes before
        // its children in nodes, so the walk must end.
        while (section < nodes.size() && nodes[section].parent < nodes.size())
            section = nodes[section].parent;
        const Row &row = m_rows[node.row];
        if (debitCredit) {
            const Cell &d = CellAt(row, *debit);
            const Cell &c = CellAt(row, *credit);
            ledger.amount =
                Trimmed(d.Text().Bytes()).empty() ? BaseStruct::Currency() : AmountAt(node.row, d);
            // Debit minus credit: a blank debit and a credit of 250 give -250. A subtraction that
            // fails gives up the whole import.
            if (!Trimmed(c.Text().Bytes()).empty()
                && !ledger.amount.Subtract(AmountAt(node.row, c)))
                return std::nullopt;
        } else {
            ledger.amount = AmountAt(node.row, CellAt(row, *amount));
            if (section < nodes.size() && IsCreditSection(nodes[section].name))
                ledger.amount = Negated(ledger.amount);
        }
        ledgers.push_back(ledger);
        ledgerNodes.push_back(n);
    }
    // UniqueByPath counts in ledgers, not nodes, so ledgerNodes leads back to the node; parents
    // are met innermost first and therefore inserted at the front.
    return UniqueByPath(ledgers, [&](size_t i) {
        std::vector<std::string_view> path;
        for (size_t p = nodes[ledgerNodes[i]].parent; p < nodes.size(); p = nodes[p].parent)
            path.insert(path.begin(), nodes[p].name);
        return path;
    });
}

} // namespace FlowmereImportLib

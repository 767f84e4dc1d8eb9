/*
 * Supplies the text rules and the naming step that report readers share. Trimmed and Folded bring
 * names to a comparable form, and the section and computed-line tests work on that folded form.
 * UniqueByPath runs last, on a reader's finished accounts, and asks the reader for the groups of
 * an account only when its plain name is repeated.
 */
#include "import/reportlayout.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>

namespace FlowmereImportLib::ReportLayout {

// The result is a view into the caller's text and lives no longer than that text. The byte 0xA0 is
// the no-break space of Windows-1252.
std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\xA0'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string Folded(std::string_view text)
{
    // The result is as long as the trimmed text, which lets callers use offsets found in it on the
    // original name.
    std::string folded(Trimmed(text));
    for (char &c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return folded;
}

bool IsBlank(const Row &row)
{
    // A row with no cells at all counts as blank too.
    return std::all_of(row.begin(), row.end(),
                       [](const Cell &cell) { return Trimmed(cell.Text().Bytes()).empty(); });
}

bool IsCreditSection(std::string_view section)
{
    const std::string name = Folded(section);
    const auto has = [&](std::string_view word) { return name.find(word) != std::string::npos; };
    // Tested first because cost sections can hold a credit word as well: "Less Cost of Sales"
    // contains "sales" but must keep its sign.
    if (has("cost") || has("expense") || has("purchase"))
        return false;
    // The stem "liabilit" matches both "Liability" and "Liabilities".
    return has("income") || has("revenue") || has("sales") || has("liabilit") || has("equity");
}

bool IsComputedLine(std::string_view name)
{
    static constexpr std::array<std::string_view, 12> kComputed = {"total",
                                                                   "gross profit",
                                                                   "gross loss",
                                                                   "net profit",
                                                                   "net loss",
                                                                   "net income",
                                                                   "net operating income",
                                                                   "net other income",
                                                                   "operating profit",
                                                                   "net profit/(loss)",
                                                                   "net earnings",
                                                                   "net revenue"};
    const std::string folded = Folded(name);
    // Totals, net profit and gross profit match by their beginning, so "Total Income" is caught;
    // the other names must match whole, so an account "Net Income Tax" is kept.
    return folded.starts_with("total")
        || std::find(kComputed.begin(), kComputed.end(), folded) != kComputed.end()
        || folded.starts_with("net profit") || folded.starts_with("gross profit");
}

LedgerList UniqueByPath(const std::vector<PathLedger> &ledgers, const PathOf &pathOf)
{
    std::unordered_map<std::string_view, size_t> counts;
    counts.reserve(ledgers.size());
    for (const PathLedger &ledger : ledgers)
        ++counts[ledger.name];

    // Only the ledgers whose plain names repeat take their groups in: one more for each of a
    // name that is still shared, until the names differ or a ledger has no group left to give.
    struct Shared
    {
        // Index into ledgers, and into result, which keeps the same order.
        size_t ledger;
        std::vector<std::string_view> path;
        // How many of the innermost groups in path the name now carries.
        size_t depth = 0;
        std::string name;
    };
    std::vector<Shared> shared;
    for (size_t i = 0; i < ledgers.size(); ++i) {
        if (counts[ledgers[i].name] > 1)
            shared.push_back({i, pathOf(i), 0, std::string(ledgers[i].name)});
    }
    const auto rename = [&](Shared &entry) {
        entry.name.clear();
        // Takes the last depth groups, still outermost first: for the path Income, Job Materials
        // and the ledger Plants, depth 1 gives "Job Materials:Plants" and depth 2 "Income:Job
        // Materials:Plants".
        for (size_t k = entry.path.size() - entry.depth; k < entry.path.size(); ++k)
            entry.name.append(entry.path[k]).push_back(':');
        entry.name.append(ledgers[entry.ledger].name);
    };
    // Each further round follows at least one raised depth, and depths are bounded by the path
    // lengths, so the loop ends even when two ledgers have the same name and path.
    for (bool changed = !shared.empty(); changed;) {
        changed = false;
        std::map<std::string_view, std::vector<size_t>> byName;
        for (size_t s = 0; s < shared.size(); ++s)
            byName[shared[s].name].push_back(s);
        // Collected first and renamed afterwards, because the keys of byName are views of the very
        // names that rename rewrites.
        std::vector<size_t> raise;
        for (const auto &[name, holders] : byName) {
            for (size_t s : holders) {
                if (holders.size() > 1 && shared[s].depth < shared[s].path.size())
                    raise.push_back(s);
            }
        }
        for (size_t s : raise) {
            ++shared[s].depth;
            rename(shared[s]);
            changed = true;
        }
    }

    LedgerList result;
    result.reserve(ledgers.size());
    for (const PathLedger &ledger : ledgers)
        result.push_back({BaseStruct::String(ledger.name), ledger.amount});
    for (Shared &entry : shared)
        result[entry.ledger].name = BaseStruct::String(std::move(entry.name));
    return result;
}

} // namespace FlowmereImportLib::ReportLayout

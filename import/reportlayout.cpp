#include "import/reportlayout.h"

#include <algorithm>
#include <array>
#include <map>

namespace FlowmereImportLib::ReportLayout {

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
    std::string folded(Trimmed(text));
    for (char &c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return folded;
}

bool IsBlank(const Row &row)
{
    return std::all_of(row.begin(), row.end(),
                       [](const Cell &cell) { return Trimmed(cell.Text().Bytes()).empty(); });
}

bool IsCreditSection(std::string_view section)
{
    const std::string name = Folded(section);
    const auto has = [&](std::string_view word) { return name.find(word) != std::string::npos; };
    if (has("cost") || has("expense") || has("purchase"))
        return false;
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
    return folded.starts_with("total")
        || std::find(kComputed.begin(), kComputed.end(), folded) != kComputed.end()
        || folded.starts_with("net profit") || folded.starts_with("gross profit");
}

LedgerList UniqueByPath(const std::vector<PathLedger> &ledgers)
{
    // Groups taken in per ledger: 0 is the name alone. Raised for every ledger of a name that
    // is still shared, until the names differ or a ledger has no group left to give.
    std::vector<size_t> depth(ledgers.size(), 0);
    const auto nameOf = [&](size_t i) {
        const PathLedger &ledger = ledgers[i];
        std::string name;
        for (size_t k = ledger.path.size() - depth[i]; k < ledger.path.size(); ++k)
            name += ledger.path[k] + ":";
        return name + ledger.name;
    };
    for (bool changed = true; changed;) {
        changed = false;
        std::map<std::string, std::vector<size_t>> byName;
        for (size_t i = 0; i < ledgers.size(); ++i)
            byName[nameOf(i)].push_back(i);
        for (const auto &[name, holders] : byName) {
            if (holders.size() < 2)
                continue;
            for (size_t i : holders) {
                if (depth[i] < ledgers[i].path.size()) {
                    ++depth[i];
                    changed = true;
                }
            }
        }
    }
    LedgerList result;
    result.reserve(ledgers.size());
    for (size_t i = 0; i < ledgers.size(); ++i)
        result.push_back({BaseStruct::String(nameOf(i)), ledgers[i].amount});
    return result;
}

} // namespace FlowmereImportLib::ReportLayout

#pragma once

#include "import/cell.h"
#include "import/ledger.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/** What the readers of today's report layouts share: names, sections and their signs. */
namespace FlowmereImportLib::ReportLayout {

/** The text without blanks around it, lower-cased (A-Z only). */
std::string Folded(std::string_view text);
/** The text without blanks around it. */
std::string_view Trimmed(std::string_view text);
bool IsBlank(const Row &row);

/**
 * Sections whose amounts a profit-and-loss or balance report shows positive although they are
 * credits: income, revenue and sales (not cost of sales), liabilities and equity.
 */
bool IsCreditSection(std::string_view section);

/** Lines a report computes from its ledgers: "Gross Profit", "Net Income", "Total", ... */
bool IsComputedLine(std::string_view name);

/** An account as a report shows it; its name is a view of text the reader keeps. */
struct PathLedger
{
    std::string_view name;
    BaseStruct::Currency amount;
};

/** The groups above ledger i, outermost first. */
using PathOf = std::function<std::vector<std::string_view>(size_t i)>;

/**
 * The ledgers under their own names, except where a name appears more than once: then each is
 * named with as many of its groups as make it unique ("Job Materials:Plants and Soil").
 */
LedgerList UniqueByPath(const std::vector<PathLedger> &ledgers, const PathOf &pathOf);

} // namespace FlowmereImportLib::ReportLayout

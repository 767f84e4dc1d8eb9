#pragma once

// Why the closing bank balance differs from a baseline's: the opening balance's difference and
// each statement line's, added up to a month, and what the lines do not carry.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compare/comparison.h"
#include "statement/lowestbalance.h"

namespace Analysis {

/** The label of the bar for what the statement lines do not carry. */
inline constexpr const char16_t *kResidualLabel = u"Other (credit interest, rounding)";
inline constexpr const char16_t *kOpeningLabel = u"Opening Balance";

struct BridgeBar
{
    std::u16string label;
    int section = -1; // the statement section of a line's bar; -1 for the opening and the rest
    int64_t amount = 0; // what it adds to the closing balance's difference, in cents
};

struct Bridge
{
    Statement::CalendarMonth month;
    int64_t total = 0; // current - baseline closing bank balance of the month
    std::vector<BridgeBar> bars; // opening, lines in statement order, the rest: they sum to total
};

/**
 * The bridge of the compared year's closing bank balance at calendar month (default: the
 * year's last month) from the baseline's to the current one: the opening balance's difference
 * at the year's first month, then every row of a line that moves the bank balance with its
 * difference added from the year's first month to the month (rows without one are left out),
 * and the rest. Both workbooks recalculated. Raises CompareError as CompareStatements does,
 * and when the month is not one of the year's or the baseline lacks a month up to it.
 */
Bridge BuildBridge(const Database::CPERT &current, const Database::CPERT &baseline,
                   const Compare::Selection &selection, std::optional<int> month = {});

} // namespace Analysis

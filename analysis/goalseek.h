#pragma once

// The smallest change of one lever that keeps the bank balance at or above a floor.
#include <cstdint>
#include <optional>
#include <string>

#include "lever.h"

namespace Analysis {

/** The answer when no change within the lever's range is enough. */
inline constexpr const char *kNoChangeText =
    "no change within ±100 % (or up to 1,000 × the largest monthly figure) keeps it in limit";

struct Floor
{
    enum class Type {
        Limit, // minus the overdraft limit of each month
        Zero,
        Amount,
    };
    Type type = Type::Limit;
    int64_t amount = 0; // cents, for Amount

    /** The lowest closing balance the floor allows in a month of that limit. */
    int64_t At(int64_t limit) const;
};

struct GoalSeekRequest
{
    int scenario = 0;
    int company = 0;
    Floor floor;
    std::optional<CalendarMonth> from; // the span starts here; none: every month
    Lever lever;
};

struct GoalSeekResult
{
    bool met = false;
    /** Hundredths of a percent for a percentage lever, cents for the receipt; 0 when not met. */
    int64_t change = 0;
    Statement::LowestBalance lowestBefore;
    Statement::LowestBalance lowestAfter; // with the change; the same as before when not met
};

/** True when every closing balance of the span is at or above the floor. */
bool MeetsFloor(const std::vector<MonthBalance> &balances, const Floor &floor,
                std::optional<CalendarMonth> from);

/**
 * The change of the lever of smallest size that keeps every closing balance of the span at or
 * above the floor: within ±100 % in steps of 0.01 % for a percentage, up to 1,000 times the
 * largest monthly figure in cents for the receipt. The answer is checked by a last
 * recalculation with it. Raises AnalysisError for a request the workbook cannot answer.
 */
GoalSeekResult GoalSeek(const Database::CPERT &root, const GoalSeekRequest &request);

} // namespace Analysis

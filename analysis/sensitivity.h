#pragma once

// How much the bank balance depends on each ordinary item: every item moved down and up by the
// same percentage.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lever.h"

namespace Analysis {

struct SensitivityRequest
{
    int scenario = 0;
    int company = 0;
    int64_t percent = 1000; // hundredths of a percent
    std::optional<CalendarMonth> from; // figures move from here on; none: all of them
};

/** One item: the differences from the base, in cents, of the lowest and the last balance. */
struct SensitivityRow
{
    int kind = 0;
    int index = 0;
    std::u16string name;
    int64_t lowestDown = 0;
    int64_t lowestUp = 0;
    int64_t lastDown = 0;
    int64_t lastUp = 0;

    /** The larger absolute effect on the lowest balance, by which rows are sorted. */
    int64_t LowestEffect() const;
};

struct Sensitivity
{
    int64_t percent = 0;
    int64_t baseLowest = 0; // the lowest closing balance of all months
    int64_t baseLast = 0; // the closing balance of the last month
    std::vector<SensitivityRow> rows; // largest effect first; equal ones in kind and item order
};

/**
 * Every ordinary item (kinds 0..6) of the company that has a figure to move, moved by -percent
 * and +percent from the month on. Raises AnalysisError for a request the workbook cannot
 * answer.
 */
Sensitivity FindSensitivity(const Database::CPERT &root, const SensitivityRequest &request);

} // namespace Analysis

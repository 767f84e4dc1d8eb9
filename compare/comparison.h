#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "statement/statementline.h"

namespace Database {
class CPERT;
} // namespace Database

namespace Compare {

/** Which statement is compared: scenario and company (-1 consolidated) and year, by index. */
struct Selection
{
    int scenario = 0;
    int company = 0;
    int year = 0;
};

/** A selection or baseline that cannot be compared; the text says why. */
class CompareError : public std::runtime_error
{
public:
    CompareError(const std::string &text, bool inBaseline)
        : std::runtime_error(text)
        , inBaseline(inBaseline)
    { }
    bool inBaseline; // the baseline lacks what the current selection has
};

/** Which way a line's figures are better: more income or less cost is favourable. */
enum class Direction { MoreIsBetter, LessIsBetter, Neutral };
enum class Verdict { Even, Favourable, Unfavourable };

/** Where a line was found. */
enum class LineStatus {
    Matched, // in both statements
    Added, // only in the current statement
    Removed, // only in the baseline's
};

enum class CellState {
    Compared, // both figures present
    Added, // the line is not in the baseline of that month: the baseline counts as zero
    Removed, // the line is only in the baseline of that month: the current figure counts as zero
    Missing, // the baseline has no such month; nothing to compare
};

/** One month (or the Total) of one line. */
struct Cell
{
    CellState state = CellState::Missing;
    int64_t current = 0;
    int64_t baseline = 0;
    int64_t difference = 0; // current - baseline
    /** The difference in hundredths of a percent of the baseline's size; none against zero. */
    std::optional<int64_t> percent;
    Verdict verdict = Verdict::Even;

    bool HasDifference() const { return state != CellState::Missing; }
};

struct ComparedLine
{
    /** The current statement's line, or the baseline's for a removed line. */
    Statement::StatementLine line;
    LineStatus status = LineStatus::Matched;
    Direction direction = Direction::Neutral;
    std::array<Cell, 12> months; // by calendar month; only the year's months are filled
    Cell total;
};

/** The current statement of the selection line by line against the baseline's. */
struct Comparison
{
    std::u16string caption; // the current statement's
    int startMonth = 0; // the current year's months
    int monthCount = 12;
    std::array<bool, 12> common{}; // by calendar month: the baseline holds that month
    int commonMonths = 0;
    std::vector<ComparedLine> lines;

    bool HasCommonMonth() const { return commonMonths > 0; }
    /** The months of the current year that the baseline lacks. */
    int MissingMonths() const { return monthCount - commonMonths; }
};

/**
 * Compares the statement of selection in current with the statement of the same calendar
 * months in baseline, both workbooks recalculated. The baseline's scenario and company are
 * the ones of the same name, else of the same index; its months are found in whichever of its
 * years holds the same calendar year and month. Lines are matched by kind, section,
 * investment or loan and label (exact case), the n-th of equal lines with the n-th. Raises
 * CompareError when the selection is absent from current or has no counterpart in baseline.
 */
Comparison CompareStatements(const Database::CPERT &current, const Database::CPERT &baseline,
                             const Selection &selection);

/** Which way the figures of a statement line are better. */
Direction DirectionOf(const Statement::StatementLine &line);

/** The line's label, marked " (added)" or " (removed)" when only one side has it. */
std::u16string LabelOf(const ComparedLine &line);

/** The text of a difference: "+1,234.00", "-56", "0"; "n/a" for a missing month. */
std::string DifferenceText(const Cell &cell, bool cents, bool brackets);

/** The text of a difference in percent, "+12.50%"; empty when there is none. */
std::string PercentText(const Cell &cell);

/** What the comparison says about the months it could not compare; empty when all were. */
std::string CoverageText(const Comparison &comparison);

} // namespace Compare

#pragma once

#include "model/cpert.h"
#include "model/edit/editcommands.h"
#include "model/edit/itemeditor.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Figures typed, pasted, filled and cleared straight on the statement, one cell at a time or a
// block at once. A cell is a month of a statement row; what it stores is what the Edit Item
// dialog stores for that month, so the two never disagree.
namespace Edit {

/** What a statement row holds that a cell can change. */
enum class CellField {
    None, // worked out (totals, interest, tax, investments, loans) or a title
    Expected, // an ordinary item's month: its amount, or its percentage of income
    Opening, // the bank's opening balance (the first year's first month)
    OverdraftLimit, // the bank's overdraft limit of the month
};

/** A statement row as the cells see it; label names it in messages. */
struct CellRow
{
    CellField field = CellField::None;
    int kind = -1;
    int index = -1;
    std::u16string label;
};

/** The Total column, after the calendar months 0..11. */
inline constexpr int kTotalColumn = 12;

/**
 * A block of cells of one year of tab view 0: rows in the statement's order and columns
 * (calendar months, or kTotalColumn) in the year's order. For a paste they are every row and
 * column from the cursor on; the pasted text decides how many are used.
 */
struct CellBlock
{
    int scenario = 0; // -1: consolidated, which takes no figures
    int company = 0;
    int year = 0;
    std::vector<CellRow> rows;
    std::vector<int> columns;
};

/** Why the cell cannot be typed into; nothing when it can. */
std::optional<std::string> CellRefusal(const Database::CPERT &root, const CellBlock &block,
                                       const CellRow &row, int column);

/** What the editor of a cell starts with: the stored figure, and whether it is a percentage. */
struct CellEntry
{
    int64_t value = 0; // hundredths
    bool percentage = false;
    int32_t basis = 0; // how a percentage month is worked out; 0 for an amount
};
std::optional<CellEntry> ReadCell(const Database::CPERT &root, const CellBlock &block,
                                  const CellRow &row, int column);

/** Types value (hundredths) into the cell: a percentage month takes it as its percentage. */
Outcome SetCell(Database::CPERT &root, const CellBlock &block, const CellRow &row, int column,
                int64_t value);

/** Reads one pasted text as hundredths; nothing when it is not a figure. */
using CellParser = std::function<std::optional<int64_t>(std::string_view)>;

/**
 * Pastes texts (rows of cells) into the block from its first row and column. Every cell must be
 * editable and every text a figure, or nothing changes and the message names the first cell
 * that is not, reading row by row.
 */
Outcome PasteCells(Database::CPERT &root, const CellBlock &block,
                   const std::vector<std::vector<std::string>> &texts, const CellParser &parse);

/** Clears the block's editable cells (an amount of 0); refused when none is editable. */
Outcome ClearCells(Database::CPERT &root, const CellBlock &block);

/**
 * Fill right: every editable cell of each row takes the row's first column; fill down: every
 * editable cell of each column takes the first row's. A percentage goes along to a cell that
 * can hold one; refused when the first cells are not editable or a target cannot take one.
 */
Outcome FillRight(Database::CPERT &root, const CellBlock &block);
Outcome FillDown(Database::CPERT &root, const CellBlock &block);

/** The undo step of typing into row: "Edit " and the item's name. */
std::u16string EditCellStepName(const CellRow &row);

/**
 * Pasted text as rows of cells: tab-separated when it holds a tab, else comma-separated with
 * double quotes around a cell that holds commas. A last line break ends the last row.
 */
std::vector<std::vector<std::string>> SplitPastedText(std::string_view text);

/** A figure of the number field's kind with a statement's brackets ("(1,234.50)") taken as minus.
 */
std::string UnbracketFigure(std::string_view text);

inline constexpr const char *kConsolidatedCell =
    "Figures are typed into one scenario and one company, not a consolidated tab.";
inline constexpr const char *kWorkedOutCell =
    "This figure is worked out from others; type into an item's month.";
inline constexpr const char *kOpeningLaterYear =
    "The opening balance is typed into the first year; later years open at the closing balance.";

} // namespace Edit

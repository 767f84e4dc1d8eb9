#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Export {

/** Which number format a cell shows. The amount format's text is the sheet's own. */
enum class NumberFormat : uint8_t {
    General,
    Amount, // thousands, brackets or minus, a dash for zero
    Whole, // "0": the year over the month columns
};

/**
 * Everything a cell shows besides its value: what a spreadsheet would show after the row,
 * column and cell formats have all been applied.
 */
struct CellStyle
{
    bool bold = false;
    int32_t colour = -1; // font colour as red + 256 x green + 65536 x blue; -1 automatic
    int fontSize = 0; // points; 0 the default
    bool centred = false;
    bool topBorder = false; // thin
    NumberFormat numberFormat = NumberFormat::General;

    auto operator<=>(const CellStyle &) const = default;

    /** This style with every property other leaves at its default taken from other. */
    CellStyle Over(const CellStyle &other) const;
};

enum class CellKind : uint8_t {
    Empty, // nothing: the row's or the column's format applies
    Blank, // no value, but a format of its own
    Text,
    Number,
    Formula,
};

struct Cell
{
    CellKind kind = CellKind::Empty;
    std::string text; // Text: UTF-8; Formula: the formula in relative R1C1 form
    double value = 0; // Number: the value; Formula: the result, unless error is set
    std::string error; // Formula: an error result such as "#DIV/0!"
    CellStyle style;

    static Cell Blank(const CellStyle &style) { return Make(CellKind::Blank, {}, 0, style); }
    static Cell Text(std::string text, const CellStyle &style = {})
    {
        return Make(CellKind::Text, std::move(text), 0, style);
    }
    static Cell Number(double value, const CellStyle &style = {})
    {
        return Make(CellKind::Number, {}, value, style);
    }
    static Cell Formula(std::string r1c1)
    {
        return Make(CellKind::Formula, std::move(r1c1), 0, {});
    }

private:
    static Cell Make(CellKind kind, std::string text, double value, const CellStyle &style)
    {
        Cell cell;
        cell.kind = kind;
        cell.text = std::move(text);
        cell.value = value;
        cell.style = style;
        return cell;
    }
};

struct Column
{
    double width = 8.43; // characters of the default font
    CellStyle style;
};

/** Cells of one row merged into one, from first to last column. */
struct Merge
{
    int row;
    int first;
    int last;
};

/**
 * One worksheet, complete and in memory: its cells with their values, formulas and shown
 * styles, the row and column formats, widths, merges and the frozen panes. Rows and columns
 * count from 0 (row 0 is the spreadsheet's row 1).
 */
class SheetLayout
{
public:
    SheetLayout(std::string name, int columns);

    std::string name;
    std::vector<Column> columns;
    std::vector<CellStyle> rowStyles; // one per row, default for rows without a format
    std::vector<Merge> merges;
    std::string amountFormat; // the text of NumberFormat::Amount
    int freezeRow = 0; // the first row and column that scroll
    int freezeColumn = 0;

    int RowCount() const { return int(m_cells.size() / columns.size()); }
    int ColumnCount() const { return int(columns.size()); }

    /** The cell at (row, column); a row beyond the last grows the sheet. */
    Cell &At(int row, int column);
    /** The cell at (row, column), or an empty cell outside the sheet. */
    const Cell &At(int row, int column) const;
    /** The cell at an A1 address such as "E12"; an empty cell outside the sheet. */
    const Cell &At(std::string_view address) const;
    /** The row's format; the row is created when it does not exist yet. */
    CellStyle &RowStyle(int row);

private:
    std::vector<Cell> m_cells; // row by row
};

} // namespace Export

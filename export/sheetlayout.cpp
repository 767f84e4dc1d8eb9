/*
 * Keeps a sheet's cells in one vector, row after row, and grows it as cells are written. Writing
 * through At adds missing rows and resizes rowStyles along with the cells; the const lookups leave
 * the sheet as it is and answer with a shared empty cell outside it.
 */
#include "sheetlayout.h"

#include <cassert>

#include "formula.h"

namespace Export {

CellStyle CellStyle::Over(const CellStyle &other) const
{
    CellStyle combined = *this;
    // Flags combine with or, so a cell cannot turn off bold that its row sets.
    combined.bold = bold || other.bold;
    if (colour < 0)
        combined.colour = other.colour;
    if (fontSize == 0)
        combined.fontSize = other.fontSize;
    combined.centred = centred || other.centred;
    combined.topBorder = topBorder || other.topBorder;
    if (numberFormat == NumberFormat::General)
        combined.numberFormat = other.numberFormat;
    return combined;
}

SheetLayout::SheetLayout(std::string sheetName, int columnCount)
    : name(std::move(sheetName))
    , columns(size_t(columnCount))
{
    assert(columnCount > 0);
}

Cell &SheetLayout::At(int row, int column)
{
    assert(row >= 0 && column >= 0 && column < ColumnCount());
    if (row >= RowCount()) {
        // With 10 columns and 3 rows, asking for row 5 grows the vector to 60 cells. References
        // taken earlier may then dangle.
        m_cells.resize(size_t(row + 1) * columns.size());
        rowStyles.resize(size_t(row + 1));
    }
    return m_cells[size_t(row) * columns.size() + size_t(column)];
}

const Cell &SheetLayout::At(int row, int column) const
{
    static const Cell kEmpty;
    if (row < 0 || column < 0 || row >= RowCount() || column >= ColumnCount())
        return kEmpty;
    return m_cells[size_t(row) * columns.size() + size_t(column)];
}

const Cell &SheetLayout::At(std::string_view address) const
{
    int row = -1;
    int column = -1;
    if (!ParseCellAddress(address, row, column))
        row = column = -1;
    return At(row, column);
}

CellStyle &SheetLayout::RowStyle(int row)
{
    // Called for its side effect of creating the row.
    if (row >= RowCount())
        At(row, 0);
    return rowStyles[size_t(row)];
}

} // namespace Export

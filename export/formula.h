#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Export {

class SheetLayout;

/** A formula that cannot be translated: a malformed reference or one outside the sheet. */
class FormulaError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/** The largest sheet a spreadsheet accepts. */
inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;

/** The letters of a column counted from 0: 0 is "A", 25 "Z", 26 "AA". */
std::string ColumnName(int column);
/** The A1 address of a cell counted from 0: (11, 4) is "E12". */
std::string CellAddress(int row, int column);
/** Reads an A1 address ("E12", no "$"); false when text is not one. */
bool ParseCellAddress(std::string_view text, int &row, int &column);

/**
 * The formula as it reads in A1 style in the cell at (row, column), counted from 0. R[n] and
 * C[n] are relative to that cell ("R" and "C" alone mean the cell's own row or column), Rn and
 * Cn absolute; an absolute part keeps its "$". Function names are written in capitals, as
 * spreadsheet files store them; everything else is kept as it stands. Raises FormulaError.
 */
std::string FormulaToA1(std::string_view r1c1, int row, int column);

/**
 * Computes the result of every formula cell of the sheet as a spreadsheet does (SUM skips
 * text and blanks, arithmetic on a blank counts 0, errors such as "#DIV/0!" propagate) and
 * stores it in the cell. Sums of amounts in whole cents are exact, so that a balance that
 * comes to nothing is 0 and shows as a dash.
 */
void EvaluateFormulas(SheetLayout &sheet);

} // namespace Export

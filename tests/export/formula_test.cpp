// Relative R1C1 formulas read in A1 style, cell addresses, and formula results.
#include <gtest/gtest.h>

#include "export/formula.h"
#include "export/sheetlayout.h"

using Export::Cell;
using Export::FormulaToA1;

namespace {

// The cell is part of each case because bracketed offsets count from it: R[-3]C[0] read at E12 is
// E9, and read anywhere else it is another cell.
struct Translation
{
    const char *r1c1;
    const char *cell;
    const char *a1;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// Translation. Without it a failing case would be printed as raw bytes.
void PrintTo(const Translation &t, std::ostream *os)
{
    *os << t.r1c1 << " at " << t.cell;
}

class FormulaTranslation : public testing::TestWithParam<Translation>
{ };

TEST_P(FormulaTranslation, ReadsTheSameCellsInA1Style)
{
    int row = 0, column = 0;
    // Asserted, not just expected: after a failed parse the row and column would not be those of
    // the case, and the translation below would mean nothing.
    ASSERT_TRUE(Export::ParseCellAddress(GetParam().cell, row, column));
    EXPECT_EQ(FormulaToA1(GetParam().r1c1, row, column), GetParam().a1);
}

// A number in brackets is an offset and gives a plain reference; a bare number is absolute, counts
// from 1 and gets a dollar sign. At S10, R12C[-1] becomes R$12, and at B2, R[-1]C27 becomes $AA1.
// A missing number means the formula's own row or column, and R1C1 inside a quoted string stays as
// it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormulaTranslation,
    testing::Values(Translation{"=sum(R[-3]C[0]:R[-1]C[0])", "E12", "=SUM(E9:E11)"},
                    Translation{"=sum(R[0]C[-13]:R[0]C[-2])", "R10", "=SUM(E10:P10)"},
                    Translation{"=R[0]C[-1]/R12C[-1]*100", "S10", "=R10/R$12*100"},
                    Translation{"=+R[-6]C[0]-R[-2]C[0]", "E18", "=+E12-E16"},
                    Translation{"=R[0]C[-13]", "R37", "=E37"}, Translation{"=0", "C5", "=0"},
                    Translation{"=RC[-1]+R[1]C", "B2", "=A2+B3"},
                    Translation{"=R1C1+R[-1]C27", "B2", "=$A$1+$AA1"},
                    Translation{"=R[0]C[1]", "Z1", "=AA1"},
                    Translation{"=sum(R[0]C[-26]:R[0]C[-1])", "AA1", "=SUM(A1:Z1)"},
                    Translation{"=r[+1]c[1]", "A1", "=B2"},
                    Translation{"=ROUND(R[0]C[-1],2)&\"R1C1\"", "B1", "=ROUND(A1,2)&\"R1C1\""}));

TEST(FormulaTranslation, RefusesReferencesOutsideTheSheetOrMalformed)
{
    // The row and column passed here count from 0, so this formula stands in A1 and asks for the
    // row above it. The next two leave the sheet at the left and at the right.
    EXPECT_THROW(FormulaToA1("=R[-1]C[0]", 0, 0), Export::FormulaError);
    EXPECT_THROW(FormulaToA1("=R[0]C[-5]", 0, 2), Export::FormulaError);
    EXPECT_THROW(FormulaToA1("=R[0]C[1]", 0, Export::kMaxColumns - 1), Export::FormulaError);
    // Absolute numbers start at 1, so row 0 is refused wherever the formula stands.
    EXPECT_THROW(FormulaToA1("=R0C1", 5, 5), Export::FormulaError);
    EXPECT_THROW(FormulaToA1("=R[x]C[0]", 5, 5), Export::FormulaError);
}

TEST(CellAddresses, NameColumnsAndParseAddresses)
{
    // The letters have no zero digit, so the lengths change at 26 and at 26 + 26 * 26 = 702, and
    // both sides of each change are tested.
    const std::vector<std::pair<int, std::string>> names = {
        {0, "A"}, {25, "Z"}, {26, "AA"}, {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}};
    for (const auto &[column, name] : names)
        EXPECT_EQ(Export::ColumnName(column), name);
    int row = -1, column = -1;
    ASSERT_TRUE(Export::ParseCellAddress("E12", row, column));
    // Parsed positions count from 0: row 12 is 11 and column E is 4.
    EXPECT_EQ(row, 11);
    EXPECT_EQ(column, 4);
    ASSERT_TRUE(Export::ParseCellAddress("XFD1048576", row, column));
    EXPECT_EQ(Export::CellAddress(row, column), "XFD1048576");
    // XFE and row 1048577 lie just one past the last column and row, which the address above
    // reaches.
    for (const char *bad : {"12", "E", "E0", "XFE1", "E1048577", "E12x", ""})
        EXPECT_FALSE(Export::ParseCellAddress(bad, row, column)) << bad;
}

// A sheet of one column, A1 downwards, with the given cells.
Export::SheetLayout Column(std::vector<Cell> cells)
{
    Export::SheetLayout sheet("Test", 2);
    for (size_t r = 0; r < cells.size(); ++r)
        sheet.At(int(r), 0) = std::move(cells[r]);
    // Runs only after all cells are in place, because a formula may read a cell below its own, as
    // A9 does in a later test.
    Export::EvaluateFormulas(sheet);
    return sheet;
}

TEST(FormulaResults, SumsOfAmountsAreExact)
{
    // 0.1 + 0.2 - 0.3 is not 0 in binary floating point; in whole cents it is.
    const auto sheet = Column({Cell::Number(0.1), Cell::Number(0.2), Cell::Number(-0.3),
                               Cell::Formula("=sum(R[-3]C[0]:R[-1]C[0])"),
                               Cell::Formula("=+R[-4]C[0]+R[-3]C[0]-R[-2]C[0]*-1")});
    // EXPECT_EQ on doubles is deliberate here: a tolerant comparison would also pass for the tiny
    // remainder that binary addition leaves.
    EXPECT_EQ(sheet.At("A4").value, 0.0);
    EXPECT_EQ(sheet.At("A4").error, "");
    // Multiplying A3 by -1 gives 0.3, so this is 0.1 + 0.2 - 0.3 again, this time through
    // operators instead of sum.
    EXPECT_EQ(sheet.At("A5").value, 0.0);
}

TEST(FormulaResults, BlanksTextsAndErrorsAsSpreadsheetsTreatThem)
{
    // The offsets depend on each cell's place in this list, so inserting or removing a cell
    // changes what the formulas after it read.
    const auto sheet = Column({
        Cell::Text("INCOME"), // A1
        Cell::Number(12.5), // A2
        Cell{}, // A3: nothing
        Cell::Formula("=sum(R[-3]C[0]:R[-1]C[0])"), // A4: the title and the blank are skipped
        Cell::Formula("=+R[-2]C[0]"), // A5: a blank counts 0
        Cell::Formula("=+R[-5]C[0]-R[-3]C[0]"), // A6: arithmetic on a text
        Cell::Formula("=R[-5]C[0]/R[-4]C[0]"), // A7: 12.5 / blank
        Cell::Formula("=sum(R[-5]C[0]:R[-1]C[0])"), // A8: an error in the range
        Cell::Formula("=R[1]C[0]*2"), // A9: a formula further down
        Cell::Formula("=0"), // A10
        Cell::Formula("=R[1]C[0]/R[-6]C[0]*100"), // A11: percentage of A12 against A5 (0)
        Cell::Number(3), // A12
    });
    EXPECT_EQ(sheet.At("A4").value, 12.5);
    EXPECT_EQ(sheet.At("A5").value, 0);
    EXPECT_EQ(sheet.At("A5").error, "");
    EXPECT_EQ(sheet.At("A6").error, "#VALUE!");
    EXPECT_EQ(sheet.At("A7").error, "#DIV/0!");
    EXPECT_EQ(sheet.At("A8").error, "#VALUE!"); // the first error in the range
    EXPECT_EQ(sheet.At("A9").value, 0);
    EXPECT_EQ(sheet.At("A11").error, "#DIV/0!");
}

TEST(FormulaResults, PercentagesAreComputedInDoubles)
{
    const auto sheet =
        Column({Cell::Number(1), Cell::Number(3), Cell::Formula("=R[-2]C[0]/R[-1]C[0]*100")});
    // The expected value divides first and then multiplies, in the order of the formula, so that
    // both round alike and can be compared exactly.
    EXPECT_EQ(sheet.At("A3").value, 1.0 / 3.0 * 100);
}

} // namespace

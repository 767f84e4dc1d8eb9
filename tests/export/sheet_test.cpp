// The sheet of a tax-exclusive year with one tax, two Income items and one Expense item,
// Percentage Column on: every label, formula, figure and format where it belongs.
#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include "export/sheetwriter.h"
#include "export/textwidth.h"
#include "workbook_fixture.h"

using namespace ExportFixture;
using Export::CellKind;
using Export::NumberFormat;

namespace {

// GoogleTest builds a new fixture for each TEST_F, so every test reads its own workbook and layout
// and none can disturb another. The addresses used below follow from what the constructor adds:
// another item or tax would push the later rows down and move nearly all expectations.
class WorkedExample : public testing::Test
{
protected:
    // Amounts are set in cents, so 1000000 shows as 10000. Month arrays run by calendar month from
    // January at index 0, while the sheet starts in April at column E: index 3 lands in E, 5 in G
    // and 6 in H.
    WorkedExample()
    {
        // The tax comes before the items because their taxRateIndex[0] points into its codes: 0
        // picks S and 1 picks E, which column C later shows.
        book.AddTax(u"GST", {u"S", u"E"});
        auto &sales = book.Add(Item::kIncome, u"Sales");
        sales.expected = Months(1000000);
        sales.taxRateIndex[0] = 0;
        auto &catering = book.Add(Item::kIncome, u"Catering");
        catering.expected[3] = 250000; // April only
        catering.taxRateIndex[0] = 0;
        auto &rent = book.Add(Item::kExpense, u"Rent");
        rent.expected = Months(100000);
        rent.taxRateIndex[0] = 1;

        // Nothing recalculates here, so the tax figures stand as given: sales tax is 1500 in April
        // as in other months, although Catering adds 2500 of income there.
        Database::CYear &year = book.Year();
        auto &gst = *year.GetTaxSum(0);
        gst.expectedOnSales = Months(150000);
        gst.expectedOnExpenses = Months(15000);
        gst.expectedPayments[5] = 270000; // June
        Item::CBank &bank = *year.GetBank();
        bank.expectedOpening = Months(2000000);
        bank.expectedDebitInterest[4] = 1234; // May: 12.34
        bank.expectedAdjustment[6] = -50000;
        bank.overdraftLimit = Months(500000);
        // Laid out last, once all figures are in the book. The layout is a value made from the
        // book at this moment, so a test that changes the book has to lay out a new sheet.
        sheet = std::make_unique<Export::SheetLayout>(book.Sheet());
    }

    const Export::Cell &At(const char *address) const { return sheet->At(address); }

    Book book;
    std::unique_ptr<Export::SheetLayout> sheet;
};

// The list position gives the row, so the first text is A1 and the 42nd is A42. Other tests rely
// on these rows, such as 12 for Total Income and 34 for NET CASH MOVEMENT.
TEST_F(WorkedExample, LabelsStandWhereTheyBelong)
{
    const std::vector<std::string> expected = {"Base (WT = 1)",
                                               "Acme Ltd",
                                               "Cashflow Forecast",
                                               "Figures are GST Exclusive",
                                               "Last Modified: ",
                                               "",
                                               "Description",
                                               "",
                                               "INCOME",
                                               "Sales",
                                               "Catering",
                                               "Total Income",
                                               "",
                                               "EXPENSES",
                                               "Rent",
                                               "Total Expenses",
                                               "",
                                               "NET SURPLUS BEFORE INTEREST",
                                               "",
                                               "INTEREST",
                                               "O/D Interest Bank A/C",
                                               "Total Interest",
                                               "",
                                               "NET SURPLUS",
                                               "",
                                               "GST",
                                               "on Sales",
                                               "on Expenses",
                                               "Payments",
                                               "Refunds",
                                               "Adjustments",
                                               "Total GST",
                                               "",
                                               "NET CASH MOVEMENT",
                                               "",
                                               "Bank A/C",
                                               "Opening Balance",
                                               "Net Movement",
                                               "Adjustments",
                                               "Closing Balance",
                                               "",
                                               "O/D Limit"};
    // Comparing whole vectors checks the row count too: an extra or lost row at the end fails as
    // well as a wrong label.
    EXPECT_EQ(Labels(*sheet), expected);
}

TEST_F(WorkedExample, HeadingsTaxCodesAndYear)
{
    // Shown returns "" for a cell of neither text, formula nor number, so the "" entries ask for
    // blanks: the gap columns Q and T, and column C on heading, interest and tax rows, which carry
    // no tax code.
    const std::vector<std::pair<const char *, const char *>> texts = {
        {"C7", "GST"}, {"E7", "Apr"},   {"F7", "May"}, {"M7", "Dec"}, {"N7", "Jan"}, {"P7", "Mar"},
        {"Q7", ""},    {"R7", "Total"}, {"S7", "%"},   {"T7", ""},    {"C10", "S"},  {"C11", "S"},
        {"C15", "E"},  {"C21", ""},     {"C27", ""},   {"C9", ""},
    };
    for (const auto &[address, text] : texts)
        EXPECT_EQ(Shown(At(address)), text) << address;
    // The year has to be a number rather than the text "2026", so kind and value are checked apart
    // from the texts above.
    EXPECT_EQ(At("E6").kind, CellKind::Number);
    EXPECT_EQ(At("E6").value, 2026);
    // ASSERT stops the test here if there is no merge, since the next lines index merges[0].
    ASSERT_EQ(sheet->merges.size(), 1u);
    EXPECT_EQ(Export::CellAddress(sheet->merges[0].row, sheet->merges[0].first), "E6");
    EXPECT_EQ(Export::CellAddress(sheet->merges[0].row, sheet->merges[0].last), "S6");
    // The freeze position is the first cell that scrolls: rows 1 to 7 and columns A to D stay in
    // view.
    EXPECT_EQ(Export::CellAddress(sheet->freezeRow, sheet->freezeColumn), "E8");
    EXPECT_EQ(sheet->ColumnCount(), 20); // A to T
}

TEST_F(WorkedExample, FormulasInBothStyles)
{
    // One formula in two notations: r1c1 is the text stored in the cell, a1 what FormulaToA1 makes
    // of it for that address. In S10, R[0]C[-1] is the cell to the left, R10, while R12 without
    // brackets is a fixed row, hence R$12.
    struct Expected
    {
        const char *address;
        const char *r1c1;
        const char *a1;
    };
    // Section sums start at the heading row, as E12 does with E9:E11, where the heading row has no
    // figure to add. In the Total column, rows that flow are summed over E to P, but the opening
    // balance and the limit take the first month (R37 is =E37), since adding up twelve balances
    // would mean nothing.
    const Expected formulas[] = {
        {"R10", "=sum(R[0]C[-13]:R[0]C[-2])", "=SUM(E10:P10)"},
        {"S10", "=R[0]C[-1]/R12C[-1]*100", "=R10/R$12*100"},
        {"S11", "=R[0]C[-1]/R12C[-1]*100", "=R11/R$12*100"},
        {"E12", "=sum(R[-3]C[0]:R[-1]C[0])", "=SUM(E9:E11)"},
        {"R12", "=sum(R[-3]C[0]:R[-1]C[0])", "=SUM(R9:R11)"},
        {"S12", "=sum(R[-3]C[0]:R[-1]C[0])", "=SUM(S9:S11)"},
        {"S15", "=R[0]C[-1]/R12C[-1]*100", "=R15/R$12*100"},
        {"F16", "=sum(R[-2]C[0]:R[-1]C[0])", "=SUM(F14:F15)"},
        {"E18", "=+R[-6]C[0]-R[-2]C[0]", "=+E12-E16"},
        {"S18", "=+R[-6]C[0]-R[-2]C[0]", "=+S12-S16"},
        {"R21", "=sum(R[0]C[-13]:R[0]C[-2])", "=SUM(E21:P21)"},
        {"S21", "=R[0]C[-1]/R12C[-1]*100", "=R21/R$12*100"},
        {"E22", "=sum(R[-2]C[0]:R[-1]C[0])", "=SUM(E20:E21)"},
        {"E24", "=+R[-6]C[0]-R[-2]C[0]", "=+E18-E22"},
        {"S27", "=R[0]C[-1]/R12C[-1]*100", "=R27/R$12*100"},
        {"E32", "=sum(R[-5]C[0]:R[-1]C[0])", "=SUM(E27:E31)"},
        {"E34", "=+R[-10]C[0]+R[-2]C[0]", "=+E24+E32"},
        {"R37", "=R[0]C[-13]", "=E37"},
        {"E38", "=+R[-4]C[0]", "=+E34"},
        {"R38", "=+R[-4]C[0]", "=+R34"},
        {"R39", "=sum(R[0]C[-13]:R[0]C[-2])", "=SUM(E39:P39)"},
        {"E40", "=sum(R[-4]C[0]:R[-1]C[0])", "=SUM(E36:E39)"},
        {"R42", "=R[0]C[-13]", "=E42"},
    };
    // Each check names its address on failure, because one loop covers all formulas and the line
    // number alone would not tell which cell is wrong.
    for (const Expected &f : formulas) {
        EXPECT_EQ(At(f.address).kind, CellKind::Formula) << f.address;
        EXPECT_EQ(At(f.address).text, f.r1c1) << f.address;
        EXPECT_EQ(A1(*sheet, f.address), f.a1) << f.address;
    }
    // The gap column stays empty, and the bank rows have no percentage.
    for (const char *empty : {"Q10", "Q12", "Q18", "Q40", "S37", "S38", "S40", "S42", "R36", "E41"})
        EXPECT_TRUE(At(empty).text.empty() && At(empty).kind != CellKind::Formula) << empty;
}

TEST_F(WorkedExample, FiguresAndResults)
{
    // Month values in year order from April, with the row's sign.
    EXPECT_EQ(At("E10").value, 10000);
    // Catering has income in April only, so E11 holds 2500 and F11 a 0.
    EXPECT_EQ(At("E11").value, 2500);
    EXPECT_EQ(At("F11").value, 0);
    EXPECT_EQ(At("F21").value, 12.34);
    // Tax on expenses and tax payments are stored as positive amounts but reduce cash, so they
    // appear negated: 15000 gives -150 and 270000 gives -2700. The bank adjustment is stored
    // negative and keeps its sign.
    EXPECT_EQ(At("E28").value, -150);
    EXPECT_EQ(At("G29").value, -2700);
    EXPECT_EQ(At("H39").value, -500);

    // Worked by hand from the constructor's figures. F24 is May: 10000 - 1000 - 12.34 = 8987.66.
    // R32 is 12 * 1500 - 12 * 150 - 2700 = 13500. R38 adds R24 and R32, 110487.66 + 13500 =
    // 123987.66, and R40 puts the opening 20000 before it and takes off the 500 adjustment.
    const std::vector<std::pair<const char *, double>> results = {
        {"R10", 120000},        {"R11", 2500},  {"E12", 12500},  {"R12", 122500},
        {"S12", 100},           {"E18", 11500}, {"R18", 110500}, {"F24", 8987.66},
        {"R32", 13500},         {"E34", 12850}, {"R37", 20000},  {"R40", 20000 + 123987.66 - 500},
        {"E40", 20000 + 12850}, {"R42", 5000},
    };
    for (const auto &[address, value] : results) {
        // Formula cells must already carry a result without any spreadsheet having opened the
        // file, so both an empty error and the value are checked.
        EXPECT_TRUE(At(address).error.empty()) << address;
        EXPECT_DOUBLE_EQ(At(address).value, value) << address;
    }
    // About 97.96; Catering's share is the other 2.04, which is why S12 sums to 100.
    EXPECT_DOUBLE_EQ(At("S10").value, 120000.0 / 122500.0 * 100);
    // Balances that come to nothing are exactly 0, so that they show as a dash.
    EXPECT_EQ(At("R31").value, 0.0);
}

TEST_F(WorkedExample, FormatsAsTheSpreadsheetShowsThem)
{
    using Export::CellStyle;
    const int32_t heading = Export::kHeadingColour;
    // Members left out of a braced style keep their defaults, so {} for A38 expects a plain cell.
    // Designated initialisers must follow the order in which CellStyle declares its members. Q12
    // shows that a total's border runs on across the gap column, while S40 has bold but no border
    // because the bank rows have no percentage.
    const std::vector<std::pair<const char *, CellStyle>> styles = {
        {"A1", {.bold = true, .colour = heading}},
        {"A3", {.bold = true, .colour = heading, .fontSize = 14}},
        {"A5", {.bold = true, .colour = heading}},
        {"E6",
         {.bold = true, .colour = heading, .centred = true, .numberFormat = NumberFormat::Whole}},
        {"S6",
         {.bold = true, .colour = heading, .centred = true, .numberFormat = NumberFormat::Whole}},
        {"A7", {.colour = Export::kDescriptionColour}},
        {"C7", {.colour = Export::kDescriptionColour, .centred = true}},
        {"E7",
         {.colour = Export::kDescriptionColour,
          .centred = true,
          .numberFormat = NumberFormat::Amount}},
        {"A9", {.bold = true}},
        {"E9", {.bold = true, .numberFormat = NumberFormat::Amount}},
        {"C9", {.bold = true, .centred = true}},
        {"C10", {.centred = true}},
        {"E10", {.numberFormat = NumberFormat::Amount}},
        {"S10", {.numberFormat = NumberFormat::Amount}},
        {"E12", {.bold = true, .topBorder = true, .numberFormat = NumberFormat::Amount}},
        {"Q12", {.bold = true, .topBorder = true, .numberFormat = NumberFormat::Amount}},
        {"S12", {.bold = true, .topBorder = true, .numberFormat = NumberFormat::Amount}},
        {"E18",
         {.bold = true,
          .colour = heading,
          .topBorder = true,
          .numberFormat = NumberFormat::Amount}},
        {"A18", {.bold = true, .colour = heading}},
        {"A26", {.bold = true}},
        {"E34",
         {.bold = true,
          .colour = heading,
          .topBorder = true,
          .numberFormat = NumberFormat::Amount}},
        {"E38", {.numberFormat = NumberFormat::Amount}},
        {"A38", {}},
        {"R40", {.bold = true, .topBorder = true, .numberFormat = NumberFormat::Amount}},
        {"S40", {.bold = true, .numberFormat = NumberFormat::Amount}},
    };
    for (const auto &[address, style] : styles)
        EXPECT_TRUE(At(address).style == style) << address;
    // The four sections, split by semicolons, apply to positive numbers, negative numbers, zero
    // and text: negatives go in brackets and zero shows as a dash.
    EXPECT_EQ(sheet->amountFormat, "_-* #,##0.00_-;* (#,##0.00);_-* \"-\"??_-;_-@_-");
}

TEST_F(WorkedExample, ColumnsAreNarrowOrFittedToTheirContents)
{
    for (const char *narrow : {"B", "D", "Q", "T"}) {
        int row = 0, column = 0;
        // ParseCellAddress needs a full address, so row 1 is added to the letter; only the column,
        // counted from 0, is used.
        Export::ParseCellAddress(std::string(narrow) + "1", row, column);
        EXPECT_EQ(sheet->columns[size_t(column)].width, 1) << narrow;
    }
    // Columns count from 0 here: 0 is A, 4 is E (April) and 17 is R (Total).
    const auto width = [&](int column) { return sheet->columns[size_t(column)].width; };
    // Column A fits its widest text, the bold subtotal label; the Total column, with six
    // figures, is wider than a month column with five.
    const double widest = Export::TextPixels("NET SURPLUS BEFORE INTEREST", true);
    EXPECT_EQ(width(0), Export::FittedWidth(widest));
    EXPECT_GT(width(17), width(4));
    // 122500 is R12, the bold income total. The closing balance in R40, 143487.66, has just as
    // many digits.
    EXPECT_EQ(width(17), Export::FittedWidth(Export::AmountPixels(122500, true, true, true)));
    EXPECT_EQ(sheet->columns[4].style.numberFormat, NumberFormat::Amount);
    EXPECT_TRUE(sheet->columns[2].style.centred);
}

TEST(SheetHeader, ShowsTheTimeStampInLocalTime)
{
    const char *zone = std::getenv("TZ");
    // The value is copied into a string because setenv may invalidate the pointer that getenv
    // returned. An empty optional records that TZ was not set, which differs from its being set to
    // "".
    const std::optional<std::string> saved = zone ? std::optional<std::string>(zone) : std::nullopt;
    // The stamp is shown in local time, so the expected text holds only in a known zone; tzset
    // makes the C library take up the change.
    setenv("TZ", "UTC", 1);
    tzset();
    Book book;
    // 2025-01-14 15:04:05 UTC
    EXPECT_EQ(Shown(book.Sheet(0, 0, 1736867045).At("A4")),
              "Last Modified: 03:04PM Tue, 14 January, 2025");
    // A time of -1 leaves the label with nothing after it. This book has no tax, so there is no
    // line about exclusive figures and the stamp stands in A4 rather than A5.
    EXPECT_EQ(Shown(book.Sheet(0, 0, -1).At("A4")), "Last Modified: ");
    if (saved)
        setenv("TZ", saved->c_str(), 1);
    else
        unsetenv("TZ");
    // Without this second call the C library could keep UTC for later tests in the same process.
    tzset();
}

} // namespace

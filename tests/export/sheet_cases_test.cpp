// Sheets of years that differ from the worked example in one respect each: which sections
// and rows appear, where they stand and what their formulas read.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "workbook_fixture.h"

using namespace ExportFixture;

namespace {

// The members from absent onwards have defaults, so a case may stop after its cells. The values
// are given by position, which is why a case that sets only the company or the months also spells
// out those before it.
struct SheetCase
{
    // Becomes part of the test's name through the generator at the end of the list, so it must be
    // unique and made of letters, digits and underscores.
    const char *name;
    std::function<void(Book &)> setUp;
    // The address may also be the word freeze, which stands for the first cell that is not frozen.
    std::vector<std::pair<std::string, std::string>> cells; // address, text or R1C1 formula
    std::vector<std::string> absent = {}; // labels that must not appear
    // For the scenario and for the company, -1 selects the consolidated one.
    int scenario = 0;
    int company = 0;
    int months = 12;
};

// Googletest looks this up in the namespace of SheetCase and shows the case's name in place of the
// bytes of its members.
void PrintTo(const SheetCase &c, std::ostream *os)
{
    *os << c.name;
}

class SheetCases : public testing::TestWithParam<SheetCase>
{ };

TEST_P(SheetCases, CellsReadAsExpected)
{
    const SheetCase &c = GetParam();
    // The number of months is fixed when the book is made, before setUp adds anything to it.
    Book book(c.months);
    c.setUp(book);
    const Export::SheetLayout sheet = book.Sheet(c.scenario, c.company);
    for (const auto &[address, text] : c.cells) {
        // Taken out before At, since freeze is not a cell address. Rows and columns count from 0,
        // so C8 means freezeRow 7 and freezeColumn 2.
        if (address == "freeze")
            EXPECT_EQ(Export::CellAddress(sheet.freezeRow, sheet.freezeColumn), text);
        else
            EXPECT_EQ(Shown(sheet.At(address)), text) << address;
    }
    const std::vector<std::string> labels = Labels(sheet);
    // Whole labels are compared: an absent "Bond" says nothing about "Withdrawals Bond", which
    // would need an entry of its own.
    for (const std::string &label : c.absent)
        EXPECT_EQ(std::count(labels.begin(), labels.end(), label), 0) << label;
}

void Sales(Book &book)
{
    // Amounts are held in hundredths, so every month shows 100 in its cell.
    book.Add(Item::kIncome, u"Sales").expected = Months(10000);
}

// Rows move with the sections that a case has, and each offset counts from the formula's own cell.
// An expected formula can therefore be checked only with its address: =+R[-10]C[0]+R[-2]C[0] in
// E27 adds E17 and E25.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetCases,
    testing::Values(
        SheetCase{"TaxInclusive",
                  [](Book &b) {
                      b.AddTax(u"GST");
                      Sales(b);
                      // Mode 0 makes the figures tax inclusive. The total in E25 then sums rows 22
                      // to 24 and passes over "on Sales" and "on Expenses" in rows 20 and 21, as
                      // the figures above already contain that tax. In the exclusive TwoTaxes case
                      // the totals take all five rows under the tax's title.
                      b.root->SetTaxMode(0);
                  },
                  {{"A4", "Figures are GST Inclusive"},
                   {"A19", "GST"},
                   {"A20", "on Sales"},
                   {"A21", "on Expenses"},
                   {"A24", "Adjustments"},
                   {"A25", "Total GST"},
                   {"E25", "=sum(R[-3]C[0]:R[-1]C[0])"},
                   {"A27", "NET CASH MOVEMENT"},
                   {"E27", "=+R[-10]C[0]+R[-2]C[0]"}}},
        SheetCase{"NoTaxEndsWithTheNetMovementBeforeTax",
                  [](Book &b) {
                      // Without a tax the months start right after column B: C to N, a gap in O,
                      // the total in P and the percentage in Q. P10 therefore sums C10 to N10, and
                      // Q10 divides P10 by the income total in P11. The bank's net movement in C33
                      // reads C29 directly, because no tax section follows that row.
                      Sales(b);
                      b.Add(Item::kExpense, u"Rent");
                      b.Add(Item::kCapitalReceipt, u"Grant");
                  },
                  {{"A4", "Last Modified: "},
                   {"A5", ""},
                   {"C7", "Apr"},
                   {"N7", "Mar"},
                   {"O7", ""},
                   {"P7", "Total"},
                   {"Q7", "%"},
                   {"freeze", "C8"},
                   {"B10", ""},
                   {"C10", "100"},
                   {"P10", "=sum(R[0]C[-13]:R[0]C[-2])"},
                   {"Q10", "=R[0]C[-1]/R11C[-1]*100"},
                   {"A29", "NET MOVEMENT BEFORE TAX"},
                   {"C29", "=+R[-6]C[0]+R[-2]C[0]"},
                   {"A31", "Bank A/C"},
                   {"A33", "Net Movement"},
                   {"C33", "=+R[-4]C[0]"}},
                  {"NET CASH MOVEMENT"}},
        SheetCase{"ConsolidatedCompanyHasNoTaxColumns",
                  [](Book &b) {
                      // The book has a tax, and the heading in A4 still names it, but the
                      // consolidated company gets no tax column. The months start at C as in a
                      // book without taxes, where a single company with one tax has them from E.
                      b.AddTax(u"GST", {u"S"});
                      Sales(b);
                  },
                  {{"A1", "Base (WT = 1)"},
                   {"A2", "Consolidated"},
                   {"A4", "Figures are GST Exclusive"},
                   {"C7", "Apr"},
                   {"A10", "Sales"},
                   {"B10", ""},
                   {"freeze", "C8"}},
                  {},
                  0,
                  -1},
        SheetCase{"ConsolidatedScenario",
                  [](Book &b) { b.AddTax(u"GST"); },
                  {{"A1", "Consolidated (WT = 0)"}, {"A2", "Consolidated"}, {"C7", "Apr"}},
                  {},
                  -1,
                  -1},
        SheetCase{"SectionOfHiddenItemsKeepsTitleAndTotal",
                  [](Book &b) {
                      // With no item rows left, the total in C14 sums C13 alone, which is the
                      // title's row. A sum skips texts and blanks, so the result is 0 and the
                      // range is still a valid one. C16 can then subtract C14 from the income in
                      // C11 as usual.
                      Sales(b);
                      b.Add(Item::kExpense, u"Rent").hidden = true;
                      b.Add(Item::kExpense, u"Power").hidden = true;
                  },
                  {{"A13", "EXPENSES"},
                   {"A14", "Total Expenses"},
                   {"C14", "=sum(R[-1]C[0]:R[-1]C[0])"},
                   {"A16", "NET SURPLUS BEFORE INTEREST"},
                   {"C16", "=+R[-5]C[0]-R[-2]C[0]"}},
                  {"Rent", "Power"}},
        SheetCase{"HiddenIncomeItemLeavesNoRow",
                  [](Book &b) {
                      // The hidden item takes no row, so Catering moves up to row 10. The range of
                      // the total starts at the title in row 9, not at the first item, which is
                      // why C11 reads C9 to C10.
                      b.Add(Item::kIncome, u"Sales").hidden = true;
                      b.Add(Item::kIncome, u"Catering");
                  },
                  {{"A10", "Catering"},
                   {"A11", "Total Income"},
                   {"Q10", "=R[0]C[-1]/R11C[-1]*100"},
                   {"C11", "=sum(R[-2]C[0]:R[-1]C[0])"}},
                  {"Sales"}},
        SheetCase{"HiddenInvestmentsLeaveTheirSectionsAndAZeroTotal",
                  [](Book &b) { b.Add<Item::CLoan>(Item::kInvestment, u"Bond").hidden = true; },
                  {{"A9", "INCOME"},
                   {"A10", "Total Income"},
                   {"A18", "CAPITAL RECEIPTS"},
                   {"A19", "Total Capital Receipts"},
                   {"A20", ""},
                   {"A21", "CAPITAL PAYMENTS"},
                   {"A24", "NET MOVEMENT BEFORE TAX"},
                   {"C24", "=+R[-8]C[0]+R[-5]C[0]-R[-2]C[0]"},
                   {"A34", "INVESTMENTS"},
                   {"A35", "Total Investments"},
                   {"C35", "=0"},
                   {"P35", "=0"}},
                  {"Bond", "GROSS SURPLUS"}},
        SheetCase{"NoGrossSurplusWithoutDirectCosts",
                  Sales,
                  {{"A11", "Total Income"}, {"A12", ""}, {"A13", "INTEREST"}},
                  {"GROSS SURPLUS"}},
        SheetCase{"GrossSurplusAfterDirectCosts",
                  [](Book &b) {
                      // A direct cost is what brings in the GROSS SURPLUS row. C17 takes the
                      // direct costs in C15 from the income in C11, and INTEREST moves down from
                      // row 13 to row 19.
                      Sales(b);
                      b.Add(Item::kDirectCost, u"Purchases");
                  },
                  {{"A13", "DIRECT COSTS"},
                   {"A15", "Total Direct Costs"},
                   {"A17", "GROSS SURPLUS"},
                   {"C17", "=+R[-6]C[0]-R[-2]C[0]"},
                   {"A19", "INTEREST"}}},
        SheetCase{"TwoTaxes",
                  [](Book &b) {
                      // Two taxes take columns C and D with a gap in E, so the months run from F
                      // to Q, with the total in S and the percentage in T. Each tax has its own
                      // block, and row 36 adds the block totals of rows 26 and 34, in the
                      // percentage column as well. F38 then adds that sum to row 17.
                      b.AddTax(u"A", {u"X"});
                      b.AddTax(u"B", {u"Y"});
                      auto &sales = b.Add(Item::kIncome, u"Sales");
                      sales.taxRateIndex = {0, 0};
                  },
                  {{"A4", "Figures are A/B Exclusive"},
                   {"C7", "A"},
                   {"D7", "B"},
                   {"E7", ""},
                   {"F7", "Apr"},
                   {"freeze", "F8"},
                   {"C10", "X"},
                   {"D10", ""},
                   {"A19", "A/B"},
                   {"A20", "A"},
                   {"A26", "Total A"},
                   {"F26", "=sum(R[-5]C[0]:R[-1]C[0])"},
                   {"A27", ""},
                   {"A28", "B"},
                   {"A34", "Total B"},
                   {"A35", ""},
                   {"A36", "Total A/B"},
                   {"F36", "=+R[-10]C[0]+R[-2]C[0]"},
                   {"T36", "=+R[-10]C[0]+R[-2]C[0]"},
                   {"A37", ""},
                   {"A38", "NET CASH MOVEMENT"},
                   {"F38", "=+R[-21]C[0]+R[-2]C[0]"},
                   {"A40", "Bank A/C"},
                   {"F42", "=+R[-4]C[0]"}}},
        SheetCase{"SixMonthYear",
                  [](Book &b) {
                      // Six months from E to J put the gap in K, the total in L and the percentage
                      // in M. L10 sums seven to two columns back, E to J. L30 is not a sum but
                      // takes the first month's figure, seven columns back.
                      b.AddTax(u"GST");
                      Sales(b);
                  },
                  {{"E7", "Apr"},
                   {"J7", "Sep"},
                   {"K7", ""},
                   {"L7", "Total"},
                   {"M7", "%"},
                   {"L10", "=sum(R[0]C[-7]:R[0]C[-2])"},
                   {"M10", "=R[0]C[-1]/R11C[-1]*100"},
                   {"L30", "=R[0]C[-7]"}},
                  {},
                  0,
                  0,
                  6},
        SheetCase{"LoanWithoutOverdraftRowsOrIncome",
                  [](Book &b) {
                      // A book without income has no total to divide by, so Q10 and Q11 stay empty
                      // although the % heading remains. The closing balance in C38 sums from the
                      // loan's title in row 32 down to row 37, and the total of all loans in C40
                      // has only that one balance to read.
                      b.Add<Item::CLoan>(Item::kLoan, u"Van");
                      // With these two flags set, the overdraft limit and overdraft interest rows
                      // listed as absent must not appear.
                      b.Year().GetBank()->noDebitInterest = true;
                      b.Year().GetBank()->bankFlag3 = true;
                  },
                  {{"A9", "INTEREST"},
                   {"A10", "Interest Van"},
                   {"Q10", ""},
                   {"A11", "Total Interest"},
                   {"Q11", ""},
                   {"A16", "Advance Van"},
                   {"A20", "Principal Van"},
                   {"A23", "NET MOVEMENT BEFORE TAX"},
                   {"C23", "=+R[-10]C[0]+R[-6]C[0]-R[-2]C[0]"},
                   {"A29", "Closing Balance"},
                   {"A30", ""},
                   {"A31", "LOANS"},
                   {"A32", "Van"},
                   {"A33", "Opening Balance"},
                   {"P33", "=R[0]C[-13]"},
                   {"A34", "Advances"},
                   {"P34", "=sum(R[0]C[-13]:R[0]C[-2])"},
                   {"A36", "Payments"},
                   {"A38", "Closing Balance"},
                   {"C38", "=sum(R[-6]C[0]:R[-1]C[0])"},
                   {"A40", "Total Loans"},
                   {"C40", "=+R[-2]C[0]"},
                   {"Q7", "%"}},
                  {"INCOME", "O/D Limit", "O/D Interest Bank A/C"}},
        SheetCase{"InvestmentRows",
                  [](Book &b) { b.Add<Item::CLoan>(Item::kInvestment, u"Bond"); },
                  {{"A10", "Bond"},
                   {"A20", "Withdrawals Bond"},
                   {"A24", "Deposits Bond"},
                   {"A27", "NET MOVEMENT BEFORE TAX"},
                   {"A37", "INVESTMENTS"},
                   {"A38", "Bond"},
                   {"A40", "Deposits"},
                   {"A42", "Withdrawals"},
                   {"A44", "Closing Balance"},
                   {"A46", "Total Investments"},
                   {"C46", "=+R[-2]C[0]"}}}),
    [](const testing::TestParamInfo<SheetCase> &info) { return std::string(info.param.name); });

TEST(SheetFigures, SixMonthYearTotalsOnlyItsMonths)
{
    Book book(6);
    auto &sales = book.Add(Item::kIncome, u"Sales");
    sales.expected = Months(10000);
    // The months of an item are indexed by calendar month, with 0 for January, whatever month the
    // year starts in. If January were counted, the total would be far above the expected 600.
    sales.expected[0] = 999999; // January lies outside the year
    const Export::SheetLayout sheet = book.Sheet();
    EXPECT_EQ(sheet.At("H10").value, 100); // September
    EXPECT_EQ(sheet.At("H10").kind, Export::CellKind::Number);
    EXPECT_EQ(sheet.At("I10").kind, Export::CellKind::Empty);
    EXPECT_EQ(sheet.At("J10").text, "=sum(R[0]C[-7]:R[0]C[-2])");
    EXPECT_DOUBLE_EQ(sheet.At("J10").value, 600);
}

TEST(SheetFigures, NegatedRowsAndBlockTotals)
{
    Book book;
    auto &bond = book.Add<Item::CLoan>(Item::kInvestment, u"Bond");
    bond.expectedOpeningMonth = Months(100000);
    // Index 4 is May, which is column D in a year that starts with April in C.
    bond.expectedPayment[4] = 30000;
    bond.expectedInterest = Months(500);
    const Export::SheetLayout sheet = book.Sheet();
    EXPECT_EQ(sheet.At("D42").value, -300); // May's withdrawal, negated
    // The payment is stored as a positive 30000 but written as -300, so the closing balance can be
    // a plain sum of the rows above it.
    EXPECT_DOUBLE_EQ(sheet.At("P39").value, 1000); // April's opening balance
    // The opening figure is set for all twelve months, yet the total column takes April's alone; a
    // sum would give 12000. The interest is 12 * 5 = 60, so the year closes at 1000 + 60 - 300 =
    // 760.
    EXPECT_DOUBLE_EQ(sheet.At("P44").value, 1000 + 60 - 300); // closing after a year
    EXPECT_DOUBLE_EQ(sheet.At("P46").value, 760);
}

TEST(SheetFigures, PercentagesOfNoIncomeAreDivisionErrors)
{
    // An INCOME section whose only item is hidden: its total is 0 and each share divides by it.
    Book book;
    // Hiding the item leaves only the title and the total of the section, so the income total
    // stands in row 10, which the shares below refer to as R10.
    book.Add(Item::kIncome, u"Sales").hidden = true;
    book.Add(Item::kExpense, u"Rent").expected = Months(100);
    const Export::SheetLayout sheet = book.Sheet();
    EXPECT_EQ(sheet.At("Q13").text, "=R[0]C[-1]/R10C[-1]*100");
    EXPECT_EQ(sheet.At("Q13").error, "#DIV/0!");
    EXPECT_EQ(sheet.At("Q14").error, "#DIV/0!"); // the total of the shares above
    // The income total's own percentage is 0 and not an error, so it cannot be a division by the
    // zero in P10.
    EXPECT_EQ(sheet.At("Q10").error, "");
    EXPECT_EQ(sheet.At("Q10").value, 0);
}

TEST(SheetFigures, NoPercentagesWithoutTheColumn)
{
    Book book;
    book.root->showPercentage = 0;
    Sales(book);
    const Export::SheetLayout sheet = book.Sheet();
    // Leaving out the percentages removes one column, and the narrow last one moves up to index
    // 16, which is column Q. The cells of Q must then be empty, not just unlabelled.
    EXPECT_EQ(sheet.ColumnCount(), 17); // A, B, 12 months, gap, Total, narrow
    EXPECT_EQ(Shown(sheet.At("P7")), "Total");
    EXPECT_EQ(sheet.At("Q7").kind, Export::CellKind::Empty);
    EXPECT_EQ(sheet.At("Q10").kind, Export::CellKind::Empty);
    EXPECT_EQ(sheet.columns[16].width, 1);
}

TEST(SheetFigures, AmountFormatFollowsTheDisplayOptions)
{
    // Each entry holds brackets, cents and the expected format. The sections of a format are for
    // positive, negative, zero and text values in turn. Brackets change only the negative section,
    // while cents change the decimals of the first two.
    const std::vector<std::tuple<int, int, std::string>> formats = {
        {1, 1, "_-* #,##0.00_-;* (#,##0.00);_-* \"-\"??_-;_-@_-"},
        {1, 0, "_-* #,##0_-;* (#,##0);_-* \"-\"??_-;_-@_-"},
        {0, 1, "_-* #,##0.00_-;-* #,##0.00_-;_-* \"-\"??_-;_-@_-"},
        {0, 0, "_-* #,##0_-;-* #,##0_-;_-* \"-\"??_-;_-@_-"},
    };
    for (const auto &[brackets, cents, text] : formats) {
        // A new book for each combination, so no option carries over from the one before.
        Book book;
        book.root->showBrackets = brackets;
        book.root->showCents = cents;
        EXPECT_EQ(book.Sheet().amountFormat, text) << brackets << cents;
    }
}

} // namespace

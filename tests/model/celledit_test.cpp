/*
 * Checks editing figures directly in the cells of a statement: typing, pasting, filling and
 * clearing. Each test builds a small workbook and describes the cells as a block, which names the
 * scenario, company and year and lists the rows and month columns. The editing functions map those
 * cells to fields of the items, and the tests read the fields back from the model. An outcome
 * reports whether the edit was done or refused, with the message for the user. A refused paste
 * must leave the workbook byte for byte as it was.
 */
#include "fixture.h"

#include "archive/archive.h"
#include "model/edit/celledit.h"

#include <gtest/gtest.h>

#include <charconv>

using namespace Database;
using Edit::CellBlock;
using Edit::CellField;
using Edit::CellRow;

namespace {

// Sales, Rent (its May a percentage of income), Fees and a loan; two years from April.
std::unique_ptr<CPERT> Business(int scenarios = 1)
{
    auto root = Fixture::Workbook(scenarios, 1, 2);
    root->AddItem(u"Sales", Item::kIncome);
    root->AddItem(u"Rent", Item::kExpense);
    root->AddItem(u"Fees", Item::kExpense);
    root->AddItem(u"Car loan", Item::kLoan);
    auto &rent = dynamic_cast<Item::CItem &>(
        root->GetTabView(0).GetScenario(0).GetCompany(0).GetYear(0).GetItem(Item::kExpense, 0));
    // A basis of 1 marks the month as a percentage and 0 as an amount; 1250 is 12.5 %. Index 4 is
    // May.
    rent.basis[4] = 1;
    rent.percentage[4] = 1250;
    return root;
}

CYear &Year(CPERT &root, int year = 0)
{
    return root.GetTabView(0).GetScenario(0).GetCompany(0).GetYear(year);
}

// The cast to a reference throws if the item is of another class, so a wrong kind or index fails
// here and not in a later comparison.
Item::CItem &Ordinary(CPERT &root, int kind, int index)
{
    return dynamic_cast<Item::CItem &>(Year(root).GetItem(kind, index));
}

Item::CBank &Bank(CPERT &root, int year = 0)
{
    return dynamic_cast<Item::CBank &>(Year(root, year).GetItem(Item::kBank, 0));
}

// A row holds the field it shows, the item's kind and its index within that kind, then the label
// that appears in messages.
const CellRow kSales{CellField::Expected, Item::kIncome, 0, u"Sales"};
const CellRow kRent{CellField::Expected, Item::kExpense, 0, u"Rent"};
const CellRow kFees{CellField::Expected, Item::kExpense, 1, u"Fees"};
const CellRow kOpening{CellField::Opening, Item::kBank, 0, u"Opening Balance"};
const CellRow kLimit{CellField::OverdraftLimit, Item::kBank, 0, u"O/D Limit"};
// Rows with no field and no item stand for figures that are worked out, so nothing can be typed
// into them.
const CellRow kTotal{CellField::None, -1, -1, u"Total Expenses"};
const CellRow kLoanInterest{CellField::None, -1, -1, u"Car loan"};

// Tests of a single cell pass empty lists, because the row and column are then given to the
// function separately.
CellBlock Block(std::vector<CellRow> rows, std::vector<int> columns, int scenario = 0,
                int company = 0, int year = 0)
{
    return {scenario, company, year, std::move(rows), std::move(columns)};
}

// Plain figures with thousands separators; the desktop program passes the number field's.
std::optional<int64_t> Parse(std::string_view text)
{
    std::string plain;
    for (char c : text)
        if (c != ',')
            plain += c;
    double value = 0;
    // The whole text has to be used up: "12abc" reads 12 but stops early, so it is refused.
    // Without the end check it would be pasted as 12.
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (ec != std::errc() || end != plain.data() + plain.size())
        return std::nullopt;
    // The model holds hundredths, so 1000.50 becomes 100050.
    return Edit::ToHundredths(value);
}

} // namespace

// A cell can be edited when it maps to one entered figure. The opening balance qualifies only in
// April of the first year; later months and later years take theirs from the balance before, and a
// later year is refused with its own message.
TEST(CellEdit, OnlyTypedFiguresOfASingleScenarioAndCompanyAreEditable)
{
    struct Case
    {
        const char *name;
        CellRow row;
        int column;
        int scenario, company, year;
        // Compared as text, so each kind of refusal must give its particular reason.
        const char *refusal; // null: editable
    };
    const Case cases[] = {
        {"an income month", kSales, 3, 0, 0, 0, nullptr},
        {"a percentage month", kRent, 4, 0, 0, 0, nullptr},
        {"the bank's first opening", kOpening, 3, 0, 0, 0, nullptr},
        {"an overdraft limit", kLimit, 9, 0, 0, 1, nullptr},
        {"a Total", kSales, Edit::kTotalColumn, 0, 0, 0, Edit::kWorkedOutCell},
        {"a section total", kTotal, 3, 0, 0, 0, Edit::kWorkedOutCell},
        {"a loan's interest", kLoanInterest, 3, 0, 0, 0, Edit::kWorkedOutCell},
        {"a later month's opening", kOpening, 4, 0, 0, 0, Edit::kWorkedOutCell},
        {"a later year's opening", kOpening, 3, 0, 0, 1, Edit::kOpeningLaterYear},
        {"the consolidated scenario", kSales, 3, -1, 0, 0, Edit::kConsolidatedCell},
        {"the consolidated company", kSales, 3, 0, -1, 0, Edit::kConsolidatedCell},
        {"an item that is not there",
         {CellField::Expected, Item::kIncome, 5, u"?"},
         3,
         0,
         0,
         0,
         Edit::kWorkedOutCell},
    };
    auto root = Business();
    for (const Case &c : cases) {
        const CellBlock block = Block({}, {}, c.scenario, c.company, c.year);
        const auto refusal = Edit::CellRefusal(*root, block, c.row, c.column);
        if (c.refusal)
            EXPECT_EQ(refusal, std::string(c.refusal)) << c.name;
        else
            EXPECT_FALSE(refusal) << c.name << ": " << refusal.value_or("");
    }
}

// Typing into a cell must respect how the month is held: an amount changes the amount, a
// percentage month changes its percentage and stays one. The outcome also tells the caller what to
// store and recalculate, and whether anything changed.
TEST(CellEdit, ACellStoresWhatEditItemStoresForTheMonth)
{
    auto root = Business();
    const CellBlock block = Block({}, {});
    ASSERT_TRUE(Edit::SetCell(*root, block, kSales, 3, 123450).Done());
    EXPECT_EQ(Ordinary(*root, Item::kIncome, 0).expected[3], 123450);
    EXPECT_EQ(Ordinary(*root, Item::kIncome, 0).basis[3], 0);

    // A percentage month shows and takes its percentage; the amount stays for the recalculation.
    const auto entry = Edit::ReadCell(*root, block, kRent, 4);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->percentage);
    EXPECT_EQ(entry->value, 1250);
    const Edit::Outcome out = Edit::SetCell(*root, block, kRent, 4, 1500);
    ASSERT_TRUE(out.Done());
    EXPECT_TRUE(out.modified);
    EXPECT_EQ(Ordinary(*root, Item::kExpense, 0).percentage[4], 1500);
    EXPECT_EQ(Ordinary(*root, Item::kExpense, 0).basis[4], 1);
    // The scope has to name the edited company alone, identified by its address in the workbook.
    ASSERT_EQ(out.scope.kind(), Edit::Scope::Kind::Companies) << "one company to store and compute";
    ASSERT_EQ(out.scope.companies().size(), 1u);
    EXPECT_EQ(out.scope.companies().front(), &root->GetTabView(0).GetScenario(0).GetCompany(0));

    ASSERT_TRUE(Edit::SetCell(*root, block, kOpening, 3, -50000).Done());
    EXPECT_EQ(Bank(*root).openingExpected, -50000);
    ASSERT_TRUE(Edit::SetCell(*root, Block({}, {}, 0, 0, 1), kLimit, 7, 1000000).Done());
    EXPECT_EQ(Bank(*root, 1).overdraftLimit[7], 1000000);
    EXPECT_EQ(Bank(*root, 0).overdraftLimit[7], 0) << "only the year typed into";

    const Edit::Outcome same = Edit::SetCell(*root, block, kSales, 3, 123450);
    EXPECT_TRUE(same.Done());
    EXPECT_FALSE(same.modified) << "the same figure again changes nothing";

    // One hundredth above the largest accepted amount, 9,999,999,999,999.99. The earlier figure
    // must survive the refusal.
    EXPECT_EQ(Edit::SetCell(*root, block, kSales, 3, 1'000'000'000'000'000).message,
              Archive::kMoneyLimitMessage);
    EXPECT_EQ(Ordinary(*root, Item::kIncome, 0).expected[3], 123450);
    const Edit::Outcome refused = Edit::SetCell(*root, block, kTotal, 3, 1);
    EXPECT_EQ(refused.status, Edit::Outcome::Status::Refused);
    EXPECT_EQ(refused.message, Edit::kWorkedOutCell);
}

TEST(CellEdit, APasteFillsTheBlockFromTheCursorOrNothingAtAll)
{
    auto root = Business();
    // May to December are 4 to 11, January to March 0 to 2, in the order the statement shows them.
    // The Total column comes last, so a paste that is too wide runs into it.
    const std::vector<int> fromMay = {4, 5, 6, 7, 8, 9, 10, 11, 0, 1, 2, Edit::kTotalColumn};
    const CellBlock block = Block({kSales, kRent, kFees, kTotal}, fromMay);

    // The second row lands on Rent: -30.25 in May, nothing in June, 4 in July. The third gives
    // Fees 5 in May and 6 in June.
    const auto texts = Edit::SplitPastedText("1,000.50\t2000\n(30.25)\t\t4\n5\t6\n");
    const Edit::Outcome out = Edit::PasteCells(*root, block, texts, Parse);
    ASSERT_TRUE(out.Done()) << out.message;
    EXPECT_EQ(Ordinary(*root, Item::kIncome, 0).expected[4], 100050);
    EXPECT_EQ(Ordinary(*root, Item::kIncome, 0).expected[5], 200000);
    EXPECT_EQ(Ordinary(*root, Item::kExpense, 0).percentage[4], -3025)
        << "a percentage month takes the figure as its percentage; brackets are minus";
    EXPECT_EQ(Ordinary(*root, Item::kExpense, 0).expected[6], 400);
    EXPECT_EQ(Ordinary(*root, Item::kExpense, 0).expected[5], 0) << "an empty cell is left alone";
    EXPECT_EQ(Ordinary(*root, Item::kExpense, 1).expected[5], 600);

    struct Case
    {
        const char *name;
        const char *text;
        const char *message;
    };
    // In the fourth and fifth cases acceptable figures come before the bad one, so they would show
    // up in the workbook if cells were written as they are read. Six rows also outrun the block,
    // but the total in the fourth row is reported first.
    const Case refused[] = {
        {"a row over a total", "1\n2\n3\n4",
         "Nothing pasted: Total Expenses, May cannot take a figure. This figure is worked out "
         "from others; type into an item's month."},
        {"a column over the Total", "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12",
         "Nothing pasted: Sales, Total cannot take a figure. This figure is worked out from "
         "others; type into an item's month."},
        {"rows beyond the statement", "1\n2\n3\n4\n5\n6",
         "Nothing pasted: Total Expenses, May cannot take a figure. This figure is worked out "
         "from others; type into an item's month."},
        {"a word", "1\t2\n3\tabc", "Nothing pasted: \"abc\" for Rent, Jun is not a number."},
        {"beyond the limit", "1\t2\n3\t10000000000000",
         "Nothing pasted: \"10000000000000\" for Rent, Jun is too large. Amounts and "
         "percentages must lie between -9,999,999,999,999.99 and 9,999,999,999,999.99."},
        {"nothing", "\n\t\n", "Nothing pasted: the clipboard holds no figures."},
    };
    for (const Case &c : refused) {
        // A new workbook for each case, so one case cannot hide or cause a change seen in another.
        auto fresh = Business();
        const std::vector<uint8_t> before = Fixture::Bytes(*fresh);
        const Edit::Outcome no =
            Edit::PasteCells(*fresh, block, Edit::SplitPastedText(c.text), Parse);
        EXPECT_EQ(no.status, Edit::Outcome::Status::Refused) << c.name;
        EXPECT_EQ(no.message, c.message) << c.name;
        EXPECT_EQ(Fixture::Bytes(*fresh), before) << c.name << ": nothing changed";
    }
    // The block holds one row and the text two; there is no label to name, so the message gives
    // the position, counted from 1.
    const CellBlock lastRow = Block({kFees}, {3, 4});
    EXPECT_EQ(Edit::PasteCells(*root, lastRow, Edit::SplitPastedText("1\n2"), Parse).message,
              "Nothing pasted: the block does not fit here; its row 2, column 1 lies beyond the "
              "statement.");
}

// Unlike a paste, these commands pass over worked-out cells in the selection and act on the rest.
// They are refused when nothing can be done, and a fill also when a target cannot hold what is
// being copied.
TEST(CellEdit, ClearAndFillActOnTheEditableCellsOfTheSelection)
{
    auto root = Business();
    Item::CItem &sales = Ordinary(*root, Item::kIncome, 0);
    Item::CItem &rent = Ordinary(*root, Item::kExpense, 0);
    Item::CItem &fees = Ordinary(*root, Item::kExpense, 1);
    sales.expected[3] = 700;
    rent.expected[3] = 900;

    // Fill right: April across to July; a percentage month becomes an amount.
    ASSERT_TRUE(
        Edit::FillRight(*root, Block({kSales, kRent}, {3, 4, 5, 6, Edit::kTotalColumn})).Done());
    for (size_t m = 3; m <= 6; ++m) {
        EXPECT_EQ(sales.expected[m], 700) << m;
        EXPECT_EQ(rent.expected[m], 900) << m;
        EXPECT_EQ(rent.basis[m], 0) << m;
    }

    // Fill down takes the first row's percentage along where the item can hold one.
    rent.basis[8] = 1;
    rent.percentage[8] = 500;
    // The total between the two expense rows is passed over, and Fees still receives 5 % from
    // Rent.
    ASSERT_TRUE(Edit::FillDown(*root, Block({kRent, kTotal, kFees}, {8})).Done());
    EXPECT_EQ(fees.basis[8], 1);
    EXPECT_EQ(fees.percentage[8], 500);
    // An income item cannot hold a percentage, so the fill is refused instead of turning it into
    // an amount.
    const Edit::Outcome income = Edit::FillDown(*root, Block({kRent, kSales}, {8}));
    EXPECT_EQ(income.message, "Nothing filled: Sales, Sep cannot take a percentage.");
    EXPECT_EQ(Edit::FillDown(*root, Block({kTotal, kSales}, {8})).status,
              Edit::Outcome::Status::Refused)
        << "a worked-out first row has nothing to copy";

    // The selection takes in April, where Rent holds an amount, and September, where it holds a
    // percentage; both must end as an amount of 0.
    ASSERT_TRUE(Edit::ClearCells(*root, Block({kRent, kTotal}, {3, 8})).Done());
    EXPECT_EQ(rent.expected[3], 0);
    EXPECT_EQ(rent.basis[8], 0);
    EXPECT_EQ(rent.expected[8], 0) << "a cleared percentage month is an amount of nothing";
    EXPECT_EQ(Edit::ClearCells(*root, Block({kTotal}, {3})).status, Edit::Outcome::Status::Refused);
}

TEST(CellEdit, PastedTextSplitsAsSpreadsheetsWriteIt)
{
    using Rows = std::vector<std::vector<std::string>>;
    // The line break at the end of the text closes the last row and does not start an empty one.
    EXPECT_EQ(Edit::SplitPastedText("1\t2\r\n3\t4\r\n"), (Rows{{"1", "2"}, {"3", "4"}}));
    // A comma separates cells here because the text has no tab. The quotes protect the comma
    // inside 1,234.50, and the space before 6 is dropped.
    EXPECT_EQ(Edit::SplitPastedText("1,2\n\"1,234.50\", 6"), (Rows{{"1", "2"}, {"1,234.50", "6"}}))
        << "comma-separated, quotes around a figure with separators";
    EXPECT_EQ(Edit::SplitPastedText("1,234.50\t7"), (Rows{{"1,234.50", "7"}}))
        << "with tabs a comma is part of the figure";
    EXPECT_EQ(Edit::SplitPastedText("5"), (Rows{{"5"}}));
    // Brackets mean minus only around a single plain figure. Anything with an operator stays as
    // typed, even when the brackets enclose all of it, so (300+450) is not turned into a negative.
    EXPECT_EQ(Edit::UnbracketFigure(" (1,234.50) "), "-1,234.50");
    EXPECT_EQ(Edit::UnbracketFigure("(300+450)/2"), "(300+450)/2");
    EXPECT_EQ(Edit::UnbracketFigure("(300+450)"), "(300+450)") << "a calculation stays";
}

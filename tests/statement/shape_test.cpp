// Which lines a statement has, in which order, with which sections and slots.
#include <functional>

#include <gtest/gtest.h>

#include "year_fixture.h"

using namespace StatementFixture;

namespace {

// One statement to build and the lines expected of it. Each outline string gives the line's kind,
// its section number, its slot and its title; slot -1 marks a line that belongs to no single item,
// such as a section's title or total.
struct ShapeCase
{
    // Also becomes the end of the test's name, so it must be unique and made of letters and digits
    // only.
    const char *name;
    // Fills a fresh year; it may change the year's options as well as its items.
    std::function<void(Year &)> setUp;
    std::vector<std::string> outline;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ShapeCase. Failures then name the case instead of dumping its bytes.
void PrintTo(const ShapeCase &c, std::ostream *os)
{
    *os << c.name;
}

// These lines appear even for a year without items. Cases with a visible loan cannot use them,
// because the loan adds a row of its own to the section.
const std::vector<std::string> kInterest = {
    "Title 3 -1 INTEREST",
    "Row 3 0 O/D Interest",
    "Total 3 -1 Total Interest",
    "Subtotal 3 -1 NET SURPLUS",
};

// The title is the bank item's name, so this block fits only cases that leave the bank's name
// alone. The limit row follows the closing balance and has slot -1, unlike the other rows.
const std::vector<std::string> kBank = {
    "Title 8 -1 Bank A/C", "Row 8 0 Opening Balance",         "Row 8 0 Net Movement",
    "Row 8 0 Adjustments", "Total 8 -1 Closing Bank Balance", "Row 8 -1 O/D Limit",
};

// Puts the parts one after the other in the order given. The elements of an initializer_list are
// const, so the strings are copied, and the shared blocks stay intact for the next case.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Fits only years with neither direct costs nor expenses: there the gross surplus directly follows
// the income total. Cases with either of them spell out their income lines.
const std::vector<std::string> kSalesOnly = {
    "Title 0 -1 INCOME",
    "Row 0 0 Sales",
    "Total 0 -1 Total Income",
    "Subtotal 0 -1 GROSS SURPLUS",
};

// Holds no state; it only ties the cases to the test, and each run makes its own year.
class StatementShape : public testing::TestWithParam<ShapeCase>
{ };

TEST_P(StatementShape, HasTheExpectedLines)
{
    Year y;
    // No figures are entered and nothing is recalculated, so which lines appear depends on the
    // items, their hidden flags and the options, not on the amounts.
    GetParam().setUp(y);
    EXPECT_EQ(Outline(y.Build()), GetParam().outline);
}

// Every case compares the complete outline, so an extra, missing or moved line fails it. Several
// cases differ in one item or flag only, to separate a hidden item from one that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatementShape,
    testing::Values(
        ShapeCase{"EmptyYearHasInterestAndBank", [](Year &) {}, Join({kInterest, kBank})},
        ShapeCase{"OnlyIncomeWithoutTax", [](Year &y) { y.AddItem(Item::kIncome, u"Sales"); },
                  Join({kSalesOnly, kInterest, kBank})},
        ShapeCase{"OnlyIncomeTaxExclusive",
                  [](Year &y) {
                      // Naming a tax adds section 7 after the interest, titled with the tax's name
                      // and closed by NET CASH MOVEMENT. The fixture's options are left as they
                      // are here and give the exclusive form, with the rows "on Sales" and "on
                      // Expenses".
                      y.AddItem(Item::kIncome, u"Sales");
                      y.AddTax(u"GST");
                  },
                  Join({kSalesOnly,
                        kInterest,
                        {"Title 7 -1 GST", "Row 7 0 on Sales", "Row 7 0 on Expenses",
                         "Row 7 0 Payments", "Row 7 0 Refunds", "Row 7 0 Adjustments",
                         "Total 7 -1 Total GST", "Subtotal 7 -1 NET CASH MOVEMENT"},
                        kBank})},
        ShapeCase{
            "OnlyIncomeTaxInclusive",
            [](Year &y) {
                // With inclusive figures the tax is already inside the sales and expense amounts,
                // so the rows "on Sales" and "on Expenses" drop out; payments, refunds and
                // adjustments remain.
                y.AddItem(Item::kIncome, u"Sales");
                y.AddTax(u"VAT");
                y.options.taxExclusive = false;
            },
            Join({kSalesOnly,
                  kInterest,
                  {"Title 7 -1 VAT", "Row 7 0 Payments", "Row 7 0 Refunds", "Row 7 0 Adjustments",
                   "Total 7 -1 Total VAT", "Subtotal 7 -1 NET CASH MOVEMENT"},
                  kBank})},
        ShapeCase{
            "HiddenTaxSummaryKeepsTitleTotalAndSubtotal",
            [](Year &y) { y.AddTax(u"GST").hidden = true; },
            Join({kInterest,
                  {"Title 7 -1 GST", "Total 7 -1 Total GST", "Subtotal 7 -1 NET CASH MOVEMENT"},
                  kBank})},
        ShapeCase{"DirectCostsAllHiddenSuppressGrossSurplus",
                  [](Year &y) {
                      // Hidden direct costs still count as existing: the income section no longer
                      // carries GROSS SURPLUS, and the section that would carry it is not shown,
                      // so the subtotal vanishes. Without these two items the outline would be
                      // that of kSalesOnly.
                      y.AddItem(Item::kIncome, u"Sales");
                      y.AddItem(Item::kDirectCost, u"Materials", true);
                      y.AddItem(Item::kDirectCost, u"Freight", true);
                  },
                  Join({{"Title 0 -1 INCOME", "Row 0 0 Sales", "Total 0 -1 Total Income"},
                        kInterest,
                        kBank})},
        ShapeCase{"HiddenItemsKeepTheirSlots",
                  [](Year &y) {
                      // A slot is the item's position among all items of its kind, hidden ones
                      // included. Old takes slot 0, so Sales shows as 1; Wages takes slot 1
                      // between Rent at 0 and Power at 2.
                      y.AddItem(Item::kIncome, u"Old", true);
                      y.AddItem(Item::kIncome, u"Sales");
                      y.AddItem(Item::kExpense, u"Rent");
                      y.AddItem(Item::kExpense, u"Wages", true);
                      y.AddItem(Item::kExpense, u"Power");
                  },
                  Join({{"Title 0 -1 INCOME", "Row 0 1 Sales", "Total 0 -1 Total Income",
                         "Title 2 -1 EXPENSES", "Row 2 0 Rent", "Row 2 2 Power",
                         "Total 2 -1 Total Expenses", "Subtotal 2 -1 NET SURPLUS BEFORE INTEREST"},
                        kInterest,
                        kBank})},
        ShapeCase{"InvestmentsAllHiddenNoCapitalSectionFedByThem",
                  [](Year &y) {
                      // A visible investment would add rows to income, capital receipts and
                      // capital payments, as the case with every section shows. A hidden one opens
                      // none of these sections, and no net movement subtotal follows the capital
                      // expenses.
                      y.AddItem(Item::kCapitalExpense, u"Vehicles");
                      y.AddHolding(Item::kInvestment, u"Fund", true);
                  },
                  Join({kInterest,
                        {"Title 5 -1 CAPITAL EXPENSES", "Row 5 0 Vehicles",
                         "Total 5 -1 Total Capital Expenses"},
                        kBank})},
        ShapeCase{
            "InvestmentsAllHiddenNetMovementOnlyAfterPayments",
            [](Year &y) {
                // All three capital sections are present, and the net movement appears once, after
                // the last of them, not after the receipts or the capital expenses.
                y.AddItem(Item::kCapitalReceipt, u"Share Issue");
                y.AddItem(Item::kCapitalExpense, u"Vehicles");
                y.AddItem(Item::kCapitalPayment, u"Drawings");
                y.AddHolding(Item::kInvestment, u"Fund", true);
                // Even a hidden tax keeps its title, total and closing subtotal, so the subtotal
                // before it still reads NET MOVEMENT BEFORE GST and not NET CASH MOVEMENT.
                y.AddTax(u"GST").hidden = true;
            },
            Join({kInterest,
                  {"Title 4 -1 CAPITAL RECEIPTS", "Row 4 0 Share Issue",
                   "Total 4 -1 Total Capital Receipts", "Title 5 -1 CAPITAL EXPENSES",
                   "Row 5 0 Vehicles", "Total 5 -1 Total Capital Expenses",
                   "Title 6 -1 CAPITAL PAYMENTS", "Row 6 0 Drawings",
                   "Total 6 -1 Total Capital Payments", "Subtotal 6 -1 NET MOVEMENT BEFORE GST",
                   "Title 7 -1 GST", "Total 7 -1 Total GST", "Subtotal 7 -1 NET CASH MOVEMENT"},
                  kBank})},
        ShapeCase{"NetMovementAfterReceiptsWhenNothingFollows",
                  [](Year &y) { y.AddItem(Item::kCapitalReceipt, u"Share Issue"); },
                  Join({kInterest,
                        {"Title 4 -1 CAPITAL RECEIPTS", "Row 4 0 Share Issue",
                         "Total 4 -1 Total Capital Receipts", "Subtotal 4 -1 NET CASH MOVEMENT"},
                        kBank})},
        ShapeCase{"NetMovementAfterCapitalExpensesWhenNoPaymentsExist",
                  [](Year &y) {
                      // No capital payment, loan or investment exists, so the subtotal moves up to
                      // the capital expenses, the last capital section. It reads BEFORE GST
                      // because the tax section still follows.
                      y.AddItem(Item::kCapitalReceipt, u"Share Issue");
                      y.AddItem(Item::kCapitalExpense, u"Vehicles");
                      y.AddTax(u"GST");
                      y.options.taxExclusive = false;
                  },
                  Join({kInterest,
                        {"Title 4 -1 CAPITAL RECEIPTS", "Row 4 0 Share Issue",
                         "Total 4 -1 Total Capital Receipts", "Title 5 -1 CAPITAL EXPENSES",
                         "Row 5 0 Vehicles", "Total 5 -1 Total Capital Expenses",
                         "Subtotal 5 -1 NET MOVEMENT BEFORE GST", "Title 7 -1 GST",
                         "Row 7 0 Payments", "Row 7 0 Refunds", "Row 7 0 Adjustments",
                         "Total 7 -1 Total GST", "Subtotal 7 -1 NET CASH MOVEMENT"},
                        kBank})},
        ShapeCase{"HiddenCapitalPaymentsStillHoldTheNetMovementBack",
                  [](Year &y) {
                      y.AddItem(Item::kCapitalReceipt, u"Share Issue");
                      // The counterpart of the case with receipts alone: a payment item exists,
                      // though hidden, so the receipts are not followed by NET CASH MOVEMENT, and
                      // no payments section appears to carry it either.
                      y.AddItem(Item::kCapitalPayment, u"Drawings", true);
                  },
                  Join({kInterest,
                        {"Title 4 -1 CAPITAL RECEIPTS", "Row 4 0 Share Issue",
                         "Total 4 -1 Total Capital Receipts"},
                        kBank})},
        ShapeCase{"EverySectionWithHoldingsInTheirSlots",
                  [](Year &y) {
                      // Holdings are numbered after the section's own items, investments before
                      // loans, hidden ones included. Fund is investment 1: in income, behind one
                      // item, it gets slot 1 + 1 = 2; in capital receipts, behind two items, 2 + 1
                      // = 3, and Mortgage 2 + 2 + 0 = 4; in capital payments they get 2 and 3. The
                      // INVESTMENTS and LOANS sections use the holding's own index instead, so
                      // Fund is 1 and Mortgage 0.
                      y.AddItem(Item::kIncome, u"Sales");
                      y.AddItem(Item::kDirectCost, u"Materials");
                      y.AddItem(Item::kExpense, u"Rent");
                      // Other income has no line in the statement: Grants appears nowhere in the
                      // outline below.
                      y.AddItem(Item::kOtherIncome, u"Grants");
                      y.AddItem(Item::kCapitalReceipt, u"Share Issue");
                      y.AddItem(Item::kCapitalReceipt, u"Asset Sales");
                      y.AddItem(Item::kCapitalExpense, u"Vehicles");
                      y.AddItem(Item::kCapitalPayment, u"Drawings");
                      // Hidden, but it still takes investment slot 0, which pushes Fund one slot
                      // further in every section that lists it.
                      y.AddHolding(Item::kInvestment, u"Old Fund", true);
                      y.AddHolding(Item::kInvestment, u"Fund");
                      y.AddHolding(Item::kLoan, u"Mortgage");
                      y.AddTax(u"GST");
                      // Shows that the title of section 8 is taken from the bank item's name; the
                      // rows below it keep their fixed texts.
                      y.year.items[Item::kBank].At(0)->name = u"Cheque A/C";
                  },
                  {"Title 0 -1 INCOME",
                   "Row 0 0 Sales",
                   "Row 0 2 Fund",
                   "Total 0 -1 Total Income",
                   "Title 1 -1 DIRECT COSTS",
                   "Row 1 0 Materials",
                   "Total 1 -1 Total Direct Costs",
                   "Subtotal 1 -1 GROSS SURPLUS",
                   "Title 2 -1 EXPENSES",
                   "Row 2 0 Rent",
                   "Total 2 -1 Total Expenses",
                   "Subtotal 2 -1 NET SURPLUS BEFORE INTEREST",
                   "Title 3 -1 INTEREST",
                   "Row 3 0 O/D Interest",
                   "Row 3 1 Mortgage",
                   "Total 3 -1 Total Interest",
                   "Subtotal 3 -1 NET SURPLUS",
                   "Title 4 -1 CAPITAL RECEIPTS",
                   "Row 4 0 Share Issue",
                   "Row 4 1 Asset Sales",
                   "Row 4 3 Fund",
                   "Row 4 4 Mortgage",
                   "Total 4 -1 Total Capital Receipts",
                   "Title 5 -1 CAPITAL EXPENSES",
                   "Row 5 0 Vehicles",
                   "Total 5 -1 Total Capital Expenses",
                   "Title 6 -1 CAPITAL PAYMENTS",
                   "Row 6 0 Drawings",
                   "Row 6 2 Fund",
                   "Row 6 3 Mortgage",
                   "Total 6 -1 Total Capital Payments",
                   "Subtotal 6 -1 NET MOVEMENT BEFORE GST",
                   "Title 7 -1 GST",
                   "Row 7 0 on Sales",
                   "Row 7 0 on Expenses",
                   "Row 7 0 Payments",
                   "Row 7 0 Refunds",
                   "Row 7 0 Adjustments",
                   "Total 7 -1 Total GST",
                   "Subtotal 7 -1 NET CASH MOVEMENT",
                   "Title 8 -1 Cheque A/C",
                   "Row 8 0 Opening Balance",
                   "Row 8 0 Net Movement",
                   "Row 8 0 Adjustments",
                   "Total 8 -1 Closing Bank Balance",
                   "Row 8 -1 O/D Limit",
                   "Title 9 -1 INVESTMENTS",
                   "Block 9 1 Fund",
                   "Row 9 1    Opening Balance",
                   "Row 9 1    Advances",
                   "Row 9 1    Interest",
                   "Row 9 1    Payments",
                   "Row 9 1    Adjustments",
                   "Total 9 1    Closing Balance",
                   "Total 9 -1 Total Investments",
                   "Title 10 -1 LOANS",
                   "Block 10 0 Mortgage",
                   "Row 10 0    Opening Balance",
                   "Row 10 0    Advances",
                   "Row 10 0    Interest",
                   "Row 10 0    Payments",
                   "Row 10 0    Adjustments",
                   "Total 10 0    Closing Balance",
                   "Total 10 -1 Total Loans"}}),
    [](const testing::TestParamInfo<ShapeCase> &info) { return std::string(info.param.name); });

// The parameterized tests are registered as Cases/StatementShape, so this plain test can use the
// same suite name. Unlike other items, a hidden bank loses no lines: the outline equals that of an
// empty year.
TEST(StatementShape, HiddenBankStillGivesItsBlockAndOverdraftInterest)
{
    Year y;
    y.Bank().hidden = true;
    // Set by hand because nothing is recalculated here. It is the only month with interest, so the
    // row's total must be exactly this amount.
    y.Bank().expectedDebitInterest[5] = 1234;
    const auto statement = y.Build();
    EXPECT_EQ(Outline(statement), Join({kInterest, kBank}));
    EXPECT_EQ(Line(statement, u"O/D Interest").total, 1234);
}

} // namespace

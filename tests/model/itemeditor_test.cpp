/*
 * Exercises the item editor on workbooks built in memory. In the saving tests an ItemPlace names
 * the tab view's scenario, company, year and item, LoadItemFields fills an ItemFields from it, the
 * test changes those fields, and SaveItemFields writes them back; the results are then read
 * straight from the model. The remaining tests cover the walk from item to item, the percentage
 * toggle and the copy commands. Month indexes are calendar months with January as 0, so a year
 * starting in April runs 3 to 11 and then 0 to 2. Amounts are in hundredths and percentages in
 * hundredths of a percent.
 */
#include "fixture.h"

#include "model/edit/itemeditor.h"

#include <gtest/gtest.h>

using namespace Database;
using Edit::ItemFields;
using Edit::ItemPlace;
using Edit::ItemRef;

namespace {

// Scenario -1 is the consolidated one; the ordinary scenarios count from 0.
CYear &Year(CPERT &root, int scenario = 0, int year = 0)
{
    return root.GetTabView(0).GetScenario(scenario).GetCompany(0).GetYear(year);
}

// The cast to a reference throws std::bad_cast when the item at that place is not a CItem, so a
// wrong kind or index fails the test instead of reading another class.
Item::CItem &Ordinary(CPERT &root, int kind, int index, int scenario = 0, int year = 0)
{
    return dynamic_cast<Item::CItem &>(Year(root, scenario, year).GetItem(kind, index));
}

// Sales, Rent and Fees, a van and a loan: one year starting in April, no tax.
std::unique_ptr<CPERT> SmallBusiness(int scenarios = 1, int years = 1)
{
    // The order of the calls fixes the indexes the tests use: Rent is expense 0 and Fees expense
    // 1. The bank account is not added here, yet the year has one at {8, 0}.
    auto root = Fixture::Workbook(scenarios, 1, years);
    root->AddItem(u"Sales", Item::kIncome);
    root->AddItem(u"Rent", Item::kExpense);
    root->AddItem(u"Fees", Item::kExpense);
    root->AddItem(u"Van", Item::kCapitalExpense);
    root->AddItem(u"Car loan", Item::kLoan);
    return root;
}

} // namespace

TEST(ItemEditor, NextAndPreviousWalkTheKindsInOrderSkippingEmptyOnes)
{
    auto root = SmallBusiness();
    const CYear &year = Year(*root);
    // Sales, Rent, Fees, Van, the bank account, the loan.
    const std::vector<ItemRef> order = {{0, 0}, {2, 0}, {2, 1}, {5, 0}, {8, 0}, {10, 0}};
    // Each position is checked in both directions, so an error in one direction cannot hide behind
    // the other.
    for (size_t i = 0; i < order.size(); ++i) {
        const auto next = Edit::NextItem(year, order[i]);
        const auto previous = Edit::PreviousItem(year, order[i]);
        if (i + 1 < order.size())
            EXPECT_EQ(next, order[i + 1]) << i;
        else
            EXPECT_FALSE(next) << "nothing after the last loan";
        if (i > 0)
            EXPECT_EQ(previous, order[i - 1]) << i;
        else
            EXPECT_FALSE(previous) << "nothing before the first income";
    }
    EXPECT_FALSE(Edit::NextItem(year, {3, 0})) << "other income is not walked";
}

TEST(ItemEditor, AfterADeleteTheNextItemShownFollowsTheOrder)
{
    struct Case
    {
        const char *name;
        // The tax and payment flags fill kinds 7 and 6 before the delete, because the next kind
        // that still has items decides what is shown.
        bool tax;
        bool payment;
        ItemRef deleted;
        ItemRef shown;
    };
    // With kind 5 emptied the search goes upwards: 6 if there is a payment, else 7 if there is a
    // tax, else the bank at 8. After the last kind, 10, there is nothing above, so it falls back
    // to the bank. Within a kind, deleting expense 0 moves Fees down to index 0, while deleting
    // expense 1 leaves Rent at 0 as the new last.
    const Case cases[] = {
        {"the only loan, no investments: the bank", false, false, {10, 0}, {8, 0}},
        {"the only capital expense: the first payment", false, true, {5, 0}, {6, 0}},
        {"no payment and a tax: the tax line", true, false, {5, 0}, {7, 0}},
        {"no payment and no tax: the bank", false, false, {5, 0}, {8, 0}},
        {"the first of two expenses: the same index", false, false, {2, 0}, {2, 0}},
        {"the last of two expenses: the new last", false, false, {2, 1}, {2, 0}},
    };
    for (const Case &c : cases) {
        // The delete changes the workbook, so each case needs its own.
        auto root = SmallBusiness();
        if (c.tax)
            root->AddTax(u"GST", 0, 1, 0, false);
        if (c.payment)
            root->AddItem(u"Hire purchase", Item::kCapitalPayment);
        // ItemAfterDelete takes the year as it is after the delete together with the old
        // reference, so it must come second.
        ASSERT_TRUE(Edit::DeleteItem(*root, c.deleted.kind, c.deleted.index).Done()) << c.name;
        EXPECT_EQ(Edit::ItemAfterDelete(Year(*root), c.deleted), c.shown) << c.name;
    }
    auto empty = Fixture::Workbook(1, 1, 1);
    CYear &year = Year(*empty);
    // With even the bank list emptied there is nothing to fall back on, and the answer is a
    // default ItemRef.
    year.items[size_t(Item::kBank)].Raw().clear();
    EXPECT_EQ(Edit::ItemAfterDelete(year, {8, 0}), ItemRef{});
}

TEST(ItemEditor, SavingWritesTheFieldsAndAnUnchangedSaveChangesNoByte)
{
    // Two years, to tell what a save writes to all years from what it writes to one.
    auto root = SmallBusiness(1, 2);
    Item::CItem &rent = Ordinary(*root, Item::kExpense, 0);
    rent.expected[4] = 90000;
    rent.basis[5] = 2; // a percentage of last year's forecast
    rent.percentage[5] = 10500;
    // Taken after the direct writes above, so a later difference can come from the load and save
    // alone.
    const std::vector<uint8_t> before = Fixture::Bytes(*root);

    ItemPlace place{0, 0, 0, {Item::kExpense, 0}};
    ItemFields fields = Edit::LoadItemFields(*root, place);
    EXPECT_EQ(fields.name, u"Rent");
    // Row 0 holds either figure of a month: the amount where percent is false, as in month 4, and
    // the percentage where it is true, as in month 5.
    EXPECT_EQ(fields.rows[0][4], 90000);
    EXPECT_TRUE(fields.percent[5]);
    EXPECT_EQ(fields.rows[0][5], 10500);
    // Basis 2 and basis 1 both load as percent = true. The save must therefore keep the stored
    // basis of an untouched percentage month; writing 1 for it would change the bytes.
    ASSERT_TRUE(Edit::SaveItemFields(*root, place, fields, Item::kExpense).Done());
    EXPECT_EQ(Fixture::Bytes(*root), before) << "the percentage keeps its basis";

    fields.name = u"  Office rent ";
    fields.rows[0][6] = 123450;
    fields.percent[7] = true;
    fields.rows[0][7] = 2500;
    fields.hidden = true;
    ASSERT_TRUE(Edit::SaveItemFields(*root, place, fields, Item::kExpense).Done());
    EXPECT_EQ(rent.name, u"Office rent");
    EXPECT_EQ(Ordinary(*root, Item::kExpense, 0, 0, 1).name, u"Office rent") << "everywhere";
    EXPECT_EQ(rent.expected[6], 123450);
    // Month 7 held an amount before, so its new percentage gets basis 1, a share of income.
    EXPECT_EQ(rent.basis[7], 1);
    EXPECT_EQ(rent.percentage[7], 2500);
    EXPECT_TRUE(rent.hidden);
    EXPECT_FALSE(Ordinary(*root, Item::kExpense, 0, 0, 1).hidden) << "this year only";

    // Made an amount and a percentage again, the month is a percentage of income.
    Edit::TogglePercentage(fields, 5, false, 0);
    Edit::TogglePercentage(fields, 5, true, 0);
    ASSERT_TRUE(Edit::SaveItemFields(*root, place, fields, Item::kExpense).Done());
    // The flag is true again as it was after loading, yet basis 2 is gone: the fields have to
    // carry the fact that the month was toggled, not just its final state.
    EXPECT_EQ(rent.basis[5], 1);
}

TEST(ItemEditor, ChangingTheTypeMovesTheItemToTheEndOfTheNewKind)
{
    auto root = SmallBusiness();
    root->AddItem(u"Hire purchase", Item::kCapitalPayment);
    // The save takes place by reference and rewrites its item when the kind changes; a caller that
    // kept the old reference would then be editing Fees, which moves up to expense 0.
    ItemPlace place{0, 0, 0, {Item::kExpense, 0}};
    ItemFields fields = Edit::LoadItemFields(*root, place);
    fields.rows[0][3] = 7700;
    ASSERT_TRUE(Edit::SaveItemFields(*root, place, fields, Item::kCapitalPayment).Done());
    // Hire purchase already holds index 0 of the new kind, so Rent arrives at index 1.
    EXPECT_EQ(place.item, (ItemRef{Item::kCapitalPayment, 1}));
    const Item::CItem &moved = Ordinary(*root, Item::kCapitalPayment, 1);
    EXPECT_EQ(moved.name, u"Rent");
    EXPECT_EQ(moved.expected[3], 7700);
    EXPECT_EQ(Year(*root).ItemCount(Item::kExpense), 1);
}

TEST(ItemEditor, TheTaxCodeIsTheCompanysInEveryScenarioAndYear)
{
    auto root = SmallBusiness(2, 2);
    root->AddTax(u"GST", 0, 1, 0, false);
    root->AddRate(0, u"S");
    root->AddRate(0, u"Z");
    // Saved from scenario 1, year 1, so the code has to spread backwards as well as forwards.
    ItemPlace place{1, 0, 1, {Item::kExpense, 1}};
    ItemFields fields = Edit::LoadItemFields(*root, place);
    // -1 means no code; 0 is S and 1 is Z, in the order the rates were added.
    EXPECT_EQ(fields.taxCode, -1);
    fields.taxCode = 1;
    ASSERT_TRUE(Edit::SaveItemFields(*root, place, fields, Item::kExpense).Done());
    // Starts at -1 because the consolidated scenario must get the code too, unlike the figures in
    // CopyToScenarios.
    for (int s = -1; s < 2; ++s) {
        for (int y = 0; y < 2; ++y)
            EXPECT_EQ(Ordinary(*root, Item::kExpense, 1, s, y).GetTaxRate(0), 1) << s << y;
    }
}

TEST(ItemEditor, BankAndLoanRowsMapToTheirFields)
{
    auto root = SmallBusiness();
    ItemPlace bankPlace{0, 0, 0, {Item::kBank, 0}};
    ItemFields bank = Edit::LoadItemFields(*root, bankPlace);
    // An empty name is stored as a single space.
    bank.name = u"";
    bank.opening = 150000;
    // A different figure in each row makes two swapped rows show up: row 0 is the limit, 1 and 2
    // the two rates, 3 the adjustment.
    for (size_t r = 0; r < 4; ++r)
        bank.rows[r][2] = int64_t(r + 1) * 100;
    ASSERT_TRUE(Edit::SaveItemFields(*root, bankPlace, bank, Item::kBank).Done());
    const Item::CBank &account = *Year(*root).GetBank();
    EXPECT_EQ(account.name, u" ");
    EXPECT_EQ(account.openingExpected, 150000);
    EXPECT_EQ(account.overdraftLimit[2], 100);
    EXPECT_EQ(account.overdraftRate[2], 200);
    EXPECT_EQ(account.excessRate[2], 300);
    EXPECT_EQ(account.expectedAdjustment[2], 400);

    ItemPlace loanPlace{0, 0, 0, {Item::kLoan, 0}};
    ItemFields loan = Edit::LoadItemFields(*root, loanPlace);
    for (size_t r = 0; r < 4; ++r)
        loan.rows[r][11] = int64_t(r + 5);
    loan.hidden = true;
    // A different kind is asked for on purpose; for a loan it is ignored and the save still
    // succeeds.
    ASSERT_TRUE(Edit::SaveItemFields(*root, loanPlace, loan, Item::kCapitalPayment).Done());
    const auto &saved = dynamic_cast<const Item::CLoan &>(Year(*root).GetItem(Item::kLoan, 0));
    EXPECT_EQ(loanPlace.item, (ItemRef{Item::kLoan, 0})) << "a loan keeps its kind";
    EXPECT_EQ(saved.expectedAdvance[11], 5);
    EXPECT_EQ(saved.interestRate[11], 6);
    EXPECT_EQ(saved.expectedPayment[11], 7);
    EXPECT_EQ(saved.expectedAdjustment[11], 8);
    EXPECT_TRUE(saved.hidden);
}

TEST(ItemEditor, ThePercentageToggleConvertsWithIncomeAndExchangesWithoutIt)
{
    auto root = SmallBusiness();
    root->AddItem(u"Consulting", Item::kIncome);
    Ordinary(*root, Item::kIncome, 0).expected[5] = 2000000;
    Ordinary(*root, Item::kIncome, 1).expected[5] = 500000;
    Ordinary(*root, Item::kIncome, 1).expected[6] = 900000;
    // Counted in, Consulting would make month 5 total 2,500,000 and month 6 total 900,000.
    Ordinary(*root, Item::kIncome, 1).hidden = true; // left out of the total
    const CYear &year = Year(*root);
    EXPECT_EQ(Edit::IncomeTotal(year, 5), 2000000);
    EXPECT_EQ(Edit::IncomeTotal(year, 6), 0);

    ItemFields fields = Edit::LoadItemFields(*root, {0, 0, 0, {Item::kExpense, 0}});
    fields.rows[0][5] = 500000; // 5,000.00 of 20,000.00
    Edit::TogglePercentage(fields, 5, true, Edit::IncomeTotal(year, 5));
    // 500,000 / 2,000,000 is 25 %, stored as 2500; the toggle back multiplies by the same total.
    EXPECT_EQ(fields.rows[0][5], 2500);
    Edit::TogglePercentage(fields, 5, false, Edit::IncomeTotal(year, 5));
    EXPECT_EQ(fields.rows[0][5], 500000);

    fields.rows[0][6] = 31400;
    // Without income there is nothing to divide by, so the figure changes places with a reserve
    // that starts at 0. The 31400 waits there and returns on the second toggle.
    Edit::TogglePercentage(fields, 6, true, 0);
    EXPECT_EQ(fields.rows[0][6], 0);
    EXPECT_TRUE(fields.percent[6]);
    Edit::TogglePercentage(fields, 6, false, 0);
    EXPECT_EQ(fields.rows[0][6], 31400);
}

TEST(ItemEditor, TheReserveDoesNotCarryAnotherItemsFigures)
{
    auto root = SmallBusiness();
    Year(*root).GetBank()->expectedAdjustment[6] = 99900;
    (void)Edit::LoadItemFields(*root, {0, 0, 0, {Item::kBank, 0}});
    // Loading Rent must start a fresh reserve; one left from the bank would bring up 99900 in
    // month 6.
    ItemFields rent = Edit::LoadItemFields(*root, {0, 0, 0, {Item::kExpense, 0}});
    Edit::TogglePercentage(rent, 6, true, 0);
    EXPECT_EQ(rent.rows[0][6], 0);
}

TEST(ItemEditor, CopyDownFillsTheRestOfTheYearInYearOrder)
{
    auto root = SmallBusiness();
    const CYear &year = Year(*root); // April to March
    ItemFields fields;
    for (size_t m = 0; m < 12; ++m)
        fields.rows[0][m] = int64_t(m + 1);
    fields.percent[5] = true;
    Edit::CopyDown(year, Item::kExpense, 0, 5, fields); // June, the third month
    // Indexed by calendar month: June's 6 runs on through December and into January to March at
    // the front, while April and May, earlier in the year, keep 4 and 5.
    const std::array<int64_t, 12> expected = {6, 6, 6, 4, 5, 6, 6, 6, 6, 6, 6, 6};
    EXPECT_EQ(fields.rows[0], expected);
    EXPECT_FALSE(fields.percent[3]);
    EXPECT_FALSE(fields.percent[4]);
    // The percentage flag travels with the figure, otherwise a copied percentage would be read as
    // an amount.
    for (size_t m : {5, 6, 11, 0, 2})
        EXPECT_TRUE(fields.percent[m]) << m;

    // Nine months from April end in December. The const reference year sees the change, being the
    // same object.
    Year(*root).monthCount = 9;
    EXPECT_EQ(Edit::YearMonths(year), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11}));
    ItemFields loan;
    loan.rows[2][10] = 42;
    // Row 2 of a loan, from November: December takes the 42 and the copy stops there.
    Edit::CopyDown(year, Item::kLoan, 2, 10, loan);
    EXPECT_EQ(loan.rows[2][11], 42);
    EXPECT_EQ(loan.rows[2][0], 0) << "January is outside the year";
}

TEST(ItemEditor, CopyToScenariosWritesOneMonthEverywhere)
{
    auto root = SmallBusiness(3);
    ItemPlace place{1, 0, 0, {Item::kExpense, 1}};
    ItemFields fields = Edit::LoadItemFields(*root, place);
    fields.rows[0][8] = 4200;
    fields.rows[0][9] = 1; // another month is not copied
    ASSERT_TRUE(Edit::CopyToScenarios(*root, place, fields, 0, 8).modified);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(Ordinary(*root, Item::kExpense, 1, s).expected[8], 4200) << s;
        // Holds for scenario 1 as well, where the fields have a 1 in month 9: the copy writes the
        // one month and does not save the rest of the fields.
        EXPECT_EQ(Ordinary(*root, Item::kExpense, 1, s).expected[9], 0) << s;
    }
    EXPECT_EQ(Ordinary(*root, Item::kExpense, 1, -1).expected[8], 0) << "not the consolidation";
}

TEST(ItemEditor, CopyPreviousYearTakesTheFiguresButNotTheNameOrOpening)
{
    auto root = SmallBusiness(1, 2);
    auto &loan = dynamic_cast<Item::CLoan &>(Year(*root, 0, 0).GetItem(Item::kLoan, 0));
    loan.interestRate.fill(650);
    loan.hidden = true;
    // The second year is the one being edited; the figures come from the first, where 650 was
    // entered.
    ItemPlace place{0, 0, 1, {Item::kLoan, 0}};
    ItemFields fields = Edit::LoadItemFields(*root, place);
    fields.name = u"Typed";
    fields.opening = 77;
    ASSERT_TRUE(Edit::CopyPreviousYear(*root, place, fields));
    EXPECT_EQ(fields.name, u"Typed");
    EXPECT_EQ(fields.opening, 77);
    EXPECT_EQ(fields.rows[1][0], 650);
    EXPECT_TRUE(fields.hidden);
    // The first year has nothing before it, which is reported as false.
    place.year = 0;
    EXPECT_FALSE(Edit::CopyPreviousYear(*root, place, fields));
}

TEST(ItemEditor, FiguresBeyondTheCentRangeAreRefused)
{
    EXPECT_EQ(Edit::ToHundredths(1234.5), 123450);
    // Halves round upwards: -0.5 hundredths becomes 0 and 12.5 becomes 13. A result of 0 is a
    // value, distinct from a refusal.
    EXPECT_EQ(Edit::ToHundredths(-0.005), 0);
    EXPECT_EQ(Edit::ToHundredths(0.125), 13);
    // 1e17 would be 1e19 hundredths, beyond the roughly 9.2e18 an int64_t can hold.
    EXPECT_FALSE(Edit::ToHundredths(1e17));
    EXPECT_FALSE(Edit::ToHundredths(-1e300));
}

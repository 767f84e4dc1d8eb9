/*
 * Exercises the operations that rearrange or rewrite items: editing with a change of kind, moving,
 * merging, and clearing or copying one month across items. The tests build a workbook or a single
 * company, run one operation on the root or on a year, and then compare item names by position,
 * figures and note references. Notes refer to items by kind and index, so an operation that shifts
 * a list has to renumber them too. The operations return 0 on success and 1 on refusal or an
 * incomplete copy.
 */
#include "items_fixture.h"

#include <string>
#include <utility>
#include <vector>

using namespace Database;
using namespace Item;
using namespace ItemsFixture;

namespace {

using Reference = std::pair<int32_t, int32_t>; // kind, index

// Copies the references in the order the note stores them, so a comparison checks that order as
// well as the renumbered indices.
std::vector<Reference> References(const CYear &year, int note = 0)
{
    std::vector<Reference> references;
    for (const auto &r : year.GetNote(note)->references)
        references.emplace_back(r->refKind, r->refIndex);
    return references;
}

// Names stand in for identity: their order in the result shows where each item ended up.
std::vector<std::u16string> Names(const CYear &year, int kind)
{
    std::vector<std::u16string> names;
    for (int i = 0; i < year.ItemCount(kind); ++i)
        names.push_back(year.GetItem(kind, i).name);
    return names;
}

// --- Editing: kind changes ----------------------------------------------------------

struct KindChange
{
    const char *name;
    int from, to;
    // negated expects amounts, percentages and the item's sign to flip; basisCleared expects the
    // per-month basis to be reset to 0 instead of carried over.
    bool negated, basisCleared;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const KindChange &c, std::ostream *os)
{
    *os << c.name;
}

class EditItemKindChange : public testing::TestWithParam<KindChange>
{ };

// Moves the first of two items, so the test sees both the gap closing in the old list and the
// append to the new one, in each year of the workbook.
TEST_P(EditItemKindChange, MovesToTheEndOfTheNewList)
{
    const KindChange &c = GetParam();
    auto root = MakeWorkbook(2, 1, 1, 2);
    root->AddItem(u"Moved", c.from);
    root->AddItem(u"Stays", c.from);
    root->AddItem(u"Already there", c.to);
    for (CYear *year : AllYears(*root)) {
        CItem &item = ItemAt(*year, c.from, 0);
        item.expected[2] = 500;
        item.actual[2] = -40;
        item.percentage[2] = 1250;
        item.basis[2] = 1;
        item.basis[3] = 3;
    }
    // The empty name and the -1 arguments mean "leave as it is"; only the last argument, the new
    // kind, asks for a change.
    ASSERT_EQ(root->EditItem(c.from, 0, u"", -1, -1, c.to), 0);

    // The expected sign comes from the old kind and the negated flag, not from the new kind, so
    // the flag in the table is checked too. With negated set, 500 is expected as -500 and the
    // actual -40 as 40.
    const int32_t sign = c.negated ? -SignOfKind(c.from) : SignOfKind(c.from);
    const int64_t direction = c.negated ? -1 : 1;
    for (CYear *year : AllYears(*root)) {
        EXPECT_EQ(Names(*year, c.from), std::vector<std::u16string>{u"Stays"});
        ASSERT_EQ(Names(*year, c.to), (std::vector<std::u16string>{u"Already there", u"Moved"}));
        const CItem &moved = ItemAt(*year, c.to, 1);
        EXPECT_EQ(moved.sign, sign);
        EXPECT_EQ(moved.expected[2], 500 * direction);
        EXPECT_EQ(moved.actual[2], -40 * direction);
        EXPECT_EQ(moved.percentage[2], 1250 * direction);
        EXPECT_EQ(moved.basis[2], c.basisCleared ? 0 : 1);
        EXPECT_EQ(moved.basis[3], c.basisCleared ? 0 : 3);
    }
}

// Both directions between income and expense negate, but only income to expense drops the basis;
// the reverse keeps the values 1 and 3.
INSTANTIATE_TEST_SUITE_P(
    EditItem, EditItemKindChange,
    testing::Values(
        KindChange{"IncomeToExpense", kIncome, kExpense, true, true},
        KindChange{"ExpenseToIncome", kExpense, kIncome, true, false},
        KindChange{"OtherIncomeToCapitalPayment", kOtherIncome, kCapitalPayment, true, false},
        KindChange{"IncomeToOtherIncome", kIncome, kOtherIncome, false, false},
        KindChange{"DirectCostToCapitalPayment", kDirectCost, kCapitalPayment, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Expense 1 is appended behind Sales and becomes income 1, while expense 2 slides down to index 1.
// The references keep their places in the note and only their targets change; the one to Sales,
// entered as {0, 0}, stays at income 0.
TEST(EditItem, NotesFollowAnItemIntoItsNewList)
{
    auto company = MakeCompany(1);
    CYear &year = company->GetYear(0);
    for (int i = 0; i < 3; ++i)
        year.AddItem(u"Expense", kExpense);
    year.AddItem(u"Sales", kIncome);
    year.AddItem(u"1", kNote);
    for (Reference r : std::vector<Reference>{{kExpense, 0}, {kExpense, 1}, {kExpense, 2}, {0, 0}})
        year.AddNoteReference(0, r.first, r.second);
    ASSERT_EQ(year.EditItem(kExpense, 1, u"", -1, -1, kIncome), 0);
    EXPECT_EQ(References(year),
              (std::vector<Reference>{{kExpense, 0}, {kIncome, 1}, {kExpense, 1}, {kIncome, 0}}));
}

TEST(EditItem, RenamesAndSetsTheRate)
{
    auto root = MakeWorkbook(1, 2, 1, 2);
    root->AddTax(u"GST", 0, 1, 0, false);
    root->AddItem(u"Rent", kExpense);
    // The bank's name also appears on its total line, so a rename has to reach both.
    ASSERT_EQ(root->EditItem(kBank, 0, u"Cheque A/C", -1, -1, -1), 0);
    ASSERT_EQ(root->EditItem(kExpense, 0, u"Lease", 0, 2, -1), 0);
    ASSERT_EQ(root->EditItem(kExpense, 0, u"", -1, -1, kExpense), 0); // no kind change
    for (CYear *year : AllYears(*root)) {
        EXPECT_EQ(year->GetBank()->name, u"Cheque A/C");
        EXPECT_EQ(year->GetTotalLine(kTotalBank)->name, u"Cheque A/C");
        EXPECT_EQ(Names(*year, kExpense), std::vector<std::u16string>{u"Lease"});
        EXPECT_EQ(ItemAt(*year, kExpense, 0).GetTaxRate(0), 2);
    }
    // Only one tax was added, so tax index 1 has nothing to set and the edit is refused.
    EXPECT_EQ(root->EditItem(kExpense, 0, u"", 1, 2, -1), 1); // no second tax
}

TEST(EditItem, RefusedEditsChangeNothing)
{
    struct Case
    {
        int kind, index, newKind;
    };
    // Refusals come from a kind that cannot be edited, an index or kind that does not exist, or a
    // change of list for a loan or tax.
    const Case cases[] = {
        {kTotal, 0, -1}, // total lines are not edited
        {kExpense, 1, -1}, // no such item
        {13, 0, -1},        {-1, 0, -1}, {kLoan, 0, kExpense}, // only ordinary items change lists
        {kTax, 0, kIncome},
    };
    // Each case gets a fresh company, so damage from one refused edit cannot leak into the next.
    for (const Case &c : cases) {
        auto company = MakeCompany(1);
        CYear &year = company->GetYear(0);
        company->AddTax(u"GST", 0, 1, 0, false);
        year.AddItem(u"Rent", kExpense);
        year.AddItem(u"Car loan", kLoan);
        // A new name goes along with each refused request, so an edit that renamed first and
        // failed afterwards would show up in the checks below.
        EXPECT_EQ(year.EditItem(c.kind, c.index, u"New", -1, -1, c.newKind), 1) << c.kind;
        EXPECT_EQ(Names(year, kExpense), std::vector<std::u16string>{u"Rent"});
        EXPECT_EQ(Names(year, kLoan), std::vector<std::u16string>{u"Car loan"});
        EXPECT_EQ(Names(year, kTax), std::vector<std::u16string>{u"GST"});
        EXPECT_EQ(year.GetTotalLine(0)->name, u"Income");
    }
}

// --- Moving -------------------------------------------------------------------------

TEST(MoveItem, ItemsMoveAndNotesFollow)
{
    struct Case
    {
        // Item a is placed directly after item b, both given as indices before the move; -1 for b
        // means the head of the list.
        int a, b;
        std::vector<std::u16string> order;
        std::vector<int32_t> references; // where references to items 0..4 end up
    };
    // order lists old items by new position, while references gives the new position of each old
    // item, so the two are inverse permutations. Moving 4 after 1 gives 0, 1, 4, 2, 3: old item 2
    // is now at 3, old 3 at 4 and old 4 at 2. Moving 1 after 3 ends at index 3, not 4, because
    // taking it out shifts the items behind it down.
    const Case cases[] = {
        {4, 1, {u"0", u"1", u"4", u"2", u"3"}, {0, 1, 3, 4, 2}},
        {1, 3, {u"0", u"2", u"3", u"1", u"4"}, {0, 3, 1, 2, 4}},
        {3, -1, {u"3", u"0", u"1", u"2", u"4"}, {1, 2, 3, 0, 4}},
        {3, 99, {u"3", u"0", u"1", u"2", u"4"}, {1, 2, 3, 0, 4}}, // absent b: the head
        {2, 2, {u"0", u"1", u"2", u"3", u"4"}, {0, 1, 2, 3, 4}},
    };
    for (const Case &c : cases) {
        auto company = MakeCompany(1);
        CYear &year = company->GetYear(0);
        year.AddItem(u"1", kNote);
        for (int i = 0; i < 5; ++i) {
            year.AddItem(FormatInt(i), kExpense);
            year.AddNoteReference(0, kExpense, i);
        }
        // Has the same index as an expense but another kind, so renumbering must match on the kind
        // as well and leave this one alone.
        year.AddNoteReference(0, kIncome, 4);
        ASSERT_EQ(year.MoveItem(kExpense, c.a, c.b), 0);
        EXPECT_EQ(Names(year, kExpense), c.order) << c.a << " after " << c.b;
        std::vector<Reference> want;
        for (int32_t x : c.references)
            want.emplace_back(kExpense, x);
        want.emplace_back(kIncome, 4);
        EXPECT_EQ(References(year), want) << c.a << " after " << c.b;
    }
}

// Rent is the only expense, at index 0, so index 1 is absent. Total lines keep a fixed order and
// refuse to move.
TEST(MoveItem, AbsentItemOrTotalLineFails)
{
    auto root = MakeWorkbook(1, 1, 1, 1);
    root->AddItem(u"Rent", kExpense);
    EXPECT_EQ(root->MoveItem(kExpense, 1, 0), 1);
    EXPECT_EQ(root->MoveItem(kTotal, 1, 0), 1);
    for (CYear *year : AllYears(*root))
        EXPECT_EQ(year->GetTotalLine(0)->name, u"Income");
}

// --- Merging ------------------------------------------------------------------------

TEST(MergeItems, IntoGainsTheFiguresAndFromGoes)
{
    struct Case
    {
        int from, into;
        std::vector<std::u16string> names; // afterwards
        int merged; // index of the merged item afterwards
    };
    // Merging 0 into 2 removes an item in front of the target, which drops to index 1; merging 2
    // into 0 leaves the target where it was.
    const Case cases[] = {
        {0, 2, {u"B", u"C"}, 1},
        {2, 0, {u"A", u"B"}, 0},
    };
    for (const Case &c : cases) {
        auto root = MakeWorkbook(1, 1, 1, 2);
        for (const char16_t *name : {u"A", u"B", u"C"})
            root->AddItem(name, kDirectCost);
        for (CYear *year : AllYears(*root)) {
            year->AddItem(u"1", kNote);
            // Points at the item about to vanish. The reference is expected to be dropped, not
            // redirected to the merged item.
            year->AddNoteReference(0, kDirectCost, c.from);
            for (int i = 0; i < 3; ++i) {
                CItem &item = ItemAt(*year, kDirectCost, i);
                item.expected[8] = 100 * (i + 1);
                item.actual[8] = 10 * (i + 1);
                item.percentage[8] = i + 1;
            }
        }
        ASSERT_EQ(root->MergeItems(kDirectCost, c.from, c.into), 0);
        // Item i holds multiples of i + 1, so the merged multiple is (from + 1) + (into + 1). For
        // items 0 and 2 that is 4: expected 100 + 300 = 400, actual 10 + 30 = 40, and percentages
        // simply add up to 4.
        const int64_t sum = c.from + c.into + 2;
        for (CYear *year : AllYears(*root)) {
            EXPECT_EQ(Names(*year, kDirectCost), c.names);
            const CItem &merged = ItemAt(*year, kDirectCost, c.merged);
            EXPECT_EQ(merged.expected[8], 100 * sum);
            EXPECT_EQ(merged.actual[8], 10 * sum);
            EXPECT_EQ(merged.percentage[8], sum);
            EXPECT_TRUE(References(*year).empty());
        }
    }
}

TEST(MergeItems, InvestmentsAndLoansMergeTheirBalances)
{
    auto company = MakeCompany(1);
    CYear &year = company->GetYear(0);
    year.AddItem(u"Term deposit", kInvestment);
    year.AddItem(u"Bonds", kInvestment);
    // Investments are held as CLoan objects. After the merge deposit refers to a removed item and
    // must not be read; bonds is still used, which relies on the merge keeping the target object
    // itself while its index falls from 1 to 0.
    auto &deposit = dynamic_cast<CLoan &>(year.GetItem(kInvestment, 0));
    auto &bonds = dynamic_cast<CLoan &>(year.GetItem(kInvestment, 1));
    deposit.openingExpected = 1000;
    bonds.openingExpected = 2000;
    bonds.expectedAdvance[4] = 300;
    ASSERT_EQ(year.MergeItems(kInvestment, 0, 1), 0);
    ASSERT_EQ(Names(year, kInvestment), std::vector<std::u16string>{u"Bonds"});
    EXPECT_EQ(bonds.openingExpected, 3000);
    EXPECT_EQ(bonds.expectedAdvance[4], 300);
}

TEST(MergeItems, RefusedMergesChangeNothing)
{
    struct Case
    {
        int kind, from, into;
    };
    // Two taxes are created below, so {kTax, 0, 1} is refused because of its kind and not for want
    // of an item. Index 5 covers a missing item on either side.
    const Case cases[] = {
        {kExpense, 1, 1}, // into itself: would double it and then delete it
        {kExpense, 0, 5}, {kExpense, 5, 0}, {kTax, 0, 1},  {kBank, 0, 0},
        {kTotal, 0, 1},   {kNote, 0, 1},    {kLoan, 0, 1},
    };
    for (const Case &c : cases) {
        auto company = MakeCompany(1);
        CYear &year = company->GetYear(0);
        company->AddTax(u"GST", 0, 1, 0, false);
        company->AddTax(u"PST", 0, 1, 0, false);
        year.AddItem(u"A", kExpense);
        year.AddItem(u"B", kExpense);
        // A nonzero figure on the item named in the {1, 1} case reveals a self-merge, which would
        // turn 50 into 100 or lose the item.
        ItemAt(year, kExpense, 1).expected[0] = 50;
        EXPECT_EQ(year.MergeItems(c.kind, c.from, c.into), 1) << c.kind << " " << c.from;
        EXPECT_EQ(year.ItemCount(kExpense), 2);
        EXPECT_EQ(year.ItemCount(kTax), 2);
        EXPECT_EQ(year.ItemCount(kTotal), kTotalLineCount);
        EXPECT_EQ(ItemAt(year, kExpense, 1).expected[0], 50);
    }
}

// --- Months of all items ---------------------------------------------------------------

TEST(ClearInputMonthAll, ClearsOneSideOfOneMonth)
{
    // Each array is filled with its own number, so a wrongly cleared or overwritten array can be
    // told from its neighbours.
    for (bool actualSide : {false, true}) {
        auto root = MakeWorkbook(1, 1, 1, 2);
        root->AddTax(u"GST", 0, 1, 0, false);
        root->AddItem(u"Sales", kIncome);
        for (CYear *year : AllYears(*root)) {
            CItem &item = ItemAt(*year, kIncome, 0);
            item.expected.fill(1);
            item.actual.fill(2);
            item.percentage.fill(3);
            year->GetTaxSum(0)->expectedAdjustments.fill(4);
            year->GetTaxSum(0)->actualAdjustments.fill(5);
        }
        ASSERT_EQ(root->ClearInputMonthAll(6, actualSide), 0);
        for (CYear *year : AllYears(*root)) {
            const CItem &item = ItemAt(*year, kIncome, 0);
            const CTaxSum &summary = *year->GetTaxSum(0);
            for (size_t m = 0; m < 12; ++m) {
                const bool cleared = m == 6;
                EXPECT_EQ(item.expected[m], cleared && !actualSide ? 0 : 1);
                // Percentages are cleared together with the expected amounts, since they belong to
                // the forecast side; clearing the actual side leaves them at 3.
                EXPECT_EQ(item.percentage[m], cleared && !actualSide ? 0 : 3);
                EXPECT_EQ(item.actual[m], cleared && actualSide ? 0 : 2);
                EXPECT_EQ(summary.expectedAdjustments[m], cleared && !actualSide ? 0 : 4);
                EXPECT_EQ(summary.actualAdjustments[m], cleared && actualSide ? 0 : 5);
            }
        }
    }
    auto root = MakeWorkbook(1, 1, 1, 1);
    // Months run from 0 to 11, so 12 is the first value to be refused.
    EXPECT_EQ(root->ClearInputMonthAll(12, true), 1);
}

TEST(CopyMonthAll, CopiesOnlyIntoMonthsTheYearCovers)
{
    struct Case
    {
        int start, count, month;
        bool copied;
    };
    // Positions count on past December, and a month m is covered if m or m + 12 lies in start ..
    // start + count - 1. For start 9 and count 6 that is 9 to 14: month 1 fits as 13, but month 5
    // would need 5 or 17. For start 0 and count 3, month 2 is the last one inside.
    const Case cases[] = {
        {3, 12, 0, true}, // January is position 12
        {9, 6, 1, true}, // October .. March: February is position 13
        {9, 6, 5, false}, // June lies outside
        {0, 3, 2, true},  {0, 3, 3, false},
    };
    for (const Case &c : cases) {
        auto company = MakeCompany(2);
        CYear &source = company->GetYear(0);
        CYear &target = company->GetYear(1);
        target.startMonth = c.start;
        target.monthCount = c.count;
        for (CYear *year : {&source, &target}) {
            year->AddItem(u"Sales", kIncome);
            year->graphs.Append(std::make_unique<CGraphSettings>());
        }
        ItemAt(source, kIncome, 0).expected[7] = 900;
        // The flags start out true, so a source month set to false makes a copied flag
        // distinguishable from an untouched one.
        source.displaySettings.SetMonthFlags(7, false);
        source.graphs.At(0)->monthFlags[2][17][7] = false;

        // The result is 0 even where the target month is not covered: such a month is skipped
        // without being an error.
        ASSERT_EQ(target.CopyMonthAll(c.month, source, 7), 0);
        const auto m = size_t(c.month);
        SCOPED_TRACE(testing::Message() << c.start << "+" << c.count << " month " << c.month);
        EXPECT_EQ(ItemAt(target, kIncome, 0).expected[m], c.copied ? 900 : 0);
        EXPECT_EQ(target.displaySettings.actualFlag[m], !c.copied);
        EXPECT_EQ(target.displaySettings.forecastFlag[m], !c.copied);
        EXPECT_EQ(target.displaySettings.monthFlag3[m], !c.copied);
        EXPECT_EQ(target.graphs.At(0)->monthFlags[2][17][m], !c.copied);
    }
}

// A missing counterpart gives 1 but does not undo or stop the copy, so callers cannot read 1 as
// "nothing changed".
TEST(CopyMonthAll, MissingCounterpartsAreReportedButTheRestIsCopied)
{
    auto root = MakeWorkbook(1, 1, 1, 2);
    root->AddItem(u"Sales", kIncome);
    for (CYear *year : AllYears(*root))
        ItemAt(*year, kIncome, 0).expected[7] = 900;
    // The arguments are target year, target month, source year and source month.
    ASSERT_EQ(root->CopyMonthAll(1, 0, 0, 7), 0);
    root->ForEachCompany([](CCompany &c) {
        EXPECT_EQ(ItemAt(c.GetYear(1), kIncome, 0).expected[0], 900);
        c.GetYear(1).graphs.Append(std::make_unique<CGraphSettings>()); // none in year 0
    });
    // Year 1 now has a graph without a partner in year 0, which causes the 1; the Sales figure
    // must still arrive in month 1.
    EXPECT_EQ(root->CopyMonthAll(1, 1, 0, 7), 1);
    root->ForEachCompany(
        [](CCompany &c) { EXPECT_EQ(ItemAt(c.GetYear(1), kIncome, 0).expected[1], 900); });
    EXPECT_EQ(root->CopyMonthAll(2, 1, 0, 7), 1); // no third year
    // Here the source month is out of range, while both years exist.
    EXPECT_EQ(root->CopyMonthAll(1, 1, 0, 12), 1);
}

} // namespace

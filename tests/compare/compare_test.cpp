// A workbook's statement against a baseline's: matching months and lines, differences, verdicts.
#include <gtest/gtest.h>

#include "compare/comparison.h"
#include "model/citem.h"
#include "model/workbook.h"
#include "storage/newdocument.h"

namespace {

using namespace Compare;

// Calendar months counted from January as 0. They index both an item's expected figures and a
// compared line's months, whatever month the year starts in, so in a year from April kMarch is the
// last month.
constexpr int kApril = 3;
constexpr int kJune = 5;
constexpr int kJuly = 6;
constexpr int kMarch = 2;

// A new workbook for a region (0: years from April, 1: from July) as of March 2026, with Sales
// and Rent in every year, figures set through Set.
struct Workbook
{
    explicit Workbook(int region = 0, int years = 1, const char16_t *rent = u"Rent")
    {
        Storage::NewDocument(document, region, {2026, 3, 15});
        Database::CPERT &root = *document.root;
        // NewDocument already provides year 0, so years = 2 runs this once. Each added year takes
        // the number after the previous one and the same start month, with 12 months.
        for (int y = 1; y < years; ++y) {
            const Database::CYear &last = Year(y - 1);
            root.AddYear(last.yearNumber + 1, last.startMonth, 12, 0);
        }
        // One item of each kind, which is why Set can address them with index 0.
        root.AddItem(u"Sales", Item::kIncome);
        root.AddItem(rent, Item::kExpense);
    }

    Database::CYear &Year(int y) const
    {
        // The figures belong to the first company of the first scenario in the first tab view;
        // tests that select {0, 0, y} read the same place.
        return *document.root->tabViews.At(0)->FindScenario(0)->FindCompany(0)->years.At(y);
    }
    // Writes a budget figure in cents into the first item of the kind and returns the workbook so
    // that calls can be chained. The cast to a reference throws std::bad_cast if that item is of
    // another class.
    Workbook &Set(int y, int kind, int month, int64_t cents)
    {
        auto &item = dynamic_cast<Item::CItem &>(Year(y).GetItem(kind, 0));
        item.expected[size_t(month)] = cents;
        return *this;
    }
    // Recalculates before handing out the root, so that figures written by Set reach the totals
    // and balances. Comparisons should take the root from here and not from document.root.
    Database::CPERT &Root()
    {
        document.root->Recalculate();
        return *document.root;
    }

    Storage::Document document;
};

// Returns the first line with the label, in any section when section is negative. A missing line
// throws with its name, which fails the test more clearly than a null would. The reference points
// into comparison, so that must be a variable that outlives it.
const ComparedLine &LineOf(const Comparison &comparison, std::u16string_view label,
                           int section = -1)
{
    for (const ComparedLine &line : comparison.lines) {
        if (line.line.label == label && (section < 0 || line.line.section == section))
            return line;
    }
    throw std::runtime_error("no line " + Database::ToUtf8(label));
}

// Keeps the order of the comparison and includes titles and totals, so a test can check where a
// line was placed.
std::vector<std::u16string> LabelsOfSection(const Comparison &comparison, int section)
{
    std::vector<std::u16string> labels;
    for (const ComparedLine &line : comparison.lines) {
        if (line.line.section == section)
            labels.push_back(line.line.label);
    }
    return labels;
}

TEST(Compare, AWorkbookAgainstItselfDiffersNowhere)
{
    Workbook book;
    book.Set(0, Item::kIncome, kJune, 100000).Set(0, Item::kExpense, kJune, 30000);
    book.Set(0, Item::kIncome, kMarch, 5000);
    Database::CPERT &root = book.Root();
    // The same root is passed on both sides, so a difference could only come from the comparison
    // itself.
    const Comparison comparison = CompareStatements(root, root, {});

    EXPECT_EQ(comparison.commonMonths, 12);
    EXPECT_EQ(CoverageText(comparison), "");
    ASSERT_FALSE(comparison.lines.empty());
    for (const ComparedLine &line : comparison.lines) {
        EXPECT_EQ(line.status, LineStatus::Matched) << Database::ToUtf8(line.line.label);
        // Titles are checked by their status alone.
        if (line.line.IsTitle())
            continue;
        for (const Cell &cell : line.months) {
            EXPECT_EQ(cell.state, CellState::Compared);
            EXPECT_EQ(cell.difference, 0);
            EXPECT_EQ(cell.verdict, Verdict::Even);
        }
        EXPECT_EQ(line.total.difference, 0);
        // With all twelve months in common, the total of the compared cells must equal the total
        // the statement line already carries.
        EXPECT_EQ(line.total.current, line.line.total) << Database::ToUtf8(line.line.label);
    }
}

TEST(Compare, APostedMonthAgainstItsBudget)
{
    Workbook budget;
    budget.Set(0, Item::kIncome, kJune, 100000).Set(0, Item::kExpense, kJune, 50000);
    Workbook actual;
    actual.Set(0, Item::kIncome, kJune, 120000).Set(0, Item::kExpense, kJune, 60000);
    const Comparison comparison = CompareStatements(actual.Root(), budget.Root(), {});

    const Cell &sales = LineOf(comparison, u"Sales").months[kJune];
    EXPECT_EQ(sales.current, 120000);
    EXPECT_EQ(sales.baseline, 100000);
    EXPECT_EQ(sales.difference, 20000);
    // Held in hundredths of a percent: 20000 on 100000 is 20%, stored as 2000 and printed as
    // "+20.00%".
    EXPECT_EQ(sales.percent, 2000);
    EXPECT_EQ(sales.verdict, Verdict::Favourable);
    // The first flag asks for cents, the second for brackets around negative amounts; a positive
    // amount gets a plus sign even with brackets on.
    EXPECT_EQ(DifferenceText(sales, true, true), "+200.00");
    EXPECT_EQ(PercentText(sales), "+20.00%");

    // More cost is unfavourable, though the difference is positive.
    const Cell &rent = LineOf(comparison, u"Rent").months[kJune];
    EXPECT_EQ(rent.difference, 10000);
    EXPECT_EQ(rent.verdict, Verdict::Unfavourable);
    EXPECT_EQ(LineOf(comparison, u"Total Expenses").total.verdict, Verdict::Unfavourable);

    // The surplus is 120000 - 60000 = 60000 against 100000 - 50000 = 50000, so the extra income
    // outweighs the extra cost.
    const Cell &surplus = LineOf(comparison, u"NET SURPLUS").months[kJune];
    EXPECT_EQ(surplus.difference, 10000);
    EXPECT_EQ(surplus.verdict, Verdict::Favourable);
    EXPECT_EQ(LineOf(comparison, u"Sales").total.difference, 20000);

    // Untouched months compare equal; the bank carries June's difference to the year's end.
    EXPECT_EQ(LineOf(comparison, u"Sales").months[kJuly].difference, 0);
    // A balance is not summed over the year: its total is that of the last month, which is March
    // in a year from April. That is why the total's difference must equal March's.
    const ComparedLine &closing = LineOf(comparison, u"Closing Bank Balance");
    EXPECT_EQ(closing.total.verdict, Verdict::Favourable);
    EXPECT_GT(closing.total.difference, 0);
    EXPECT_EQ(closing.line.totalRule, Statement::TotalRule::LastMonth);
    EXPECT_EQ(closing.total.difference, closing.months[kMarch].difference);

    const Cell &fall = LineOf(comparison, u"Sales").months[kJune];
    // A copied cell with only the difference replaced tests the formatting alone. -123456 cents is
    // -1,234.56, which rounds to 1,235 without cents.
    Cell lower = fall;
    lower.difference = -123456;
    EXPECT_EQ(DifferenceText(lower, false, true), "(1,235)");
    EXPECT_EQ(DifferenceText(lower, true, false), "-1,234.56");
}

TEST(Compare, ARenamedItemIsAddedAndTheOldNameRemovedInPlace)
{
    Workbook budget(0, 1, u"Rent");
    budget.Set(0, Item::kExpense, kJune, 50000);
    Workbook actual(0, 1, u"Office Rent");
    actual.Set(0, Item::kExpense, kJune, 55000);
    const Comparison comparison = CompareStatements(actual.Root(), budget.Root(), {});

    // Lines match by label, so a rename shows as one added and one removed line. The removed one
    // keeps its place among the items, after the new name and before the total.
    EXPECT_EQ(LabelsOfSection(comparison, Statement::kExpensesSection),
              (std::vector<std::u16string>{u"EXPENSES", u"Office Rent", u"Rent", u"Total Expenses",
                                           u"NET SURPLUS BEFORE INTEREST"}));
    const ComparedLine &added = LineOf(comparison, u"Office Rent");
    EXPECT_EQ(added.status, LineStatus::Added);
    EXPECT_EQ(added.months[kJune].state, CellState::Added);
    // An added line counts its whole amount as the difference, a removed one its whole amount with
    // the sign turned: 55000 here and -50000 below.
    EXPECT_EQ(added.months[kJune].difference, 55000);
    // There is no baseline figure to take a percentage of, so the optional stays empty.
    EXPECT_FALSE(added.months[kJune].percent);
    const ComparedLine &removed = LineOf(comparison, u"Rent");
    EXPECT_EQ(removed.status, LineStatus::Removed);
    EXPECT_EQ(removed.months[kJune].state, CellState::Removed);
    EXPECT_EQ(removed.months[kJune].difference, -50000);
    EXPECT_EQ(removed.total.difference, -50000);
    // A cost that disappears is a saving, so the verdict follows the line's direction and not the
    // fact that it was removed.
    EXPECT_EQ(removed.months[kJune].verdict, Verdict::Favourable);
    // The section total still matches by name.
    EXPECT_EQ(LineOf(comparison, u"Total Expenses").months[kJune].difference, 5000);
}

TEST(Compare, NamesMatchWithTheirCaseAndEqualNamesInTurn)
{
    Workbook budget;
    budget.document.root->AddItem(u"Sales", Item::kIncome); // a second "Sales"
    // Reaches the second "Sales" by index 1, since Set writes only to index 0. The 700 marks it,
    // so the test can tell which of the two lines was left over.
    dynamic_cast<Item::CItem &>(budget.Year(0).GetItem(Item::kIncome, 1)).expected[kJune] = 700;
    budget.Set(0, Item::kIncome, kJune, 100);
    Workbook actual;
    actual.document.root->AddItem(u"sales", Item::kIncome);
    actual.Set(0, Item::kIncome, kJune, 100);
    const Comparison comparison = CompareStatements(actual.Root(), budget.Root(), {});

    const auto labels = LabelsOfSection(comparison, Statement::kIncomeSection);
    // The budget has "Sales" twice, the actual workbook "Sales" and "sales". The first pair
    // matches, "sales" finds no partner because case counts, and the budget's second "Sales"
    // remains as removed.
    EXPECT_EQ(
        labels,
        (std::vector<std::u16string>{u"INCOME", u"Sales", u"sales", u"Sales", u"Total Income"}));
    EXPECT_EQ(comparison.lines[1].status, LineStatus::Matched); // the first "Sales" with the first
    EXPECT_EQ(comparison.lines[1].months[kJune].difference, 0);
    EXPECT_EQ(comparison.lines[2].status, LineStatus::Added);
    EXPECT_EQ(comparison.lines[3].status, LineStatus::Removed);
    EXPECT_EQ(comparison.lines[3].months[kJune].baseline, 700);
}

TEST(Compare, AnAddedYearHasNoMonthInCommon)
{
    Workbook budget;
    Workbook actual(0, 2);
    actual.Set(1, Item::kIncome, kJune, 100000);
    // The selection is scenario, company and year by position. Year 1 exists only in the current
    // workbook; that is not an error, because months are matched by date and simply find no
    // counterpart.
    const Comparison later = CompareStatements(actual.Root(), budget.Root(), {0, 0, 1});

    EXPECT_FALSE(later.HasCommonMonth());
    EXPECT_EQ(CoverageText(later), "The workbooks have no month in common.");
    const ComparedLine &sales = LineOf(later, u"Sales");
    EXPECT_EQ(sales.months[kJune].state, CellState::Missing);
    EXPECT_EQ(sales.total.state, CellState::Missing);
    // A missing cell prints "n/a", so that it cannot be taken for a difference of zero.
    EXPECT_EQ(DifferenceText(sales.months[kJune], true, true), "n/a");

    // The year both hold still compares in full.
    EXPECT_EQ(CompareStatements(actual.Root(), budget.Root(), {0, 0, 0}).commonMonths, 12);
}

TEST(Compare, ADifferentStartMonthComparesTheCommonMonthsOnly)
{
    // Current: April 2025 to March 2026; baseline: July 2025 to June 2026.
    Workbook actual(0);
    // Region 1 starts its year in July, so the two years share July 2025 to March 2026, nine
    // months.
    Workbook budget(1);
    actual.Set(0, Item::kIncome, kApril, 9999).Set(0, Item::kIncome, kJuly, 300);
    actual.Set(0, Item::kIncome, kMarch, 400);
    budget.Set(0, Item::kIncome, kJuly, 100).Set(0, Item::kIncome, kMarch, 100);
    budget.Set(0, Item::kIncome, kApril, 5555); // April 2026, not the current year's April
    const Comparison comparison = CompareStatements(actual.Root(), budget.Root(), {});

    EXPECT_EQ(comparison.commonMonths, 9);
    EXPECT_EQ(CoverageText(comparison),
              "The baseline has no figures for Apr, May, Jun; those months are not compared and "
              "the totals cover the other months.");
    const ComparedLine &sales = LineOf(comparison, u"Sales");
    // Both workbooks hold a figure at index kApril, 9999 and 5555, but one is April 2025 and the
    // other April 2026. Matching by index alone would compare them.
    EXPECT_EQ(sales.months[kApril].state, CellState::Missing);
    // The differences are 300 - 100 in July and 400 - 100 in March.
    EXPECT_EQ(sales.months[kJuly].difference, 200);
    EXPECT_EQ(sales.months[kMarch].difference, 300);
    // The total covers July to March on both sides: 700 against 200.
    EXPECT_EQ(sales.total.current, 700);
    EXPECT_EQ(sales.total.baseline, 200);
    // An opening balance takes the first month, which the baseline lacks.
    EXPECT_EQ(LineOf(comparison, u"Opening Balance").total.state, CellState::Missing);
}

TEST(Compare, AYearSpanningTwoBaselineYearsTakesEachMonthFromItsOwn)
{
    // Current: July 2025 to June 2026; baseline: April 2025 to March 2026 and the year after.
    Workbook actual(1);
    Workbook budget(0, 2);
    // July 2025 lies in the baseline's first year and April 2026 in its second, so one current
    // year draws on both.
    budget.Set(0, Item::kIncome, kJuly, 100).Set(1, Item::kIncome, kApril, 200);
    budget.Set(1, Item::kIncome, kJuly, 999); // July 2026 lies beyond the current year
    const Comparison comparison = CompareStatements(actual.Root(), budget.Root(), {});

    EXPECT_EQ(comparison.commonMonths, 12);
    const ComparedLine &sales = LineOf(comparison, u"Sales");
    EXPECT_EQ(sales.months[kJuly].baseline, 100);
    EXPECT_EQ(sales.months[kApril].baseline, 200);
    // The total is 100 + 200; the 999 of July 2026 must not enter it.
    EXPECT_EQ(sales.total.baseline, 300);
}

TEST(Compare, ASelectionWithoutCounterpartIsRefused)
{
    Workbook actual;
    Workbook budget;
    actual.document.root->AddCompany(u"Branch", 1.0, 0);
    // Neither company 5 nor year 3 exists in the current workbook itself, so there is nothing to
    // compare from.
    EXPECT_THROW(CompareStatements(actual.Root(), budget.Root(), {0, 5, 0}), CompareError);
    EXPECT_THROW(CompareStatements(actual.Root(), budget.Root(), {0, 0, 3}), CompareError);
    try {
        // Company 1 is "Branch", which only the current workbook has. The message must give its
        // name, as a position would tell the user little.
        CompareStatements(actual.Root(), budget.Root(), {0, 1, 0});
        // Without this the test would pass when nothing is thrown.
        FAIL();
    } catch (const CompareError &error) {
        EXPECT_STREQ(error.what(), "The baseline has no company \"Branch\"");
    }
    // The consolidated company always has its counterpart.
    EXPECT_EQ(CompareStatements(actual.Root(), budget.Root(), {-1, -1, 0}).commonMonths, 12);
}

TEST(Compare, FavourableFollowsTheLinesSign)
{
    struct Case
    {
        Statement::LineKind kind;
        int section;
        const char16_t *label;
        Direction direction;
    };
    // The section alone does not settle the direction: in direct costs an item is better lower,
    // but the GROSS SURPLUS subtotal better higher. The tax section's "Payments" likewise counts
    // as better when higher.
    const Case cases[] = {
        {Statement::LineKind::ItemRow, Statement::kIncomeSection, u"Sales",
         Direction::MoreIsBetter},
        {Statement::LineKind::ItemRow, Statement::kDirectCostsSection, u"Stock",
         Direction::LessIsBetter},
        {Statement::LineKind::Subtotal, Statement::kDirectCostsSection, u"GROSS SURPLUS",
         Direction::MoreIsBetter},
        {Statement::LineKind::ItemRow, Statement::kInterestSection, u"O/D Interest",
         Direction::LessIsBetter},
        {Statement::LineKind::ItemRow, Statement::kTaxSection, u"Payments",
         Direction::MoreIsBetter},
        {Statement::LineKind::ItemRow, Statement::kBankSection, u"O/D Limit", Direction::Neutral},
        {Statement::LineKind::SectionTotal, Statement::kLoansSection, u"Total Loans",
         Direction::LessIsBetter},
        {Statement::LineKind::SectionTitle, Statement::kIncomeSection, u"INCOME",
         Direction::Neutral},
    };
    for (const Case &c : cases) {
        // Only kind, section and label are set, so the direction has to follow from these three.
        Statement::StatementLine line;
        line.kind = c.kind;
        line.section = c.section;
        line.label = c.label;
        EXPECT_EQ(DirectionOf(line), c.direction) << Database::ToUtf8(c.label);
    }
}

} // namespace

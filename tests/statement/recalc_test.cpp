// Statements of recalculated workbooks: the statement forms its own totals, and where the
// model's total lines mean the same they must agree.
#include <gtest/gtest.h>

#include "model/items.h"
#include "model/workbook.h"
#include "statement/statement.h"
#include "storage/newdocument.h"
#include "year_fixture.h"

namespace {

using StatementFixture::Line;

// The cast is to a reference, so an item of another type throws std::bad_cast and fails the test
// instead of being read as the wrong type.
template<class T>
T &ItemOf(Database::CYear &year, int kind, int index)
{
    return dynamic_cast<T &>(year.GetItem(kind, index));
}

// A new GST workbook (April to March) with an item of every kind the statement shows, a
// loan, an investment and an overdrawn bank account, figures in scenario 0, company 0.
struct Workbook
{
    Workbook()
    {
        Storage::NewDocument(document, 0, {2024, 5, 1});
        Database::CPERT &root = *document.root;
        // Other income is left out because the tests compare the statement's totals with the
        // model's, and they agree only without it. Each item is named after its kind, which is how
        // a test later finds the row "Income".
        for (int kind = Item::kIncome; kind <= Item::kCapitalPayment; ++kind) {
            if (kind != Item::kOtherIncome)
                root.AddItem(Item::kKindNames[size_t(kind)], kind);
        }
        root.AddItem(u"Fund", Item::kInvestment);
        root.AddItem(u"Mortgage", Item::kLoan);
        Database::CYear &y = Year(0);
        for (int kind = Item::kIncome; kind <= Item::kCapitalPayment; ++kind) {
            if (kind == Item::kOtherIncome)
                continue;
            auto &item = ItemOf<Item::CItem>(y, kind, 0);
            item.SetTaxRate(0, 1); // "S", 15 %
            // Kinds lie 10000 apart while the months of one kind spread over only 11 * 137 = 1507,
            // so no two of these figures are equal and a line built from the wrong kind or month
            // cannot match by chance.
            for (int m = 0; m < 12; ++m)
                item.expected[size_t(m)] = (kind + 1) * 10000 + m * 137;
        }
        auto &fund = ItemOf<Item::CLoan>(y, Item::kInvestment, 0);
        fund.openingExpected = 500000;
        fund.interestRate.fill(600);
        fund.expectedPayment.fill(1000);
        // Months are indexed from January as 0, so this advance falls in July and the loan's, at
        // index 4, in May.
        fund.expectedAdvance[6] = 20000;
        auto &loan = ItemOf<Item::CLoan>(y, Item::kLoan, 0);
        loan.openingExpected = 1000000;
        loan.interestRate.fill(900);
        loan.expectedPayment.fill(15000);
        loan.expectedAdvance[4] = 300000;
        Item::CBank &bank = *y.GetBank();
        // An overdraft of 250000 against a limit of 100000 starts the account 150000 beyond it,
        // which is what the warning expected in April rests on.
        bank.openingExpected = -250000;
        bank.overdraftLimit.fill(100000);
        bank.overdraftRate.fill(1200);
        bank.excessRate.fill(2400);
        bank.expectedAdjustment[8] = -4321;
        // This must follow all the figures above: it forms the total lines and the year's income
        // that the tests read. A test that changes a figure afterwards has to recalculate again.
        root.Recalculate();
    }
    Database::CYear &Year(int scenario, int company = 0)
    {
        return document.root->GetTabView(0).GetScenario(scenario).GetCompany(company).GetYear(0);
    }
    Statement::CashFlowStatement Build(int scenario, int company = 0)
    {
        const Database::CCompany &owner =
            document.root->GetTabView(0).GetScenario(scenario).GetCompany(company);
        return Statement::BuildStatement(Year(scenario, company),
                                         Statement::ReadStatementOptions(*document.root, owner));
    }

    // Owns the whole model; the references that Year and ItemOf hand out are good only while this
    // object lives.
    Storage::Document document;
};

TEST(RecalculatedStatement, AgreesWithTheYearsTotalLines)
{
    Workbook w;
    Database::CYear &year = w.Year(0);
    const auto statement = w.Build(0);
    // Returns a copy of the monthly figures of one of the model's total lines, in the same month
    // order as the statement's.
    const auto line = [&](int total) { return year.GetTotalLine(total)->expected; };

    // Without other income or credit interest the statement's lines are the model's.
    EXPECT_EQ(Line(statement, u"Total Direct Costs").monthly, line(Item::kTotalDirectCosts));
    EXPECT_EQ(Line(statement, u"Total Expenses").monthly, line(Item::kTotalExpenses));
    EXPECT_EQ(Line(statement, u"Total Capital Receipts").monthly,
              line(Item::kTotalCapitalReceipts));
    EXPECT_EQ(Line(statement, u"Total Capital Payments").monthly,
              line(Item::kTotalCapitalPayments));
    EXPECT_EQ(Line(statement, u"Total Interest").monthly, line(Item::kTotalInterest));
    EXPECT_EQ(Line(statement, u"NET CASH MOVEMENT").monthly, line(Item::kTotalNetCashMovement));
    EXPECT_EQ(Line(statement, u"Closing Bank Balance").monthly, line(Item::kTotalBank));
    EXPECT_EQ(Line(statement, u"Total Loans").monthly, line(Item::kTotalLoans));
    EXPECT_EQ(Line(statement, u"Total Investments").monthly, line(Item::kTotalInvestments));
    // Titles are matched by case: "INCOME" is the section's title line, which has no percentage
    // base, while "Total Income" is measured against the year's expected income.
    EXPECT_EQ(Line(statement, u"INCOME").percentageBase, 0);
    EXPECT_EQ(Line(statement, u"Total Income").percentageBase, year.incomeExpected);
    // The bank is overdrawn beyond its limit from the start.
    EXPECT_TRUE(Line(statement, u"Closing Bank Balance").warningMonths[3]);
}

TEST(RecalculatedStatement, ConsolidatedScenarioIsWeighted)
{
    Workbook w;
    Database::CPERT &root = *w.document.root;
    root.AddScenario(u"Scenario 2", 1, 1); // a copy of scenario 1, figures included
    root.EditScenario(0, u"Scenario 1", 75, true);
    root.EditScenario(1, u"Scenario 2", 25, true);
    // The scenarios differ only in June, index 5. Weighted 75 to 25, the consolidated figure is
    // 75000 + 50000 = 125000.
    ItemOf<Item::CItem>(w.Year(0), Item::kIncome, 0).expected[5] = 100000;
    ItemOf<Item::CItem>(w.Year(1), Item::kIncome, 0).expected[5] = 200000;
    root.Recalculate();

    const auto consolidated = w.Build(-1, -1);
    EXPECT_EQ(Line(consolidated, u"Income").monthly[5], 125000);
    EXPECT_EQ(Line(consolidated, u"Income").percentageBase, w.Year(-1, -1).incomeExpected);
    EXPECT_EQ(consolidated.caption, u"Figures are GST EXCLUSIVE");
}

} // namespace

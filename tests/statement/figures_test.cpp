// The amounts of a statement: rows, section totals, subtotals, balances and warnings.
#include <gtest/gtest.h>

#include "year_fixture.h"

using namespace StatementFixture;
using Item::MonthArray;

namespace {

// Month arrays are indexed by calendar month from zero, January being 0, so June is 5 whatever
// month the year starts in.
constexpr int kJune = 5;

// One figure in June for every kind the statement reads, so each subtotal is distinct.
struct FullYear : Year
{
    // The amounts go straight into the item arrays with no recalculation, so each must be set
    // consistently by hand. Changing one figure shifts every subtotal below it in
    // SubtotalsRunThroughTheShownRows.
    FullYear()
    {
        AddItem(Item::kIncome, u"Sales").expected[kJune] = 100000;
        // A hidden item in a kind that also has a visible one: if it leaked in, Total Income would
        // end in 299 instead of 300.
        AddItem(Item::kIncome, u"Hidden Sales", true).expected[kJune] = 999;
        AddItem(Item::kDirectCost, u"Materials").expected[kJune] = 20000;
        AddItem(Item::kExpense, u"Rent").expected[kJune] = 30000;
        AddItem(Item::kOtherIncome, u"Grants").expected[kJune] = 777;
        AddItem(Item::kCapitalReceipt, u"Share Issue").expected[kJune] = 50000;
        AddItem(Item::kCapitalExpense, u"Vehicles").expected[kJune] = 40000;
        AddItem(Item::kCapitalPayment, u"Drawings").expected[kJune] = 10000;
        // For an investment, principal paid back is money coming in and an advance is money going
        // out, so 2000 joins the capital receipts and 5000 the capital payments.
        Item::CLoan &fund = AddHolding(Item::kInvestment, u"Fund");
        fund.expectedInterestPaid[kJune] = 300;
        fund.expectedPrincipalPaid[kJune] = 2000;
        fund.expectedAdvance[kJune] = 5000;
        // A loan runs the other way round: the advance of 60000 is a capital receipt, the
        // principal of 8000 a capital payment, and the interest a cost.
        Item::CLoan &loan = AddHolding(Item::kLoan, u"Mortgage");
        loan.expectedInterestPaid[kJune] = 700;
        loan.expectedAdvance[kJune] = 60000;
        loan.expectedPrincipalPaid[kJune] = 8000;
        Item::CTaxSum &tax = AddTax(u"GST");
        tax.expectedOnSales[kJune] = 15000;
        tax.expectedOnExpenses[kJune] = 4000;
        tax.expectedPayments[kJune] = 6000;
        tax.expectedRefunds[kJune] = 1000;
        tax.expectedAdjustments[kJune] = 50;
        Bank().expectedDebitInterest[kJune] = 200;
        Bank().expectedCreditInterest[kJune] = 888;
        Bank().expectedOpening[kJune] = 12345;
        Bank().expectedAdjustment[kJune] = -45;
        // The percentage base is read from this field, not summed from the rows, so it has to be
        // set here. It stays at 100000 although Total Income comes to 100300.
        year.incomeExpected = 100000;
    }
};

TEST(StatementFigures, SubtotalsRunThroughTheShownRows)
{
    // The fixture is gone once this line ends, so the assertions below read from the statement
    // alone.
    const auto statement = FullYear().Build();
    const auto june = [&](std::u16string_view label) {
        return Line(statement, label).monthly[kJune];
    };

    EXPECT_EQ(june(u"Total Income"), 100300); // the investment's interest is income
    // Each subtotal starts from the one above it: 100300 - 20000 = 80300, then less the rent of
    // 30000 gives 50300.
    EXPECT_EQ(june(u"GROSS SURPLUS"), 80300);
    EXPECT_EQ(june(u"NET SURPLUS BEFORE INTEREST"), 50300);
    // The bank's debit interest of 200 plus the loan's 700. The fund's 300 is not netted off here
    // because it already counts as income.
    EXPECT_EQ(june(u"Total Interest"), 900);
    EXPECT_EQ(june(u"NET SURPLUS"), 49400); // other income and credit interest are in no row
    // Share issue 50000, principal back from the fund 2000 and the loan advance 60000.
    EXPECT_EQ(june(u"Total Capital Receipts"), 112000);
    // Drawings 10000, the advance to the fund 5000 and the loan principal 8000.
    EXPECT_EQ(june(u"Total Capital Payments"), 23000);
    EXPECT_EQ(june(u"NET MOVEMENT BEFORE GST"), 49400 + 112000 - 40000 - 23000);
    // Outflows in the tax block are shown negated, so the block's total is a plain sum of its
    // rows. Expense and payment amounts are stored as positive numbers.
    EXPECT_EQ(june(u"on Expenses"), -4000);
    EXPECT_EQ(june(u"Payments"), -6000);
    EXPECT_EQ(june(u"Total GST"), 15000 - 4000 - 6000 + 1000 + 50);
    EXPECT_EQ(june(u"NET CASH MOVEMENT"), 98400 + 6050);
    EXPECT_EQ(june(u"Net Movement"), 104450);
    // Opening plus net movement plus the signed bank adjustment, which makes 116750. The
    // adjustment changes the balance but is not part of Net Movement.
    EXPECT_EQ(june(u"Closing Bank Balance"), 12345 + 104450 - 45);
    for (const auto &line : statement.lines) {
        // June is the one month with amounts, so a row that is summed over the year must total its
        // June figure. The rows after the tax section include balances, whose totals are not sums,
        // so they are left out.
        if (line.section <= Statement::kTaxSection) {
            EXPECT_EQ(line.total, line.monthly[kJune]) << Database::ToUtf8(line.label);
        }
    }
}

TEST(StatementFigures, PercentageBaseIsTheIncomeBaseUpToTheTaxBlockOnly)
{
    const auto statement = FullYear().Build();
    for (const auto &line : statement.lines) {
        // Titles and everything after the tax block carry a base of 0, which FormatLine turns into
        // an empty percentage.
        const bool measured = !line.IsTitle() && line.section <= Statement::kTaxSection;
        EXPECT_EQ(line.percentageBase, measured ? 100000 : 0) << Database::ToUtf8(line.label);
    }
}

TEST(StatementFigures, TaxCodesOnlyOnOrdinaryItemRows)
{
    FullYear y;
    y.setup.AddRate(u"S");
    y.setup.AddRate(u"E");
    // The loop relies on the item kinds from kIncome to kCapitalPayment being consecutive. Each
    // item gets rate index 1 of tax 0, which is the code E, so a row showing S would mean that the
    // index was ignored.
    for (int kind = Item::kIncome; kind <= Item::kCapitalPayment; ++kind) {
        for (const auto &item : y.year.items[size_t(kind)])
            item->SetTaxRate(0, 1);
    }
    for (const auto &line : y.Build().lines) {
        // O/D Interest, Fund and Mortgage are item rows too, but they stand for interest and
        // principal of the bank and the holdings, so they must show no code.
        const bool ordinary = line.kind == Statement::LineKind::ItemRow
            && line.section <= Statement::kCapitalPaymentsSection && line.label != u"O/D Interest"
            && line.label != u"Fund" && line.label != u"Mortgage";
        EXPECT_EQ(line.taxCode, ordinary ? u"E" : u"") << Database::ToUtf8(line.label);
    }
}

struct TaxCodeCase
{
    const char *name;
    bool taxExists;
    // An index into the tax's rate list. -1 means that no rate was chosen, and a value past the
    // end of the list is possible when rates are removed.
    int rateIndex;
    const char16_t *code;
};

class TaxCode : public testing::TestWithParam<TaxCodeCase>
{ };

TEST_P(TaxCode, ComesFromTheCompanysFirstTax)
{
    const TaxCodeCase &c = GetParam();
    Year y;
    y.AddTax(u"GST", {u"S", u"Z"});
    y.AddItem(Item::kExpense, u"Rent").SetTaxRate(0, c.rateIndex);
    // The item still holds a rate index at this point, so only the missing tax name can keep the
    // code empty.
    if (!c.taxExists)
        y.options.taxName.reset(); // an entry left behind while the file has no tax
    EXPECT_EQ(Line(y.Build(), u"Rent").taxCode, c.code);
}

// Two rates exist, S at 0 and Z at 1, so index 2 is the first one out of range and must give an
// empty code. The names become part of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TaxCode,
                         testing::Values(TaxCodeCase{"FirstRate", true, 0, u"S"},
                                         TaxCodeCase{"SecondRate", true, 1, u"Z"},
                                         TaxCodeCase{"NoRate", true, -1, u""},
                                         TaxCodeCase{"RateRemoved", true, 2, u""},
                                         TaxCodeCase{"NoTaxInTheFile", false, 1, u""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(StatementFigures, HiddenItemsAddNothing)
{
    Year y;
    y.AddItem(Item::kIncome, u"Sales").expected[kJune] = 100;
    y.AddItem(Item::kIncome, u"Old", true).expected[kJune] = 5;
    // Interest is a deduction, so if the hidden loan counted, Total Interest would be 7 and Net
    // Movement 93. The hidden income alone would raise Net Movement to 105.
    y.AddHolding(Item::kLoan, u"Old Loan", true).expectedInterestPaid[kJune] = 7;
    const auto statement = y.Build();
    EXPECT_EQ(Line(statement, u"Total Income").total, 100);
    EXPECT_EQ(Line(statement, u"Total Interest").total, 0);
    EXPECT_EQ(Line(statement, u"Net Movement").total, 100);
}

// Months outside a short year have no column but stay in every sum.
TEST(StatementFigures, MonthsOutsideAShortYearStillCount)
{
    Year y;
    // Starting at 9 and running for six months, the year covers months 9, 10, 11, 0, 1 and 2, so
    // June lies outside it.
    y.year.startMonth = 9;
    y.year.monthCount = 6; // October to March
    MonthArray sales{};
    sales[9] = 100;
    sales[kJune] = 5; // outside the year
    y.AddItem(Item::kIncome, u"Sales").expected = sales;
    const auto statement = y.Build();
    // A line keeps all twelve calendar months, including those without a column, so its array can
    // be compared whole with the item's.
    EXPECT_EQ(Line(statement, u"Sales").monthly, sales);
    EXPECT_EQ(Line(statement, u"Sales").total, 105);
    EXPECT_EQ(Line(statement, u"Total Income").total, 105);
    EXPECT_EQ(Line(statement, u"Net Movement").monthly[kJune], 5);
}

struct BalanceCase
{
    const char *name;
    // The last month follows from start and count as (startMonth + monthCount - 1) % 12: for
    // October to March, (9 + 6 - 1) % 12 = 2.
    int startMonth;
    int monthCount;
    int first; // calendar months of the year's first and last months
    int last;
};

class BalanceColumns : public testing::TestWithParam<BalanceCase>
{ };

// Balances are not added up over the year: openings show the first month, closings the last.
TEST_P(BalanceColumns, OpeningsShowTheFirstMonthClosingsTheLast)
{
    const BalanceCase &c = GetParam();
    Year y;
    y.year.startMonth = c.startMonth;
    y.year.monthCount = c.monthCount;
    MonthArray ramp{};
    // Every month gets its own value, so a balance taken from the wrong month shows. For April to
    // March the opening must be 400, and the closing 300, from March.
    for (size_t m = 0; m < 12; ++m)
        ramp[m] = int64_t(m + 1) * 100;
    // Only openings and limits are set. With no movements each month's closing equals its own
    // opening, so the closing totals can be compared with the same ramp.
    y.Bank().expectedOpening = ramp;
    y.Bank().overdraftLimit = ramp;
    y.AddHolding(Item::kInvestment, u"Fund").expectedOpeningMonth = ramp;
    y.AddHolding(Item::kLoan, u"Mortgage").expectedOpeningMonth = ramp;
    const auto statement = y.Build();
    const int64_t first = ramp[size_t(c.first)];
    const int64_t last = ramp[size_t(c.last)];

    EXPECT_EQ(Line(statement, u"Opening Balance").total, first);
    EXPECT_EQ(Line(statement, u"Closing Bank Balance").total, last);
    EXPECT_EQ(Line(statement, u"O/D Limit").total, last);
    // Both holding sections use these indented labels, so the lookup needs the section to tell
    // them apart.
    for (int section : {Statement::kInvestmentsSection, Statement::kLoansSection}) {
        EXPECT_EQ(Line(statement, u"   Opening Balance", section).total, first);
        EXPECT_EQ(Line(statement, u"   Closing Balance", section).total, last);
    }
    EXPECT_EQ(Line(statement, u"Total Investments").total, last);
    EXPECT_EQ(Line(statement, u"Total Loans").total, last);
}

INSTANTIATE_TEST_SUITE_P(Cases, BalanceColumns,
                         testing::Values(BalanceCase{"AprilToMarch", 3, 12, 3, 2},
                                         BalanceCase{"CalendarYear", 0, 12, 0, 11},
                                         BalanceCase{"OctoberToMarch", 9, 6, 9, 2},
                                         BalanceCase{"OnlyDecember", 11, 1, 11, 11},
                                         BalanceCase{"JulyToNovember", 6, 5, 6, 10}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(StatementFigures, HoldingBlocksAddUpEachItemAndTheSection)
{
    Year y;
    // The closing of A is 10000 + 500 + 50 - 200 - 1 = 10349: the advance and interest add to the
    // debt, the payment reduces it and the adjustment keeps its sign.
    Item::CLoan &a = y.AddHolding(Item::kLoan, u"A");
    a.expectedOpeningMonth[kJune] = 10000;
    a.expectedAdvance[kJune] = 500;
    a.expectedInterest[kJune] = 50;
    a.expectedPayment[kJune] = 200;
    a.expectedAdjustment[kJune] = -1;
    Item::CLoan &b = y.AddHolding(Item::kLoan, u"B");
    b.expectedOpeningMonth[kJune] = 3;
    // The amount is large enough that the hidden loan would be plain to see in Total Loans, which
    // must be 10349 + 3 = 10352.
    y.AddHolding(Item::kLoan, u"C", true).expectedOpeningMonth[kJune] = 1000000;
    const auto statement = y.Build();

    // The values are gathered in line order, one per block. Exactly two entries, A then B, also
    // prove that the hidden loan has no block of its own.
    std::vector<int64_t> payments, closings;
    for (const auto &line : statement.lines) {
        if (line.label == u"   Payments")
            payments.push_back(line.monthly[kJune]);
        if (line.label == u"   Closing Balance")
            closings.push_back(line.monthly[kJune]);
    }
    EXPECT_EQ(payments, (std::vector<int64_t>{-200, 0}));
    EXPECT_EQ(closings, (std::vector<int64_t>{10349, 3}));
    EXPECT_EQ(Line(statement, u"Total Loans").monthly[kJune], 10352);
    // Balances move no running total: only the advance, a capital receipt, does.
    EXPECT_EQ(Line(statement, u"Net Movement").total, 500);
}

struct WarningCase
{
    const char *name;
    int64_t balance;
    // The limit is stored as a positive amount. A warning is due when the balance is strictly
    // below its negative, so -100000 against a limit of 100000 still passes.
    int64_t limit;
    bool warning;
};

class OverdraftWarning : public testing::TestWithParam<WarningCase>
{ };

TEST_P(OverdraftWarning, MarksBalancesBelowTheNegativeLimit)
{
    const WarningCase &c = GetParam();
    Year y; // April to March: the last month is March
    // Openings are given month by month and are not carried forward here, so July stays at zero
    // and has no warning even when June is overdrawn. March is set as well because the total
    // column takes its warning from the year's last month.
    y.Bank().expectedOpening[kJune] = c.balance;
    y.Bank().overdraftLimit[kJune] = c.limit;
    y.Bank().expectedOpening[2] = c.balance;
    y.Bank().overdraftLimit[2] = c.limit;
    const auto statement = y.Build();
    const auto &closing = Line(statement, u"Closing Bank Balance");
    for (size_t m = 0; m < 12; ++m)
        EXPECT_EQ(closing.warningMonths[m], c.warning && (m == kJune || m == 2)) << m;
    EXPECT_EQ(closing.warningTotal, c.warning);
}

// The negative of the int64 minimum is 2^63, which int64 cannot hold. A balance of 0 lies below
// it, so the warning is due. Negating with wraparound would give the minimum again and lose the
// warning.
INSTANTIATE_TEST_SUITE_P(Cases, OverdraftWarning,
                         testing::Values(WarningCase{"ExactlyAtTheLimit", -100000, 100000, false},
                                         WarningCase{"OneCentBelow", -100001, 100000, true},
                                         WarningCase{"OneCentAbove", -99999, 100000, false},
                                         WarningCase{"OverdrawnWithoutLimit", -1, 0, true},
                                         WarningCase{"InCredit", 5, 0, false},
                                         WarningCase{"LimitAtTheInt64Minimum", 0,
                                                     std::numeric_limits<int64_t>::min(), true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(StatementFigures, OnlyClosingBankBalanceCarriesWarnings)
{
    Year y;
    // With no limit set, -500 is overdrawn in every month, so the closing line must be flagged
    // while rows such as Opening Balance, which show the same negative amount, must not.
    y.Bank().expectedOpening = Months(-500);
    for (const auto &line : y.Build().lines) {
        const bool closing = line.label == u"Closing Bank Balance";
        EXPECT_EQ(line.warningTotal, closing) << Database::ToUtf8(line.label);
        EXPECT_EQ(line.warningMonths == Item::MonthFlags{}, !closing);
    }
}

// Amounts at the int64 limits from a damaged file wrap instead of overflowing.
TEST(StatementFigures, ExtremeAmountsDoNotOverflow)
{
    // Twelve times the maximum does not fit, and neither does the negated minimum needed for an
    // expense or a tax payment. Signed overflow is undefined in C++, so the sums must use wrapping
    // arithmetic. The wrapped values are not checked, only that a statement is built.
    Year y;
    y.AddItem(Item::kIncome, u"A").expected = Months(std::numeric_limits<int64_t>::max());
    y.AddItem(Item::kExpense, u"B").expected = Months(std::numeric_limits<int64_t>::min());
    y.AddTax(u"GST").expectedPayments = Months(std::numeric_limits<int64_t>::min());
    EXPECT_FALSE(y.Build().lines.empty());
}

} // namespace

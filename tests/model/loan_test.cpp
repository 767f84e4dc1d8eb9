/*
 * Puts loans and investments through a year's calculation and compares the interest, the payment
 * split, the balances and the year's total lines with worked figures. The calculation tests set
 * inputs on an item, call Calculate with the lines from TotalsOf, then read results back from the
 * item, the total lines and, where one is passed, the item of the following year. Amounts are
 * integers in hundredths and rates are hundredths of a percent. The merge tests calculate both
 * loans before joining them, and the record tests build streams of a chosen version to see which
 * fields it fills.
 */
#include "model/citem.h"
#include "model/cloan.h"
#include "model/cyear.h"
#include "model/modelerror.h"
#include "record_stream.h"

#include <gtest/gtest.h>

using Database::CYear;
using Item::CItem;
using Item::CLoan;

namespace {

// Month arrays are indexed by calendar month from January = 0, so a year that runs from April to
// March starts at index 3, wraps after 11 and ends at index 2.
constexpr int kApril = 3;
constexpr int kMarch = 2;

// A year as a new one is made (April to March, every month flagged) holding one item of kind.
struct LoanYear
{
    // The same fixture serves loans and investments, because both kinds are held as CLoan and
    // differ in the total lines they post to.
    explicit LoanYear(int kind = Item::kLoan)
        : kind(kind)
    {
        year.AddItem(u"Loan", kind);
    }
    CLoan &Loan() { return static_cast<CLoan &>(year.GetItem(kind, 0)); }
    CItem &Line(int line) { return *year.GetTotalLine(line); }
    // The total lines are looked up for the fixture's own kind on each run. With next left null,
    // the closing balance has nowhere to go and stays in this year.
    void Run(Item::CBaseItem *next = nullptr)
    {
        Loan().Calculate(year, next, CLoan::TotalsOf(year, kind));
    }

    int kind;
    CYear year;
};

// Inputs come first, then the results wanted. Interest is opening × rate / 120000, that is twelve
// months times 10000 for a rate in hundredths of a percent: 1000000 × 600 / 120000 = 5000.
struct MonthCase
{
    const char *name;
    int64_t opening;
    int64_t rate;
    int64_t advance;
    int64_t payment;
    int64_t adjustment;
    int64_t interest;
    int64_t interestPaid;
    int64_t principalPaid;
    int64_t closing;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name on a
// failure instead of the raw bytes of the struct.
void PrintTo(const MonthCase &c, std::ostream *os)
{
    *os << c.name;
}

// The four lines of each kind: advance, interest paid, principal paid, balance.
struct KindLines
{
    int kind;
    // The order is fixed, since the test reads the lines by position. The two kinds mirror each
    // other: an advance is a capital receipt for a loan but a capital payment for an investment.
    int lines[4];
};

void PrintTo(const KindLines &c, std::ostream *os)
{
    *os << (c.kind == Item::kLoan ? "loan" : "investment");
}

class LoanMonth : public testing::TestWithParam<std::tuple<MonthCase, KindLines>>
{ };

// The payment covers interest first and only the rest reduces principal. Interest is taken on the
// opening balance, so an advance of 500000 on an opening of 0 bears none in its own month. In
// PaymentAboveInterest, 20000 splits into 5000 and 15000, and the balance closes at 1000000 + 5000
// - 20000 = 985000.
TEST_P(LoanMonth, SplitsThePaymentAndCarriesTheBalance)
{
    const auto &[c, kind] = GetParam();
    LoanYear y(kind.kind);
    CLoan &loan = y.Loan();
    loan.openingExpected = c.opening;
    loan.interestRate[kApril] = c.rate;
    loan.expectedAdvance[kApril] = c.advance;
    loan.expectedPayment[kApril] = c.payment;
    loan.expectedAdjustment[kApril] = c.adjustment;
    y.Run();

    EXPECT_EQ(loan.expectedInterest[kApril], c.interest);
    EXPECT_EQ(loan.expectedInterestPaid[kApril], c.interestPaid);
    EXPECT_EQ(loan.expectedPrincipalPaid[kApril], c.principalPaid);
    // The closing balance has no array of its own on the item; it shows up as the opening of the
    // next month, here May at index 4.
    EXPECT_EQ(loan.expectedOpeningMonth[kApril + 1], c.closing);
    EXPECT_EQ(y.Line(kind.lines[0]).expected[kApril], c.advance);
    EXPECT_EQ(y.Line(kind.lines[1]).expected[kApril], c.interestPaid);
    EXPECT_EQ(y.Line(kind.lines[2]).expected[kApril], c.principalPaid);
    EXPECT_EQ(y.Line(kind.lines[3]).expected[kApril], c.closing);
}

// Combine crosses four month cases with two kinds, giving eight tests. In
// InterestTruncatedTowardZero, 999 × 600 / 120000 is 4.995, which counts as 4, so the balance
// closes at 1003 and not 1004.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoanMonth,
    testing::Combine(
        testing::Values(
            // 10,000.00 at 6 %: 50.00 of interest, of which a 20.00 payment pays 20.00.
            MonthCase{"PaymentBelowInterest", 1000000, 600, 0, 2000, 0, 5000, 2000, 0, 1003000},
            MonthCase{"PaymentAboveInterest", 1000000, 600, 0, 20000, 0, 5000, 5000, 15000, 985000},
            MonthCase{"AdvanceAndAdjustment", 0, 600, 500000, 0, 100, 0, 0, 0, 500100},
            MonthCase{"InterestTruncatedTowardZero", 999, 600, 0, 0, 0, 4, 0, 0, 1003}),
        testing::Values(KindLines{Item::kLoan,
                                  {Item::kTotalCapitalReceipts, Item::kTotalInterest,
                                   Item::kTotalCapitalPayments, Item::kTotalLoans}},
                        KindLines{Item::kInvestment,
                                  {Item::kTotalCapitalPayments, Item::kTotalOtherIncome,
                                   Item::kTotalCapitalReceipts, Item::kTotalInvestments}})),
    [](const auto &info) {
        // The kind is appended because each month case runs twice and GoogleTest requires test
        // names within a suite to be unique.
        return std::string(std::get<0>(info.param).name)
            + (std::get<1>(info.param).kind == Item::kLoan ? "Loan" : "Investment");
    });

// Actual interest is what was entered, not a figure worked out from the rate. At 600 the rate
// would give 5000, while 3000 is entered; the payment of 2000 goes wholly to interest and the
// unpaid 1000 stays in the balance.
TEST(Loan, ActualSideUsesTheEnteredInterest)
{
    LoanYear y;
    CLoan &loan = y.Loan();
    loan.openingActual = 1000000;
    loan.interestRate[kApril] = 600; // the forecast's rate, not used for actuals
    loan.actualAdvance[kApril] = 10000;
    loan.actualInterest[kApril] = 3000;
    loan.actualPayment[kApril] = 2000;
    loan.actualAdjustment[kApril] = -50;
    y.Run();

    EXPECT_EQ(loan.actualInterestPaid[kApril], 2000);
    EXPECT_EQ(loan.actualPrincipalPaid[kApril], 0);
    const int64_t closing = 1000000 + 10000 + 3000 - 50 - 2000;
    EXPECT_EQ(loan.actualOpeningMonth[kApril + 1], closing);
    EXPECT_EQ(y.Line(Item::kTotalLoans).actual[kApril], closing);
    EXPECT_EQ(y.Line(Item::kTotalCapitalReceipts).actual[kApril], 10000);
    EXPECT_EQ(y.Line(Item::kTotalInterest).actual[kApril], 2000);
}

TEST(Loan, BalancesRunThroughTheYearIntoTheSameItemOfTheNextYear)
{
    LoanYear y;
    LoanYear next;
    CLoan &loan = y.Loan();
    loan.openingExpected = 600000;
    loan.openingActual = 600000;
    loan.interestRate.fill(1200); // 1 % a month
    loan.expectedPayment.fill(10000);
    loan.actualPayment.fill(9000);
    // Passing the next year's loan lets Calculate write the March closing balances into its two
    // opening fields.
    y.Run(&next.Loan());

    int64_t expected = 600000;
    for (int k = 0; k < 12; ++k) {
        // Walks the year in calculation order: k = 0 is April, k = 8 is December and k = 9 wraps
        // to January at index 0.
        const int m = (kApril + k) % 12;
        SCOPED_TRACE(m);
        EXPECT_EQ(loan.expectedOpeningMonth[m], expected);
        const int64_t interest = loan.expectedInterest[m];
        // The tolerance of one unit allows for truncation. The balance below is then carried on
        // with the interest actually computed, so rounding differences do not pile up over the
        // twelve months. April gives 6000 of interest, 4000 of principal and a balance of 596000.
        EXPECT_NEAR(double(interest), double(expected) / 100.0, 1.0);
        EXPECT_EQ(loan.expectedInterestPaid[m], interest);
        EXPECT_EQ(loan.expectedPrincipalPaid[m], 10000 - interest);
        expected += interest - 10000;
        EXPECT_EQ(y.Line(Item::kTotalLoans).expected[m], expected);
        EXPECT_EQ(y.Line(Item::kTotalLoans).actual[m], 600000 - 9000 * (k + 1));
    }
    EXPECT_EQ(next.Loan().openingExpected, expected);
    // No actual interest is entered, so the actual balance falls by the full payment every month:
    // 600000 - 108000 = 492000.
    EXPECT_EQ(next.Loan().openingActual, 600000 - 9000 * 12);
}

// The last two fields are the outcome: whether the forecast and the actual side take in the
// month's interest and payment. allMonths overrides both month flags; otherwise each side follows
// its own flag.
struct FlagCase
{
    const char *name;
    bool allMonths;
    bool forecastFlag;
    bool actualFlag;
    bool forecastMoves;
    bool actualMoves;
};

void PrintTo(const FlagCase &c, std::ostream *os)
{
    *os << c.name;
}

class LoanMonthFlags : public testing::TestWithParam<FlagCase>
{ };

TEST_P(LoanMonthFlags, AdmitTheMonthsMovements)
{
    const FlagCase &c = GetParam();
    LoanYear y;
    auto &flags = y.year.displaySettings;
    flags.allMonths = c.allMonths;
    flags.forecastFlag[kApril] = c.forecastFlag;
    flags.actualFlag[kApril] = c.actualFlag;
    CLoan &loan = y.Loan();
    loan.openingExpected = 1000000;
    loan.openingActual = 800000;
    loan.interestRate[kApril] = 600;
    loan.expectedPayment[kApril] = 2000;
    loan.actualPayment[kApril] = 7000;
    y.Run();

    // An admitted forecast moves by 5000 of interest less 2000 paid, the actual side by its
    // payment of 7000. A side that is not admitted carries its opening balance on unchanged.
    const int64_t expected = c.forecastMoves ? 1003000 : 1000000;
    const int64_t actual = c.actualMoves ? 793000 : 800000;
    EXPECT_EQ(loan.expectedOpeningMonth[kApril + 1], expected);
    EXPECT_EQ(loan.actualOpeningMonth[kApril + 1], actual);
    // The balance line is filled even when the month's movements are left out, so the total does
    // not drop to zero in an unflagged month.
    EXPECT_EQ(y.Line(Item::kTotalLoans).expected[kApril], expected);
    EXPECT_EQ(y.Line(Item::kTotalLoans).actual[kApril], actual);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoanMonthFlags,
    testing::Values(FlagCase{"BothFlagsOn", false, true, true, true, true},
                    FlagCase{"AllMonthsAdmitsUnflaggedMonth", true, false, false, true, true},
                    FlagCase{"ForecastFlagOff", false, false, true, false, true},
                    FlagCase{"BothFlagsOff", false, false, false, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Reconciling takes effect after the month's own balance is posted: July still shows 50000 - 1000
// = 49000, and only the August opening becomes the actual 45000 - 3000 = 42000.
TEST(Loan, ReconcileResetsTheForecastToTheActualBalance)
{
    LoanYear y;
    LoanYear next;
    CLoan &loan = y.Loan();
    loan.openingExpected = 50000;
    loan.openingActual = 45000;
    loan.reconcile[6] = true;
    // The January payment of 500 brings the forecast down to 41500 again, so the March reconcile
    // is what makes 42000 reach the next year.
    loan.reconcile[kMarch] = true;
    loan.expectedPayment[6] = 1000;
    loan.actualPayment[6] = 3000;
    loan.expectedPayment[0] = 500;
    y.Run(&next.Loan());
    EXPECT_EQ(loan.expectedOpeningMonth[7], 42000);
    EXPECT_EQ(loan.actualOpeningMonth[7], 42000);
    EXPECT_EQ(y.Line(Item::kTotalLoans).expected[6], 49000);
    EXPECT_EQ(next.Loan().openingExpected, 42000);
}

// The item handed over as next may be of another class. The balance is then not carried and that
// item must be left untouched, which the all-zero month array shows.
TEST(Loan, BalanceIsDroppedWithoutALoanInTheNextYear)
{
    LoanYear y;
    y.Loan().openingExpected = 50000;
    CYear next;
    next.AddItem(u"Income", Item::kIncome);
    y.Run(&next.GetItem(Item::kIncome, 0)); // another class at that place
    y.Run(nullptr);
    EXPECT_EQ(static_cast<CItem &>(next.GetItem(Item::kIncome, 0)).expected, Item::MonthArray{});
}

TEST(Loan, HiddenLoanIsNotCalculated)
{
    LoanYear y;
    LoanYear next;
    CLoan &loan = y.Loan();
    // Hiding a loan stops the whole calculation: its opening month stays 0, no total line receives
    // anything and the next year gets no opening balance.
    loan.hidden = true;
    loan.openingExpected = 1000000;
    loan.openingActual = 1000000;
    loan.interestRate.fill(600);
    loan.expectedAdvance[kApril] = 700;
    y.Run(&next.Loan());
    EXPECT_EQ(loan.expectedOpeningMonth[kApril], 0);
    EXPECT_EQ(loan.expectedInterest[kApril], 0);
    EXPECT_EQ(y.Line(Item::kTotalLoans).expected[kApril], 0);
    EXPECT_EQ(y.Line(Item::kTotalCapitalReceipts).expected[kApril], 0);
    EXPECT_EQ(next.Loan().openingExpected, 0);
}

TEST(Loan, TotalLinesMustExist)
{
    CYear year;
    // Investments share both capital lines with loans, so the line removed must be one that only
    // loans need. That is why the same year throws for one kind and not for the other.
    year.items[Item::kTotal].RemoveLast();
    EXPECT_THROW(CLoan::TotalsOf(year, Item::kLoan), Database::ModelError);
    EXPECT_NO_THROW(CLoan::TotalsOf(year, Item::kInvestment));
}

// ---- Merging -----------------------------------------------------------------------------

struct MergeCase
{
    const char *name;
    int64_t openingInto;
    int64_t rateInto;
    int64_t openingFrom;
    int64_t rateFrom;
    // The rate wanted after the merge is the combined interest × 120000 / combined opening,
    // truncated. For TwoRates that is 10000 × 120000 / 1500000 = 800.
    int64_t mergedRate;
};

void PrintTo(const MergeCase &c, std::ostream *os)
{
    *os << c.name;
}

class LoanMerge : public testing::TestWithParam<MergeCase>
{ };

TEST_P(LoanMerge, RateFollowsTheMergedInterest)
{
    const MergeCase &c = GetParam();
    LoanYear y;
    y.year.AddItem(u"Second", Item::kLoan);
    auto &into = y.Loan();
    auto &from = static_cast<CLoan &>(y.year.GetItem(Item::kLoan, 1));
    into.openingExpected = c.openingInto;
    into.openingActual = 1000;
    into.interestRate.fill(c.rateInto);
    into.expectedPayment.fill(300);
    from.openingExpected = c.openingFrom;
    from.openingActual = 2000;
    from.interestRate.fill(c.rateFrom);
    from.expectedPayment.fill(200);
    const auto lines = CLoan::TotalsOf(y.year, Item::kLoan);
    // Both loans are calculated before the merge, because expectedInterest is a computed figure
    // and the merged rate follows from the sum of the two.
    into.Calculate(y.year, nullptr, lines);
    from.Calculate(y.year, nullptr, lines);
    // The sum is taken now because MergeFrom changes the interest held by into.
    const int64_t interest = into.expectedInterest[kApril] + from.expectedInterest[kApril];

    into.MergeFrom(from);
    EXPECT_EQ(into.interestRate[kApril], c.mergedRate);
    EXPECT_EQ(into.openingExpected, c.openingInto + c.openingFrom);
    EXPECT_EQ(into.openingActual, 3000);
    EXPECT_EQ(into.expectedPayment[kApril], 500);
    EXPECT_EQ(into.expectedInterest[kApril], interest);

    // Recalculated on its own, the merged loan opens with the combined balance.
    into.ResetForRecalculation(true, false);
    into.Calculate(y.year, nullptr, lines);
    EXPECT_EQ(into.expectedOpeningMonth[kApril], c.openingInto + c.openingFrom);
    // The combined payment of 500 is below the interest in TwoRates, leaving no principal. With a
    // merged opening of 0 there is no interest, and all 500 is principal.
    EXPECT_EQ(into.expectedPrincipalPaid[kApril], 500 - into.expectedInterestPaid[kApril]);
}

// In ZeroMergedOpening the interest is 500 - 1000 = -500 but the openings cancel out. The rate
// must then be 0, since there is no balance to divide by.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoanMerge,
    testing::Values(
        // 50.00 + 50.00 of interest on 15,000.00 is 8 % a year.
        MergeCase{"TwoRates", 1000000, 600, 500000, 1200, 800},
        // 6 % on 10,000.00 is 50.00, 9 % on 333.33 is 2.49: 52.49 / 10,333.33 × 120000 = 609.56.
        MergeCase{"RateTruncated", 1000000, 600, 33333, 900, 609},
        MergeCase{"ZeroMergedOpening", 100000, 600, -100000, 1200, 0},
        MergeCase{"BothEmpty", 0, 600, 0, 1200, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Records -----------------------------------------------------------------------------

int64_t Value(int field, int m)
{
    // Each field and month gets a different number, from 10003 for field 0 in January to 81103 for
    // field 7 in December, so a swapped column or a shifted month shows up. The final 3 gives
    // amounts such as 100.03, which a double cannot hold exactly.
    return 10000 * (field + 1) + 100 * m + 3;
}

// Writes a record in the layout of the given version. Amounts are stored as doubles in whole units
// and loaded as hundredths, so 2500.5 comes back as 250050.
RecordStream::Bytes LoanRecord(double version)
{
    return RecordStream::Store("CLoan", [version](Archive::Archive &ar) {
        RecordStream::WriteBaseItem(ar, u"Mortgage", 1);
        ar.WriteDouble(version);
        if (version < 1.0)
            return;
        ar.WriteInt32(-1); // sign
        ar.WriteDouble(2500.5); // openingExpected
        ar.WriteDouble(-12.34); // openingActual
        for (int m = 0; m < 12; ++m) {
            for (int field = 0; field < 6; ++field)
                ar.WriteDouble(double(Value(field, m)) / 100.0);
            // The later fields are interleaved, following the six older ones within each month
            // rather than after the loop. Moving them out would shift every value read after
            // January.
            if (version >= 1.1) {
                ar.WriteDouble(double(Value(6, m)) / 100.0);
                ar.WriteDouble(double(Value(7, m)) / 100.0);
            }
            if (version >= 1.2)
                ar.WriteBool(m % 4 == 1);
        }
        if (version >= 1.3)
            ar.WriteInt32(0); // displayState
    });
}

class LoanRecordVersions : public testing::TestWithParam<double>
{ };

TEST_P(LoanRecordVersions, ReadWhatTheVersionHolds)
{
    const double version = GetParam();
    auto loan = RecordStream::Load<CLoan>(LoanRecord(version));
    ASSERT_TRUE(loan);
    EXPECT_EQ(loan->name, u"Mortgage");
    EXPECT_EQ(loan->noteCount, 1);
    // The record stores 0 because a loan keeps 1 when the field is absent; the two cases could not
    // be told apart otherwise.
    EXPECT_EQ(loan->displayState, version >= 1.3 ? 0 : 1);
    if (version < 1.0) {
        EXPECT_EQ(loan->sign, 1);
        EXPECT_EQ(loan->openingExpected, 0);
        return;
    }
    EXPECT_EQ(loan->sign, -1);
    EXPECT_EQ(loan->openingExpected, 250050);
    EXPECT_EQ(loan->openingActual, -1234);
    for (int m = 0; m < 12; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(loan->expectedAdvance[m], Value(0, m));
        EXPECT_EQ(loan->interestRate[m], Value(1, m));
        EXPECT_EQ(loan->expectedPayment[m], Value(2, m));
        EXPECT_EQ(loan->actualAdvance[m], Value(3, m));
        EXPECT_EQ(loan->actualInterest[m], Value(4, m));
        EXPECT_EQ(loan->actualPayment[m], Value(5, m));
        EXPECT_EQ(loan->expectedAdjustment[m], version >= 1.1 ? Value(6, m) : 0);
        EXPECT_EQ(loan->actualAdjustment[m], version >= 1.1 ? Value(7, m) : 0);
        EXPECT_EQ(loan->reconcile[m], version >= 1.2 && m % 4 == 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, LoanRecordVersions, testing::Values(0.9, 1.0, 1.1, 1.2, 1.3));

// The record for 1.4 has the same layout as 1.3, so the version number alone causes the refusal.
TEST(LoanRecord, NewerVersionIsRefused)
{
    EXPECT_EQ(RecordStream::LoadError<CLoan>(LoanRecord(1.4)), "not supported");
}

TEST(LoanRecord, RoundTripKeepsEveryStoredField)
{
    const auto original = RecordStream::Load<CLoan>(LoanRecord(1.3));
    ASSERT_TRUE(original);
    original->interestRate[2] = 1250; // 12.5 %
    // A nonzero value here would reappear in the copy if computed interest were written to the
    // record.
    original->expectedInterest[2] = 77; // computed, not stored
    const auto copy = RecordStream::Load<CLoan>(RecordStream::Store(*original));
    ASSERT_TRUE(copy);
    // Equal bytes cover what the writer stores, but a field it left out would be missing from both
    // sides. The checks on single fields below are there for that.
    EXPECT_EQ(RecordStream::Store(*copy), RecordStream::Store(*original));
    EXPECT_EQ(copy->interestRate[2], 1250);
    EXPECT_EQ(copy->expectedInterest[2], 0);
    EXPECT_EQ(copy->displayState, 0);
}

} // namespace

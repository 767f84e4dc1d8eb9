/*
 * Checks the bank account's monthly calculation and the reading and writing of its stored record.
 * The calculation tests set opening balances, rates and cash movements, run the year, then read
 * the results from the account's monthly openings, the year's total lines and the following year's
 * opening balance. Amounts are whole hundredths and rates are hundredths of a percent, so 1200 is
 * 12 %. The record tests build the bytes by hand for several versions, load them, and store a
 * loaded account again to compare.
 */
#include "model/cbank.h"
#include "model/citem.h"
#include "model/cloan.h"
#include "model/cyear.h"
#include "model/modelerror.h"
#include "record_stream.h"

#include <gtest/gtest.h>

using Database::CYear;
using Item::CBank;
using Item::CItem;

namespace {

// Months are indexed by calendar position from 0 for January, whatever month the year starts in.
constexpr int kApril = 3;
constexpr int kMarch = 2;

// A year as a new one is made (April to March, every month flagged), its bank account and the
// total lines the bank feeds.
struct BankYear
{
    explicit BankYear(int startMonth = kApril, int monthCount = 12)
    {
        year.startMonth = startMonth;
        year.monthCount = monthCount;
    }
    CItem &Line(int line) { return *year.GetTotalLine(line); }
    // The total lines are looked up again on each run, from the same year that is calculated.
    // Without a following year the closing balance has nowhere to go.
    void Run(CYear *next = nullptr) { bank.Calculate(year, next, CBank::TotalsOf(year)); }

    CYear year;
    // Bound to the account inside year, so year must stay declared before it: members are
    // initialised in declaration order.
    CBank &bank = *year.GetBank();
};

// Inputs for one month, followed by the credit and debit interest expected from them. A negative
// opening is an overdrawn account.
struct InterestCase
{
    const char *name;
    int64_t opening;
    int64_t limit;
    int64_t overdraftRate;
    int64_t excessRate;
    int64_t creditRate;
    bool noCreditInterest;
    bool noDebitInterest;
    int64_t credit;
    int64_t debit;
};

// Found by the test library through the argument's type, so a failing case is reported by its
// name.
void PrintTo(const InterestCase &c, std::ostream *os)
{
    *os << c.name;
}

class BankInterest : public testing::TestWithParam<InterestCase>
{ };

// A month's interest is a twelfth of the yearly rate applied to the balance the month opens with.
// For an opening of -150000 and a limit of 100000, the first 100000 costs 100000 * 12 % / 12 =
// 1000 and the remaining 50000 costs 50000 * 24 % / 12 = 1000, together 2000.
TEST_P(BankInterest, FollowsTheOpeningBalanceOfTheMonth)
{
    const InterestCase &c = GetParam();
    BankYear y;
    y.bank.openingExpected = c.opening;
    y.bank.overdraftLimit[kApril] = c.limit;
    y.bank.overdraftRate[kApril] = c.overdraftRate;
    y.bank.excessRate[kApril] = c.excessRate;
    y.bank.creditRate[kApril] = c.creditRate;
    y.bank.noCreditInterest = c.noCreditInterest;
    y.bank.noDebitInterest = c.noDebitInterest;
    y.Run();

    EXPECT_EQ(y.bank.expectedCreditInterest[kApril], c.credit);
    EXPECT_EQ(y.bank.expectedDebitInterest[kApril], c.debit);
    EXPECT_EQ(y.Line(Item::kTotalOtherIncome).expected[kApril], c.credit);
    EXPECT_EQ(y.Line(Item::kTotalInterest).expected[kApril], c.debit);
    // No cash movement or adjustment is set, so interest alone separates the closing balance from
    // the opening one.
    const int64_t closing = c.opening + c.credit - c.debit;
    EXPECT_EQ(y.Line(Item::kTotalBank).expected[kApril], closing);
    EXPECT_EQ(y.bank.expectedOpening[kApril + 1], closing);
}

// The truncation rows work out as 1000 * 11 % / 12 = 9.17, kept as 9, and 100001 * 1 % / 12 =
// 83.33, kept as 83. In credit, 240000 * 5 % / 12 gives 1000. The last two rows have a balance and
// a rate that would earn or cost interest, so their zeros come from the flags.
INSTANTIATE_TEST_SUITE_P(
    Cases, BankInterest,
    testing::Values(
        // 1,000.00 at 12 % and 500.00 beyond the limit at 24 %.
        InterestCase{"OverdrawnBeyondTheLimit", -150000, 100000, 1200, 2400, 500, false, false, 0,
                     2000},
        InterestCase{"OverdrawnWithinTheLimit", -60000, 100000, 1200, 2400, 500, false, false, 0,
                     600},
        InterestCase{"WithoutALimitAllIsBeyond", -150000, 0, 1200, 2400, 500, false, false, 0,
                     3000},
        InterestCase{"DebitTruncatedTowardZero", -1000, 100000, 1100, 2400, 0, false, false, 0, 9},
        InterestCase{"ZeroBalance", 0, 100000, 1200, 2400, 500, false, false, 0, 0},
        InterestCase{"InCredit", 240000, 100000, 1200, 2400, 500, false, false, 1000, 0},
        InterestCase{"CreditTruncatedTowardZero", 100001, 0, 0, 0, 100, false, false, 83, 0},
        InterestCase{"NoCreditInterest", 240000, 0, 1200, 2400, 500, true, false, 0, 0},
        InterestCase{"NoDebitInterest", -150000, 100000, 1200, 2400, 500, false, true, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// Actual interest is entered, not worked out from a rate. The two flags keep it out of the income
// and interest lines, while the balance still takes it: 10000 + 300 - 500 = 9800.
TEST(BankAccount, SuppressedInterestStillMovesTheBalanceButNotTheTotals)
{
    BankYear y;
    y.bank.openingActual = 10000;
    y.bank.noCreditInterest = true;
    y.bank.noDebitInterest = true;
    y.bank.actualCreditInterest[kApril] = 300;
    y.bank.actualDebitInterest[kApril] = 500;
    y.Run();

    EXPECT_EQ(y.Line(Item::kTotalOtherIncome).actual[kApril], 0);
    EXPECT_EQ(y.Line(Item::kTotalInterest).actual[kApril], 0);
    EXPECT_EQ(y.Line(Item::kTotalBank).actual[kApril], 10000 + 300 - 500);
}

TEST(BankAccount, BalancesRunThroughTheYearIntoTheNextYear)
{
    BankYear y;
    CYear next;
    y.bank.openingExpected = 50000;
    y.bank.openingActual = 40000;
    y.bank.actualCreditInterest[7] = 120;
    y.bank.actualDebitInterest[1] = 80;
    CItem &movement = y.Line(Item::kTotalNetCashMovement);
    // Each month gets its own movement and adjustment, with opposite signs for forecast and
    // actual, so a skipped month, a wrong order or a mix-up of the two columns shows in the
    // balances.
    for (int m = 0; m < 12; ++m) {
        movement.expected[m] = 1000 * (m + 1);
        movement.actual[m] = -700 * (m + 1);
        y.bank.expectedAdjustment[m] = m;
        y.bank.actualAdjustment[m] = -m;
    }
    y.Run(&next);

    // The months in year order, April to March: December is followed by January.
    int64_t expected = 50000;
    int64_t actual = 40000;
    for (int k = 0; k < 12; ++k) {
        // Maps the position in the year to the calendar index: k = 0 gives 3 (April), k = 9 gives
        // 0 (January) and k = 11 gives 2 (March).
        const int m = (kApril + k) % 12;
        SCOPED_TRACE(m);
        EXPECT_EQ(y.bank.expectedOpening[m], expected);
        EXPECT_EQ(y.bank.actualOpening[m], actual);
        // No rates are set, so the forecast carries no interest; the actual side below adds the
        // entered interest of August and February.
        expected += 1000 * (m + 1) + m;
        actual +=
            -700 * (m + 1) - m + y.bank.actualCreditInterest[m] - y.bank.actualDebitInterest[m];
        EXPECT_EQ(y.Line(Item::kTotalBank).expected[m], expected);
        EXPECT_EQ(y.Line(Item::kTotalBank).actual[m], actual);
    }
    EXPECT_EQ(y.Line(Item::kTotalOtherIncome).actual[7], 120);
    EXPECT_EQ(y.Line(Item::kTotalInterest).actual[1], 80);
    // March's closing balances become the next year's openings. The forecast ends at 50000 + 78000
    // + 66 = 128066, the actual at 40000 - 54600 - 66 + 120 - 80 = -14626.
    EXPECT_EQ(next.GetBank()->openingExpected, expected);
    EXPECT_EQ(next.GetBank()->openingActual, actual);
}

// Hiding the account must not break the chain of balances: 700 + 300 = 1000 still reaches both the
// total line and the next year.
TEST(BankAccount, HiddenAccountIsStillCalculated)
{
    BankYear y;
    CYear next;
    y.bank.hidden = true;
    y.bank.openingExpected = 700;
    y.Line(Item::kTotalNetCashMovement).expected[kMarch] = 300;
    y.Run(&next);
    EXPECT_EQ(y.Line(Item::kTotalBank).expected[kMarch], 1000);
    EXPECT_EQ(next.GetBank()->openingExpected, 1000);
}

TEST(BankAccount, ShortYearComputesOnlyItsOwnMonths)
{
    BankYear y(9, 6); // October to March
    CYear next;
    y.bank.openingExpected = 1000;
    // Months outside the year get a movement as well; if the calculation touched them, the zeros
    // checked below would change.
    for (int m = 0; m < 12; ++m)
        y.Line(Item::kTotalNetCashMovement).expected[m] = 100;
    y.Run(&next);

    EXPECT_EQ(y.bank.expectedOpening[9], 1000);
    // Six months of 100 on top of 1000, running over the turn of the calendar year from December
    // to January.
    EXPECT_EQ(y.Line(Item::kTotalBank).expected[kMarch], 1600);
    for (int m = kApril; m < 9; ++m) {
        EXPECT_EQ(y.bank.expectedOpening[m], 0) << m;
        EXPECT_EQ(y.Line(Item::kTotalBank).expected[m], 0) << m;
    }
    EXPECT_EQ(next.GetBank()->openingExpected, 1600);
}

// The first three switches are inputs; the last two say whether the forecast and the actual
// balance are expected to take in the month's movement.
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

class BankMonthFlags : public testing::TestWithParam<FlagCase>
{ };

// A month's flag decides whether its movement, interest and all, enters the running balance;
// allMonths overrides both flags. When admitted, the forecast closes at -120000 + 4000 - 1200 =
// -117200 and the actual at 5000 + 3000 - 50 = 7950. When held back, the month closes where it
// opened, and that unchanged balance is what September opens with.
TEST_P(BankMonthFlags, AdmitTheMonthsMovements)
{
    const FlagCase &c = GetParam();
    constexpr int kAugust = 7;
    BankYear y;
    auto &flags = y.year.displaySettings;
    flags.allMonths = c.allMonths;
    flags.forecastFlag[kAugust] = c.forecastFlag;
    flags.actualFlag[kAugust] = c.actualFlag;
    y.bank.openingExpected = -120000;
    y.bank.openingActual = 5000;
    y.bank.overdraftLimit[kAugust] = 200000;
    y.bank.overdraftRate[kAugust] = 1200; // 1,200.00 at 12 %: 12.00 a month
    y.Line(Item::kTotalNetCashMovement).expected[kAugust] = 4000;
    y.Line(Item::kTotalNetCashMovement).actual[kAugust] = 3000;
    y.bank.actualDebitInterest[kAugust] = 50;
    y.Run();

    const int64_t expectedOpening = -120000;
    // April to July have no movements or rates, so the year's opening balance arrives in August
    // unchanged.
    EXPECT_EQ(y.bank.expectedOpening[kAugust], expectedOpening);
    const int64_t expectedClosing =
        c.forecastMoves ? expectedOpening + 4000 - 1200 : expectedOpening;
    const int64_t actualClosing = c.actualMoves ? 5000 + 3000 - 50 : 5000;
    EXPECT_EQ(y.Line(Item::kTotalBank).expected[kAugust], expectedClosing);
    EXPECT_EQ(y.Line(Item::kTotalBank).actual[kAugust], actualClosing);
    EXPECT_EQ(y.bank.expectedOpening[kAugust + 1], expectedClosing);
    EXPECT_EQ(y.bank.actualOpening[kAugust + 1], actualClosing);
    // The month's interest is still worked out and reported.
    EXPECT_EQ(y.Line(Item::kTotalInterest).expected[kAugust], 1200);
    EXPECT_EQ(y.Line(Item::kTotalInterest).actual[kAugust], 50);
}

// The two single-flag rows show that forecast and actual are gated independently of each other.
INSTANTIATE_TEST_SUITE_P(
    Cases, BankMonthFlags,
    testing::Values(FlagCase{"BothFlagsOn", false, true, true, true, true},
                    FlagCase{"AllMonthsAdmitsUnflaggedMonth", true, false, false, true, true},
                    FlagCase{"ForecastFlagOff", false, false, true, false, true},
                    FlagCase{"ActualFlagOff", false, true, false, true, false},
                    FlagCase{"BothFlagsOff", false, false, false, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

// With reconcile set on March, the forecast restarts in April from the actual closing balance. In
// the calendar year March closes at 10500 forecast and 7000 + 200 = 7200 actual, so April opens at
// 7200 in both columns and closes its forecast at 7200 + 1000 = 8200.
TEST(BankAccount, ReconcileInMarchOpensAprilAtTheActualBalance)
{
    // A calendar year: April follows March in the same year.
    BankYear calendar(0, 12);
    calendar.bank.openingExpected = 10000;
    calendar.bank.openingActual = 7000;
    calendar.bank.reconcile[kMarch] = true;
    calendar.Line(Item::kTotalNetCashMovement).expected[kMarch] = 500;
    calendar.Line(Item::kTotalNetCashMovement).actual[kMarch] = 200;
    calendar.Line(Item::kTotalNetCashMovement).expected[kApril] = 1000;
    calendar.Run();
    EXPECT_EQ(calendar.bank.expectedOpening[kApril], 7200);
    EXPECT_EQ(calendar.bank.actualOpening[kApril], 7200);
    // March itself still shows its forecast balance.
    EXPECT_EQ(calendar.Line(Item::kTotalBank).expected[kMarch], 10500);
    EXPECT_EQ(calendar.Line(Item::kTotalBank).expected[kApril], 8200);

    // April to March: April is the next year's first month.
    for (bool reconcile : {true, false}) {
        // Here March is the last month, so the replacement has to happen in the hand-over to the
        // next year. No actual movement is set, hence 7000 with reconcile and 10000 + 500 = 10500
        // without it.
        BankYear y;
        CYear next;
        y.bank.openingExpected = 10000;
        y.bank.openingActual = 7000;
        y.bank.reconcile[kMarch] = reconcile;
        y.Line(Item::kTotalNetCashMovement).expected[kMarch] = 500;
        y.Run(&next);
        EXPECT_EQ(next.GetBank()->openingExpected, reconcile ? 7000 : 10500);
        EXPECT_EQ(next.GetBank()->openingActual, 7000);
    }
}

// The hand-over looks at the first bank entry of the next year and must cope with an empty list,
// with an object of another class there, and with no next year at all.
TEST(BankAccount, BalanceIsDroppedWhenTheNextYearHasNoBankAccount)
{
    BankYear y;
    y.bank.openingExpected = 10000;
    y.bank.openingActual = 9000;

    CYear withoutBank;
    withoutBank.items[Item::kBank].Clear();
    y.Run(&withoutBank);
    // The run must not create an account to hold the balance.
    EXPECT_EQ(withoutBank.ItemCount(Item::kBank), 0);

    // Only a bank account in the first place of the list receives the balance.
    CYear otherClass;
    otherClass.items[Item::kBank].Clear();
    auto &intruder = otherClass.items[Item::kBank].Append(std::make_unique<Item::CLoan>());
    // A real bank account in second place must stay at 0: the list is not searched for one.
    otherClass.items[Item::kBank].Append(std::make_unique<CBank>());
    y.Run(&otherClass);
    // The cast is valid because the object was appended as a CLoan just above.
    auto &loan = static_cast<Item::CLoan &>(intruder);
    EXPECT_EQ(loan.openingExpected, 0);
    EXPECT_EQ(loan.openingActual, 0);
    EXPECT_EQ(static_cast<CBank &>(otherClass.GetItem(Item::kBank, 1)).openingExpected, 0);

    // Passes if it returns; there is no result to compare.
    y.Run(nullptr); // the company's last year
}

// TotalsOf has to refuse two states: a list too short to hold the bank line, and a list where an
// object of the wrong class stands in that place.
TEST(BankAccount, TotalLinesMustExist)
{
    CYear year;
    // Removes from the end, so the lines before the bank line keep their positions.
    for (int line = 17; line >= Item::kTotalBank; --line)
        year.items[Item::kTotal].RemoveLast();
    EXPECT_THROW(CBank::TotalsOf(year), Database::ModelError);
    year.items[Item::kTotal].Append(std::make_unique<Item::CLoan>());
    EXPECT_THROW(CBank::TotalsOf(year), Database::ModelError);
}

// ---- Records -----------------------------------------------------------------------------

// A month's stored values made distinct per field and month.
int64_t Value(int field, int m)
{
    return 100000 * (field + 1) + 100 * m + 7;
}

// The record as the program wrote it at each version.
RecordStream::Bytes BankRecord(double version)
{
    return RecordStream::Store("CBank", [version](Archive::Archive &ar) {
        RecordStream::WriteBaseItem(ar, u"Cheque account", 2);
        ar.WriteDouble(version);
        // Before 1.0 the record ends after the version number.
        if (version < 1.0)
            return;
        ar.WriteBool(true); // noCreditInterest
        ar.WriteBool(false); // noDebitInterest
        ar.WriteBool(true); // bankFlag3
        ar.WriteDouble(1234.56); // openingActual
        ar.WriteDouble(-78.9); // openingExpected
        // Values are grouped by month, not by field. What later versions add also sits inside each
        // month, so a reader that misjudges the version is out of step from the first month on.
        for (int m = 0; m < 12; ++m) {
            for (int field = 0; field < 7; ++field)
                ar.WriteDouble(double(Value(field, m)) / 100.0);
            if (version >= 1.1) {
                ar.WriteDouble(double(Value(7, m)) / 100.0);
                ar.WriteDouble(double(Value(8, m)) / 100.0);
            }
            // True for m = 0, 3, 6 and 9.
            if (version >= 1.2)
                ar.WriteBool(m % 3 == 0);
        }
    });
}

class BankRecordVersions : public testing::TestWithParam<double>
{ };

// Fields a version lacks must come out at their defaults, and those it has must return from
// decimal amounts to exact hundredths: 1234.56 becomes 123456.
TEST_P(BankRecordVersions, ReadWhatTheVersionHolds)
{
    const double version = GetParam();
    auto bank = RecordStream::Load<CBank>(BankRecord(version));
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->name, u"Cheque account");
    EXPECT_EQ(bank->noteCount, 2);
    if (version < 1.0) {
        EXPECT_FALSE(bank->noCreditInterest);
        EXPECT_EQ(bank->openingActual, 0);
        EXPECT_EQ(bank->creditRate[5], 0);
        return;
    }
    EXPECT_TRUE(bank->noCreditInterest);
    EXPECT_FALSE(bank->noDebitInterest);
    EXPECT_TRUE(bank->bankFlag3);
    EXPECT_EQ(bank->openingActual, 123456);
    EXPECT_EQ(bank->openingExpected, -7890);
    for (int m = 0; m < 12; ++m) {
        SCOPED_TRACE(m);
        // The numbers passed to Value follow the order in the record, which ties each member to
        // its position there.
        EXPECT_EQ(bank->actualAdjustment[m], Value(0, m));
        EXPECT_EQ(bank->actualOverdraftLimit[m], Value(1, m));
        EXPECT_EQ(bank->expectedAdjustment[m], Value(2, m));
        EXPECT_EQ(bank->overdraftLimit[m], Value(3, m));
        EXPECT_EQ(bank->overdraftRate[m], Value(4, m));
        EXPECT_EQ(bank->excessRate[m], Value(5, m));
        EXPECT_EQ(bank->creditRate[m], Value(6, m));
        EXPECT_EQ(bank->actualCreditInterest[m], version >= 1.1 ? Value(7, m) : 0);
        EXPECT_EQ(bank->actualDebitInterest[m], version >= 1.1 ? Value(8, m) : 0);
        EXPECT_EQ(bank->reconcile[m], version >= 1.2 && m % 3 == 0);
    }
}

// One version on each side of every layout change.
INSTANTIATE_TEST_SUITE_P(Versions, BankRecordVersions, testing::Values(0.9, 1.0, 1.1, 1.2));

TEST(BankRecord, NewerVersionIsRefused)
{
    // For 1.3 the helper writes the same layout as for 1.2, so the version number alone is what
    // gets refused.
    EXPECT_EQ(RecordStream::LoadError<CBank>(BankRecord(1.3)), "not supported");
}

TEST(BankRecord, RoundTripKeepsEveryStoredField)
{
    const auto original = RecordStream::Load<CBank>(BankRecord(1.2));
    ASSERT_TRUE(original);
    // Set after loading, so the copy can have these values only if storing wrote them.
    original->hidden = true;
    original->printMark = 3;
    original->overdraftRate[4] = 1250; // 12.5 %
    original->expectedOpening[4] = 99; // computed, not stored

    const auto copy = RecordStream::Load<CBank>(RecordStream::Store(*original));
    ASSERT_TRUE(copy);
    // Comparing the stored bytes also covers fields that have no check of their own below.
    EXPECT_EQ(RecordStream::Store(*copy), RecordStream::Store(*original));
    EXPECT_TRUE(copy->hidden);
    EXPECT_EQ(copy->printMark, 3);
    EXPECT_EQ(copy->overdraftRate[4], 1250);
    EXPECT_EQ(copy->expectedOpening[4], 0);
    EXPECT_EQ(copy->reconcile, original->reconcile);
}

} // namespace

/*
 * Feeds small exports, most of them written inline, to the readers of text reports and compares
 * the ledgers that come back. A ReaderCase goes through ReadOrRefuse to ImportTest::Read, which
 * answers with the ledgers, or with nothing for a refused file. Expected amounts are in
 * ten-thousandths, so 100 is 1000000. The plain tests at the end go to the limits: groups nested
 * too deeply and sums too large to hold.
 */
#include "import/qbimport.h"

#include "import_test_util.h"

#include <gtest/gtest.h>

using FlowmereImportLib::ImportFormat;
using ImportTest::Entries;

namespace {

struct ReaderCase
{
    const char *name;
    ImportFormat format;
    std::string bytes;
    std::optional<Entries> ledgers; // nothing: the file is refused
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReaderCase.
void PrintTo(const ReaderCase &c, std::ostream *os)
{
    *os << c.name;
}

class DelimitedReaders : public ::testing::TestWithParam<ReaderCase>
{ };

// Not the same as Entries{}, which is a file that was read and holds no ledgers, as in HeaderOnly.
const std::optional<Entries> kRefused;

// Five lines of report title above the header row.
const std::string kTitle = "Trial Balance\nDemo Ltd\nFor July 2013\n\nPrinted 01/08/2013\n";

} // namespace

TEST_P(DelimitedReaders, ReadOrRefuse)
{
    const ReaderCase &c = GetParam();
    EXPECT_EQ(ImportTest::Read(c.format, c.bytes), c.ledgers);
}

// Cr makes an amount negative and Dr leaves it: 100 becomes -1000000 and 40.5 becomes 405000. With
// Debit and Credit columns a credit replaces the debit rather than being netted against it, so 3
// and 4 give -40000, not -10000, and two empty cells give 0. One bad row refuses the whole file,
// even after good ones.
INSTANTIATE_TEST_SUITE_P(
    Generic, DelimitedReaders,
    ::testing::Values(
        ReaderCase{"QuotedAmount", ImportFormat::Generic, "Ledger,Amount\nSales,\"1,200.50\"\n",
                   Entries{{"Sales", 12005000}}},
        ReaderCase{"LedgerCode", ImportFormat::Generic,
                   "Ledger,LedgerCode,Amount\nSales,Cr,100\nRent,Dr,40.5\n",
                   Entries{{"Sales", -1000000}, {"Rent", 405000}}},
        ReaderCase{"LowerCaseCodeRefused", ImportFormat::Generic,
                   "Ledger,LedgerCode,Amount\nRent,Dr,1\nSales,cr,100\n", kRefused},
        ReaderCase{"DebitAndCredit", ImportFormat::Generic,
                   "Debit,Credit,Ledger\n10,,Bank\n,5,Loan\n3,4,Both\n,,None\n",
                   Entries{{"Bank", 100000}, {"Loan", -50000}, {"Both", -40000}, {"None", 0}}},
        ReaderCase{"LaterHeaderCellWins", ImportFormat::Generic, "Amount,Ledger,Amount\n1,A,2\n",
                   Entries{{"A", 20000}}},
        ReaderCase{"HeaderOnly", ImportFormat::Generic, "Ledger,Amount\r\n", Entries{}},
        ReaderCase{"TooFewCellsRefused", ImportFormat::Generic, "Ledger,Amount\nA,1\nSales\n",
                   kRefused},
        ReaderCase{"OtherColumnSetRefused", ImportFormat::Generic, "Ledger,Amount,Debit\nA,1,2\n",
                   kRefused},
        ReaderCase{"NoAmountRefused", ImportFormat::Generic, "Ledger,Credit\nA,1\n", kRefused},
        ReaderCase{"EmptyRefused", ImportFormat::Generic, "", kRefused},
        // Within the bounds a wide line is read; beyond them the file is refused, never
        // held cell by cell.
        ReaderCase{"WideLineRead", ImportFormat::Generic,
                   "Ledger,Amount\nSales,5" + std::string(1000, ',') + "\n",
                   Entries{{"Sales", 50000}}},
        ReaderCase{"LineOfCommasRefused", ImportFormat::Generic,
                   "Ledger,Amount\nSales,5\n" + std::string(2'000'000, ',') + "\n", kRefused},
        ReaderCase{"MillionCellsRefused", ImportFormat::Generic,
                   "Ledger,Amount\n" +
                       [] {
                           std::string lines;
                           // These are 800,000 cells in rows that would be read if there were few
                           // of them, so it is their number that refuses the file.
                           for (int i = 0; i < 400'000; ++i)
                               lines += "A,1\n";
                           return lines;
                       }(),
                   kRefused}));

// The header is expected on the sixth line, below the five of kTitle; FiveLinesRefused has it on
// the fifth. Names come from the second column. Bank with 10 and 5 gives -50000, since a credit
// replaces the debit here too. The short row x,y, the empty row and the Total row, whose name cell
// is empty, are passed over without refusing the file.
INSTANTIATE_TEST_SUITE_P(
    ReckonOnlineCashbook, DelimitedReaders,
    ::testing::Values(
        ReaderCase{"TrialBalance", ImportFormat::ReckonOnlineCashbook,
                   kTitle
                       + "Account,,Debit,Credit\n4-1000,Sales,,\"1,200.00\"\n6-2000,Rent,300.00,\n"
                         "1-1000,Bank,10,5\nx,y\n,,,\nTotal,,310.00,1205.00\n",
                   Entries{{"Sales", -12000000}, {"Rent", 3000000}, {"Bank", -50000}}},
        ReaderCase{"FiveLinesRefused", ImportFormat::ReckonOnlineCashbook,
                   "a\nb\nc\nd\nAccount,,Debit,Credit\n", kRefused},
        ReaderCase{"MissingCreditRefused", ImportFormat::ReckonOnlineCashbook,
                   kTitle + "Account,,Debit,Amount\n4-1000,Sales,1,\n", kRefused}));

// The second Debit and Credit pair counts: the 9s of Sales are ignored and its 1,200.00 gives
// -12000000. A credit of 0.00 does not replace a debit, so Rent keeps 3000000. Subtotal, without
// an account code, and Short, with five cells of six, are passed over.
INSTANTIATE_TEST_SUITE_P(
    MoneyWorks, DelimitedReaders,
    ::testing::Values(
        ReaderCase{"SecondDebitAndCredit", ImportFormat::MoneyWorks,
                   kTitle
                       + "Account\tName\tDebit\tCredit\tDebit\tCredit\n"
                         "4000\tSales\t9\t9\t\t1,200.00\n6000\tRent\t\t\t300.00\t0.00\n"
                         "\tSubtotal\t\t\t1\t2\n7000\tShort\t1\t2\t3\n",
                   Entries{{"Sales", -12000000}, {"Rent", 3000000}}},
        ReaderCase{"OneDebitAndCreditRefused", ImportFormat::MoneyWorks,
                   kTitle + "Account\tName\tDebit\tCredit\n4000\tSales\t1\t0\n", kRefused},
        ReaderCase{"FiveLinesRefused", ImportFormat::MoneyWorks,
                   "a\nb\nc\nd\nAccount\tName\tDebit\tCredit\tDebit\tCredit\n", kRefused}));

// A line with the account name opens a block and Closing Balance ends it. The last net column is
// read, here the fourth, and parentheses mean minus: 5.00 and (2.00) give 3.00, or 30000. Inside
// an open block Stray does not rename the account and xx adds nothing. A block still open at the
// end refuses the whole file, including blocks already closed.
INSTANTIATE_TEST_SUITE_P(
    BankLink, DelimitedReaders,
    ::testing::Values(ReaderCase{"LastNetColumnAndStrayRows", ImportFormat::BankLink,
                                 "Net Amount,a,b,$ Net\n  \nSales\n1/1/13,a,b,5.00\nStray\n,,b,xx\n"
                                 "1/1/13,a,b,(2.00)\n,,Closing Balance\n",
                                 Entries{{"Sales", 30000}}},
                      ReaderCase{"MissingClosingBalanceRefused", ImportFormat::BankLink,
                                 "a,b,c,Net Amount\nRent\n1/1/13,a,b,5.00\n,,Closing Balance\n"
                                 "Sales\n1/1/13,a,b,5.00\n",
                                 kRefused},
                      ReaderCase{"BlockWithoutAccountRefused", ImportFormat::BankLink,
                                 "a,b,c,Net Amount\n1/1/13,a,b,5.00\n,,Closing Balance\n",
                                 kRefused},
                      ReaderCase{"NoNetColumnRefused", ImportFormat::BankLink,
                                 "Date,Details,Amount\nSales\n,,Closing Balance\n", kRefused}));

// Net Movement is the negated sum of the rows, so that the ledgers balance to zero: -1000000 and
// 300000 give 700000. The sign comes from CR or DR, and (30.00) under DR is plus 30. A row of
// another shape is not skipped here but refuses the file.
INSTANTIATE_TEST_SUITE_P(
    Accredo, DelimitedReaders,
    ::testing::Values(ReaderCase{"OneRow", ImportFormat::Accredo, "4000\tSales\t\tCR\t100.00\n",
                                 Entries{{"4000 - Sales", -1000000}, {"Net Movement", 1000000}}},
                      ReaderCase{"TwoRows", ImportFormat::Accredo,
                                 "4000\tSales\t\tCR\t100.00\r\n6000\tRent\tx\tDR\t(30.00)\r\n",
                                 Entries{{"4000 - Sales", -1000000},
                                         {"6000 - Rent", 300000},
                                         {"Net Movement", 700000}}},
                      ReaderCase{"EmptyRefused", ImportFormat::Accredo, "", kRefused},
                      ReaderCase{"RowOutOfShapeRefused", ImportFormat::Accredo,
                                 "4000\tSales\tx\tCR\t100.00\nTotal\t\t\t\t\n", kRefused},
                      ReaderCase{"NumericNameRefused", ImportFormat::Accredo,
                                 "4000\t1234\tx\tCR\t1\n", kRefused}));

// Amounts count only in a group that has no groups inside: the 999 and the 7 directly under Income
// are dropped, and Fees without amounts is 0. Debits less credits are summed, 10 - 4 giving 60000,
// unlike the readers above where a credit replaces the debit. "No accnt" is taken as "no accnt"
// and has to be closed in lower case. The literals are split after \xA3 because a hex escape would
// otherwise take in the digits that follow.
INSTANTIATE_TEST_SUITE_P(
    QuickBooksReckon, DelimitedReaders,
    ::testing::Values(
        ReaderCase{"NestedGroups", ImportFormat::QuickBooksReckon,
                   "\tAmount\nIncome\nSales\n\t100.00\n\t50.00\nTotal Sales\t150.00\n"
                   "Total Income\t150.00\nTOTAL\t150.00\n",
                   Entries{{"Income:Sales", 1500000}}},
        ReaderCase{"OnlyInnermostGroupsCount", ImportFormat::QuickBooksReckon,
                   "\tPaid Amount\nIncome\n\t999\nSales\n\t1\nTotal Sales\nFees\nTotal Fees\n"
                   "\t7\nTotal Income\n",
                   Entries{{"Income:Sales", 10000}, {"Income:Fees", 0}}},
        ReaderCase{"NoAccnt", ImportFormat::QuickBooksReckon,
                   "\tAmount\nNo accnt\n\t5\nTotal no accnt\t5\n", Entries{{"no accnt", 50000}}},
        ReaderCase{"NoAccntClosedAsWrittenRefused", ImportFormat::QuickBooksReckon,
                   "\tAmount\nNo accnt\n\t5\nTotal No accnt\t5\n", kRefused},
        ReaderCase{"DebitAndCredit", ImportFormat::QuickBooksReckon,
                   "\tDebit\tCredit\nBank\n\t10.00\t0.00\n\t\t4.00\n\nTotal Bank\n",
                   Entries{{"Bank", 60000}}},
        // Today's exports write the currency: the amounts are read, not skipped.
        ReaderCase{"AmountsWithCurrencySymbols", ImportFormat::QuickBooksReckon,
                   "\tAmount\nIncome\nSales\n\t\xA3"
                   "100.00\n\tNZ$50.00\n\tUSD 1,000.00\n"
                   "Total Sales\t\xA3"
                   "1,150.00\nTotal Income\nTOTAL\n",
                   Entries{{"Income:Sales", 11500000}}},
        ReaderCase{"DebitAndCreditWithSymbols", ImportFormat::QuickBooksReckon,
                   "\tDebit\tCredit\nBank\n\t\xA3"
                   "10.00\t0.00\n\t\t\xA3"
                   "4.00\nTotal Bank\n",
                   Entries{{"Bank", 60000}}},
        ReaderCase{"MissingTotalRefused", ImportFormat::QuickBooksReckon,
                   "\tAmount\nIncome\nSales\n\t1\nTotal Sales\n", kRefused},
        ReaderCase{"AmountOutsideGroupRefused", ImportFormat::QuickBooksReckon, "\tAmount\n\t1\n",
                   kRefused},
        ReaderCase{"NoAmountColumnRefused", ImportFormat::QuickBooksReckon,
                   "Name\tDebit\nA\n\t1\nTotal A\n", kRefused}));

namespace {

// For a depth of 2 this gives the header, G, G, an amount of 1, Total G and Total G, which reads
// as the one ledger G:G.
std::string NestedReport(int depth)
{
    std::string report = "\tAmount\n";
    for (int i = 0; i < depth; ++i)
        report += "G\n";
    report += "\t1\n";
    for (int i = 0; i < depth; ++i)
        report += "Total G\n";
    return report;
}

} // namespace

TEST(QuickBooksReckon, NestingBeyondTheLimitIsRefusedNotRecursed)
{
    using FlowmereImportLib::QBImport;
    // kMaxGroupDepth + 1 nested groups are still read and one more is refused, so the limit counts
    // the levels below the outermost group.
    const auto deepest = ImportTest::Read(ImportFormat::QuickBooksReckon,
                                          NestedReport(QBImport::kMaxGroupDepth + 1));
    ASSERT_TRUE(deepest.has_value());
    ASSERT_EQ(deepest->size(), 1u);
    // n names of one letter and n - 1 colons make 2n - 1 characters; three groups would give 5.
    EXPECT_EQ(deepest->front().first.size(), 2u * (QBImport::kMaxGroupDepth + 1) - 1); // G:G:...
    EXPECT_EQ(ImportTest::Read(ImportFormat::QuickBooksReckon,
                               NestedReport(QBImport::kMaxGroupDepth + 2)),
              std::nullopt);
    // At this depth a reader that made a nested call for each level could run out of stack, so the
    // limit has to be tested on the way down.
    EXPECT_EQ(ImportTest::Read(ImportFormat::QuickBooksReckon, NestedReport(50000)), std::nullopt);
}

TEST(DelimitedReaders, SumsThatOverflowRefuseTheFile)
{
    // In ten-thousandths this is 9e18, just under the signed 64-bit maximum of about 9.22e18, so
    // one amount fits and the sum of two, 1.8e19, does not.
    const std::string big = "900000000000000";
    // A and B are separate ledgers that fit one by one; it is the Net Movement over both that
    // overflows.
    EXPECT_EQ(ImportTest::Read(ImportFormat::Accredo,
                               "1\tA\t\tCR\t" + big + "\n1\tB\t\tCR\t" + big + "\n"),
              std::nullopt);
    EXPECT_EQ(ImportTest::Read(ImportFormat::QuickBooksReckon,
                               "\tAmount\nA\n\t" + big + "\n\t" + big + "\nTotal A\n"),
              std::nullopt);
    EXPECT_EQ(
        ImportTest::Read(ImportFormat::BankLink,
                         "Net Amount,a,b,c\nA\n" + big + ",x\n" + big + ",x\n,,Closing Balance\n"),
        std::nullopt);
    // A single amount too large to hold is no number at all, and an amount column that holds
    // no number refuses the file rather than reading it as 0.
    EXPECT_EQ(ImportTest::Read(ImportFormat::Generic, "Ledger,Amount\nA,99999999999999999\n"),
              std::nullopt);
}

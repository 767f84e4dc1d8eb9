/*
 * Drives the Import class as a whole, with report files from the test data folder and with bytes
 * in memory. Run takes a path and Read takes bytes; after either, Ledgers must hold a result
 * exactly when the call succeeded, and the tests check that for good reports, for failures and
 * under random damage. The numbers and names of the formats are pinned as well, since a format can
 * be reached by either.
 */
#include "import/import.h"

#include "import_test_util.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

using FlowmereImportLib::FormatForPackage;
using FlowmereImportLib::Import;
using FlowmereImportLib::ImportFormat;
using FlowmereImportLib::PackageName;
using ImportTest::DataFile;
using ImportTest::Entries;

namespace {

std::string Slurp(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct FixtureCase
{
    const char *file;
    ImportFormat format;
    Entries ledgers;
};

class ImportFixtures : public ::testing::TestWithParam<FixtureCase>
{ };

void PrintTo(const FixtureCase &c, std::ostream *os)
{
    *os << c.file;
}

} // namespace

TEST_P(ImportFixtures, RunReadsThePackagesReport)
{
    const FixtureCase &c = GetParam();
    Import import;
    // ASSERT rather than EXPECT, because the ledgers are dereferenced below and an empty optional
    // must not be.
    ASSERT_TRUE(import.Run(DataFile(c.file), c.format));
    ASSERT_TRUE(import.Ledgers().has_value());
    EXPECT_EQ(ImportTest::ToEntries(*import.Ledgers()), c.ledgers);
    // The same bytes from memory give the same ledgers.
    EXPECT_EQ(ImportTest::Read(c.format, Slurp(DataFile(c.file))), c.ledgers);
}

// Amounts are in ten-thousandths, so 15000000 is 1,500.00. The sign is not brought to one
// convention across the packages: Sales is positive in the QuickBooks and MYOB reports here and
// negative in the BankLink and Xero ones.
INSTANTIATE_TEST_SUITE_P(
    Packages, ImportFixtures,
    ::testing::Values(FixtureCase{"quickbooks-profit-and-loss.txt",
                                  ImportFormat::QuickBooksReckon,
                                  {{"Income:Sales", 15000000},
                                   {"Income:Consulting", 2500000},
                                   {"Expenses:Rent", -3000000},
                                   {"no accnt", 120000}}},
                      FixtureCase{"banklink-ledger.csv",
                                  ImportFormat::BankLink,
                                  {{"4-1000 Sales", -7505000}, {"6-2000 Rent", 4000000}}},
                      FixtureCase{"myob-general-ledger.rtf",
                                  ImportFormat::MYOBAccountantsOffice,
                                  {{"4-1000 Sales", 7500000}, {"6-2000 Rent", -4000000}}},
                      FixtureCase{"xero-cash-summary.xml",
                                  ImportFormat::Xero,
                                  {{"sales", -10000000},
                                   {"interest income", -123400},
                                   {"rent", 2000000},
                                   {"gst", -500000},
                                   {"net cash movement", 7623400}}}));

TEST(ImportDriver, AFailedRunKeepsNoLedgers)
{
    // One object serves all the runs, so that ledgers from a good run would show if a failed one
    // left them in place.
    Import import;
    ASSERT_TRUE(import.Run(DataFile("banklink-ledger.csv"), ImportFormat::BankLink));
    // The same file in another package's layout, a missing file, a folder, a bad format number.
    EXPECT_FALSE(import.Run(DataFile("banklink-ledger.csv"), ImportFormat::QuickBooksReckon));
    EXPECT_FALSE(import.Ledgers().has_value());
    // Fills the object again; otherwise the check after the missing file would pass on ledgers
    // already gone.
    ASSERT_TRUE(import.Run(DataFile("banklink-ledger.csv"), ImportFormat::BankLink));
    EXPECT_FALSE(import.Run(DataFile("missing.csv"), ImportFormat::BankLink));
    EXPECT_FALSE(import.Ledgers().has_value());
    EXPECT_FALSE(import.Run(DataFile(""), ImportFormat::Accredo)); // the data folder
    // 8 is Xero (Excel) in the table below, so here a CSV is refused as that package's file; -1 on
    // the next line belongs to no package.
    EXPECT_FALSE(import.Run(DataFile("banklink-ledger.csv"), ImportFormat(8)));
    EXPECT_FALSE(import.Read("", ImportFormat(-1)));
}

TEST(ImportFormats, NumbersAndPackageNames)
{
    const std::vector<std::pair<int, std::string>> formats = {
        {0, "Accredo"},
        {1, "QuickBooks/Reckon"},
        {2, "BankLink"},
        {3, "Generic"},
        {4, "Xero"},
        {5, "MYOB Accountants Office"},
        {6, "Reckon Online Cashbook"},
        {7, "MoneyWorks"},
        {8, "Xero (Excel)"},
        {9, "QuickBooks Online"},
        {10, "MYOB AccountRight"},
        {11, "Spreadsheet (xlsx)"},
    };
    // The loop indexes AllImportFormats by number, so the sizes have to agree first. A new format
    // needs its row here, at the index equal to its number.
    ASSERT_EQ(FlowmereImportLib::AllImportFormats().size(), formats.size());
    for (const auto &[number, name] : formats) {
        EXPECT_EQ(int(FlowmereImportLib::AllImportFormats()[number]), number);
        EXPECT_EQ(PackageName(ImportFormat(number)), name);
        EXPECT_EQ(FormatForPackage(name), ImportFormat(number));
    }
    // Case is ignored, but the whole name has to match.
    EXPECT_EQ(FormatForPackage("quickbooks/RECKON"), ImportFormat::QuickBooksReckon);
    EXPECT_EQ(FormatForPackage("QuickBooks"), std::nullopt);
    EXPECT_EQ(FormatForPackage(""), std::nullopt);
}

// Whatever the bytes, every reader gives ledgers or refuses: no crash, no hang, no read past
// a buffer (the sanitizer build checks the last).
TEST(ImportDriver, DamagedExportsNeverCrashAReader)
{
    std::vector<std::string> seeds = {
        "Ledger,LedgerCode,Amount\nSales,Cr,\"1,200.50\"\n",
        "a\nb\nc\nd\ne\nAccount\tName\tDebit\tCredit\tDebit\tCredit\n4\tS\t1\t2\t3\t4\n",
        "4000\tSales\t\tCR\t100.00\n",
        "<a><b x=\"1\">t</b><c/></a>",
    };
    for (const char *file : {"quickbooks-profit-and-loss.txt", "banklink-ledger.csv",
                             "myob-general-ledger.rtf", "xero-cash-summary.xml"})
        seeds.push_back(Slurp(DataFile(file)));

    // The standard fixes the output of mt19937, and % is used instead of a distribution, whose
    // results may differ between libraries, so repeated runs make the same damage.
    std::mt19937 random(20130731);
    // Separators, quotes, signs, markup, RTF braces and digits, so that edits hit the structure
    // and the amounts of a report and not just its names.
    const std::string alphabet = "\t\n\r \",.-()$<>/?=\\{}*0123456789AaTotal";
    int accepted = 0;
    for (const std::string &seed : seeds) {
        for (int round = 0; round < 150; ++round) {
            std::string bytes = seed;
            const int edits = 1 + int(random() % 4);
            // An edit may leave nothing, and random() % 0 would be undefined.
            for (int e = 0; e < edits && !bytes.empty(); ++e) {
                const size_t at = random() % bytes.size();
                switch (random() % 4) {
                case 0:
                    bytes[at] = alphabet[random() % alphabet.size()];
                    break;
                case 1:
                    bytes.insert(at, 1, char(random() % 256));
                    break;
                case 2:
                    bytes.erase(at, 1 + random() % 8);
                    break;
                default:
                    bytes.resize(at);
                }
            }
            // The damaged text goes to all twelve formats, not just its own: 8 seeds, 150 rounds
            // and 12 formats make 14,400 reads.
            for (const ImportFormat format : FlowmereImportLib::AllImportFormats()) {
                Import import;
                const bool read = import.Read(bytes, format);
                // A refusal that kept ledgers, or a success without them, fails here.
                EXPECT_EQ(read, import.Ledgers().has_value());
                accepted += read;
            }
        }
    }
    EXPECT_GT(accepted, 0); // the damage does not make every file unreadable
}

/*
 * Runs the ledgers command in process and compares its exit code, stdout and stderr with exact
 * text, then tests the JSON writer on its own. Input is either a small CSV written to a temporary
 * file or a sample from the import tests' data folder. A successful run leaves one JSON document
 * on stdout, and a failed one leaves stdout empty and explains itself on stderr. Amounts in the
 * JSON are whole ten-thousandths, so 1,200.50 appears as 12005000.
 */
#include "../support/runcli.h"
#include "cli/cli.h"
#include "cli/json.h"

#include "../import/import_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

using Result = TestSupport::CliResult;
using TestSupport::RunCli;

} // namespace

TEST(CliLedgers, PrintsTheLedgersAsJson)
{
    // Names are single-byte text from the package: shown through Windows-1252, sent as UTF-8.
    ImportTest::TempFile file("Ledger,Amount\nCaf\xe9 \"Sales\",\"1,200.50\"\nRent \x80,(3)\n",
                              ".csv");
    // The package is given in lower case but printed as "Generic": names match without regard to
    // case, and the output carries the listed spelling.
    const Result r = RunCli({"ledgers", "--package", "generic", file.Path().string()});
    EXPECT_EQ(r.code, Cli::ExitOk) << r.err;
    // The quotes inside the unquoted field are dropped, byte 0x80 becomes the euro sign (three
    // bytes in UTF-8), and the bracketed 3 is negative: -3 * 10000 = -30000.
    EXPECT_EQ(r.out,
              "{\"package\":\"Generic\",\"ledgers\":["
              "{\"name\":\"Caf\xc3\xa9 Sales\",\"amount\":12005000},"
              "{\"name\":\"Rent \xe2\x82\xac\",\"amount\":-30000}]}\n");
    EXPECT_TRUE(r.err.empty());

    // Here the option follows the file and uses the --package=NAME form, so both orders and both
    // spellings must parse.
    const Result qb = RunCli({"ledgers", ImportTest::DataFile("myob-general-ledger.rtf").string(),
                              "--package=MYOB Accountants Office"});
    EXPECT_EQ(qb.code, Cli::ExitOk) << qb.err;
    EXPECT_NE(qb.out.find("{\"name\":\"6-2000 Rent\",\"amount\":-4000000}"), std::string::npos);
}

TEST(CliLedgers, AutoFindsThePackageAndSaysWhenMoreThanOneReadsTheFile)
{
    const Result myob = RunCli(
        {"ledgers", "--package", "auto", ImportTest::DataFile("myob-accounts.txt").string()});
    EXPECT_EQ(myob.code, Cli::ExitOk) << myob.err;
    // 75 is the length of the expected prefix. It ends at the "ledgers" key, so the ledgers
    // themselves are left unchecked.
    EXPECT_EQ(
        myob.out.substr(0, 75),
        "{\"package\":\"MYOB AccountRight\",\"candidates\":[\"MYOB AccountRight\"],\"ledgers\"");
    EXPECT_TRUE(myob.err.empty());

    const std::string xero = ImportTest::DataFile("xero-profit-and-loss-libreoffice.xlsx").string();
    const Result both = RunCli({"ledgers", "--package", "AUTO", xero});
    EXPECT_EQ(both.code, Cli::ExitOk) << both.err;
    // Candidate order matters: the first one is the package the file is read as, and the note on
    // stderr names it. The run still exits with ExitOk.
    EXPECT_NE(both.out.find("\"candidates\":[\"Xero (Excel)\",\"QuickBooks Online\"]"),
              std::string::npos)
        << both.out;
    EXPECT_NE(both.out.find("{\"name\":\"Wages\",\"amount\":47000000}"), std::string::npos);
    EXPECT_EQ(both.err,
              "flowmere-cli: " + xero
                  + ": more than one package reads this file (\"Xero (Excel)\", "
                    "\"QuickBooks Online\"); read as \"Xero (Excel)\"\n");

    // The same workbook's second sheet does not exist; an unreadable amount is named.
    EXPECT_EQ(RunCli({"ledgers", "--package", "Xero (Excel)", "--sheet", "2", xero}).code,
              Cli::ExitFailed);
    ImportTest::TempFile bad("Ledger,Amount\nSales,n/a\n", ".csv");
    // Rows are counted from 1 with the header included, so the first ledger is row 2.
    const Result named = RunCli({"ledgers", "--package", "auto", bad.Path().string()});
    EXPECT_EQ(named.code, Cli::ExitFailed);
    EXPECT_EQ(named.err,
              "flowmere-cli: " + bad.Path().string()
                  + ": Importing Error - Invalid File Format (row 2: 'n/a' is not an "
                    "amount)\n");
    EXPECT_TRUE(named.out.empty());
}

TEST(CliLedgers, FailuresPrintOneLineAndNothingOnStdout)
{
    ImportTest::TempFile bad("Ledger,LedgerCode,Amount\nSales,cr,1\n", ".csv");
    const std::string missing = ImportTest::DataFile("missing.csv").string();
    struct Case
    {
        std::vector<std::string> args;
        int code;
        // A text ending in a newline pins the whole first line; the usage cases stop earlier and
        // leave the rest of the message open.
        std::string err; // the start of stderr
    };
    const std::vector<Case> cases = {
        {{"ledgers", "--package", "Generic", bad.Path().string()},
         Cli::ExitFailed,
         "flowmere-cli: " + bad.Path().string() + ": Importing Error - Invalid File Format\n"},
        {{"ledgers", "--package", "Generic", missing},
         Cli::ExitFailed,
         "flowmere-cli: " + missing + ": No such file\n"},
        {{"ledgers", "--package", "Sage", bad.Path().string()},
         Cli::ExitUsage,
         "flowmere-cli: unknown package \"Sage\""},
        {{"ledgers", bad.Path().string()}, Cli::ExitUsage, "flowmere-cli: ledgers needs"},
        {{"ledgers", "--package", "Xero"}, Cli::ExitUsage, "flowmere-cli: ledgers needs"},
    };
    for (const Case &c : cases) {
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.code, c.code) << c.err;
        EXPECT_TRUE(r.out.empty()) << c.err;
        // Cutting stderr to the expected length makes this a prefix test, and a shorter stderr
        // simply compares unequal.
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    }
}

TEST(CliJson, EscapesStringsAndPlacesCommas)
{
    std::ostringstream out;
    Cli::JsonWriter json(out);
    // The lowest 64-bit value is built by subtraction because its positive half does not fit in a
    // long long. The unpaired surrogate 0xD800 must come out as U+FFFD (EF BF BD), the valid pair
    // as one four-byte character, and NaN as null, since JSON has no such number. Byte 0x7f passes
    // unescaped, unlike 0x01.
    json.BeginObject()
        .Key("s\"")
        .String(std::string_view("a\\b\n\x01\x7f\xc3\xa9"))
        .Key("wide")
        .String(std::u16string(u"\u20ac\U0001F600") + char16_t(0xD800))
        .Key("list")
        .BeginArray()
        .Int(-9223372036854775807LL - 1)
        .Bool(true)
        .Double(0.1)
        .Double(std::nan(""))
        .BeginObject()
        .EndObject()
        .BeginArray()
        .EndArray()
        .EndArray()
        .EndObject();
    EXPECT_EQ(out.str(),
              "{\"s\\\"\":\"a\\\\b\\n\\u0001\x7f\xc3\xa9\","
              "\"wide\":\"\xe2\x82\xac\xf0\x9f\x98\x80\xef\xbf\xbd\","
              "\"list\":[-9223372036854775808,true,0.1,null,{},[]]}");
}

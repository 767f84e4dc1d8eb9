// flowmere-cli solve, sensitivity and compare --bridge on the example workbook: the JSON the
// commands promise, what -o writes, and the refusals.
#include <filesystem>
#include <random>

#include <gtest/gtest.h>

#include "../support/jsonvalue.h"
#include "../support/runcli.h"
#include "analysis/goalseek.h"
#include "statement/lowestbalance.h"
#include "storage/datafile.h"

namespace {

using TestSupport::RunCli;

// Runs the command line in-process style through RunCli and judges it by exit code, standard
// output, standard error and any file named with -o. The example workbook is the input throughout,
// and results that need a file go to a path from TempPath, which the test removes after use. JSON
// output is parsed and checked by field, and the solve test also loads the written workbook to
// confirm that the printed figure and the saved inputs agree.
const std::string kExample =
    (std::filesystem::path(FLOWMERE_SOURCE_DIR) / "examples" / "example.cfs").string();

// Makes a name but creates no file, so a test can also use it to show that nothing was written.
// The random number keeps simultaneous runs in the same temporary folder apart.
std::string TempPath(const std::string &stem)
{
    return (std::filesystem::path(testing::TempDir())
            / (stem + std::to_string(std::random_device()()) + ".cfs"))
        .string();
}

// The same solve runs twice, first printing JSON without -o, then writing a workbook. The second
// result is checked against the first, so both runs must find the same change.
TEST(SolveCommand, PrintsTheChangeAndWritesItOnlyWithOutput)
{
    const auto r =
        RunCli({"solve", kExample, "--floor", "zero", "--lever", "income", "--format", "json"});
    ASSERT_EQ(r.code, Cli::ExitOk) << r.err;
    const TestJson::Value json = TestJson::Parse(r.out);
    EXPECT_TRUE(json["met"].Bool());
    EXPECT_EQ(json["unit"].String(), "percent");
    EXPECT_GT(json["change"].Number(), 0);
    // The example has to dip below zero before the solve, or a floor of zero would ask for no
    // change and the positive change expected above could not hold.
    EXPECT_LT(json["lowestBefore"].Number(), 0);
    EXPECT_GE(json["lowestAfter"].Number(), 0);
    EXPECT_TRUE(json["month"]["year"].IsNumber());
    EXPECT_TRUE(json["month"]["month"].IsNumber());

    const std::string out = TempPath("solved-");
    const auto written =
        RunCli({"solve", kExample, "--floor", "zero", "--lever", "income", "-o", out});
    ASSERT_EQ(written.code, Cli::ExitOk) << written.err;
    Storage::Document document = Storage::LoadDocumentFile(out);
    // The balances are worked out again from the loaded inputs, so the comparison below tests the
    // change that was saved rather than a stored result.
    document.root->Recalculate();
    const auto lowest = Statement::FindLowestBalance(*document.root, 0, 0);
    // JSON numbers are read as doubles, so the figure is cast back to a whole number for an exact
    // match with the balance.
    EXPECT_EQ(lowest.amount, int64_t(json["lowestAfter"].Number()));
    std::filesystem::remove(out);
}

// The unit depends on the lever: an income lever answers in percent, a receipt in cents.
TEST(SolveCommand, AReceiptIsInCentsAndNoChangeWritesNothing)
{
    const auto r = RunCli({"solve", kExample, "--floor", "zero", "--lever", "receipt", "2026", "3",
                           "--format", "json"});
    ASSERT_EQ(r.code, Cli::ExitOk) << r.err;
    EXPECT_EQ(TestJson::Parse(r.out)["unit"].String(), "cents");

    const std::string out = TempPath("never-");
    // Months count from 0, so the range starts in January 2027 while the receipt arrives in
    // December. Money received in December cannot lift the months before it, and the solve ends
    // with the no-change text.
    const auto refused = RunCli({"solve", kExample, "--floor", "zero", "--from", "2027", "0",
                                 "--lever", "receipt", "2027", "11", "-o", out});
    EXPECT_EQ(refused.code, Cli::ExitFailed);
    EXPECT_TRUE(refused.out.empty());
    EXPECT_NE(refused.err.find(Analysis::kNoChangeText), std::string::npos) << refused.err;
    // A failed solve must stop before the -o path is created, not leave an empty or unchanged copy
    // behind.
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(SolveCommand, RefusesBadArguments)
{
    struct Case
    {
        std::vector<std::string> args;
        int code;
    };
    // ExitUsage is for a command line that is incomplete or malformed whatever the workbook holds,
    // such as month 12 when months run from 0 to 11. ExitFailed is for well-formed arguments that
    // the workbook cannot satisfy, such as item 99, the year 2040 or company -1.
    const std::vector<Case> cases = {
        {{"solve", kExample, "--lever", "income"}, Cli::ExitUsage}, // no floor
        {{"solve", kExample, "--floor", "zero"}, Cli::ExitUsage}, // no lever
        {{"solve", kExample, "--floor", "low", "--lever", "income"}, Cli::ExitUsage},
        {{"solve", kExample, "--floor", "zero", "--lever", "item", "9", "0"}, Cli::ExitUsage},
        {{"solve", kExample, "--floor", "zero", "--lever", "item", "2"}, Cli::ExitUsage},
        {{"solve", kExample, "--floor", "zero", "--lever", "income", "--from", "2027", "12"},
         Cli::ExitUsage},
        {{"solve", kExample, "--floor", "zero", "--lever", "item", "2", "99"}, Cli::ExitFailed},
        {{"solve", kExample, "--floor", "zero", "--lever", "receipt", "2040", "0"},
         Cli::ExitFailed},
        {{"solve", kExample, "--floor", "zero", "--lever", "income", "--company", "-1"},
         Cli::ExitFailed},
    };
    for (const Case &c : cases) {
        const auto r = RunCli(c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(SensitivityCommand, PrintsSortedRowsOfDifferences)
{
    const auto r = RunCli({"sensitivity", kExample, "--percent", "12.5", "--format", "json"});
    ASSERT_EQ(r.code, Cli::ExitOk) << r.err;
    const TestJson::Value json = TestJson::Parse(r.out);
    // 12.5 has an exact binary form, so comparing doubles for equality is sound here.
    EXPECT_EQ(json["percent"].Number(), 12.5);
    EXPECT_TRUE(json["base"]["lowest"].IsNumber());
    EXPECT_TRUE(json["base"]["last"].IsNumber());
    const auto &rows = json["rows"].Items();
    ASSERT_GT(rows.size(), 3u);
    // Larger than any real effect, so the first row passes the order check.
    double previous = 1e300;
    for (const TestJson::Value &row : rows) {
        for (const char *key : {"kind", "index", "lastDown", "lastUp"})
            EXPECT_TRUE(row[key].IsNumber()) << key;
        EXPECT_FALSE(row["name"].String().empty());
        // A row ranks by the larger of its two swings, ignoring sign: -500 down and 300 up count
        // as 500. Rows must come in falling order, and ties are allowed.
        const double effect =
            std::max(std::abs(row["lowestDown"].Number()), std::abs(row["lowestUp"].Number()));
        EXPECT_LE(effect, previous);
        previous = effect;
    }
    const auto csv = RunCli({"sensitivity", kExample, "--format", "csv"});
    ASSERT_EQ(csv.code, Cli::ExitOk);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // No percentage was given, so the header also pins the default of 10.00.
    EXPECT_EQ(csv.out.rfind("Kind,Index,Item,Lowest -10.00 %,", 0), 0u) << csv.out;
    // Zero would move nothing, and 1.234 has more than two decimals; both are usage errors.
    EXPECT_EQ(RunCli({"sensitivity", kExample, "--percent", "0"}).code, Cli::ExitUsage);
    EXPECT_EQ(RunCli({"sensitivity", kExample, "--percent", "1.234"}).code, Cli::ExitUsage);
}

TEST(CompareBridge, BarsAddUpToTheTotal)
{
    const std::string baseline = TempPath("baseline-");
    // The baseline is the example with one expected figure, in month 5, set to 900000, which gives
    // the bridge a difference to explain.
    ASSERT_EQ(RunCli({"edit", kExample, "--set", "0", "0", "0", "2", "1", "expected", "5", "900000",
                      "-o", baseline})
                  .code,
              Cli::ExitOk);
    // The empty list leaves --month out, so the command picks the month itself; the check at the
    // end of the loop expects 2 in that case and 8 when it is given.
    for (const std::vector<std::string> &month :
         {std::vector<std::string>{}, std::vector<std::string>{"--month", "8"}}) {
        std::vector<std::string> args = {"compare",  kExample,   baseline,
                                         "--bridge", "--format", "json"};
        args.insert(args.end(), month.begin(), month.end());
        const auto r = RunCli(args);
        ASSERT_EQ(r.code, Cli::ExitOk) << r.err;
        const TestJson::Value json = TestJson::Parse(r.out);
        double sum = 0;
        for (const TestJson::Value &bar : json["bars"].Items()) {
            EXPECT_FALSE(bar["label"].String().empty());
            sum += bar["amount"].Number();
        }
        EXPECT_EQ(sum, json["total"].Number());
        // Without this, an empty list of bars and a total of 0 would satisfy the sum check.
        EXPECT_NE(json["total"].Number(), 0);
        EXPECT_EQ(json["month"].Number(), month.empty() ? 2 : 8);
    }
    // --month belongs to --bridge and is refused without it, even though 3 is a valid month.
    EXPECT_EQ(RunCli({"compare", kExample, baseline, "--month", "3"}).code, Cli::ExitUsage);
    EXPECT_EQ(RunCli({"compare", kExample, baseline, "--bridge", "--month", "12"}).code,
              Cli::ExitUsage);
    std::filesystem::remove(baseline);
}

} // namespace

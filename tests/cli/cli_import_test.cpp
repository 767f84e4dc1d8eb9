/*
 * Runs `flowmere-cli import` on a saved copy of the example workbook, with a Xero cash summary as
 * the ledger file. A request names a month, a package and a file, and matches ledgers to items
 * written as kind:index; the matchings are stored in the workbook and serve later imports. The
 * tests follow the figures from the export into the saved file, `dump` and `statement`, then cover
 * warnings and refused requests. The last one compares the preview of a dry run with what the same
 * request really changes.
 */
#include "../support/runcli.h"
#include "cli/cli.h"

#include "../import/import_test_util.h"

#include "../support/jsonvalue.h"
#include "model/items.h"
#include "model/workbook.h"
#include "storage/datafile.h"
#include "tools/example.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <tuple>

namespace {

using Result = TestSupport::CliResult;
using TestSupport::RunCli;

// Reads the raw bytes, so that two calls can show whether a command touched the file.
std::string Slurp(const std::filesystem::path &path)
{
    const std::vector<uint8_t> bytes = Storage::ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

/**
 * The example workbook: a café whose years run from April, with GST, two scenarios, forecasts
 * in every month and no import yet. Café Sales is item 0:0, Catering 0:1, Rent 2:1, GST 7:0
 * and the bank 8:0.
 */
class CliImport : public testing::Test
{
protected:
    // Saved again for each test, so one test's import does not show in the next.
    void SetUp() override
    {
        Storage::Document document = Tools::ExampleWorkbook();
        Storage::SaveDocumentFile(document, Path());
    }

    std::string Path() const { return m_workbook.Path().string(); }

    static std::string Xero() { return ImportTest::DataFile("xero-cash-summary.xml").string(); }

    // Reads company 0 and year 0, the ones the successful imports here post to. Scenario -1 is
    // accepted as well. The reference is valid only while the document lives.
    static Database::CYear &Year(const Storage::Document &document, int scenario = 0)
    {
        return document.root->GetTabView(0).GetScenario(scenario).GetCompany(0).GetYear(0);
    }

    ImportTest::TempFile m_workbook{"", ".cfs"};
};

TEST_F(CliImport, PostsAXeroMonthIntoTheExampleThatDumpAndStatementShow)
{
    // Four ledgers are matched and the fifth is ignored, which accounts for the whole file: the
    // empty stderr below depends on none being left unmatched.
    const Result r = RunCli({"import",        Path(),
                             "--company",     "0",
                             "--year",        "0",
                             "--month",       "9",
                             "--package",     "Xero",
                             "--ledger-file", Xero(),
                             "--match",       "sales=0:0",
                             "--match",       "rent=2:1",
                             "--match",       "gst=7:0",
                             "--match",       "net cash movement=8:0",
                             "--ignore",      "interest income"});
    ASSERT_EQ(r.code, Cli::ExitOk) << r.err;
    EXPECT_TRUE(r.out.empty());
    EXPECT_TRUE(r.err.empty()) << r.err;

    const Result dump = RunCli({"dump", Path()});
    ASSERT_EQ(dump.code, Cli::ExitOk) << dump.err;
    const TestJson::Value json = TestJson::Parse(dump.out);
    const TestJson::Value &scenarios = json["root"]["tabViews"][0]["scenarios"];
    // January (position 9 of the April year) in both scenarios holds the export's figures;
    // Catering, which had a forecast but no ledger, is cleared; February keeps its forecast.
    const Storage::Document example = Tools::ExampleWorkbook();
    // s is a list position: 1 and 2 are scenarios 0 and 1, and position 0 holds scenario -1. Hence
    // the s - 1 when the model is asked, and the company at position 1.
    for (size_t s : {1, 2}) {
        const TestJson::Value &items = scenarios[s]["companies"][1]["years"][0]["items"];
        const auto &forecast =
            dynamic_cast<Item::CItem &>(Year(example, int(s) - 1).GetItem(Item::kIncome, 0));
        EXPECT_EQ(items[0][0]["name"].String(), "Caf\xc3\xa9 Sales");
        // The month arrays are indexed by calendar month, while --month counts from the start of
        // the year. Position 9 of a year that starts in April is January, index 0. Amounts are in
        // cents, so 100000 is $1,000.00.
        EXPECT_EQ(items[0][0]["expected"][0].Number(), 100000) << s;
        EXPECT_EQ(items[0][0]["expected"][1].Number(), double(forecast.expected[1])) << s;
        EXPECT_EQ(items[0][1]["expected"][0].Number(), 0) << s;
        EXPECT_EQ(items[2][1]["expected"][0].Number(), 20000) << s;
    }
    const TestJson::Value &company = scenarios[1]["companies"][1];
    EXPECT_EQ(company["importPackage"].String(), "Xero");
    EXPECT_FALSE(company["importTaxInclusive"].Bool());
    EXPECT_EQ(company["importPath"].String(), Xero());
    const TestJson::Value &matchings = company["matchings"];
    // Four matches and the ignored ledger, which is remembered as a matching with an empty item
    // name.
    ASSERT_EQ(matchings.Items().size(), 5u);
    EXPECT_EQ(matchings[4]["ledgerName"].String(), "interest income");
    EXPECT_EQ(matchings[4]["itemName"].String(), "");
    // The figures go to both scenarios, but the package is recorded only on the first.
    EXPECT_EQ(scenarios[2]["companies"][1]["importPackage"].String(), "");

    // The statement of each scenario shows the month: the export's figures, its GST as the
    // tax line, and the bank moved by its net cash movement less the overdraft interest.
    for (const char *scenario : {"0", "1"}) {
        const Result statement =
            RunCli({"statement", Path(), "--scenario", scenario, "--format", "json"});
        ASSERT_EQ(statement.code, Cli::ExitOk) << statement.err;
        std::map<std::string, double> january;
        // Held by value, because the parsed document it comes from is a temporary.
        const TestJson::Value lines = TestJson::Parse(statement.out)["lines"];
        for (const TestJson::Value &line : lines.Items()) {
            // Lines without monthly figures are skipped. emplace keeps the first line if a label
            // occurs twice.
            if (line.Members().count("monthly"))
                january.emplace(line["label"].String(), line["monthly"][0].Number());
        }
        EXPECT_EQ(january["Caf\xc3\xa9 Sales"], 100000) << scenario;
        EXPECT_EQ(january["Catering"], 0) << scenario;
        EXPECT_EQ(january["Rent"], 20000) << scenario;
        EXPECT_EQ(january["Total GST"], 5000) << scenario;
        // 76234 is the export's net cash movement of $762.34.
        EXPECT_EQ(january["Closing Bank Balance"] - january["Opening Balance"],
                  76234 - january["O/D Interest"])
            << scenario;
    }

    // Next month: the remembered matchings do the work, and -o leaves the input alone.
    const std::string before = Slurp(Path());
    ImportTest::TempFile output("", ".cfs");
    // No --match is given, so this works only through the matchings saved by the first import. The
    // package name is accepted in lower case.
    const Result again = RunCli({"import", Path(), "--month", "10", "--package", "xero",
                                 "--ledger-file", Xero(), "-o", output.Path().string()});
    ASSERT_EQ(again.code, Cli::ExitOk) << again.err;
    EXPECT_TRUE(again.err.empty()) << again.err;
    EXPECT_EQ(Slurp(Path()), before);
    const Storage::Document next = Storage::LoadDocumentFile(output.Path());
    const auto &sales = dynamic_cast<Item::CItem &>(Year(next).GetItem(Item::kIncome, 0));
    EXPECT_EQ(sales.expected[0], 100000);
    // Position 10 is February, index 1. January keeps the figure that the first import wrote into
    // the input file.
    EXPECT_EQ(sales.expected[1], 100000);
}

TEST_F(CliImport, WarnsOfUnmatchedAndHiddenButPostsTheRest)
{
    {
        Storage::Document document = Storage::LoadDocumentFile(Path());
        // Hides Rent in each year the document holds, so the import meets the hidden item in more
        // than one scenario.
        document.root->ForEachYear(
            [](Database::CYear &y) { y.GetItem(Item::kExpense, 1).SetHidden(true); });
        Storage::SaveDocumentFile(document, Path());
    }
    // "Travel" is not in the export, while "sales" and "net cash movement" are there but not
    // matched: two different warnings, neither of which stops Rent from being posted. The output
    // names the input file itself, so the workbook is replaced.
    const Result r =
        RunCli({"import", Path(), "--month", "0", "--package", "XERO", "--ledger-file", Xero(),
                "--match", "rent=2:1", "--match", "Travel=2:1", "--output", Path()});
    ASSERT_EQ(r.code, Cli::ExitOk) << r.err;
    // The sales ledger reads -$1,000.00 here, yet the test above posts it as 100000: income
    // changes its sign on the way into an item.
    for (const char *expected :
         {"flowmere-cli: warning: the file has no ledger \"Travel\"; its matching is remembered\n",
          "flowmere-cli: warning: unmatched amount -$1,000.00 in ledger \"sales\"\n",
          "flowmere-cli: warning: unmatched amount $762.34 in ledger \"net cash movement\"\n",
          "flowmere-cli: warning: Importing into hidden item 'Rent', unhiding item\n"})
        EXPECT_NE(r.err.find(expected), std::string::npos) << expected << " in\n" << r.err;
    const size_t first = r.err.find("hidden item");
    EXPECT_EQ(r.err.find("hidden item", first + 1), std::string::npos); // announced once
    const Storage::Document document = Storage::LoadDocumentFile(Path());
    // Unhiding reaches scenario -1 too, not just the two that receive figures.
    for (int s : {-1, 0, 1})
        EXPECT_FALSE(Year(document, s).GetItem(Item::kExpense, 1).IsHidden()) << s;
    // Month position 0 of the April year is calendar index 3.
    EXPECT_EQ(dynamic_cast<Item::CItem &>(Year(document, 1).GetItem(Item::kExpense, 1)).expected[3],
              20000);
}

TEST_F(CliImport, RefusesBadRequestsAndLeavesTheFileAlone)
{
    // An existing file with the wrong content, as opposed to the missing path used further down.
    ImportTest::TempFile garbage("not an export\n", ".xml");
    struct Case
    {
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    const std::string xero = Xero();
    // Code 1 is for requests that are well formed but do not fit the workbook or the ledger file,
    // such as month 12 when positions end at 11, or an item the year lacks. Code 2 is for
    // arguments that are wrong in themselves or contradict each other, such as a ledger both
    // matched and ignored, or a dry run with an output. The last row shows that a dry run refuses
    // a bad month as a real import does.
    for (const Case &c : std::vector<Case>{
             {{"--month", "12", "--package", "Xero", "--ledger-file", xero},
              1,
              "no month position"},
             {{"--month", "0", "--company", "1", "--package", "Xero", "--ledger-file", xero},
              1,
              "there is no company 1"},
             {{"--month", "0", "--year", "3", "--package", "Xero", "--ledger-file", xero},
              1,
              "there is no year 3"},
             {{"--month", "0", "--package", "Xero", "--ledger-file", garbage.Path().string()},
              1,
              "Importing Error - Invalid File Format"},
             {{"--month", "0", "--package", "Xero", "--ledger-file", "/nonexistent/tb.xml"},
              1,
              "No such file"},
             {{"--month", "0", "--package", "Xero", "--ledger-file", xero, "--match", "rent=2:7"},
              1,
              "the year has no item 7 of kind 2"},
             {{"--month", "0", "--package", "Xero", "--ledger-file", xero, "--match", "rent"},
              2,
              "--match needs"},
             {{"--month", "0", "--package", "Xero", "--ledger-file", xero, "--match", "rent=2:1",
               "--ignore", "rent"},
              2,
              "both matched and ignored"},
             {{"--month", "0", "--package", "Sage", "--ledger-file", xero}, 2, "unknown package"},
             {{"--month", "0", "--package", "BankLink", "--ledger-file", xero, "--tax-inclusive"},
              2,
              "always imported tax-exclusive"},
             {{"--package", "Xero", "--ledger-file", xero}, 2, "import needs --month"},
             {{"--month", "0", "--package", "Xero", "--ledger-file", xero, "--format", "json"},
              2,
              "--format is for --dry-run"},
             {{"--month", "0", "--package", "Xero", "--ledger-file", xero, "--dry-run", "--format",
               "csv"},
              2,
              "--format is text or json"},
             {{"--month", "0", "--package", "Xero", "--ledger-file", xero, "--dry-run", "-o",
               "/tmp/x.cfs"},
              2,
              "--dry-run writes nothing"},
             {{"--month", "12", "--package", "Xero", "--ledger-file", xero, "--dry-run"},
              1,
              "no month position"},
         }) {
        const std::string before = Slurp(Path());
        std::vector<std::string> args = {"import", Path()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = RunCli(args);
        EXPECT_EQ(r.code, c.code) << c.message << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Nothing goes to standard output, so a caller that reads it does not mistake an error for
        // a result.
        EXPECT_TRUE(r.out.empty());
        EXPECT_EQ(Slurp(Path()), before) << c.message;
    }
}

TEST_F(CliImport, DryRunWritesNothingAndShowsTheFiguresThePostingThenWrites)
{
    // The same matches as in the first test, but without ignoring "interest income", so that one
    // ledger stays unmatched and the check has a difference to report.
    const std::vector<std::string> request = {
        "import",    Path(),      "--month",       "9",
        "--package", "Xero",      "--ledger-file", Xero(),
        "--match",   "sales=0:0", "--match",       "rent=2:1",
        "--match",   "gst=7:0",   "--match",       "net cash movement=8:0"};
    const std::string before = Slurp(Path());
    std::vector<std::string> dryRun = request;
    dryRun.insert(dryRun.end(), {"--dry-run", "--format", "json"});
    const Result preview = RunCli(dryRun);
    ASSERT_EQ(preview.code, Cli::ExitOk) << preview.err;
    EXPECT_EQ(Slurp(Path()), before);
    const TestJson::Value json = TestJson::Parse(preview.out);
    EXPECT_EQ(json["monthName"].String(), "January");
    // The calendar month counts from 0, unlike the position 9 given in the request.
    EXPECT_EQ(json["calendarMonth"].Number(), 0);

    // The check: the report's net, the net posted, and the unmatched interest between them.
    const TestJson::Value &check = json["check"];
    EXPECT_EQ(check["unmatched"].Number(), -123400);
    EXPECT_EQ(check["difference"].Number(), -123400);
    // The report's net less the posted net must be exactly the unmatched ledger, -$1,234.00;
    // another value would mean that an amount was lost or counted twice.
    EXPECT_EQ(check["reportNet"].Number() - check["posted"].Number(), -123400);
    ASSERT_EQ(json["unmatched"].Items().size(), 1u);
    EXPECT_EQ(json["unmatched"][0]["name"].String(), "interest income");

    // Post for real: every figure the dump then holds differently is one the preview named,
    // with the value it named.
    const Result dumpBefore = RunCli({"dump", Path()});
    // The same request without the dry-run options, on the workbook the preview left unchanged.
    ASSERT_EQ(RunCli(request).code, Cli::ExitOk);
    const Result dumpAfter = RunCli({"dump", Path()});
    // Copied out of the parsed document, which is a temporary and gone after this statement.
    const TestJson::Value was = TestJson::Parse(dumpBefore.out)["root"]["tabViews"][0];
    const TestJson::Value now = TestJson::Parse(dumpAfter.out)["root"]["tabViews"][0];
    // The figures a posting may write, by item class. A class without an entry makes at() throw,
    // which fails the test instead of passing over the item.
    const std::map<std::string, std::vector<std::string>> fields = {
        {"CItem", {"expected"}},
        {"CBank", {"expectedAdjustment"}},
        {"CTaxSum", {"expectedAdjustments"}},
        {"CLoan", {"expectedAdvance", "expectedPayment", "expectedInterest", "expectedAdjustment"}},
    };
    // Keyed by scenario, kind, index and field. The numbers are doubles because that is how the
    // JSON gives them.
    std::map<std::tuple<double, double, double, std::string>, double> changed;
    // Starts at 1 to pass over scenario -1, and s - 1 below turns the list position into the index
    // that the preview prints.
    for (size_t s = 1; s < now["scenarios"].Items().size(); ++s) {
        const TestJson::Value &items = now["scenarios"][s]["companies"][1]["years"][0]["items"];
        const TestJson::Value &old = was["scenarios"][s]["companies"][1]["years"][0]["items"];
        // The lists of kinds 11 and 12 are not compared.
        for (size_t kind = 0; kind <= 10; ++kind) {
            for (size_t i = 0; i < items[kind].Items().size(); ++i) {
                for (const std::string &field : fields.at(items[kind][i]["class"].String())) {
                    // Index 0 is January, the month posted.
                    const double value = items[kind][i][field][0].Number();
                    if (value != old[kind][i][field][0].Number())
                        changed[{double(s - 1), double(kind), double(i), field}] = value;
                }
            }
        }
    }
    // Translates the preview's figure names into the dump's field names. "Adjustment" is left
    // empty because its field depends on the kind, which the loop below settles.
    const std::map<std::string, std::string> fieldOf = {{"Adjustment", ""},
                                                        {"Advance", "expectedAdvance"},
                                                        {"Payment", "expectedPayment"},
                                                        {"Interest", "expectedInterest"}};
    std::map<std::tuple<double, double, double, std::string>, double> listed;
    for (const TestJson::Value &line : json["changes"].Items()) {
        const double kind = line["kind"].Number();
        // Kinds 0 to 6 have a single figure, so its label is not looked up. For kind 7 an
        // adjustment is "expectedAdjustments", in the plural; for the bank, kind 8, it is
        // "expectedAdjustment".
        std::string field = kind <= 6 ? "expected" : fieldOf.at(line["figure"].String());
        if (field.empty())
            field = kind == 7 ? "expectedAdjustments" : "expectedAdjustment";
        listed[{line["scenario"].Number(), kind, line["index"].Number(), field}] =
            line["posted"].Number();
        EXPECT_EQ(line["difference"].Number(), line["posted"].Number() - line["current"].Number());
    }
    // Equality works both ways: a changed figure missing from the preview fails, and so does a
    // listed one that the posting left as it was.
    EXPECT_EQ(listed, changed);
    // Two empty maps would also be equal, so this makes sure that something was compared.
    EXPECT_FALSE(listed.empty());

    // Each scenario's bank adjustment is named by its parts, and they add up to it.
    ASSERT_FALSE(json["bankAdjustments"].Items().empty());
    for (const TestJson::Value &bank : json["bankAdjustments"].Items()) {
        // The adjustment is what remains of the bank movement in the ledgers once the parts
        // explained by items, tax and loans are taken away.
        EXPECT_EQ(bank["adjustment"].Number(),
                  bank["fromLedgers"].Number() - bank["items"].Number() - bank["tax"].Number()
                      - bank["loans"].Number());
        // The same amount must appear among the listed changes under kind 8, item 0; at() throws
        // if it is absent.
        EXPECT_EQ(bank["adjustment"].Number(),
                  listed.at({bank["scenario"].Number(), 8, 0, "expectedAdjustment"}));
    }

    // The text form prints the same figures.
    dryRun.resize(dryRun.size() - 2);
    const Result text = RunCli(dryRun);
    ASSERT_EQ(text.code, Cli::ExitOk) << text.err;
    EXPECT_NE(text.out.find("Nothing has been written"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("interest income"), std::string::npos) << text.out;
}

} // namespace

/*
 * Runs `flowmere-cli edit` on a workbook made anew for each test and checks the outcome by loading
 * the saved file through the storage code. Most commands chain several operations, because they
 * are applied from left to right and each one sees the indices left by those before it. The tests
 * follow scenarios, companies, years, shares, items, figures and hiding through such chains. The
 * last one covers failures: exit code 1 for an operation that is refused, 2 for a command line
 * that cannot be read, and in both cases no file changed or created.
 */
#include "../support/runcli.h"

#include "model/items.h"
#include "model/workbook.h"
#include "storage/datafile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using TestSupport::RunCli;

// Gives each test its own folder holding in.cfs, a new workbook. The process id and test name in
// the folder name keep tests that run at the same time apart.
class CliEdit : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path()
            / ("flowmere-edit-" + std::to_string(::getpid()) + "-"
               + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
        m_in = (m_folder / "in.cfs").string();
        // The fixed date keeps the workbook independent of the day the test runs. A fatal failure
        // here makes GoogleTest skip the test body, while TearDown still removes the folder.
        ASSERT_EQ(RunCli({"new", m_in, "--date", "2026-03-15"}).code, 0);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::string Path(const std::string &name) const { return (m_folder / name).string(); }

    Storage::Document Load(const std::string &path) const
    {
        return Storage::LoadDocumentFile(path);
    }
    std::vector<uint8_t> Bytes(const std::string &path) const
    {
        return Storage::ReadFileBytes(path);
    }

    std::filesystem::path m_folder;
    std::string m_in;
};

// The reference points into the document, which must outlive it. Index -1 is valid for both
// arguments: it names the entry stored ahead of the numbered ones, which ScenarioCount and
// CompanyCount do not include.
Database::CCompany &CompanyOf(const Storage::Document &document, int scenario, int company)
{
    return document.root->GetTabView(0).GetScenario(scenario).GetCompany(company);
}

} // namespace

TEST_F(CliEdit, ScenariosCompaniesAndYears)
{
    const std::string out = Path("out.cfs");
    // Traced by index: Low becomes scenario 1 and High scenario 2, then scenario 1 is renamed and
    // scenario 2 removed, leaving two. Shop becomes company 1 and Cafe company 2, copied from
    // Shop; removing company 1 then moves Cafe down to index 1. The added year has six months and
    // index 1.
    const auto result = RunCli({"edit",
                                m_in,
                                "--add-scenario",
                                "Low",
                                "--weight",
                                "30",
                                "--copy-from",
                                "0",
                                "--add-scenario",
                                "High",
                                "--edit-scenario",
                                "1",
                                "--name",
                                " Lower ",
                                "--remove-scenario",
                                "2",
                                "--add-company",
                                "Shop",
                                "--add-company",
                                "Cafe",
                                "--copy-from",
                                "1",
                                "--edit-company",
                                "0",
                                "--name",
                                "Head office",
                                "--remove-company",
                                "1",
                                "--add-year",
                                "--months",
                                "6",
                                "--copy",
                                "prior",
                                "-o",
                                out});
    ASSERT_EQ(result.code, 0) << result.err;
    const auto document = Load(out);
    const auto &root = *document.root;
    ASSERT_EQ(root.ScenarioCount(), 2);
    // The name was given as " Lower ", so the blanks at its ends are trimmed.
    EXPECT_EQ(root.GetTabView(0).GetScenario(1).name, u"Lower");
    EXPECT_EQ(root.GetTabView(0).GetScenario(1).weighting, 30);
    EXPECT_FALSE(root.GetTabView(0).GetScenario(-1).hidden);
    ASSERT_EQ(root.CompanyCount(), 2);
    EXPECT_EQ(CompanyOf(document, 0, 0).name, u"Head office");
    EXPECT_EQ(CompanyOf(document, 0, 1).name, u"Cafe");
    ASSERT_EQ(root.YearCount(), 2);
    // Read from scenario 1 and company 1, although the year was added without naming either: the
    // timeline is shared by the whole workbook.
    EXPECT_EQ(CompanyOf(document, 1, 1).GetYear(1).monthCount, 6);
    EXPECT_GT(document.lastModified, 0);
    // Without -o the input is replaced.
    ASSERT_EQ(RunCli({"edit", out, "--edit-year", "1", "--months", "3", "--remove-year", "0"}).code,
              0);
    const auto again = Load(out);
    ASSERT_EQ(again.root->YearCount(), 1);
    // The six-month year was still index 1 when it was cut to three months, and became index 0
    // once the first year was removed.
    EXPECT_EQ(CompanyOf(again, 0, 0).GetYear(0).monthCount, 3);
}

TEST_F(CliEdit, SharesAreSetInPercentAndKeptByARename)
{
    const std::string out = Path("out.cfs");
    // Shop is added with a share and Cafe without one. Company 0 is then given both a name and a
    // share, while company 1 is only renamed, which must not reset its 62.5 percent.
    ASSERT_EQ(RunCli({"edit",
                      m_in,
                      "--add-scenario",
                      "Low",
                      "--add-company",
                      "Shop",
                      "--share",
                      "62.5",
                      "--add-company",
                      "Cafe",
                      "--edit-company",
                      "0",
                      "--name",
                      "Head",
                      "--share",
                      "0.25",
                      "--edit-company",
                      "1",
                      "--name",
                      "Shop two",
                      "-o",
                      out})
                  .code,
              0);
    const auto document = Load(out);
    for (int scenario : {-1, 0, 1}) {
        // Percent is stored as a fraction: 0.25 becomes 0.0025 and 62.5 becomes 0.625. Company 2,
        // added without --share, has 1.0. A share applies to the company in each scenario, -1
        // included.
        EXPECT_DOUBLE_EQ(CompanyOf(document, scenario, 0).share, 0.0025) << scenario;
        EXPECT_DOUBLE_EQ(CompanyOf(document, scenario, 1).share, 0.625) << scenario;
        EXPECT_DOUBLE_EQ(CompanyOf(document, scenario, 2).share, 1.0) << scenario;
    }
    EXPECT_EQ(CompanyOf(document, 0, 1).name, u"Shop two");

    // A share the command line cannot read is a usage error; one out of range is refused.
    struct Case
    {
        const char *share;
        int code;
    };
    // The codes separate unreadable from out of range. 100.01 has two decimals, so it is read and
    // then refused with 1 for exceeding 100, while 100.001 has three and is already a usage error.
    // A comma, a sign, a point without digits after it and an empty text cannot be read either.
    for (const Case &c : {Case{"100.001", 2}, Case{"12,5", 2}, Case{"-1", 2}, Case{"5.", 2},
                          Case{"", 2}, Case{"100.01", 1}, Case{"250", 1}}) {
        const auto result =
            RunCli({"edit", out, "--edit-company", "0", "--name", "X", "--share", c.share});
        EXPECT_EQ(result.code, c.code) << c.share << ": " << result.err;
        EXPECT_FALSE(result.err.empty()) << c.share;
    }
    // Both ends of the range are accepted: 100 here and 0 below.
    EXPECT_EQ(RunCli({"edit", out, "--edit-company", "0", "--name", "X", "--share", "100"}).code,
              0);
    // The loaded document is a temporary that lasts until the end of the full expression, long
    // enough for the share to be read.
    EXPECT_DOUBLE_EQ(CompanyOf(Load(out), 0, 0).share, 1.0);
    EXPECT_EQ(RunCli({"edit", out, "--edit-company", "0", "--name", "X", "--share", "0"}).code, 0);
    EXPECT_DOUBLE_EQ(CompanyOf(Load(out), 0, 0).share, 0.0);
}

TEST_F(CliEdit, EditYearRebuildsTheTimeline)
{
    // Three years exist when year 0 is cut to six months from January. The months after it are
    // divided anew into twelve, twelve and a remainder of six, so three years become four and the
    // total stays at 36 months.
    ASSERT_EQ(RunCli({"edit", m_in, "--add-year", "--add-year", "--edit-year", "0", "--year-number",
                      "2026", "--start-month", "0", "--months", "6"})
                  .code,
              0);
    const auto document = Load(m_in);
    std::vector<int> counts;
    for (const auto &year : CompanyOf(document, 0, 0).years)
        counts.push_back(year->monthCount);
    EXPECT_EQ(counts, (std::vector<int>{6, 12, 12, 6}));
    // Months count from 0, so six months from January (0) put the next start at 6, which is July.
    EXPECT_EQ(CompanyOf(document, 0, 0).GetYear(1).startMonth, 6);
}

TEST_F(CliEdit, ItemsFiguresHidingAndMerging)
{
    // Rent, Power and Water become expense items 0, 1 and 2. Merging 0 into 1 adds Rent's figures
    // to Power and removes Rent, so Power moves to 0 and Water to 1, where the next operation
    // removes it. Power is then hidden in each scenario for company 0 and year 0, and shown again
    // in scenario 1.
    const auto result = RunCli({"edit",
                                m_in,
                                "--add-scenario",
                                "Low",
                                "--add-item",
                                "2",
                                "Rent",
                                "--add-item",
                                "2",
                                "Power",
                                "--add-item",
                                "2",
                                "Water",
                                "--set",
                                "0",
                                "0",
                                "0",
                                "2",
                                "0",
                                "expected",
                                "4",
                                "1234",
                                "--set",
                                "0",
                                "0",
                                "0",
                                "2",
                                "1",
                                "expected",
                                "4",
                                "66",
                                "--set",
                                "0",
                                "0",
                                "0",
                                "8",
                                "0",
                                "openingExpected",
                                "0",
                                "-500",
                                "--merge-item",
                                "2",
                                "0",
                                "1",
                                "--remove-item",
                                "2",
                                "1",
                                "--hide-item",
                                "2",
                                "0",
                                "--scenario",
                                "all",
                                "--company",
                                "0",
                                "--year",
                                "0",
                                "--unhide-item",
                                "2",
                                "0",
                                "--scenario",
                                "1"});
    ASSERT_EQ(result.code, 0) << result.err;
    const auto document = Load(m_in);
    const auto &year = CompanyOf(document, 0, 0).GetYear(0);
    ASSERT_EQ(year.ItemCount(Item::kExpense), 1);
    // The cast to a reference throws if the item is of another class, which fails the test.
    const auto &power = dynamic_cast<const Item::CItem &>(year.GetItem(Item::kExpense, 0));
    EXPECT_EQ(power.name, u"Power");
    // 1234 from Rent plus 66 from Power, both set for month 4.
    EXPECT_EQ(power.expected[4], 1300);
    // The word -500 after --set is taken as a figure, not as an option.
    EXPECT_EQ(year.GetBank()->openingExpected, -500);
    EXPECT_TRUE(power.hidden);
    // "--scenario all" reaches scenario -1 as well, and unhiding in scenario 1 leaves that one
    // hidden.
    EXPECT_TRUE(CompanyOf(document, -1, 0).GetYear(0).GetItem(Item::kExpense, 0).hidden);
    EXPECT_FALSE(CompanyOf(document, 1, 0).GetYear(0).GetItem(Item::kExpense, 0).hidden);
    // "--company 0" is exact: company -1 is not touched.
    EXPECT_FALSE(CompanyOf(document, 0, -1).GetYear(0).GetItem(Item::kExpense, 0).hidden);
}

TEST_F(CliEdit, AFailingOperationLeavesTheFilesUntouched)
{
    const auto before = Bytes(m_in);
    const std::string out = Path("out.cfs");
    struct Case
    {
        std::vector<std::string> operations;
        int code;
        std::string message; // part of stderr
    };
    // Several rows begin with operations that would succeed alone, so that a later failure has
    // something to discard. In the second row the added year is removed again, and removing the
    // one year left is then refused. A new workbook has no expense item, which is why hiding item
    // 0 of kind 2 fails. Merging an item into itself, typing a figure into scenario -1, and
    // changing the start month of a later year are refused too.
    const std::vector<Case> cases = {
        {{"--add-item", "2", "Rent", "--remove-scenario", "0"}, 1, "--remove-scenario 0: "},
        {{"--add-year", "--remove-year", "1", "--remove-year", "0"}, 1, "--remove-year 0"},
        {{"--add-scenario", "Low", "--weight", "101"}, 1, "Enter an integer between 0 and 100."},
        {{"--add-year", "--months", "13"}, 1, "Enter an integer between 1 and 12."},
        {{"--add-year", "--edit-year", "1", "--start-month", "2"}, 1, "--edit-year 1"},
        {{"--add-item", "7", "VAT"}, 1, "kind 7"},
        {{"--add-item", "2", "Rent", "--merge-item", "2", "0", "0"}, 1, "--merge-item"},
        {{"--remove-item", "8", "0"}, 1, "kind 8"},
        {{"--hide-item", "2", "0"}, 1, "--hide-item"},
        {{"--set", "-1", "0", "0", "8", "0", "openingExpected", "0", "5"}, 1, "--set"},
        {{"--add-item", "2", "Rent", "--set", "0", "0", "0", "2", "0", "nothing", "0", "5"},
         1,
         "no input field"},
        {{"--add-year", "--copy", "later"}, 2, "--copy"},
        {{"--remove-year"}, 2, "--remove-year"},
        {{"--remove-year", "x"}, 2, "whole number"},
        {{"--frobnicate"}, 2, "--frobnicate"},
        {{}, 2, "operation"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args = {"edit", m_in};
        args.insert(args.end(), c.operations.begin(), c.operations.end());
        // Placed last, so the row without operations still forms a command with an output but
        // nothing to do.
        args.insert(args.end(), {"-o", out});
        const auto result = RunCli(args);
        // args[2] is the first operation's option, used as a label; for the empty row it is "-o".
        EXPECT_EQ(result.code, c.code) << args[2];
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(Bytes(m_in), before);
        EXPECT_FALSE(std::filesystem::exists(out)) << args[2];
    }
    // In place, too.
    EXPECT_EQ(RunCli({"edit", m_in, "--add-item", "2", "Rent", "--remove-year", "0"}).code, 1);
    // Adding Rent alone would have succeeded; the refused removal of the only year keeps it out of
    // the file.
    EXPECT_EQ(Bytes(m_in), before);
}

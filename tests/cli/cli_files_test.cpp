/*
 * Checks the commands that create, copy and print workbooks: `new`, `synth`, `resave` and `dump`.
 * Files are made in a folder of the test's own, then read back either through the storage code or
 * by parsing the JSON that `dump` prints, so the command line is checked against the model itself.
 * A final test compares `dump` with stored JSON for a set of sample workbooks and is skipped where
 * these are absent.
 */
#include "../support/jsonvalue.h"
#include "../support/runcli.h"

#include "cli/cli.h"
#include "model/items.h"
#include "model/workbook.h"
#include "storage/datafile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Result = TestSupport::CliResult;
using TestSupport::RunCli;

class CliFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path()
            / ("flowmere-cli-" + std::to_string(::getpid()) + "-"
               + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::string Path(const std::string &name) const { return (m_folder / name).string(); }

    std::filesystem::path m_folder;
};

// The samples lie outside the project directory, so callers must allow for the folder not being
// there.
std::filesystem::path Samples()
{
    return std::filesystem::path(FLOWMERE_SOURCE_DIR) / ".." / "shared" / "samples";
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadText(const std::filesystem::path &path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST_F(CliFiles, NewRefusesToOverwriteUnlessForced)
{
    const std::string out = Path("new.cfs");
    EXPECT_EQ(RunCli({"new", out, "--region", "1", "--date", "2026-07-01"}).code, 0);
    const Result again = RunCli({"new", out});
    EXPECT_EQ(again.code, 1);
    EXPECT_EQ(again.err.rfind("flowmere-cli: " + out + ": ", 0), 0u) << again.err;
    EXPECT_EQ(RunCli({"new", out, "--force", "--region", "9"}).code, 0);
    EXPECT_EQ(RunCli({"new", out, "--date", "2026-13-01", "--force"}).code, 2);
    const Storage::Document document = Storage::LoadDocumentFile(out);
    // Region 9 gives a company without tax setups. The load follows the command with month 13, so
    // it also shows that a usage error leaves the file alone even with --force.
    EXPECT_EQ(document.root->GetTabView(0).GetScenario(0).GetCompany(0).taxSetups.Count(), 0);
}

TEST_F(CliFiles, ResaveGivesTheFileBackByteForByteAndRefusesBadFiles)
{
    const std::string in = Path("in.cfs");
    const std::string out = Path("out.cfs");
    ASSERT_EQ(RunCli({"synth", in, "--scenarios", "2", "--companies", "2", "--years", "2",
                      "--items", "3", "--seed", "5"})
                  .code,
              0);
    ASSERT_EQ(RunCli({"resave", in, out}).code, 0);
    // Loading and saving must lose or reorder nothing, or the bytes would differ.
    EXPECT_EQ(Storage::ReadFileBytes(in), Storage::ReadFileBytes(out));

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next command reads it.
    std::ofstream(Path("bad.cfs")) << "not a workbook";
    const Result bad = RunCli({"resave", Path("bad.cfs"), out});
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(bad.out.empty());
    EXPECT_NE(bad.err.find("Unexpected file format"), std::string::npos) << bad.err;
    EXPECT_EQ(RunCli({"resave", Path("missing.cfs"), out}).code, 1);
    EXPECT_EQ(RunCli({"resave", in}).code, 2);
}

TEST_F(CliFiles, DumpOfASyntheticWorkbookFollowsTheModel)
{
    const std::string file = Path("synth.cfs");
    ASSERT_EQ(RunCli({"synth", file, "--scenarios", "2", "--companies", "3", "--years", "2",
                      "--items", "2"})
                  .code,
              0);
    const Result dump = RunCli({"dump", file});
    ASSERT_EQ(dump.code, 0) << dump.err;
    const TestJson::Value json = TestJson::Parse(dump.out);

    Storage::Document document = Storage::LoadDocumentFile(file);
    // `dump` recalculates unless told otherwise, so the model must be recalculated here too before
    // its derived figures can match.
    document.root->Recalculate();
    const auto &tab = document.root->GetTabView(0);
    const auto &jsonTab = json["root"]["tabViews"][0];
    // Two scenarios were asked for and three are listed, because the list starts with index -1.
    // Index n is therefore at position n + 1, for companies as well.
    EXPECT_EQ(jsonTab["scenarios"].Items().size(), 3u);
    EXPECT_EQ(jsonTab["taxMode"].Number(), tab.taxMode);
    EXPECT_EQ(json["document"]["graphColour"].Items().size(), 16u);
    EXPECT_TRUE(json["document"]["graphShown"][0].IsBool());

    // Scenario 1, company 2 (list positions 2 and 3), year 1.
    const auto &company = tab.GetScenario(1).GetCompany(2);
    const auto &jsonCompany = jsonTab["scenarios"][2]["companies"][3];
    EXPECT_EQ(jsonCompany["share"].Number(), company.share);
    const auto &year = company.GetYear(1);
    const auto &jsonYear = jsonCompany["years"][1];
    EXPECT_EQ(jsonYear["name"].String(), " ");
    EXPECT_EQ(jsonYear["yearNumber"].Number(), year.yearNumber);
    EXPECT_EQ(jsonYear["incomeExpected"].Number(), double(year.incomeExpected));
    // One list for each item kind, in order of kind, so the first index after "items" below is the
    // kind and the second the item.
    EXPECT_EQ(jsonYear["items"].Items().size(), 13u);
    const auto &sales = dynamic_cast<const Item::CItem &>(year.GetItem(Item::kIncome, 1));
    const auto &jsonSales = jsonYear["items"][0][1];
    EXPECT_EQ(jsonSales["class"].String(), "CItem");
    for (size_t m = 0; m < 12; ++m)
        EXPECT_EQ(jsonSales["expected"][m].Number(), double(sales.expected[m]));
    const auto &bank = *year.GetBank();
    const auto &jsonBank = jsonYear["items"][8][0];
    EXPECT_EQ(jsonBank["class"].String(), "CBank");
    EXPECT_EQ(jsonBank["expectedOpening"][5].Number(), double(bank.expectedOpening[5]));
    EXPECT_EQ(jsonYear["items"][10][0]["class"].String(), "CLoan");
    EXPECT_EQ(jsonYear["items"][7][0]["class"].String(), "CTaxSum");
    EXPECT_EQ(jsonYear["items"][11].Items().size(), 18u);

    // Without recalculation the derived figures are what the file stored: zero.
    const TestJson::Value raw = TestJson::Parse(RunCli({"dump", file, "--no-recalc"}).out);
    EXPECT_EQ(
        raw["root"]["tabViews"][0]["scenarios"][2]["companies"][3]["years"][1]["incomeExpected"]
            .Number(),
        0);
}

TEST(CliSamples, OutputMatchesTheSampleFiles)
{
    if (!std::filesystem::exists(Samples()))
        GTEST_SKIP() << "no sample folder beside the project";
    struct Case
    {
        std::string file;
        std::vector<std::string> args;
        std::string expected;
    };
    std::vector<Case> cases;
    // Each of these is checked with and without recalculation, the next two only without, which
    // makes eight cases.
    for (const std::string name : {"new-region0-2026-03-15", "workbook-a", "workbook-b"}) {
        cases.push_back({name, {"dump"}, name + ".dump.json"});
        cases.push_back({name, {"dump", "--no-recalc"}, name + ".no-recalc.json"});
    }
    for (const std::string name : {"old-versions-a", "old-versions-b"})
        cases.push_back({name, {"dump", "--no-recalc"}, name + ".no-recalc.json"});
    for (const auto &c : cases) {
        // The file goes between the command and its options: {"dump", "--no-recalc"} becomes dump,
        // file, --no-recalc.
        std::vector<std::string> args = {c.args[0], (Samples() / (c.file + ".cfs")).string()};
        args.insert(args.end(), c.args.begin() + 1, c.args.end());
        const Result result = RunCli(args);
        ASSERT_EQ(result.code, 0) << c.file << result.err;
        std::vector<std::string> differences;
        // Both sides are parsed first, so differences in spacing or line breaks do not count.
        TestJson::Compare(TestJson::Parse(result.out),
                          TestJson::Parse(ReadText(Samples() / c.expected)), "", differences);
        // The message is evaluated only on failure, so front() is not called on an empty list.
        EXPECT_TRUE(differences.empty()) << c.expected << ": " << differences.size()
                                         << " differences, first " << differences.front();
    }
}

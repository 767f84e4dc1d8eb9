// flowmere-cli export: arguments, failures and the file it writes.
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "../support/runcli.h"

namespace fs = std::filesystem;
using Result = TestSupport::CliResult;
using TestSupport::RunCli;

namespace {

const std::string kExample = FLOWMERE_SOURCE_DIR "/examples/example.cfs";

class ExportCommand : public testing::Test
{
protected:
    // The folder exists before the test body starts, and its name holds the process id and test
    // name so that parallel runs do not collide.
    ExportCommand()
        : folder(fs::temp_directory_path()
                 / ("flowmere-cli-export-" + std::to_string(::getpid()) + "-"
                    + testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        fs::create_directories(folder);
    }
    ~ExportCommand() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(ExportCommand, WritesTheSpreadsheetAndPrintsNothing)
{
    const fs::path out = folder / "example.xlsx";
    const Result result = RunCli({"export", kExample, out.string()});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    std::ifstream in(out, std::ios::binary);
    std::string head(2, '\0');
    in.read(head.data(), 2);
    // An xlsx file is a zip archive, and those begin with "PK". If the file is missing, head keeps
    // its two zero bytes and the comparison fails.
    EXPECT_EQ(head, "PK");
}

TEST_F(ExportCommand, FailuresAreOneLineAndLeaveNoFile)
{
    // Too few arguments, too many, and an option that export does not accept are usage errors.
    EXPECT_EQ(RunCli({"export", kExample}).code, 2);
    EXPECT_EQ(RunCli({"export", kExample, "a.xlsx", "b.xlsx"}).code, 2);
    EXPECT_EQ(RunCli({"export", kExample, "out.xlsx", "--sheets"}).code, 2);

    const std::string missing = (folder / "missing.cfs").string();
    Result result = RunCli({"export", missing, (folder / "out.xlsx").string()});
    EXPECT_EQ(result.code, 1);
    // rfind with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(result.err.rfind("flowmere-cli: " + missing + ": ", 0), 0u) << result.err;

    const std::string unwritable = (folder / "no-such-folder" / "out.xlsx").string();
    result = RunCli({"export", kExample, unwritable});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, "");
    // The whole text is compared, so a second line would fail the test.
    EXPECT_EQ(result.err,
              "flowmere-cli: " + unwritable
                  + ": Could not write the file: No such file or directory\n");
    // Neither failed export may leave a partial file behind.
    EXPECT_TRUE(fs::is_empty(folder));
}

} // namespace

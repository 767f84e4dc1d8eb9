/*
 * Checks the command line at two levels: whole runs through RunCli, judged by exit code and by the
 * stream the text lands on, and CommandLine::Parse alone, judged by how it sorts arguments and
 * which ones it rejects.
 */
#include "../support/runcli.h"
#include "cli/cli.h"
#include "flowmere/version.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using Result = TestSupport::CliResult;
using TestSupport::RunCli;

} // namespace

TEST(CliDispatch, UsageErrorsExitTwoWithTheUsageOnStderr)
{
    for (const auto &args : std::vector<std::vector<std::string>>{{}, {"frobnicate"}}) {
        const Result r = RunCli(args);
        EXPECT_EQ(r.code, Cli::ExitUsage);
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find("usage: flowmere-cli"), std::string::npos);
    }
}

TEST(CliDispatch, HelpAndVersionGoToStdout)
{
    const Result help = RunCli({"--help"});
    EXPECT_EQ(help.code, Cli::ExitOk);
    EXPECT_NE(help.out.find("usage: flowmere-cli"), std::string::npos);
    const Result version = RunCli({"--version"});
    EXPECT_EQ(version.code, Cli::ExitOk);
    EXPECT_EQ(version.out, std::string("flowmere-cli ") + Version::kText + "\n");
}

TEST(CliCommandLine, SplitsPositionalsValuesAndFlags)
{
    // The second argument lists the options that take a value, the third the plain flags.
    // "--match=A=0:1" must split at its first '=' only, giving "A=0:1", and "out" stays positional
    // because --force takes no value.
    const auto line = Cli::CommandLine::Parse(
        {"in.cfs", "--year", "2", "--match=A=0:1", "--match", "B=2:0", "--force", "out"},
        {"--year", "--match"}, {"--force"});
    EXPECT_EQ(line.Positional(), (std::vector<std::string>{"in.cfs", "out"}));
    EXPECT_EQ(line.IntValue("--year", 0), 2);
    // An option that was not given yields the caller's fallback.
    EXPECT_EQ(line.IntValue("--scenario", -1), -1);
    EXPECT_EQ(line.Values("--match"), (std::vector<std::string>{"A=0:1", "B=2:0"}));
    EXPECT_TRUE(line.Has("--force"));
    EXPECT_FALSE(line.Has("--cents"));
}

TEST(CliCommandLine, BadOptionsAreUsageErrors)
{
    using Cli::CommandLine;
    EXPECT_THROW(CommandLine::Parse({"--nope"}, {}, {}), Cli::UsageError);
    EXPECT_THROW(CommandLine::Parse({"--year"}, {"--year"}, {}), Cli::UsageError);
    EXPECT_THROW(CommandLine::Parse({"--force=1"}, {}, {"--force"}), Cli::UsageError);
    // Parse keeps values as text, so "x2" passes here and fails only when IntValue reads it.
    const auto line = CommandLine::Parse({"--year", "x2"}, {"--year"}, {});
    EXPECT_THROW(line.IntValue("--year", 0), Cli::UsageError);
}

// Our statements of the shared sample workbooks against the statements expected of them. Runs
// only where the samples lie beside the project; the project's own tests do not need them.
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "../support/jsonvalue.h"
#include "cli/cli.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SampleStatements, MatchTheExpectedStatements)
{
    const fs::path folder = fs::path(FLOWMERE_SOURCE_DIR) / ".." / "shared" / "samples";
    if (!fs::is_directory(folder))
        GTEST_SKIP() << "no samples beside the project";
    const std::regex name(R"((.*)\.statement\.s(-?\d+)c(-?\d+)y(\d+)\.json)");
    int compared = 0;
    for (const auto &entry : fs::directory_iterator(folder)) {
        std::smatch match;
        const std::string file = entry.path().filename().string();
        if (!std::regex_match(file, match, name))
            continue;
        const fs::path workbook = folder / (match[1].str() + ".cfs");
        std::ostringstream out, err;
        const int code =
            Cli::Run({"statement", workbook.string(), "--scenario", match[2].str(), "--company",
                      match[3].str(), "--year", match[4].str(), "--format", "json"},
                     {out, err});
        ASSERT_EQ(code, Cli::ExitOk) << file << ": " << err.str();
        const std::string ours = out.str();
        const std::string expected = ReadAll(entry.path());
        std::vector<std::string> differences;
        // The lowest balance ahead, the funding need and the scenarios are ours alone; the
        // samples know nothing of them.
        TestJson::Value parsed = TestJson::Parse(ours);
        for (const char *key : {"lowestBalance", "fundingNeed", "scenarios"})
            EXPECT_EQ(parsed.members.erase(key), 1u) << file << ": " << key;
        TestJson::Compare(parsed, TestJson::Parse(expected), "", differences);
        EXPECT_TRUE(differences.empty())
            << file << ": " << differences.size() << " differences, first: " << differences.front();
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

} // namespace

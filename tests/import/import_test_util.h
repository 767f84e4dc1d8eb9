/*
 * Support code for the import tests: it reads an export held in memory or in a file and gives the
 * result in a form that compares with literals. Read runs the importer and passes its ledgers
 * through ToEntries, so a refused export gives nullopt and an accepted but empty one gives an
 * empty vector. TempFile covers tests that need a real path.
 */
#pragma once

#include "import/import.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace ImportTest {

using Entries = std::vector<std::pair<std::string, int64_t>>;

// File order and repeated names are kept, so a test sees duplicates too.
inline Entries ToEntries(const FlowmereImportLib::LedgerList &ledgers)
{
    Entries entries;
    for (const auto &ledger : ledgers)
        entries.emplace_back(ledger.name.Str(), ledger.amount.Get());
    return entries;
}

/** The ledgers an export in memory gives, or nothing when it is refused. */
inline std::optional<Entries> Read(FlowmereImportLib::ImportFormat format, std::string_view bytes)
{
    FlowmereImportLib::Import import;
    if (!import.Read(bytes, format)) {
        EXPECT_FALSE(import.Ledgers().has_value());
        return std::nullopt;
    }
    return ToEntries(*import.Ledgers());
}

inline std::filesystem::path DataFile(const std::string &name)
{
    return std::filesystem::path(FLOWMERE_IMPORT_TEST_DATA) / name;
}

/** A file of the test's own, removed when the test ends; tests may run in parallel. */
class TempFile
{
public:
    explicit TempFile(std::string_view bytes, const std::string &suffix = ".txt")
    {
        const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test ? test->name() : "test";
        for (char &c : name) {
            // A parameterised test's name holds a slash, which would otherwise name a directory.
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        m_path = std::filesystem::temp_directory_path()
            / ("flowmere-import-" + name + "-" + std::to_string(::getpid()) + "-"
               + std::to_string(s_counter++) + suffix);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Path is used.
        std::ofstream(m_path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    ~TempFile()
    {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;

    const std::filesystem::path &Path() const { return m_path; }

private:
    std::filesystem::path m_path;
    static inline int s_counter = 0;
};

} // namespace ImportTest

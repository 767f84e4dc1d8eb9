// Random sequences of `flowmere-cli edit` operations on random and sample workbooks: after
// every operation that succeeds the file opens again, and every refused one leaves it byte
// for byte as it was.
#include "../support/runcli.h"

#include "archive/archive.h"
#include "model/items.h"
#include "model/workbook.h"
#include "storage/datafile.h"
#include "storage/newdocument.h"
#include "storage/synthetic.h"
#include "tools/example.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <random>
#include <unistd.h>

namespace {

using TestSupport::RunCli;
using Words = std::vector<std::string>;

// Sizes of the workbook as it was last loaded, from which the generator builds indices that mostly
// exist. They are not updated between the operations of one command, so a second or third
// operation may name an entry that an earlier one has removed or moved.
struct Counts
{
    int scenarios = 0;
    int companies = 0;
    int years = 0;
    // Indexed by item kind, 0 to 10.
    std::array<int, 11> items{};
};

Counts CountsOf(const Database::CPERT &root)
{
    Counts counts;
    counts.scenarios = root.ScenarioCount();
    counts.companies = root.CompanyCount();
    counts.years = root.YearCount();
    for (int kind = 0; kind < 11; ++kind)
        counts.items[size_t(kind)] = root.ItemCount(kind);
    return counts;
}

class Generator
{
public:
    explicit Generator(uint32_t seed)
        : m_random(seed)
    { }

    // Both ends are included, and low must not exceed high, as the standard distribution requires.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    // Mostly an index that exists; now and then one just past the end or the highest int.
    std::string Index(int count, int low = 0)
    {
        // One roll in twenty gives the highest int and one gives the count itself. With a count of
        // 3 and low 0, the other eighteen rolls give 0 to 2.
        const int roll = Pick(0, 19);
        if (roll == 0)
            return "2147483647";
        if (roll == 1)
            return std::to_string(count);
        // An empty list has no valid index, so low is returned without calling Pick with its ends
        // reversed. Callers that pass count + 1 and low -1 widen the range at both ends: for two
        // scenarios the pick runs from -1 to 2, where 2 is already one past the last.
        return std::to_string(count > low ? Pick(low, count - 1) : low);
    }

    std::string Figure()
    {
        // Three rolls in ten go to the edges: exactly on the money limit, one unit beyond it, and
        // the two ends of a 64-bit integer. The other seven give ordinary figures.
        const int roll = Pick(0, 9);
        const int64_t limit = Archive::kMoneyLimit;
        if (roll == 0)
            return std::to_string(Pick(0, 1) ? limit : -limit);
        if (roll == 1)
            return std::to_string(Pick(0, 1) ? limit + 1 : -limit - 1);
        if (roll == 2)
            return Pick(0, 1) ? "9223372036854775807" : "-9223372036854775808";
        return std::to_string(Pick(-2'000'000, 2'000'000));
    }

    Words Operation(const Counts &n)
    {
        // Kinds 3, 7 and 8 are left out of the item operations. cli_edit_test.cpp expects adding
        // to kind 7 and removing from kind 8 to be refused; kind 8 is still reached through --set
        // below.
        const int kinds[] = {0, 1, 2, 4, 5, 6, 9, 10};
        const int kind = kinds[Pick(0, 7)];
        const int items = n.items[size_t(kind)];
        // There are seventeen rolls for fifteen branches: 13 and 14 both hide or unhide, and 15
        // and 16 both fall to the default, so these two come up twice as often as the others.
        switch (Pick(0, 16)) {
        case 0:
            return {"--add-scenario", "Scenario",
                    "--weight",       std::to_string(Pick(0, 100)),
                    "--copy-from",    Index(n.scenarios + 1, -1)};
        case 1:
            return {"--edit-scenario", Index(n.scenarios), "--name", " Renamed "};
        case 2:
            return {"--remove-scenario", Index(n.scenarios)};
        case 3:
            return {"--add-company", "Company", "--copy-from", Index(n.companies + 1, -1)};
        case 4:
            return {"--edit-company", Index(n.companies), "--name", "Renamed"};
        case 5:
            return {"--remove-company", Index(n.companies)};
        case 6:
            // From five years on this case removes the last year, so that it does not lengthen the
            // timeline without end.
            if (n.years >= 5)
                return {"--remove-year", std::to_string(n.years - 1)};
            return {"--add-year", "--months", std::to_string(Pick(1, 12)), "--copy",
                    Pick(0, 1) ? "prior" : "blank"};
        case 7:
            // Only year 0 is given a year number and start month; cli_edit_test.cpp expects a
            // start month on a later year to be refused.
            return {"--edit-year",   "0",
                    "--year-number", std::to_string(Pick(1999, 2030)),
                    "--start-month", std::to_string(Pick(0, 11)),
                    "--months",      std::to_string(Pick(1, 12))};
        case 8:
            return {"--edit-year", std::to_string(n.years - 1), "--months",
                    std::to_string(Pick(1, 12))};
        case 9:
            // With a single year both choices name year 0, and removing the only year is refused.
            return {"--remove-year", Pick(0, 1) ? "0" : std::to_string(n.years - 1)};
        case 10:
            return {"--add-item", std::to_string(kind), "Item"};
        case 11:
            return {"--remove-item", std::to_string(kind), Index(items)};
        case 12:
            return {"--merge-item", std::to_string(kind), Index(items), Index(items)};
        case 13:
        case 14: {
            Words op = {Pick(0, 1) ? "--hide-item" : "--unhide-item", std::to_string(kind),
                        Index(items)};
            // Each selector is added independently, so explicit, "all" and omitted ones occur in
            // mixed combinations.
            if (Pick(0, 1))
                op.insert(op.end(), {"--scenario", Pick(0, 1) ? "all" : Index(n.scenarios)});
            if (Pick(0, 1))
                op.insert(op.end(), {"--company", Pick(0, 1) ? "all" : Index(n.companies)});
            if (Pick(0, 1))
                op.insert(op.end(), {"--year", Pick(0, 1) ? "all" : Index(n.years)});
            return op;
        }
        default: {
            struct Field
            {
                int kind;
                const char *name;
            };
            const Field fields[] = {{0, "expected"},        {1, "actual"},     {2, "percentage"},
                                    {8, "openingExpected"}, {8, "creditRate"}, {9, "interestRate"},
                                    {10, "expectedPayment"}};
            const Field field = fields[Pick(0, 6)];
            // The kind comes from the table, not from the random kind drawn at the top, so that it
            // stays paired with the field name.
            return {"--set",        Index(n.scenarios),          Index(n.companies),
                    Index(n.years), std::to_string(field.kind),  Index(n.items[size_t(field.kind)]),
                    field.name,     std::to_string(Pick(0, 11)), Figure()};
        }
        }
    }

private:
    // The engine's output is fixed by the seed, but the standard distribution may differ between
    // libraries, so a failing step repeats reliably only with the same one.
    std::mt19937 m_random;
};

std::string Text(const Words &words)
{
    std::string text;
    for (const std::string &word : words)
        text += word + " ";
    return text;
}

} // namespace

TEST(CliEditProperty, RefusedEditsLeaveTheFileAndDoneEditsReload)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("flowmere-edit-property-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);

    std::vector<Storage::Document> workbooks;
    Storage::Document fresh;
    Storage::NewDocument(fresh, 0, {2026, 3, 15});
    workbooks.push_back(std::move(fresh));
    workbooks.push_back(Tools::ExampleWorkbook());
    // Seed 3 gives {1, 2, 1, 2, 3} and seed 11 gives {3, 2, 3, 2, 11}.
    for (uint64_t seed : {3u, 11u})
        workbooks.push_back(Storage::SynthesizeWorkbook(
            {int(seed % 3) + 1, int(seed % 2) + 1, int(seed % 3) + 1, 2, seed}));
    const std::filesystem::path samples =
        std::filesystem::path(FLOWMERE_SOURCE_DIR) / ".." / "shared" / "samples";
    for (const char *name : {"workbook-a.cfs", "workbook-b.cfs"}) {
        // The samples may be absent; the test then runs 160 commands on four workbooks instead of
        // 240 on six.
        if (std::filesystem::exists(samples / name))
            workbooks.push_back(Storage::LoadDocumentFile(samples / name));
    }

    int done = 0;
    int refused = 0;
    for (size_t w = 0; w < workbooks.size(); ++w) {
        const std::string file = (folder / ("w" + std::to_string(w) + ".cfs")).string();
        Storage::SaveDocumentFile(workbooks[w], file);
        // A seed per workbook keeps each sequence independent of how many draws the workbooks
        // before it used.
        Generator generator(uint32_t(1000 + w));
        Counts counts = CountsOf(*Storage::LoadDocumentFile(file).root);
        for (int step = 0; step < 40; ++step) {
            Words command = {"edit", file};
            const int operations = generator.Pick(1, 3);
            for (int o = 0; o < operations; ++o) {
                const Words op = generator.Operation(counts);
                command.insert(command.end(), op.begin(), op.end());
            }
            SCOPED_TRACE("workbook " + std::to_string(w) + " step " + std::to_string(step) + ": "
                         + Text(command));
            const std::vector<uint8_t> before = Storage::ReadFileBytes(file);
            const auto r = RunCli(command);
            // Code 2 is a usage error and would mean the generator wrote a malformed command, so
            // it fails the test like a crash would.
            ASSERT_TRUE(r.code == 0 || r.code == 1) << r.err;
            if (r.code != 0) {
                ++refused;
                // This also covers a command whose first operations succeeded before a later one
                // failed: none of them may reach the file. The old counts stay valid for the next
                // step.
                ASSERT_EQ(Storage::ReadFileBytes(file), before) << r.err;
                continue;
            }
            ++done;
            Storage::Document back;
            ASSERT_NO_THROW(back = Storage::LoadDocumentFile(file));
            counts = CountsOf(*back.root);
        }
    }
    // A failed ASSERT returns before this line, which leaves the workbook in the temporary folder
    // for inspection.
    std::filesystem::remove_all(folder);
    // Both outcomes were tried often enough to mean something.
    EXPECT_GT(done, 20);
    EXPECT_GT(refused, 20);
}

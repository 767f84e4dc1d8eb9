// flowmere-cli on the inputs that used to break it: Edit Year's timelines, extreme indexes,
// amounts beyond what a data file keeps, huge stored figures in compare, and COMMAND --help.
#include "../support/runcli.h"

#include "archive/archive.h"
#include "model/items.h"
#include "model/workbook.h"
#include "storage/datafile.h"
#include "tools/example.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using TestSupport::RunCli;

// Gives each test a folder of its own holding a freshly saved example workbook, so a test may
// change the file without affecting another. Commands run through RunCli, and the result is then
// checked either by loading the workbook again or by comparing its bytes with a copy taken before
// the command. SalesOf reads back the expected figures of the first item for the tests on year
// edits. The folder and all that was written in it go when the test ends.
class CliInputs : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process number and the test name together keep tests apart when several processes
        // run them at the same time.
        m_folder = std::filesystem::temp_directory_path()
            / ("flowmere-inputs-" + std::to_string(::getpid()) + "-"
               + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
        // The workbook is built in code and saved here, so these tests do not depend on an example
        // file in the source tree.
        Storage::Document example = Tools::ExampleWorkbook();
        Storage::SaveDocumentFile(example, Path("example.cfs"));
    }
    // Also runs after a failed ASSERT, so an aborted test leaves no folder behind.
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::string Path(const std::string &name) const { return (m_folder / name).string(); }
    // Comparing whole files catches any change a refused command might make, including one that
    // would not show in the figures a test happens to read.
    static std::vector<uint8_t> Bytes(const std::string &path)
    {
        return Storage::ReadFileBytes(path);
    }

    std::filesystem::path m_folder;
};

// Returns all twelve calendar months, including those outside the year's own range, so a figure
// left in an unused month is visible. The array is returned by value because the document is
// destroyed on return.
std::array<int64_t, 12> SalesOf(const std::string &path, int year)
{
    const Storage::Document document = Storage::LoadDocumentFile(path);
    const auto &sales = dynamic_cast<const Item::CItem &>(
        document.root->GetTabView(0).GetScenario(0).GetCompany(0).GetYear(year).GetItem(0, 0));
    return sales.expected;
}

} // namespace

TEST_F(CliInputs, EditYearSkipsTheOldMonthsDatedBeforeTheNewStart)
{
    // 2028 Feb-Oct and 2029 Nov-Jan, the first year typed in every calendar month; then the
    // first year starts in June with seven months.
    const std::string n = Path("n.cfs");
    ASSERT_EQ(RunCli({"new", n, "--region", "9", "--date", "2026-03-01"}).code, 0);
    const auto made = RunCli({"edit", n, "--add-item", "0", "Sales", "--edit-year", "0",
                              "--year-number", "2028", "--start-month", "1", "--months", "9"});
    ASSERT_EQ(made.code, 0) << made.err;
    // Month m gets 100 * (m + 1), so a value tells where it came from: 600 is June. January,
    // November and December are filled too, although the first year runs from February to October.
    for (int m = 0; m < 12; ++m) {
        const auto set = RunCli({"edit", n, "--set", "0", "0", "0", "0", "0", "expected",
                                 std::to_string(m), std::to_string(100 * (m + 1))});
        ASSERT_EQ(set.code, 0) << set.err;
    }
    // Start month 5 is June, and seven months run to December 2028. The timeline held 9 + 3 = 12
    // months before the edit and must hold 7 + 5 = 12 after it, so the second year becomes January
    // to May 2029.
    const auto edited =
        RunCli({"edit", n, "--edit-year", "0", "--start-month", "5", "--months", "7"});
    ASSERT_EQ(edited.code, 0) << edited.err;
    const Storage::Document document = Storage::LoadDocumentFile(n);
    const auto &company = document.root->GetTabView(0).GetScenario(0).GetCompany(0);
    // Stops here on a wrong count, because the checks below read the second year.
    ASSERT_EQ(company.YearCount(), 2);
    EXPECT_EQ(company.GetYear(0).yearNumber, 2028);
    EXPECT_EQ(company.GetYear(0).startMonth, 5);
    EXPECT_EQ(company.GetYear(0).monthCount, 7);
    EXPECT_EQ(company.GetYear(1).yearNumber, 2029);
    EXPECT_EQ(company.GetYear(1).startMonth, 0);
    EXPECT_EQ(company.GetYear(1).monthCount, 5);
    // June to October keep 600 to 1000. February to May fall before the new start and are dropped.
    // November and December are zero despite the 1100 and 1200 typed there, because those months
    // belonged to the second year, where nothing was entered.
    EXPECT_EQ(SalesOf(n, 0),
              (std::array<int64_t, 12>{0, 0, 0, 0, 0, 600, 700, 800, 900, 1000, 0, 0}));
    // The second year now covers January to May, so figures dropped from the first year would show
    // here if they had been carried over by calendar month.
    EXPECT_EQ(SalesOf(n, 1), (std::array<int64_t, 12>{}));
}

TEST_F(CliInputs, AmountsBeyondTheLimitAreRefusedAndTheFileStaysAsItWas)
{
    const std::string file = Path("example.cfs");
    struct Case
    {
        std::string field;
        std::string value;
        // Whether the amount is accepted; if not, the file must stay byte for byte the same.
        bool stored;
    };
    const std::string limit = std::to_string(Archive::kMoneyLimit);
    // The refused values include both ends of the 64-bit range, the numbers one step outside it,
    // which do not fit an int64_t at all, and the limit plus one on either side. The limit itself
    // is stored with either sign, so the bound is inclusive.
    const std::vector<Case> cases = {
        {"actual", "9223372036854775807", false},
        {"actual", "-9223372036854775807", false},
        {"actual", "-9223372036854775808", false},
        {"actual", "9223372036854775808", false},
        {"actual", "-9223372036854775809", false},
        {"expected", "9223372036854775000", false},
        {"percentage", "9223372036854775807", false},
        {"percentage", "-" + std::to_string(Archive::kMoneyLimit + 1), false},
        {"expected", std::to_string(Archive::kMoneyLimit + 1), false},
        {"expected", limit, true},
        {"percentage", "-" + limit, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field + " " + c.value);
        // Read again for each case, since an accepted case changes the file.
        const auto before = Bytes(file);
        const auto r =
            RunCli({"edit", file, "--set", "0", "0", "0", "0", "0", c.field, "4", c.value});
        if (!c.stored) {
            EXPECT_EQ(r.code, 1);
            EXPECT_NE(r.err.find(Archive::kMoneyLimitMessage), std::string::npos) << r.err;
            // The message has to state the limit as a figure, not just say that there is one.
            EXPECT_NE(r.err.find(limit), std::string::npos) << r.err;
            EXPECT_EQ(Bytes(file), before);
            continue;
        }
        ASSERT_EQ(r.code, 0) << r.err;
        const Storage::Document back = Storage::LoadDocumentFile(file);
        const auto &sales = dynamic_cast<const Item::CItem &>(
            back.root->GetTabView(0).GetScenario(0).GetCompany(0).GetYear(0).GetItem(0, 0));
        const auto &months = c.field == "expected" ? sales.expected : sales.percentage;
        // Compared as text, so the stored number must match what was typed, sign included.
        EXPECT_EQ(std::to_string(months[4]), c.value);
    }
}

TEST_F(CliInputs, AnImportBeyondTheLimitIsRefusedWithTheLimit)
{
    const std::string file = Path("example.cfs");
    const std::string ledgers = Path("big.csv");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // command reads it. The amount is 2,000,000,000,000,000 cents, which fits a 64-bit integer
    // easily; the refusal therefore comes from the limit and not from overflow.
    std::ofstream(ledgers) << "Ledger,Amount\nSales,20000000000000.00\n";
    const auto before = Bytes(file);
    const auto r =
        RunCli({"import", file, "--company", "0", "--year", "0", "--month", "0", "--package",
                "Generic", "--ledger-file", ledgers, "--match", "Sales=0:0"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(Archive::kMoneyLimitMessage), std::string::npos) << r.err;
    EXPECT_EQ(Bytes(file), before);
    // A dry run must fail in the same way and print no preview, so it cannot promise an import
    // that the real run would refuse.
    const auto dry =
        RunCli({"import", file, "--company", "0", "--year", "0", "--month", "0", "--package",
                "Generic", "--ledger-file", ledgers, "--match", "Sales=0:0", "--dry-run"});
    EXPECT_EQ(dry.code, 1);
    EXPECT_NE(dry.err.find(Archive::kMoneyLimitMessage), std::string::npos) << dry.err;
    EXPECT_TRUE(dry.out.empty()) << dry.out;
    // Within the limit the same ledger posts.
    const std::string fits = Path("fits.csv");
    std::ofstream(fits) << "Ledger,Amount\nSales,2000000000000.00\n";
    const auto posted =
        RunCli({"import", file, "--company", "0", "--year", "0", "--month", "0", "--package",
                "Generic", "--ledger-file", fits, "--match", "Sales=0:0"});
    EXPECT_EQ(posted.code, 0) << posted.err;
    // Loading again shows that the posted amount is one the data file can hold and give back.
    EXPECT_NO_THROW(Storage::LoadDocumentFile(file));
}

TEST_F(CliInputs, TheHighestIndexFindsNothingAndChangesNothing)
{
    const std::string file = Path("example.cfs");
    // The largest 32-bit signed integer. Adding one to it overflows, so a range check written as
    // index + 1 would go wrong exactly here.
    const std::string high = "2147483647";
    // The high index takes a different place in turn: options that select, positions in --set,
    // sources to copy from, and targets to merge, edit or remove. All are well-formed numbers, so
    // the expected code is 1 and not the usage code.
    const std::vector<std::vector<std::string>> commands = {
        {"statement", file, "--scenario", high},
        {"statement", file, "--company", high},
        {"statement", file, "--year", high},
        {"compare", file, file, "--scenario", high},
        {"compare", file, file, "--company", high},
        {"edit", file, "--hide-item", "0", "0", "--scenario", high},
        {"edit", file, "--unhide-item", "0", "0", "--company", high},
        {"edit", file, "--set", high, "0", "0", "0", "0", "expected", "0", "1"},
        {"edit", file, "--set", "0", high, "0", "0", "0", "expected", "0", "1"},
        {"edit", file, "--set", "0", "0", "0", "0", high, "expected", "0", "1"},
        {"edit", file, "--add-scenario", "X", "--copy-from", high},
        {"edit", file, "--add-company", "X", "--copy-from", high},
        {"edit", file, "--merge-item", "0", "0", high},
        {"edit", file, "--edit-scenario", high, "--name", "X"},
        {"edit", file, "--remove-company", high},
        {"edit", file, "--edit-year", high, "--months", "3"},
    };
    // One copy serves the whole loop, because none of the commands may change the file.
    const auto before = Bytes(file);
    for (const auto &command : commands) {
        std::string text;
        for (const auto &word : command)
            text += word + " ";
        const auto r = RunCli(command);
        EXPECT_EQ(r.code, 1) << text << r.err;
        EXPECT_EQ(Bytes(file), before) << text;
    }
    // The index must appear in the message as it was typed, not wrapped to a negative number.
    const auto copy = RunCli({"edit", file, "--add-scenario", "X", "--copy-from", high});
    EXPECT_NE(copy.err.find("there is no scenario 2147483647 to copy"), std::string::npos)
        << copy.err;
}

TEST_F(CliInputs, CompareTakesFiguresNearTheEndsOfTheRange)
{
    // Stored figures far apart: the differences, percentages and totals stay defined.
    Storage::Document document = Tools::ExampleWorkbook();
    // The figures are set in the model because the edit command refuses amounts this large.
    document.root->ForEachCompany([](Database::CCompany &company) {
        for (const auto &year : company.years) {
            auto &sales = dynamic_cast<Item::CItem &>(year->GetItem(0, 0));
            // Even months get -9e18 and odd months +9e18, close to the int64_t bounds of about
            // 9.22e18. Subtracting one from the other gives 18e18, which does not fit.
            for (size_t m = 0; m < 12; ++m)
                sales.expected[m] = m % 2 ? 9'000'000'000'000'000'000 : -9'000'000'000'000'000'000;
            // These all have the same sign, so they do not cancel out: two months already add up
            // to 18e18.
            year->GetBank()->expectedAdjustment.fill(9'000'000'000'000'000'000);
        }
    });
    const std::string overflow = Path("overflow.cfs");
    Storage::SaveDocumentFile(document, overflow);
    // Both orders are run, so the extreme figures serve once as the current side and once as the
    // baseline.
    for (const auto &pair :
         {std::pair{overflow, Path("example.cfs")}, std::pair{Path("example.cfs"), overflow}}) {
        for (const char *format : {"text", "json"}) {
            const auto r = RunCli({"compare", pair.first, pair.second, "--format", format});
            // Success is all that is checked; the figures printed for such amounts are not pinned.
            EXPECT_EQ(r.code, 0) << r.err;
        }
    }
}

TEST_F(CliInputs, EveryCommandPrintsItsUsageOnHelp)
{
    for (const char *command : {"new", "resave", "dump", "synth", "ledgers", "statement", "compare",
                                "import", "export", "edit"}) {
        for (const char *help : {"--help", "-h"}) {
            const auto r = RunCli({command, help});
            EXPECT_EQ(r.code, 0) << command << " " << r.err;
            // The text must begin with the usage line for this very command, and the space after
            // the name rules out a longer word that starts the same way. Help that was asked for
            // goes to standard output with code 0, and standard error stays empty.
            EXPECT_EQ(r.out.rfind(std::string("usage: flowmere-cli ") + command + " ", 0), 0)
                << r.out;
            EXPECT_TRUE(r.err.empty()) << r.err;
        }
    }
}

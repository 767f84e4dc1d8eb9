// flowmere-cli compare: one pair of workbooks pinned, and the failures.
#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "../support/jsonvalue.h"
#include "../support/runcli.h"
#include "model/items.h"
#include "model/workbook.h"
#include "storage/datafile.h"
#include "storage/newdocument.h"

namespace {

using TestSupport::RunCli;

// Builds three small workbooks once for the suite, then compares them in text and JSON and through
// commands that must fail. Save writes the same three-month layout each time with different
// amounts, and the tests only read the files, so they can run in any order. These constants are
// positions in the twelve-month arrays, which count calendar months from January as 0 whatever
// month the year starts in.
constexpr int kNovember = 10;
constexpr int kDecember = 11;

// A budget and the workbook with November posted (October to December 2025, no tax): Sales and
// Rent are higher, and the December phone bill moved from "Phone" to a new item "Mobile".
class CompareCommand : public testing::Test
{
protected:
    // Runs once before the first test, because no test changes the files. The shared random number
    // keeps the names apart from those of another run.
    static void SetUpTestSuite()
    {
        const std::string unique = std::to_string(std::random_device()());
        const auto folder = std::filesystem::path(testing::TempDir());
        s_budget = (folder / ("budget-" + unique + ".cfs")).string();
        s_actual = (folder / ("actual-" + unique + ".cfs")).string();
        s_later = (folder / ("later-" + unique + ".cfs")).string();
        Save(s_budget, u"Phone", 100000, 50000, 4000, 2025);
        Save(s_actual, u"Mobile", 120000, 60000, 3000, 2025);
        // The same months two years later, so this workbook overlaps neither of the others and
        // triggers the no-common-month failure.
        Save(s_later, u"Phone", 0, 0, 0, 2027);
    }
    static void TearDownTestSuite()
    {
        for (const std::string &path : {s_budget, s_actual, s_later})
            std::filesystem::remove(path);
    }

    // Amounts are in cents: sales of 100000 print as 1000.00. Sales and rent land in November and
    // the phone bill in December, which leaves October at zero in all three files.
    static void Save(const std::string &path, const char16_t *phone, int64_t sales, int64_t rent,
                     int64_t phoneBill, int yearNumber)
    {
        Storage::Document document;
        Storage::NewDocument(document, 9, {2026, 3, 15});
        Database::CPERT &root = *document.root;
        // Replaces the dates that came from the new document with October to December of the
        // requested year, so the date passed above does not decide which months are compared.
        root.ForEachYear([yearNumber](Database::CYear &year) {
            year.yearNumber = yearNumber;
            year.startMonth = 9;
            year.monthCount = 3;
        });
        // The order of these calls fixes the indexes used below: Sales is income 0, Rent is
        // expense 0 and the phone item is expense 1.
        root.AddItem(u"Sales", Item::kIncome);
        root.AddItem(u"Rent", Item::kExpense);
        root.AddItem(phone, Item::kExpense);
        Database::CYear &year = root.GetTabView(0).GetScenario(0).GetCompany(0).GetYear(0);
        // The cast is to a reference, so an item of another type throws std::bad_cast here instead
        // of being written to as if it were a CItem.
        const auto item = [&year](int kind, int index) -> Item::CItem & {
            return dynamic_cast<Item::CItem &>(year.GetItem(kind, index));
        };
        item(Item::kIncome, 0).expected[kNovember] = sales;
        item(Item::kExpense, 0).expected[kNovember] = rent;
        item(Item::kExpense, 1).expected[kDecember] = phoneBill;
        Storage::SaveDocumentFile(document, path);
    }

    static std::string s_budget, s_actual, s_later;
};

std::string CompareCommand::s_budget, CompareCommand::s_actual, CompareCommand::s_later;

TEST_F(CompareCommand, PrintsTheDifferencesFromTheBaseline)
{
    // The current workbook comes first and the baseline second; swapping them would reverse the
    // signs.
    const auto r = RunCli({"compare", s_actual, s_budget});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The whole text is pinned, column widths included. Budgeted expenses are 500.00 + 40.00 =
    // 540.00 and actual ones 600.00 + 30.00 = 630.00, so the total rises by 90.00. That is 16.666
    // percent, printed as 16.66 because it is cut off, not rounded. The net goes from 460.00 to
    // 570.00, up 110.00 or 23.91 percent. Mobile has no percentage because its baseline is zero.
    // November's 100.00 carries into December's opening balance, which closes 110.00 higher.
    EXPECT_EQ(r.out,
              "No Tax\n"
              "Scenario 1 / Company 1 / 2025\n"
              "Differences from "
                  + s_budget
                  + " (current - baseline)\n"
                    "\n"
                    "Description                 Oct     Nov     Dec     Total          %\n"
                    "INCOME\n"
                    "Sales                         0 +200.00       0   +200.00    +20.00%\n"
                    "Total Income                  0 +200.00       0   +200.00    +20.00%\n"
                    "EXPENSES\n"
                    "Rent                          0 +100.00       0   +100.00    +20.00%\n"
                    "Mobile (added)                0       0  +30.00    +30.00\n"
                    "Phone (removed)               0       0 (40.00)   (40.00)   -100.00%\n"
                    "Total Expenses                0 +100.00 (10.00)    +90.00    +16.66%\n"
                    "NET SURPLUS BEFORE INTEREST   0 +100.00  +10.00   +110.00    +23.91%\n"
                    "INTEREST\n"
                    "O/D Interest                  0       0       0         0\n"
                    "Total Interest                0       0       0         0\n"
                    "NET SURPLUS                   0 +100.00  +10.00   +110.00    +23.91%\n"
                    "Bank A/C\n"
                    "Opening Balance               0       0 +100.00         0\n"
                    "Net Movement                  0 +100.00  +10.00   +110.00    +23.91%\n"
                    "Adjustments                   0       0       0         0\n"
                    "Closing Bank Balance          0 +100.00 +110.00   +110.00    +23.91%\n"
                    "O/D Limit                     0       0       0         0\n");
}

TEST_F(CompareCommand, JsonGivesBothFiguresAndTheVerdict)
{
    const auto r = RunCli({"compare", s_actual, s_budget, "--format", "json"});
    ASSERT_EQ(r.code, 0) << r.err;
    const TestJson::Value json = TestJson::Parse(r.out);
    EXPECT_EQ(json["months"].Items().size(), 3u);
    EXPECT_EQ(json["months"][0u]["year"].Number(), 2025);
    EXPECT_EQ(json["months"][0u]["month"].Number(), 9);
    // Lines are counted with their headings: INCOME 0, Sales 1, Total Income 2, EXPENSES 3, Rent
    // 4, Mobile 5, Phone 6.
    const TestJson::Value &rent = json["lines"][4u];
    EXPECT_EQ(rent["label"].String(), "Rent");
    EXPECT_EQ(rent["status"].String(), "matched");
    // Months are positions in the compared range, not calendar numbers: 0 is October, so 1 is
    // November.
    const TestJson::Value &november = rent["months"][1u];
    EXPECT_EQ(november["current"].Number(), 60000);
    EXPECT_EQ(november["baseline"].Number(), 50000);
    EXPECT_EQ(november["difference"].Number(), 10000);
    // Percentages are in hundredths: 10000 on a baseline of 50000 is 20.00 percent, given as 2000.
    EXPECT_EQ(november["percent"].Number(), 2000);
    // The verdict takes the kind of line into account, so a rise in an expense is unfavourable
    // although the difference is positive.
    EXPECT_EQ(november["verdict"].String(), "unfavourable");
    EXPECT_EQ(json["lines"][6u]["status"].String(), "removed");
}

TEST_F(CompareCommand, FailsPlainly)
{
    struct Case
    {
        std::vector<std::string> args;
        int code;
        std::string err; // the start of standard error
    };
    // Built on the unique budget name, so no such file exists.
    const std::string missing = s_budget + ".missing";
    // Code 2 is for a command line that is wrong in itself, code 1 for one that fails on the
    // files. The messages for code 1 name the file at fault: the baseline when it is missing or
    // shares no month, the current workbook when it lacks the company.
    const std::vector<Case> cases = {
        {{"compare", s_actual}, 2, "flowmere-cli: compare takes the current and the baseline"},
        {{"compare", s_actual, s_budget, "--format", "xml"}, 2, "flowmere-cli: --format is"},
        {{"compare", s_actual, missing}, 1, "flowmere-cli: " + missing + ": "},
        {{"compare", s_actual, s_later},
         1,
         "flowmere-cli: " + s_later + ": The workbooks have no month in common.\n"},
        {{"compare", s_actual, s_budget, "--company", "3"},
         1,
         "flowmere-cli: " + s_actual + ": There is no company 3\n"},
    };
    for (const Case &c : cases) {
        const auto r = RunCli(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.back();
        EXPECT_EQ(r.out, "") << c.args.back();
        // Compares just the expected beginning, since the reason after a missing file's name is
        // not pinned.
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << r.err;
    }
}

} // namespace

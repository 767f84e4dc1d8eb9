// flowmere-cli statement: its arguments, failures and the three output forms.
#include <filesystem>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "../support/runcli.h"
#include "cli/cli.h"
#include "model/items.h"
#include "model/workbook.h"
#include "storage/datafile.h"
#include "storage/newdocument.h"

namespace {

using Result = TestSupport::CliResult;
using TestSupport::RunCli;

// getline removes the "\n" but keeps a "\r" before it, which is why the CSV checks expect lines
// ending in "\r".
std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Blank cells leave no word behind, so positions depend on the row: one without a tax code has its
// first month straight after the label, and each word of the label takes a place of its own.
std::vector<std::string> Words(const std::string &line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// A new region-0 workbook (GST) whose year runs July to December, with a sale and a rent
// in August in scenario 0, company 0.
class StatementCommand : public testing::Test
{
protected:
    // Runs once for all the tests here, which then share the saved file, so a test that changed it
    // would affect the others.
    static void SetUpTestSuite()
    {
        Storage::Document document;
        Storage::NewDocument(document, 0, {2024, 5, 1});
        Database::CPERT &root = *document.root;
        root.ForEachYear([](Database::CYear &year) {
            // Months count from 0 for January: 6 is July, and six months reach December. Index 7
            // below is therefore August.
            year.startMonth = 6;
            year.monthCount = 6;
        });
        root.AddItem(u"Sales", Item::kIncome);
        root.AddItem(u"Rent, Office", Item::kExpense);
        Database::CYear &year = root.GetTabView(0).GetScenario(0).GetCompany(0).GetYear(0);
        // The casts are to references, so an item of another type throws instead of giving a null
        // pointer. Slot 0 is the item just added to each section.
        auto &sales = dynamic_cast<Item::CItem &>(year.GetItem(Item::kIncome, 0));
        // Amounts here are in cents: 123456 is shown as 1,234.56.
        sales.expected[7] = 123456;
        sales.SetTaxRate(0, 1);
        dynamic_cast<Item::CItem &>(year.GetItem(Item::kExpense, 0)).expected[7] = 200000;
        // ctest runs each test in its own process, side by side: each needs its own file.
        const std::string unique = std::to_string(std::random_device()());
        s_path =
            (std::filesystem::path(testing::TempDir()) / ("statement-" + unique + ".cfs")).string();
        Storage::SaveDocumentFile(document, s_path);
    }
    static void TearDownTestSuite() { std::filesystem::remove(s_path); }

    static Result Statement(std::vector<std::string> options)
    {
        options.insert(options.begin(), {"statement", s_path});
        return RunCli(options);
    }
    // Returns the first line that starts with the label, either at the margin or indented by two
    // blanks, or an empty string if there is none. Since only the start is compared, "Sales" does
    // not pick up the tax row "on Sales".
    static std::string Row(const std::string &text, const std::string &label)
    {
        for (const std::string &line : Lines(text)) {
            if (line.rfind(label, 0) == 0 || line.rfind("  " + label, 0) == 0)
                return line;
        }
        return {};
    }

    static inline std::string s_path;
};

TEST_F(StatementCommand, UsageErrorsExitTwoWithNothingOnStdout)
{
    // Besides a missing or extra file, these cover an unknown format, opposite switches given
    // together, a year that is no number and an option the command does not have.
    const std::vector<std::vector<std::string>> cases = {
        {"statement"},
        {"statement", s_path, s_path},
        {"statement", s_path, "--format", "xml"},
        {"statement", s_path, "--cents", "--no-cents"},
        {"statement", s_path, "--percentage", "--no-percentage"},
        {"statement", s_path, "--year", "first"},
        {"statement", s_path, "--tab", "1"},
    };
    for (const auto &args : cases) {
        const Result r = RunCli(args);
        EXPECT_EQ(r.code, Cli::ExitUsage) << args.back();
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("usage: flowmere-cli"), std::string::npos);
    }
}

TEST_F(StatementCommand, FailuresGiveOneLineNamingTheSubject)
{
    struct Case
    {
        std::vector<std::string> options;
        std::string err;
    };
    // Scenario -1 and company -1 ask for consolidated figures, so the negative scenario tried here
    // is -2; for a year, -1 is already out of range. 99999999999 exceeds 32 bits and must be
    // repeated in full, neither cut short nor rejected as a malformed number.
    const std::vector<Case> cases = {
        {{"--scenario", "1"}, "flowmere-cli: scenario 1: Not Found\n"},
        {{"--scenario", "-2"}, "flowmere-cli: scenario -2: Not Found\n"},
        {{"--company", "1"}, "flowmere-cli: company 1: Not Found\n"},
        {{"--year", "1"}, "flowmere-cli: year 1: Not Found\n"},
        {{"--year", "-1"}, "flowmere-cli: year -1: Not Found\n"},
        {{"--year", "99999999999"}, "flowmere-cli: year 99999999999: Not Found\n"},
    };
    for (const Case &c : cases) {
        const Result r = Statement(c.options);
        EXPECT_EQ(r.code, Cli::ExitFailed);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
    const std::string missing = (std::filesystem::path(testing::TempDir()) / "none.cfs").string();
    const Result r = RunCli({"statement", missing});
    EXPECT_EQ(r.code, Cli::ExitFailed);
    EXPECT_EQ(r.out, "");
    // Only the start is compared; the line count below makes sure that the rest stays on the same
    // line.
    EXPECT_EQ(r.err.rfind("flowmere-cli: " + missing + ": ", 0), 0u) << r.err;
    EXPECT_EQ(Lines(r.err).size(), 1u);
}

TEST_F(StatementCommand, TextShowsTheYearsMonthsInOrderThenTotalAndPercentage)
{
    const Result r = Statement({});
    ASSERT_EQ(r.code, Cli::ExitOk) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Figures are GST EXCLUSIVE");
    // The names count from 1, while the options count from 0: this is scenario 0, company 0.
    EXPECT_EQ(lines[1], "Scenario 1 / Company 1 / 2025");
    EXPECT_EQ(Words(lines[3]),
              (std::vector<std::string>{"Description", "GST", "Jul", "Aug", "Sep", "Oct", "Nov",
                                        "Dec", "Total", "%"}));
    EXPECT_EQ(Words(Row(r.out, "Sales")),
              (std::vector<std::string>{"Sales", "S", "-", "1,234.56", "-", "-", "-", "-",
                                        "1,234.56", "100.00"}));
    // Amounts line up under their headings (with the blank that stands for a bracket).
    EXPECT_EQ(Row(r.out, "Sales").find("1,234.56 ") + 9, lines[3].find("Aug") + 3);
}

// The file holds only what was typed: tax, its payment, balances and the income base that
// percentages are taken of all come from the recalculation.
TEST_F(StatementCommand, RecalculatesBeforeBuilding)
{
    const Result r = Statement({});
    ASSERT_EQ(r.code, Cli::ExitOk) << r.err;
    // Tax is 15% of 1,234.56 = 185.184, kept as 185.18. Its share of income is 185.18 / 1,234.56 =
    // 14.9997%, and the expected 14.99 shows that percentages are cut off, not rounded.
    EXPECT_EQ(Words(Row(r.out, "on Sales")),
              (std::vector<std::string>{"on", "Sales", "-", "185.18", "-", "-", "-", "-", "185.18",
                                        "14.99"}));
    // The label is one word and the row has no tax code, so word 1 is July and word 4 is October.
    EXPECT_EQ(Words(Row(r.out, "Payments"))[4], "(185.18)"); // paid in October
    // August: 1,234.56 + 185.18 - 2,000.00 = -580.26. September repeats it, and paying the tax in
    // October brings it to -580.26 - 185.18 = -765.44. The Total column shows the balance at the
    // end of the year, not a sum of the months.
    EXPECT_EQ(Words(Row(r.out, "Closing Bank Balance")),
              (std::vector<std::string>{"Closing", "Bank", "Balance", "-", "(580.26)!", "(580.26)!",
                                        "(765.44)!", "(765.44)!", "(765.44)!", "(765.44)!"}));
    EXPECT_EQ(Lines(r.out).back(), "! below the overdraft limit");
}

TEST_F(StatementCommand, TotalsAndSubtotalsAreRuledOff)
{
    const auto lines = Lines(Statement({}).out);
    // Starts at 1 because each total is checked against the line above it.
    for (size_t i = 1; i < lines.size(); ++i) {
        const bool total = lines[i].rfind("Total ", 0) == 0;
        const bool subtotal = lines[i].rfind("NET ", 0) == 0;
        if (!total && !subtotal)
            continue;
        const std::vector<std::string> rule = Words(lines[i - 1]);
        ASSERT_FALSE(rule.empty()) << lines[i];
        // The rule's first word must consist of one character alone: "=" above a NET line, "-"
        // above a Total line.
        EXPECT_EQ(rule.front().find_first_not_of(subtotal ? '=' : '-'), std::string::npos)
            << lines[i];
    }
}

TEST_F(StatementCommand, OptionsOverrideTheWorkbooksDisplaySettings)
{
    struct Case
    {
        std::vector<std::string> options;
        std::string net; // NET SURPLUS BEFORE INTEREST in August
        bool percentage;
    };
    // The first case shows the workbook's own settings: cents, brackets and percentage all on. The
    // last one sets the same values explicitly and must give the same result. The figure is
    // 1,234.56 - 2,000.00 = -765.44.
    const std::vector<Case> cases = {
        {{}, "(765.44)", true},
        {{"--no-cents"}, "(765)", true},
        {{"--no-brackets"}, "-765.44", true},
        {{"--no-percentage", "--no-brackets", "--no-cents"}, "-765", false},
        {{"--cents", "--brackets", "--percentage"}, "(765.44)", true},
    };
    for (const Case &c : cases) {
        const Result r = Statement(c.options);
        ASSERT_EQ(r.code, Cli::ExitOk) << r.err;
        const auto words = Words(Row(r.out, "NET SURPLUS BEFORE INTEREST"));
        // The label takes words 0 to 3 and July is word 4, so August is word 5. This check keeps
        // that index in range.
        ASSERT_GT(words.size(), 5u);
        EXPECT_EQ(words[5], c.net);
        // The percentage is the last column when shown; without it, the headings end with "Total".
        EXPECT_EQ(Words(Lines(r.out)[3]).back() == "%", c.percentage);
    }
}

TEST_F(StatementCommand, ConsolidatedStatementsHaveNoTaxCodeColumn)
{
    const Result r = Statement({"--scenario", "-1", "--company", "-1"});
    ASSERT_EQ(r.code, Cli::ExitOk) << r.err;
    EXPECT_EQ(Lines(r.out)[1], "Consolidated / Consolidated / 2025");
    // In a single company's statement the second heading is "GST"; here the first month takes its
    // place.
    EXPECT_EQ(Words(Lines(r.out)[3])[1], "Jul");
}

TEST_F(StatementCommand, CsvHasTheSameColumnsQuotedWhereNeeded)
{
    const Result r = Statement({"--format", "csv"});
    ASSERT_EQ(r.code, Cli::ExitOk) << r.err;
    const auto lines = Lines(r.out);
    // The CSV form has no caption or names above the headings. A section title still fills all ten
    // columns, hence its nine commas.
    EXPECT_EQ(lines[0], "Description,GST,Jul,Aug,Sep,Oct,Nov,Dec,Total,%\r");
    EXPECT_EQ(lines[1], "INCOME,,,,,,,,,\r");
    // Quotes appear only where a field holds a comma: 1,234.56 needs them, as does the label
    // "Rent, Office" below, but "Sales" does not.
    EXPECT_EQ(lines[2].rfind("Sales,S,-,\"1,234.56\",-,-,-,-,\"1,234.56\",", 0), 0u) << lines[2];
    EXPECT_NE(r.out.find("\r\n\"Rent, Office\",,-,\"2,000.00\","), std::string::npos);
}

TEST_F(StatementCommand, JsonKeepsEveryMonthAndTheTexts)
{
    const Result r = Statement({"--format", "json", "--no-brackets"});
    ASSERT_EQ(r.code, Cli::ExitOk) << r.err;
    // Unlike the other two forms, monthly has twelve entries counted from January whatever the
    // year's first month, so August's 123456 stands at index 7. Figures are plain cents, and a
    // title row has slot -1 because it belongs to no item.
    EXPECT_EQ(
        r.out.rfind("{\"caption\":\"Figures are GST EXCLUSIVE\",\"lines\":["
                    "{\"kind\":\"SectionTitle\",\"section\":0,\"slot\":-1,\"label\":\"INCOME\"},"
                    "{\"kind\":\"ItemRow\",\"section\":0,\"slot\":0,\"label\":\"Sales\","
                    "\"taxCode\":\"S\",\"monthly\":[0,0,0,0,0,0,0,123456,0,0,0,0],"
                    "\"total\":123456,\"percentageBase\":123456,",
                    0),
        0u)
        << r.out.substr(0, 400);
    // The formatted texts follow the display options even in JSON: with --no-brackets, "1,234.56"
    // has no trailing blank reserved for a bracket.
    EXPECT_NE(r.out.find("\"warningMonths\":[false,false,false,false,false,false,false,false,"
                         "false,false,false,false],\"warningTotal\":false,\"text\":{\"monthly\":["
                         "\"-  \",\"-  \",\"-  \",\"-  \",\"-  \",\"-  \",\"-  \",\"1,234.56\","),
              std::string::npos);
    // The lines, then the lowest balance ahead, the funding need and the scenarios (none for
    // a workbook of one scenario) close the one document.
    EXPECT_NE(r.out.find("}],\"lowestBalance\":{\"year\":"), std::string::npos);
    EXPECT_NE(r.out.find("},\"fundingNeed\":{\"belowZero\":{\"amount\":"), std::string::npos);
    // 18 is the length of the expected ending, including the newline that closes the document.
    EXPECT_EQ(r.out.substr(r.out.size() - 18), "},\"scenarios\":[]}\n");
}

} // namespace

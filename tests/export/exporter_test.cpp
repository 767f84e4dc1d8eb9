// The whole export: which sheets in which order, the progress it reports, cancelling, and
// what is left on disk when the file cannot be written.
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "storage/synthetic.h"
#include "workbook_fixture.h"
#include "zipmembers.h"

using namespace ExportFixture;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder of its own and a record of the progress calls. The folder name
// joins the process id and the test name, so tests running at the same time in separate processes
// do not share files.
class ExportTest : public testing::Test
{
protected:
    ExportTest()
    {
        folder = fs::temp_directory_path()
            / ("flowmere-export-" + std::to_string(::getpid()) + "-"
               + testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left, since the tests compare
        // the folder's full contents.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~ExportTest() override { fs::remove_all(folder); }

    // The result holds a bare pointer to the book's root and a callback that captures this, so
    // both the book and the fixture must outlive the export. Calls append to steps, which is not
    // cleared here.
    Database::CExcelThreadData Data(const Book &book)
    {
        return {book.root.get(), -1,
                [this](int position, int range) { steps.emplace_back(position, range); }};
    }
    // Names only, in the unspecified order of directory_iterator; sort them before expecting more
    // than one.
    std::vector<fs::path> Files() const
    {
        std::vector<fs::path> files;
        for (const auto &entry : fs::directory_iterator(folder))
            files.push_back(entry.path().filename());
        return files;
    }
    // Reads the first four bytes, to compare with "PK\3\4", which opens a zip file and so an xlsx.
    // If the file is missing or short, the unread bytes stay zero and the comparison fails.
    static std::string Head(const fs::path &file)
    {
        std::ifstream in(file, std::ios::binary);
        std::string head(4, '\0');
        in.read(head.data(), 4);
        return head;
    }

    fs::path folder;
    std::vector<std::pair<int, int>> steps;
};

TEST_F(ExportTest, ConsolidatedSheetsComeFirstWhenThereAreSeveral)
{
    Book book;
    book.root->AddCompany(u"Beta", 1.0, 0);
    book.root->AddCompany(u"Gamma", 1.0, 0);
    book.root->AddScenario(u"Worst", 1, 0);
    // Hidden ones are exported like the others.
    book.root->SetCompanyHidden(1, true);
    book.root->SetScenarioHidden(0, true);
    const auto plan = Export::PlanSheets(*book.root);
    // Two scenarios and three companies each gain a consolidated entry, and there is one year: 3 x
    // 4 x 1 = 12 sheets.
    ASSERT_EQ(plan.size(), 12u);
    EXPECT_EQ(Export::SheetCount(*book.root), 12);
    std::vector<std::tuple<int, int, int>> order;
    for (const auto &sheet : plan)
        order.emplace_back(sheet.scenario, sheet.company, sheet.year);
    // -1 stands for consolidated. Companies vary within a scenario, and the consolidated entry
    // leads at both levels.
    const std::vector<std::tuple<int, int, int>> expected = {
        {-1, -1, 0}, {-1, 0, 0}, {-1, 1, 0}, {-1, 2, 0}, {0, -1, 0}, {0, 0, 0},
        {0, 1, 0},   {0, 2, 0},  {1, -1, 0}, {1, 0, 0},  {1, 1, 0},  {1, 2, 0}};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(plan[0].name, u"2026;Consolidated;Consolidated");
    EXPECT_EQ(plan[6].name, u"2026;Base;Beta");

    const fs::path out = folder / "book.xlsx";
    EXPECT_EQ(Export::ExportWorkbook(Data(book), out), Export::ExportStatus::Done);
    EXPECT_EQ(Head(out), std::string("PK\3\4"));
    // The range is the 12 sheets plus 3 further steps, 15, and the report starts at 0, which makes
    // 16 calls.
    ASSERT_EQ(steps.size(), 16u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(steps[size_t(i)], std::make_pair(i, 15));
    // The finished file is alone in the folder, so no working file is left beside it.
    EXPECT_EQ(Files(), std::vector<fs::path>{"book.xlsx"});
}

TEST_F(ExportTest, OneScenarioAndCompanyHaveNoConsolidatedSheets)
{
    Book book;
    book.root->AddYear(2027, 3, 12, 1);
    book.root->AddYear(2028, 3, 12, 1);
    const auto plan = Export::PlanSheets(*book.root);
    // With a single scenario and company a consolidated sheet would add nothing, so the count is
    // just the three years.
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan[2].name, u"2028;Base;Acme Ltd");
    EXPECT_EQ(plan[2].year, 2);
    EXPECT_EQ(Export::ExportWorkbook(Data(book), folder / "years.xlsx"),
              Export::ExportStatus::Done);
    // Three sheets plus the 3 further steps.
    EXPECT_EQ(steps.back(), std::make_pair(6, 6));
}

TEST_F(ExportTest, WorkbookWithoutYearsStillGivesAFile)
{
    // Built by hand because the Book fixture comes with a year. Only the consolidated scenario and
    // company are added.
    Database::CPERT root;
    root.AddTabView(u"Default", 0);
    root.AddScenario(u"Consolidated", 0, 0);
    root.AddCompany(u"Consolidated", 1.0, 0);
    Database::CExcelThreadData data{&root, -1, [this](int p, int r) { steps.emplace_back(p, r); }};
    EXPECT_EQ(Export::ExportWorkbook(data, folder / "empty.xlsx"), Export::ExportStatus::Done);
    // With no sheets the range is just the 3 further steps, and the report still runs from 0 to
    // the end.
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(Head(folder / "empty.xlsx"), std::string("PK\3\4"));
}

TEST_F(ExportTest, RepeatedNamesAreMadeUnique)
{
    Book book;
    book.root->EditScenario(0, u"Optimistic growth scenario A", 1, true);
    book.root->AddScenario(u"Optimistic growth scenario B", 1, 0);
    const auto plan = Export::PlanSheets(*book.root);
    ASSERT_EQ(plan.size(), 3u);
    // Excel allows 31 characters in a sheet name. The cut falls just before the " A" and " B" that
    // tell the scenarios apart, so both would get the same name. The second gives up four more
    // characters to fit " (2)" within the limit.
    EXPECT_EQ(plan[1].name, u"2026;Optimistic growth scenario");
    EXPECT_EQ(plan[2].name, u"2026;Optimistic growth scen (2)");
}

TEST_F(ExportTest, SheetsLaidOutOnSeveralThreadsGiveTheSameFile)
{
    // Taxes, investments, loans and consolidated sheets: every kind of cell and format.
    Storage::Document document = Storage::SynthesizeWorkbook({3, 2, 2, 6, 7});
    document.root->Recalculate();
    std::map<std::string, std::string> first;
    // The single-threaded run comes first and becomes the reference for the runs with 2 and 8
    // threads.
    for (const int threads : {1, 2, 8}) {
        const fs::path out = folder / ("threads-" + std::to_string(threads) + ".xlsx");
        Database::CExcelThreadData data{document.root.get(), document.lastModified,
                                        [this](int p, int r) { steps.emplace_back(p, r); },
                                        threads};
        // The vector belongs to the fixture and would otherwise carry the previous run's steps
        // into the count below.
        steps.clear();
        ASSERT_EQ(Export::ExportWorkbook(data, out), Export::ExportStatus::Done);
        // The progress still comes from one thread, a step per sheet in order.
        const int range = Export::SheetCount(*document.root) + 3;
        ASSERT_EQ(steps.size(), size_t(range) + 1);
        for (size_t i = 0; i < steps.size(); ++i)
            EXPECT_EQ(steps[i], std::make_pair(int(i), range));
        std::map<std::string, std::string> members = Members(out);
        members.erase("docProps/core.xml"); // the time it was written
        // There must be more members than sheets, because the workbook has parts besides its
        // sheets. This also keeps two empty maps from passing as equal.
        ASSERT_GT(members.size(), size_t(Export::SheetCount(*document.root)));
        if (first.empty())
            first = std::move(members);
        else
            EXPECT_TRUE(members == first) << threads << " threads";
    }
}

TEST_F(ExportTest, CancellingLeavesNoFileAndKeepsTheOldOne)
{
    Book book;
    book.root->AddYear(2027, 3, 12, 1);
    book.root->AddYear(2028, 3, 12, 1);
    const fs::path out = folder / "kept.xlsx";
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // the export begins.
    std::ofstream(out) << "old";
    std::stop_source stop;
    // The stop is requested from inside the progress callback, which makes the moment of
    // cancelling the same in each run.
    Database::CExcelThreadData data{book.root.get(), -1, [&](int position, int) {
                                        if (position == 3) // after the first sheet
                                            stop.request_stop();
                                    }};
    EXPECT_EQ(Export::ExportWorkbook(data, out, stop.get_token()), Export::ExportStatus::Cancelled);
    // Only the old file is listed, so the cancelled export removed what it had begun, and the read
    // below shows that the old contents were not touched.
    EXPECT_EQ(Files(), std::vector<fs::path>{"kept.xlsx"});
    std::ifstream in(out);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
}

TEST_F(ExportTest, FileThatCannotBeWrittenIsOneErrorAndNoFile)
{
    Book book;
    try {
        // The parent folder does not exist, so the file cannot be created. The error must carry
        // the system's reason after the fixed text.
        Export::ExportWorkbook(Data(book), folder / "missing" / "book.xlsx");
        FAIL() << "no error";
    } catch (const Export::ExportError &e) {
        EXPECT_STREQ(e.what(), "Could not write the file: No such file or directory");
    }
    EXPECT_TRUE(Files().empty());

    // A folder in the way of the file: the rename fails at the end, the folder stays.
    fs::create_directories(folder / "taken.xlsx" / "inside");
    EXPECT_THROW(Export::ExportWorkbook(Data(book), folder / "taken.xlsx"), Export::ExportError);
    // Just the folder is listed, so the file written before the failed rename was cleaned up.
    EXPECT_EQ(Files(), std::vector<fs::path>{"taken.xlsx"});
    EXPECT_TRUE(fs::is_directory(folder / "taken.xlsx" / "inside"));
}

} // namespace

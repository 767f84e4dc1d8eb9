#include "model/editcommands.h"
#include "model/items.h"
#include "model/workbook.h"
#include "storage/datafile.h"
#include "storage/edithistory.h"
#include "storage/newdocument.h"
#include "storage/synthetic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

using Storage::Document;
using Storage::EditHistory;

// One random editing command with random arguments; most are valid, some are refused.
std::string RandomCommand(Database::CPERT &root, std::mt19937 &random)
{
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const int scenarios = root.ScenarioCount();
    const int companies = root.CompanyCount();
    const int years = root.YearCount();
    const int kinds[] = {0, 1, 2, 4, 5, 6, 9, 10};
    const int kind = kinds[pick(0, 7)];
    const int items = root.ItemCount(kind);
    switch (pick(0, 15)) {
    case 0:
        Edit::AddScenario(root, u"Scenario", pick(0, 100), pick(0, scenarios));
        return "Add Scenario";
    case 1:
        Edit::EditScenario(root, pick(0, scenarios - 1), u"Renamed", pick(0, 100));
        return "Edit Scenario";
    case 2:
        Edit::RemoveScenario(root, pick(0, scenarios - 1));
        return "Remove Scenario";
    case 3:
        Edit::AddCompany(root, u"Company", pick(0, companies));
        return "Add Company";
    case 4:
        Edit::EditCompany(root, pick(0, companies - 1), u"Renamed");
        return "Edit Company";
    case 5:
        Edit::RemoveCompany(root, pick(0, companies - 1));
        return "Remove Company";
    case 6:
        if (years < 6)
            Edit::AddYear(root, pick(1, 12), pick(0, 1));
        return "Add Year";
    case 7:
        Edit::EditYear(root, pick(0, 1) ? years - 1 : 0, std::nullopt, std::nullopt, pick(1, 12));
        return "Edit Year";
    case 8:
        Edit::RemoveYear(root, pick(0, 1) ? years - 1 : 0);
        return "Remove Year";
    case 9:
        Edit::AddItem(root, u"Item", kind);
        return "Add Item";
    case 10:
        Edit::DeleteItem(root, kind, pick(0, items));
        return "Delete Item";
    case 11:
        Edit::MergeItem(root, kind, pick(0, items), pick(0, items));
        return "Merge Item";
    case 12:
        Edit::HideItem(root,
                       {pick(-1, scenarios - 1), pick(-1, companies - 1), pick(0, years - 1), kind,
                        pick(0, items)},
                       {pick(0, 1) == 1, pick(0, 1) == 1, pick(0, 1) == 1});
        return "Hide Item";
    case 13:
        Edit::UnhideItem(root,
                         {pick(-1, scenarios - 1), pick(-1, companies - 1), pick(0, years - 1),
                          kind, pick(0, items)},
                         {true, pick(0, 1) == 1, pick(0, 1) == 1});
        return "Unhide Item";
    case 14:
        root.showCents = 1 - root.showCents;
        return "Display Options";
    default: {
        // One figure typed into one company.
        auto &year = root.GetTabView(0)
                         .GetScenario(pick(0, scenarios - 1))
                         .GetCompany(pick(0, companies - 1))
                         .GetYear(pick(0, years - 1));
        year.GetBank()->expectedAdjustment[size_t(pick(0, 11))] = pick(1, 99999);
        return "Edit Item";
    }
    }
}

std::vector<Document> SampleDocuments()
{
    std::vector<Document> documents;
    Document fresh;
    Storage::NewDocument(fresh, 0, {2026, 3, 15});
    documents.push_back(std::move(fresh));
    documents.push_back(Storage::SynthesizeWorkbook({2, 2, 2, 3, 7}));
    const std::filesystem::path example =
        std::filesystem::path(FLOWMERE_SOURCE_DIR) / "examples" / "example.cfs";
    if (std::filesystem::exists(example))
        documents.push_back(Storage::LoadDocumentFile(example));
    return documents;
}

} // namespace

TEST(EditHistory, UndoingAndRedoingRandomCommandsGivesBackEveryStatesBytes)
{
    int sample = 0;
    for (Document &document : SampleDocuments()) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE("sample " + std::to_string(sample) + " seed " + std::to_string(seed));
            Document work = Storage::LoadDocument(Storage::StoreDocument(document));
            EditHistory history;
            history.Reset(work);
            std::mt19937 random(seed);
            std::vector<std::vector<uint8_t>> states = {Storage::StoreDocument(work)};
            std::vector<std::string> names;
            for (int step = 0; step < 40; ++step) {
                const std::string name = RandomCommand(*work.root, random);
                if (history.Record(work, name)) {
                    states.push_back(Storage::StoreDocument(work));
                    names.push_back(name);
                }
            }
            ASSERT_EQ(history.UndoCount(), names.size());
            ASSERT_GT(names.size(), 10u);
            for (size_t i = names.size(); i-- > 0;) {
                EXPECT_EQ(history.UndoName(), names[i]);
                ASSERT_TRUE(history.Undo(work));
                ASSERT_EQ(Storage::StoreDocument(work), states[i]) << "undo to state " << i;
            }
            EXPECT_FALSE(history.CanUndo());
            EXPECT_TRUE(history.IsClean());
            for (size_t i = 0; i < names.size(); ++i) {
                EXPECT_EQ(history.RedoName(), names[i]);
                ASSERT_TRUE(history.Redo(work));
                ASSERT_EQ(Storage::StoreDocument(work), states[i + 1]) << "redo to state " << i + 1;
            }
            EXPECT_FALSE(history.CanRedo());
            // The restored workbook still works: recalculated and edited further.
            work.root->Recalculate();
            EXPECT_TRUE(Edit::AddItem(*work.root, u"After", Item::kExpense).Done());
        }
        ++sample;
    }
}

TEST(EditHistory, CleanStateRedoAndUnchangedRecords)
{
    Document document;
    Storage::NewDocument(document, 0, {2026, 3, 15});
    EditHistory history;
    history.Reset(document);
    EXPECT_TRUE(history.IsClean());
    EXPECT_FALSE(history.Record(document, "Nothing"));

    Edit::AddItem(*document.root, u"Rent", Item::kExpense);
    ASSERT_TRUE(history.Record(document, "Add Item"));
    EXPECT_FALSE(history.IsClean());
    history.MarkClean();
    Edit::AddYear(*document.root, 12, 0);
    ASSERT_TRUE(history.Record(document, "Add Year"));
    EXPECT_EQ(history.UndoName(), "Add Year");
    ASSERT_TRUE(history.Undo(document));
    EXPECT_TRUE(history.IsClean());
    ASSERT_TRUE(history.Undo(document));
    EXPECT_FALSE(history.IsClean());
    EXPECT_EQ(history.RedoName(), "Add Item");

    // A new step drops the redo steps, and with them the saved state.
    Edit::AddScenario(*document.root, u"Low", 5, 0);
    ASSERT_TRUE(history.Record(document, "Add Scenario"));
    EXPECT_FALSE(history.CanRedo());
    ASSERT_TRUE(history.Undo(document));
    EXPECT_FALSE(history.IsClean());
    EXPECT_EQ(document.root->ScenarioCount(), 1);
}

TEST(EditHistory, TheOldestStepsGoFirstBeyondTheBudget)
{
    Document document = Storage::SynthesizeWorkbook({2, 2, 2, 3, 1});
    EditHistory unbounded;
    unbounded.Reset(document);
    const size_t base = unbounded.MemoryUsed();
    // Room for the current state and a few company-sized steps.
    EditHistory history(base + base / 8);
    history.Reset(document);
    const auto first = Storage::StoreDocument(document);
    for (int step = 0; step < 30; ++step) {
        document.root->GetTabView(0)
            .GetScenario(step % 2)
            .GetCompany(0)
            .GetYear(0)
            .GetBank()
            ->expectedAdjustment[0] = step + 1;
        ASSERT_TRUE(history.Record(document, "Edit Item"));
        EXPECT_LE(history.MemoryUsed(), base + base / 8);
    }
    EXPECT_GT(history.UndoCount(), 0u);
    EXPECT_LT(history.UndoCount(), 30u);
    EXPECT_FALSE(history.IsClean());
    while (history.Undo(document)) { }
    EXPECT_NE(Storage::StoreDocument(document), first); // the first steps are gone
}

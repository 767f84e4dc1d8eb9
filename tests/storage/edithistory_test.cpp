#include "model/edit/editcommands.h"
#include "model/items.h"
#include "model/workbook.h"
#include "storage/datafile.h"
#include "storage/edithistory.h"
#include "storage/newdocument.h"
#include "storage/synthetic.h"

#include "randomedits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

using RandomEdits::RandomCommand;
using RandomEdits::SampleDocuments;
using Storage::Document;
using Storage::EditHistory;

} // namespace

TEST(EditHistory, UndoingAndRedoingRandomCommandsGivesBackEveryStatesBytes)
{
    int sample = 0;
    for (Document &document : SampleDocuments()) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE("sample " + std::to_string(sample) + " seed " + std::to_string(seed));
            const auto bytes =
                std::make_shared<const std::vector<uint8_t>>(Storage::StoreDocument(document));
            Document work = Storage::LoadDocument(*bytes);
            EditHistory history;
            // Once with the first state built from the bytes read, as opening a file does.
            if (seed == 2)
                history.Reset(work, *bytes, bytes);
            else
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
                // As the program does once a step is on screen: pieces compressed in the
                // background are taken in while steps are recorded and travelled.
                if (step % 3 == 0)
                    history.CompactInBackground();
            }
            ASSERT_EQ(history.UndoCount(), names.size());
            ASSERT_GT(names.size(), 10u);
            for (size_t i = names.size(); i-- > 0;) {
                EXPECT_EQ(history.UndoName(), names[i]);
                ASSERT_TRUE(history.Undo(work));
                ASSERT_EQ(Storage::StoreDocument(work), states[i]) << "undo to state " << i;
                if (i % 4 == 0)
                    history.CompactInBackground();
            }
            EXPECT_FALSE(history.CanUndo());
            EXPECT_TRUE(history.IsClean());
            for (size_t i = 0; i < names.size(); ++i) {
                EXPECT_EQ(history.RedoName(), names[i]);
                ASSERT_TRUE(history.Redo(work));
                ASSERT_EQ(Storage::StoreDocument(work), states[i + 1]) << "redo to state " << i + 1;
            }
            EXPECT_FALSE(history.CanRedo());
            // Once everything is compressed, undo still gives the first state's bytes.
            history.Compact();
            while (history.Undo(work)) { }
            ASSERT_EQ(Storage::StoreDocument(work), states[0]);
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

// Budgets as fractions of the workbook's held size: room for a few company-sized steps, and
// far less than the workbook itself, which must still keep its last steps.
class HistoryBudget : public testing::TestWithParam<int>
{ };

TEST_P(HistoryBudget, TheOldestStepsGoFirstBeyondTheBudget)
{
    Document document = Storage::SynthesizeWorkbook({2, 2, 2, 3, 1});
    EditHistory unbounded;
    unbounded.Reset(document);
    unbounded.Compact(); // as the history holds a state for long
    const size_t base = unbounded.MemoryUsed();
    const size_t budget = base / size_t(GetParam());
    EditHistory history(budget);
    history.Reset(document);
    std::vector<std::vector<uint8_t>> states = {Storage::StoreDocument(document)};
    for (int step = 0; step < 30; ++step) {
        Database::CCompany &company =
            document.root->GetTabView(0).GetScenario(step % 2).GetCompany(0);
        company.GetYear(0).GetBank()->expectedAdjustment[0] = step + 1;
        const Database::CCompany *touched = &company;
        // Alternately as a command naming the company and one comparing every company.
        ASSERT_TRUE(history.Record(document, "Edit Item",
                                   step % 3 == 0 ? Edit::Scope::Everything()
                                                 : Edit::Scope::Companies({touched})));
        states.push_back(Storage::StoreDocument(document));
        if (step % 4 == 0)
            history.CompactInBackground();
        EXPECT_LE(history.StepMemory(), budget);
        EXPECT_GE(history.UndoCount(), 1u) << "the last step is kept";
    }
    EXPECT_LT(history.UndoCount(), 30u);
    EXPECT_FALSE(history.IsClean());
    // The steps kept give back their states' bytes; the first steps are gone.
    const size_t kept = history.UndoCount();
    for (size_t i = 0; i < kept; ++i) {
        ASSERT_TRUE(history.Undo(document));
        ASSERT_EQ(Storage::StoreDocument(document), states[states.size() - 2 - i]);
    }
    EXPECT_FALSE(history.CanUndo());
    EXPECT_NE(Storage::StoreDocument(document), states.front());
}

INSTANTIATE_TEST_SUITE_P(EditHistory, HistoryBudget, testing::Values(8, 3),
                         [](const testing::TestParamInfo<int> &info) {
                             return info.param == 8 ? std::string("AnEighthOfTheWorkbook")
                                                    : std::string("AThirdOfTheWorkbook");
                         });

// A step whose companies are stored after the recalculation, in the background or (when no
// thread was started) when next needed: the recovery copy's snapshot, undo and redo all see
// the company as edited.
TEST(EditHistory, ADeferredStepGivesItsCompanyToTheSnapshotUndoAndRedo)
{
    for (bool background : {true, false}) {
        SCOPED_TRACE(background ? "stored in the background" : "stored when needed");
        Document document = Storage::SynthesizeWorkbook({2, 2, 2, 3, 1});
        document.root->Recalculate();
        EditHistory history;
        history.Reset(document);
        const auto before = Storage::StoreDocument(document);
        Database::CCompany &company = document.root->GetTabView(0).GetScenario(1).GetCompany(0);
        company.GetYear(1).GetBank()->openingExpected = 4242;
        const Database::CCompany *touched = &company;
        ASSERT_TRUE(
            history.RecordDeferred(document, "Edit Item", Edit::Scope::Companies({touched})));
        ASSERT_EQ(history.LastChange().companies, std::vector<const Database::CCompany *>{touched});
        document.root->MarkChanged(company);
        document.root->RecalculateChanges();
        if (background)
            history.StoreInBackground();
        const auto after = Storage::StoreDocument(document);

        // As the recovery writer makes its copy: the snapshot loaded and computed in full.
        Document copy = EditHistory::LoadSnapshot(history.CurrentSnapshot());
        copy.root->Recalculate();
        EXPECT_EQ(Storage::StoreDocument(copy), after);

        ASSERT_TRUE(history.Undo(document));
        document.root->Recalculate();
        EXPECT_EQ(Storage::StoreDocument(document), before);
        ASSERT_TRUE(history.Redo(document));
        document.root->Recalculate();
        EXPECT_EQ(Storage::StoreDocument(document), after);
    }
}

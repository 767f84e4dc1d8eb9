// Every edit, undo and redo goes through the undo history, which says what it changed, and the
// workbook then recalculates only that. After each, the workbook must equal a copy reloaded
// from its bytes and recalculated in full: the saved bytes, the figures the file does not keep,
// and every statement; on one thread and on several.
#include "randomedits.h"

#include "../model/figures.h"

#include "model/edit/itemeditor.h"
#include "statement/statement.h"
#include "storage/edithistory.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <span>

namespace {

using Database::CCompany;
using Database::CPERT;
using Storage::Document;
using Storage::EditHistory;

// Every figure of every statement of tab view 0, with the labels, in one sequence.
struct Statements
{
    std::vector<int64_t> figures;
    std::vector<std::u16string> labels;
    bool operator==(const Statements &) const = default;
};

Statements AllStatements(const CPERT &root)
{
    Statements all;
    const Database::CTabView &tab = root.GetTabView(0);
    for (int s = -1; s < tab.ScenarioCount(); ++s) {
        for (int c = -1; c < tab.GetScenario(s).CompanyCount(); ++c) {
            const CCompany &company = tab.GetScenario(s).GetCompany(c);
            const auto options = Statement::ReadStatementOptions(root, company);
            for (const auto &year : company.years) {
                for (const auto &line : Statement::BuildStatement(*year, options).lines) {
                    all.labels.push_back(line.label + u"|" + line.taxCode);
                    all.figures.insert(all.figures.end(), line.monthly.begin(), line.monthly.end());
                    all.figures.push_back(line.total);
                    all.figures.push_back(line.percentageBase);
                    for (bool warning : line.warningMonths)
                        all.figures.push_back(warning);
                    all.figures.push_back(line.warningTotal);
                }
            }
        }
    }
    return all;
}

void ExpectSameAsFull(const Document &document, const std::string &where)
{
    Document full = Storage::LoadDocument(Storage::StoreDocument(document));
    full.root->Recalculate();
    ASSERT_TRUE(Storage::StoreDocument(document) == Storage::StoreDocument(full)) << where;
    // A hidden item is not computed and keeps derived figures of before, which its reloaded
    // copy does not have; whichever they are, nothing shows them.
    ASSERT_TRUE(ModelFigures::UnsavedFigures(*document.root, false)
                == ModelFigures::UnsavedFigures(*full.root, false))
        << where;
    ASSERT_TRUE(AllStatements(*document.root) == AllStatements(*full.root)) << where;
}

// The document's edit path without the window: a step in the history, the workbook told what
// the step changed.
class EditPath
{
public:
    explicit EditPath(Document &document)
        : m_document(document)
    {
        m_history.Reset(document);
    }

    // As the document's edit transaction: the companies of the step before are in before
    // anything changes.
    void Begin() { m_history.Settle(); }
    // The companies an edit names are stored once they are recalculated, in the background
    // while the workbook is read, as the document does.
    void Step(const std::string &name, const Edit::Scope &scope = Edit::Scope::Everything())
    {
        m_history.RecordDeferred(m_document, name, scope);
        Mark();
    }
    void Recalculated()
    {
        m_history.StoreInBackground();
        m_history.CompactInBackground(); // as the program does once the step is on screen
    }
    bool Undo() { return Travel(&EditHistory::Undo); }
    bool Redo() { return Travel(&EditHistory::Redo); }
    size_t At() const { return m_history.UndoCount(); }
    bool CanRedo() const { return m_history.CanRedo(); }

private:
    bool Travel(bool (EditHistory::*move)(Document &))
    {
        if (!(m_history.*move)(m_document))
            return false;
        Mark();
        return true;
    }
    void Mark()
    {
        const EditHistory::Change &change = m_history.LastChange();
        if (change.everything)
            m_document.root->MarkChanged();
        for (const CCompany *company : change.companies)
            m_document.root->MarkChanged(*company);
    }

    Document &m_document;
    EditHistory m_history;
};

CCompany &AnyCompany(CPERT &root, std::mt19937 &random)
{
    Database::CTabView &tab = root.GetTabView(0);
    const int s = int(random() % unsigned(tab.ScenarioCount()));
    return tab.GetScenario(s).GetCompany(int(random() % unsigned(root.CompanyCount())));
}

// An edit confined to one company, recorded as the commands that know it record it.
void CompanyEdit(EditPath &path, CPERT &root, std::mt19937 &random)
{
    CCompany &company = AnyCompany(root, random);
    Database::CYear &year = *company.years.At(int(random() % unsigned(company.years.Count())));
    const size_t m = random() % 12;
    const int64_t amount = int64_t(random() % 3000000) - 1000000;
    switch (random() % 6) {
    case 0:
        year.GetBank()->openingExpected = amount;
        break;
    case 1:
        year.GetBank()->overdraftRate[m] = int64_t(random() % 3000);
        break;
    case 2:
        for (const auto &entry : year.items[Item::kLoan]) {
            if (auto *loan = Item::ItemCast<Item::CLoan>(entry))
                loan->interestRate[m] = int64_t(random() % 2000);
        }
        break;
    case 3:
        if (auto *item = year.items[Item::kIncome].At(0))
            item->hidden = !item->hidden;
        break;
    case 4:
        company.share = double(random() % 101) / 100.0;
        break;
    default:
        for (const auto &each : company.years) {
            if (each->items[Item::kExpense].Count() >= 2)
                each->items[Item::kExpense].MoveAfter(0, 1, false);
        }
        break;
    }
    path.Step("Edit Company", Edit::Scope::Companies({&company}));
}

// The Edit Item dialog's save of an item of a random company, with the companies it reports.
void ItemEditorSave(EditPath &path, CPERT &root, std::mt19937 &random)
{
    const int kinds[] = {Item::kIncome, Item::kExpense, Item::kBank, Item::kLoan, Item::kTax};
    Edit::ItemPlace place;
    place.scenario = int(random() % unsigned(root.ScenarioCount()));
    place.company = int(random() % unsigned(root.CompanyCount()));
    place.year = int(random() % unsigned(root.YearCount()));
    place.item.kind = kinds[random() % 5];
    place.item.index = 0;
    if (root.ItemCount(place.item.kind) == 0)
        return;
    Edit::ItemFields fields = Edit::LoadItemFields(root, place);
    fields.rows[0][random() % 12] = int64_t(random() % 900000);
    if (random() % 4 == 0)
        fields.name += u"x"; // a rename reaches every company
    if (random() % 4 == 0)
        fields.taxCode = int(random() % 3) - 1;
    int newKind = place.item.kind;
    if (place.item.kind == Item::kIncome && random() % 8 == 0)
        newKind = Item::kExpense;
    const Edit::Outcome outcome = Edit::SaveItemFields(root, place, fields, newKind);
    path.Step("Edit Item", outcome.scope);
}

void RunSequence(Document &document, int threads, unsigned seed, int steps)
{
    std::mt19937 random(seed);
    EditPath path(document);
    document.root->RecalculateChanges(threads);
    // The recalculated bytes of each state the history holds, by its position.
    std::map<size_t, std::vector<uint8_t>> states{{0, Storage::StoreDocument(document)}};
    for (int step = 0; step < steps; ++step) {
        path.Begin();
        std::string what;
        switch (random() % 11) {
        case 0:
        case 1:
        case 2:
            what = RandomEdits::RandomCommand(*document.root, random);
            path.Step(what);
            break;
        case 3:
        case 4:
        case 5:
            what = "company edit";
            CompanyEdit(path, *document.root, random);
            break;
        case 6:
        case 7:
            what = "item editor";
            ItemEditorSave(path, *document.root, random);
            break;
        case 10:
            // The presentation alone: no company is touched.
            what = "presentation";
            document.zoom = 50 + int(random() % 150);
            document.root->showCents = 1 - document.root->showCents;
            path.Step("Display Options", Edit::Scope::Presentation());
            break;
        case 8:
            what = "undo";
            path.Undo();
            break;
        default:
            what = "redo";
            path.Redo();
            break;
        }
        document.root->RecalculateChanges(threads);
        path.Recalculated();
        const std::string where = "threads " + std::to_string(threads) + ", seed "
            + std::to_string(seed) + ", step " + std::to_string(step) + " (" + what + ")";
        ASSERT_NO_FATAL_FAILURE(ExpectSameAsFull(document, where));
        // Undo and redo come back to each state's own figures.
        if (what == "undo" || what == "redo") {
            ASSERT_TRUE(states.count(path.At())) << where;
            ASSERT_TRUE(states[path.At()] == Storage::StoreDocument(document)) << where;
        } else {
            // A step that changed nothing keeps the steps to redo.
            for (auto it = states.upper_bound(path.At()); it != states.end() && !path.CanRedo();)
                it = states.erase(it);
            states[path.At()] = Storage::StoreDocument(document);
        }
    }
}

TEST(IncrementalEditing, RandomEditsUndoAndRedoOnRandomWorkbooks)
{
    for (const int threads : {1, 2}) {
        for (const unsigned seed : {11u, 12u, 13u}) {
            Document document = Storage::SynthesizeWorkbook({3, 3, 3, 4, seed});
            RunSequence(document, threads, seed * 31 + unsigned(threads), 40);
            if (HasFatalFailure())
                return;
        }
    }
}

TEST(IncrementalEditing, RandomEditsUndoAndRedoOnTheSampleWorkbooks)
{
    unsigned seed = 101;
    for (Document &document : RandomEdits::SampleDocuments()) {
        for (const int threads : {1, 3}) {
            Document copy = Storage::LoadDocument(Storage::StoreDocument(document));
            RunSequence(copy, threads, seed++, 30);
            if (HasFatalFailure())
                return;
        }
    }
    const std::filesystem::path samples =
        std::filesystem::path(FLOWMERE_SOURCE_DIR) / ".." / "shared" / "samples";
    if (!std::filesystem::exists(samples))
        return;
    for (const auto &entry : std::filesystem::directory_iterator(samples)) {
        if (entry.path().extension() != ".cfs")
            continue;
        Document document = Storage::LoadDocumentFile(entry.path());
        RunSequence(document, 2, seed++, 30);
        if (HasFatalFailure())
            return;
    }
}

} // namespace

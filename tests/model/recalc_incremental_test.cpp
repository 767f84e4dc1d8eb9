// Recalculating only what an edit changed must give the whole recalculation's figures to the
// last bit, on one thread and on several, whatever the sequence of edits.
#include "figures.h"

#include "model/items.h"
#include "model/recalc.h"
#include "model/workbook.h"
#include "storage/document.h"
#include "storage/synthetic.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace Database;
using ModelFigures::UnsavedFigures;
using Storage::Document;

namespace {

// A copy through the data file, recalculated in full: what the edited workbook must equal.
Document FullyRecalculatedCopy(const Document &document)
{
    Document copy = Storage::LoadDocument(Storage::StoreDocument(document));
    copy.root->Recalculate();
    return copy;
}

void ExpectSameAsFull(const Document &document, const std::string &where)
{
    const Document full = FullyRecalculatedCopy(document);
    ASSERT_TRUE(Storage::StoreDocument(document) == Storage::StoreDocument(full)) << where;
    ASSERT_TRUE(UnsavedFigures(*document.root) == UnsavedFigures(*full.root)) << where;
}

// One edit of one ordinary company's inputs, of a kind chosen by the random source; returns the
// company edited.
CCompany &EditOneCompany(CPERT &root, std::mt19937_64 &random)
{
    CTabView &tab = root.GetTabView(0);
    CCompany &company = tab.GetScenario(int(random() % unsigned(tab.ScenarioCount())))
                            .GetCompany(int(random() % unsigned(root.CompanyCount())));
    CYear &year = *company.years.At(int(random() % unsigned(company.years.Count())));
    const size_t m = size_t(random() % 12);
    const int64_t amount = int64_t(random() % 2000000) - 500000;
    switch (random() % 7) {
    case 0: // a figure
        for (int kind = Item::kIncome; kind <= Item::kCapitalPayment; ++kind) {
            if (auto *item = Item::ItemCast<Item::CItem>(year.items[size_t(kind)].At(0))) {
                item->expected[m] = amount;
                item->actual[(m + 3) % 12] = amount / 3;
                break;
            }
        }
        break;
    case 1: // an opening balance
        year.GetBank()->openingExpected = amount;
        break;
    case 2: // a rate
        year.GetBank()->overdraftRate[m] = int64_t(random() % 2500);
        break;
    case 3: { // a hide
        auto &list = year.items[size_t(Item::kExpense)];
        if (!list.Empty()) {
            Item::CBaseItem &item = *list.At(int(random() % unsigned(list.Count())));
            item.hidden = !item.hidden;
        }
        break;
    }
    case 4: // two items of the company change places, in every year
        for (const auto &each : company.years) {
            auto &list = each->items[size_t(Item::kIncome)];
            if (list.Count() >= 2)
                list.MoveAfter(0, 1, false);
        }
        break;
    case 5: // its share of the consolidation
        company.share = double(random() % 101) / 100.0;
        break;
    default: // a loan
        for (const auto &entry : year.items[size_t(Item::kLoan)]) {
            if (auto *loan = Item::ItemCast<Item::CLoan>(entry)) {
                loan->interestRate[m] = int64_t(random() % 1500);
                loan->expectedPayment[m] = amount / 10;
            }
        }
        break;
    }
    return company;
}

TEST(IncrementalRecalculation, RandomEditsGiveTheWholeRecalculationsFigures)
{
    for (const int threads : {1, 2, 4}) {
        for (const uint64_t seed : {1u, 2u, 3u}) {
            Document document = Storage::SynthesizeWorkbook({3, 4, 3, 5, seed});
            std::mt19937_64 random(seed * 977 + uint64_t(threads));
            document.root->RecalculateChanges(threads);
            for (int step = 0; step < 12; ++step) {
                // Sometimes several edits wait for one recalculation.
                const int edits = 1 + int(random() % 3);
                for (int e = 0; e < edits; ++e)
                    document.root->MarkChanged(EditOneCompany(*document.root, random));
                ASSERT_TRUE(document.root->RecalculateChanges(threads));
                ExpectSameAsFull(document,
                                 "threads " + std::to_string(threads) + ", seed "
                                     + std::to_string(seed) + ", step " + std::to_string(step));
            }
        }
    }
}

TEST(IncrementalRecalculation, AStaleConsolidatedCompanyIsBroughtBack)
{
    // As after an undo that reloads a consolidated company with figures of another time.
    Document document = Storage::SynthesizeWorkbook({2, 3, 2, 4, 5});
    document.root->Recalculate();
    CTabView &tab = document.root->GetTabView(0);
    for (const auto &[s, c] : {std::pair{-1, -1}, {-1, 1}, {1, -1}}) {
        CCompany &stale = tab.GetScenario(s).GetCompany(c);
        for (const auto &year : stale.years)
            Item::ItemCast<Item::CItem>(year->items[Item::kIncome].At(0))->expected.fill(12345);
        document.root->MarkChanged(stale);
        ASSERT_TRUE(document.root->RecalculateChanges(1));
        ExpectSameAsFull(document, "consolidated " + std::to_string(s) + "/" + std::to_string(c));
    }
}

TEST(IncrementalRecalculation, NothingChangedComputesNothing)
{
    Document document = Storage::SynthesizeWorkbook({2, 2, 2, 3, 7});
    CPERT &root = *document.root;
    // A loaded or new workbook starts with everything to compute.
    EXPECT_TRUE(root.ChangesPending());
    EXPECT_TRUE(root.RecalculateChanges());
    const uint64_t serial = root.ChangeSerial();
    EXPECT_FALSE(root.RecalculateChanges());
    EXPECT_EQ(root.ChangeSerial(), serial);

    root.MarkChanged(root.GetTabView(0).GetScenario(0).GetCompany(1));
    EXPECT_NE(root.ChangeSerial(), serial);
    EXPECT_TRUE(root.ChangesPending());
    // A company of another workbook is no part of this one: everything is computed again.
    Document other = Storage::SynthesizeWorkbook({1, 1, 1, 1, 1});
    root.MarkChanged(other.root->GetTabView(0).GetScenario(0).GetCompany(0));
    EXPECT_TRUE(root.RecalculateChanges());
    ExpectSameAsFull(document, "after a foreign company");
    // Two workbooks never share a serial.
    EXPECT_NE(other.root->ChangeSerial(), root.ChangeSerial());
}

TEST(IncrementalRecalculation, AnIrregularShapeFallsBackToTheWholeRecalculation)
{
    // One company with a year fewer than the rest: the consolidated years are not all cleared
    // by a first source, so only the whole computation gives its figures.
    Document document = Storage::SynthesizeWorkbook({2, 2, 3, 3, 9});
    CTabView &tab = document.root->GetTabView(0);
    tab.GetScenario(1).GetCompany(1).years.RemoveLast();
    Document twin = Storage::LoadDocument(Storage::StoreDocument(document));
    document.root->Recalculate();
    twin.root->Recalculate();
    CCompany &company = tab.GetScenario(0).GetCompany(0);
    company.years.At(0)->GetBank()->openingExpected = 777700;
    twin.root->GetTabView(0).GetScenario(0).GetCompany(0).years.At(0)->GetBank()->openingExpected =
        777700;
    document.root->MarkChanged(company);
    document.root->RecalculateChanges(1);
    RecalculateTabView(twin.root->GetTabView(0), 1);
    EXPECT_TRUE(Storage::StoreDocument(document) == Storage::StoreDocument(twin));
    EXPECT_TRUE(UnsavedFigures(*document.root) == UnsavedFigures(*twin.root));
}

} // namespace

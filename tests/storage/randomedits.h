/*
 * Applies one editing command, drawn at random with its arguments, to a workbook and returns the
 * command's name; a second function builds the workbooks to start from. Each random choice comes
 * from the caller's generator, so in one build the same seed and starting workbook repeat the same
 * run. The name comes back whether or not the command changed anything, so it is no proof of an
 * edit.
 */
#pragma once

// Random editing commands and the workbooks they are tried on, for the tests that follow
// documents through long sequences of edits.
#include "model/edit/editcommands.h"
#include "model/items.h"
#include "model/workbook.h"
#include "storage/datafile.h"
#include "storage/newdocument.h"
#include "storage/synthetic.h"

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace RandomEdits {

using Storage::Document;

// One random editing command with random arguments; most are valid, some are refused.
inline std::string RandomCommand(Database::CPERT &root, std::mt19937 &random)
{
    // Both ends are included and low must not exceed high, so the picks up to a count minus one
    // need at least one scenario, company and year.
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const int scenarios = root.ScenarioCount();
    const int companies = root.CompanyCount();
    const int years = root.YearCount();
    // pick(0, 7) below covers exactly these eight entries; another kind needs a higher upper bound
    // there.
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
        // Stops at six years so that long runs do not keep growing the workbook.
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
        // The range includes the count itself: with 3 items the index can be 3, one past the last,
        // and with none it is 0.
        Edit::DeleteItem(root, kind, pick(0, items));
        return "Delete Item";
    case 11:
        Edit::MergeItem(root, kind, pick(0, items), pick(0, items));
        return "Merge Item";
    case 12:
        // Scenario and company may also be -1, an index that exists beside the counted ones; the
        // year may not.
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
        // Written straight into the year, without going through an Edit function.
        year.GetBank()->expectedAdjustment[size_t(pick(0, 11))] = pick(1, 99999);
        return "Edit Item";
    }
    }
}

inline std::vector<Document> SampleDocuments()
{
    std::vector<Document> documents;
    Document fresh;
    Storage::NewDocument(fresh, 0, {2026, 3, 15});
    documents.push_back(std::move(fresh));
    documents.push_back(Storage::SynthesizeWorkbook({2, 2, 2, 3, 7}));
    const std::filesystem::path example =
        std::filesystem::path(FLOWMERE_SOURCE_DIR) / "examples" / "example.cfs";
    // The example file is optional, so callers get two or three documents.
    if (std::filesystem::exists(example))
        documents.push_back(Storage::LoadDocumentFile(example));
    return documents;
}

} // namespace RandomEdits

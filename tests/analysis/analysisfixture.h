#pragma once

// Workbooks for the analysis tests and the brute force the answers are checked against.
#include "analysis/balances.h"
#include "analysis/lever.h"
#include "model/workbook.h"
#include "storage/datafile.h"
#include "storage/synthetic.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace AnalysisFixture {

inline const Storage::Document &Example()
{
    static const Storage::Document document = [] {
        Storage::Document loaded = Storage::LoadDocumentFile(
            std::filesystem::path(FLOWMERE_SOURCE_DIR) / "examples" / "example.cfs");
        loaded.root->Recalculate();
        return loaded;
    }();
    return document;
}

inline const Storage::Document &Synthetic()
{
    static const Storage::Document document = [] {
        Storage::Document made = Storage::SynthesizeWorkbook({2, 3, 3, 4, 11});
        made.root->Recalculate();
        return made;
    }();
    return document;
}

/** An independent copy through the stored bytes. */
inline Storage::Document Reload(const Storage::Document &document)
{
    return Storage::LoadDocument(Storage::StoreDocument(document));
}

/** The balances with the lever set, by a whole recalculation of a reloaded copy. */
inline std::vector<Statement::MonthBalance> BruteForce(const Storage::Document &document,
                                                       int scenario, int company,
                                                       const Analysis::Lever &lever,
                                                       std::optional<Statement::CalendarMonth> from,
                                                       int64_t value)
{
    Storage::Document copy = Reload(document);
    if (value != 0)
        Analysis::ApplyLever(*copy.root, scenario, company, lever, from, value);
    copy.root->Recalculate();
    return Analysis::CompanyBalances(*copy.root,
                                     *Analysis::FindCompany(*copy.root, scenario, company));
}

} // namespace AnalysisFixture

#include "exporter.h"

#include <cassert>

#include "export/sheetname.h"
#include "export/sheetqueue.h"
#include "export/sheetwriter.h"
#include "export/xlsxfile.h"
#include "fileio/safefile.h"
#include "model/workbook.h"
#include "model/workerthreads.h"

namespace Export {

namespace {

// Scenarios or companies on the sheets: the consolidated one (-1) only when there are two or
// more ordinary ones.
int FirstIndex(int count)
{
    return count > 1 ? -1 : 0;
}

ExportError WriteError(const std::string &reason)
{
    return ExportError("Could not write the file: " + reason);
}

} // namespace

int SheetCount(const Database::CPERT &root)
{
    const int scenarios = root.ScenarioCount();
    const int companies = root.CompanyCount();
    return (scenarios - FirstIndex(scenarios)) * (companies - FirstIndex(companies))
        * root.YearCount();
}

std::vector<PlannedSheet> PlanSheets(const Database::CPERT &root)
{
    std::vector<PlannedSheet> plan;
    const Database::CTabView *tab = root.tabViews.At(0);
    const int scenarios = root.ScenarioCount();
    const int companies = root.CompanyCount();
    const int years = root.YearCount();
    SheetNames names;
    for (int j = FirstIndex(scenarios); j < scenarios; ++j) {
        for (int k = FirstIndex(companies); k < companies; ++k) {
            for (int l = 0; l < years; ++l) {
                const Database::CScenario *scenario = tab->FindScenario(j);
                const Database::CCompany *company = scenario ? scenario->FindCompany(k) : nullptr;
                const Database::CYear *year = company ? company->years.At(l) : nullptr;
                if (!year)
                    throw ExportError("Error Loading Data.");
                plan.push_back({j, k, l,
                                names.Unique(SheetName(year->yearNumber, scenario->GetName(),
                                                       company->GetName()))});
            }
        }
    }
    return plan;
}

SheetLayout LayOutSheet(const Database::CPERT &root, const PlannedSheet &sheet,
                        int64_t lastModified)
{
    const Database::CScenario &scenario = root.GetTabView(0).GetScenario(sheet.scenario);
    const Database::CCompany &company = scenario.GetCompany(sheet.company);
    return WriteSheet({root, scenario, company, company.GetYear(sheet.year),
                       sheet.scenario == -1 || sheet.company == -1, lastModified, sheet.name});
}

ExportStatus ExportWorkbook(const Database::CExcelThreadData &data,
                            const std::filesystem::path &path, std::stop_token stop)
{
    assert(data.root);
    const Database::CPERT &root = *data.root;
    const std::vector<PlannedSheet> plan = PlanSheets(root);
    const int range = int(plan.size()) + 3;
    int position = 0;
    auto stepProgress = [&] {
        if (data.progress)
            data.progress(++position, range);
    };
    if (data.progress)
        data.progress(0, range);

    bool done = false;
    try {
        // The workbook is written under a temporary name beside path and takes its place
        // only once complete; the temporary exists before the first sheet is laid out, so a
        // folder that does not take the file is known at once.
        done = FileIo::WriteFileThrough(path, [&](const std::filesystem::path &temporary) {
            XlsxFile file(temporary);
            stepProgress();
            stepProgress();
            // The library is not thread-safe: the sheets are laid out and prepared on other
            // threads while this one writes those before them.
            SheetQueue sheets(
                plan.size(), data.threads > 0 ? data.threads : Database::WorkerThreads(),
                [&](size_t i) {
                    return PreparedSheet(LayOutSheet(root, plan[i], data.lastModified));
                });
            for (size_t i = 0; i < plan.size(); ++i) {
                if (stop.stop_requested())
                    return false;
                file.AddSheet(sheets.Take(i));
                stepProgress();
            }
            if (stop.stop_requested())
                return false;
            file.Close();
            return true;
        });
    } catch (const Database::ModelError &) {
        throw ExportError("Error Loading Data.");
    } catch (const FileIo::FileError &e) {
        throw WriteError(e.what());
    }
    if (!done)
        return ExportStatus::Cancelled;
    stepProgress();
    return ExportStatus::Done;
}

} // namespace Export

#include "exporter.h"

#include <cassert>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "export/sheetname.h"
#include "export/sheetwriter.h"
#include "export/xlsxfile.h"
#include "model/workbook.h"

namespace Export {

namespace {

// Scenarios or companies on the sheets: the consolidated one (-1) only when there are two or
// more ordinary ones.
int FirstIndex(int count)
{
    return count > 1 ? -1 : 0;
}

ExportError WriteError(int error)
{
    return ExportError(std::string("Could not write the file: ") + std::strerror(error));
}

// The finished file, flushed to disk and put in place of path.
void PutInPlace(const std::filesystem::path &temporary, const std::filesystem::path &path)
{
    const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        throw WriteError(error);
    }
    ::close(fd);
    // A replaced file keeps its permissions.
    struct stat existing;
    if (::stat(path.c_str(), &existing) == 0)
        ::chmod(temporary.c_str(), existing.st_mode & 07777);
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        throw WriteError(errno);
    const int dir = ::open(path.has_parent_path() ? path.parent_path().c_str() : ".",
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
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

    std::filesystem::path temporary = path;
    temporary += ".exporting-" + std::to_string(::getpid());
    // Find out now whether the folder takes the file, rather than after every sheet is laid out.
    const int probe = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (probe < 0)
        throw WriteError(errno);
    ::close(probe);

    try {
        XlsxFile file(temporary);
        stepProgress();
        stepProgress();
        for (const PlannedSheet &sheet : plan) {
            if (stop.stop_requested()) {
                ::unlink(temporary.c_str());
                return ExportStatus::Cancelled;
            }
            file.AddSheet(LayOutSheet(root, sheet, data.lastModified));
            stepProgress();
        }
        if (stop.stop_requested()) {
            ::unlink(temporary.c_str());
            return ExportStatus::Cancelled;
        }
        file.Close();
        PutInPlace(temporary, path);
    } catch (const Database::ModelError &) {
        ::unlink(temporary.c_str());
        throw ExportError("Error Loading Data.");
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    stepProgress();
    return ExportStatus::Done;
}

} // namespace Export

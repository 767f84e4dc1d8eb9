#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "export/exporterror.h"
#include "export/sheetlayout.h"

namespace Database {

class CPERT;

/** What an export works from; the desktop program hands it to its export thread. */
struct CExcelThreadData
{
    const CPERT *root = nullptr; // recalculated since its last change
    int64_t lastModified = -1; // the document's time stamp, shown on every sheet
    /**
     * Told the progress as (position, range): position 0 first, then one step when the file
     * is started, one when it is ready for sheets, one per sheet and one when the file is in
     * place, so that range = sheets + 3. Called on the exporting thread.
     */
    std::function<void(int position, int range)> progress;
    /**
     * The threads that lay out sheets, the writing one included, while the file is written
     * on one; 0: as many as Database::WorkerThreads() says.
     */
    int threads = 0;
};

} // namespace Database

namespace Export {

enum class ExportStatus { Done, Cancelled };

/** One sheet of an export: the model's numbering (-1 consolidated) and the sheet's name. */
struct PlannedSheet
{
    int scenario;
    int company;
    int year;
    std::u16string name;
};

/**
 * The number of sheets an export writes: one per year of every company of every scenario of
 * tab view 0, the consolidated scenario and companies included when there are two or more.
 */
int SheetCount(const Database::CPERT &root);

/**
 * The sheets in the order they are written: scenarios from the consolidated one, in each the
 * companies from the consolidated one, in each the years; hidden ones are exported too. Each
 * has a name unlike the names before it.
 */
std::vector<PlannedSheet> PlanSheets(const Database::CPERT &root);

/** The layout of one planned sheet of a recalculated workbook; raises ModelError. */
SheetLayout LayOutSheet(const Database::CPERT &root, const PlannedSheet &sheet,
                        int64_t lastModified);

/**
 * Writes the spreadsheet of the whole workbook to path, sheet by sheet in the order of
 * PlanSheets. The file is written under a temporary name beside path and renamed over it at the
 * end, so that path is untouched unless the export succeeds. A stop request is honoured
 * between sheets: nothing is written and Cancelled is returned. Raises ExportError.
 */
ExportStatus ExportWorkbook(const Database::CExcelThreadData &data,
                            const std::filesystem::path &path, std::stop_token stop = {});

} // namespace Export

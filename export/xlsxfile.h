#pragma once

#include <filesystem>
#include <memory>

#include "export/sheetlayout.h"

namespace Export {

/**
 * A spreadsheet file being written: sheets laid out in memory go in one by one, each cell
 * with the format it shows (every distinct format is created once), each formula in A1 form
 * with its result. The file appears at path only when Close succeeds.
 */
class XlsxFile
{
public:
    /** Raises ExportError when the workbook cannot be started. */
    explicit XlsxFile(const std::filesystem::path &path);
    /** Without Close, abandons the workbook: nothing is written. */
    ~XlsxFile();
    XlsxFile(const XlsxFile &) = delete;
    XlsxFile &operator=(const XlsxFile &) = delete;

    /** Adds the sheet after those before it; raises ExportError. */
    void AddSheet(const SheetLayout &sheet);
    /** Writes the file; raises ExportError. */
    void Close();

private:
    struct Workbook;
    std::unique_ptr<Workbook> m_workbook;
};

} // namespace Export

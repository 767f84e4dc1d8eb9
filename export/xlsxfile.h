#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "export/sheetlayout.h"

namespace Export {

/**
 * A sheet made ready for XlsxFile, which any thread can do while another writes: its layout
 * with every formula in A1 form and every text cut to what a cell holds, and the shown style
 * of each cell, row and column as an index into the sheet's few distinct ones. Raises
 * FormulaError for a formula that cannot be written.
 */
struct PreparedSheet
{
    explicit PreparedSheet(SheetLayout sheet);

    SheetLayout layout;
    std::vector<CellStyle> styles; // distinct, the default first
    std::vector<uint32_t> cellStyles; // row by row
    std::vector<uint32_t> rowStyles;
    std::vector<uint32_t> columnStyles;
    std::vector<double> rowHeights; // 0: the row keeps the default height and no format
};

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
    void AddSheet(const PreparedSheet &sheet);
    void AddSheet(const SheetLayout &sheet) { AddSheet(PreparedSheet(sheet)); }
    /** Writes the file; raises ExportError. */
    void Close();

private:
    struct Workbook;
    std::unique_ptr<Workbook> m_workbook;
};

} // namespace Export

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "export/sheetlayout.h"
#include "model/kinds.h"

namespace Database {
class CCompany;
class CPERT;
class CScenario;
class CYear;
} // namespace Database

namespace Item {
class CBaseItem;
}

namespace Export {

/** What one sheet shows: a year of a company of a scenario, read from a recalculated model. */
struct SheetSource
{
    const Database::CPERT &root;
    const Database::CScenario &scenario;
    const Database::CCompany &company;
    const Database::CYear &year;
    bool consolidated = false; // the scenario or the company is the consolidated one
    int64_t lastModified = -1; // the document's time stamp; -1 never modified
    std::u16string name; // the sheet's name, unique in its workbook
};

/**
 * Lays out the sheet of one year: the header rows, the year and the headings, the
 * statement's rows with their monthly figures as numbers and every total, balance and
 * percentage as a live formula (with its result), the formats every cell shows, the column
 * widths fitted to the contents and the frozen panes.
 */
SheetLayout WriteSheet(const SheetSource &source);

/** Builds one sheet's layout; WriteSheet is its entry. */
class SheetWriter
{
public:
    explicit SheetWriter(const SheetSource &source);
    SheetLayout Write();

private:
    // A data row of a block: its label, tax code, values and sign, and its Total rule.
    struct DataRow
    {
        DataRow(std::u16string label, const Item::MonthArray *values, int sign = 1,
                bool firstMonthTotal = false)
            : label(std::move(label))
            , values(values)
            , sign(sign)
            , firstMonthTotal(firstMonthTotal)
        { }
        std::u16string label;
        const Item::MonthArray *values;
        int sign = 1;
        bool firstMonthTotal = false; // the Total shows the first month, not the sum
        std::u16string taxCode;
    };
    // A row that the next running total combines, added (+1) or subtracted (-1).
    struct Entry
    {
        int row;
        int sign;
    };

    /** Rows 1 to 5 (1 to 4 without taxes): scenario, company, title, taxes, time stamp. */
    void WriteSheetHeader();
    /** "Description", the tax names over their code columns, the narrow columns beside. */
    void WriteLabelColumns();
    /** The statement's rows from row 9, labels and figures. */
    void WriteStatement();
    /** The month, Total and percentage columns: format, the year over them, headings. */
    void WriteDataColumns();
    /** Every cell's shown format, the formulas' results and the fitted widths. */
    void Finish();
    void FitColumns();

    // The statement, section by section; rows are the spreadsheet's row numbers.
    void IncomeSections();
    void CapitalSections();
    void ItemSection(const char16_t *title, const std::vector<DataRow> &rows,
                     const char16_t *closing, int sign, const char16_t *subtotal,
                     bool percentageBase = false);
    void TaxBlock();
    void BankBlock();
    void HoldingBlock(int kind);
    void Subtotal(int row, const char16_t *label);

    /** Rows of every item of kind not hidden: prefix + name, values; tax codes when asked. */
    template<class ItemClass>
    void AddRows(std::vector<DataRow> &rows, int kind, Item::MonthArray ItemClass::*values,
                 const std::u16string &prefix = {}) const;

    void WriteBlock(int firstRow, const std::vector<DataRow> &rows, bool percentage);
    void WriteSectionTotal(int row, int firstOffset, bool percentage);
    void WriteRunningTotal(int row, const std::vector<Entry> &entries, bool percentage,
                           bool border);
    /** The row formula in the data area (and the percentage cell), the gap cell emptied. */
    void WriteRowFormula(int row, const std::string &formula, bool percentage, bool border);
    void MarkRowBold(int row);
    void MarkRowHeading(int row);
    void SetTopBorder(int row, int first, int last);
    void SetNarrowColumn(int column);
    void ApplyAmountFormat(int column);
    void WriteTaxCode(int row, const std::u16string &code);
    void Label(int row, const std::u16string &text);
    Cell &At(int row, int column) { return m_sheet.At(row - 1, column); }

    int Count(int kind) const;
    std::u16string TaxCodeOf(const Item::CBaseItem &item) const;
    std::u16string TaxName(int index) const;
    std::u16string JoinedTaxNames() const;

    const SheetSource &m_source;
    const Database::CYear &m_year;
    SheetLayout m_sheet;
    bool m_brackets;
    bool m_cents;
    bool m_percentageColumn;
    bool m_taxExclusive;
    std::vector<std::u16string> m_taxNames; // the workbook's taxes, in order
    bool m_taxColumns;
    int m_startMonth;
    int m_months; // N
    int m_firstMonthColumn; // F0
    int m_width; // W, the data area from F0
    std::optional<int> m_percentageRow; // P, the row of "Total Income"
    int m_nextRow = 9;
    std::vector<Entry> m_recorded; // L
};

/** Colour of the header rows, the year and the subtotals; of the heading row. */
inline constexpr int32_t kHeadingColour = 16737380;
inline constexpr int32_t kDescriptionColour = 200;

} // namespace Export

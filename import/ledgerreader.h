#pragma once

#include "import/cell.h"
#include "import/ledger.h"

#include <optional>
#include <vector>

namespace FlowmereImportLib {

/** Turns the lines of one package's export into ledgers. Lives for one import. */
class LedgerReader
{
public:
    virtual ~LedgerReader() = default;
    virtual void AddLine(const BaseStruct::String &line) = 0;
    /** The ledgers, or nothing when the lines do not have this package's layout. */
    virtual std::optional<LedgerList> BuildLedgers() = 0;
};

/** A reader of tab- or comma-separated lines: every line becomes a row of cells. */
class DelimitedReader : public LedgerReader
{
public:
    void AddLine(const BaseStruct::String &line) override;
    /** A row read from elsewhere, such as a worksheet; line numbers it for messages. */
    void AddRow(Row row, size_t line);
    /** Room for this many rows, when their number is known before they are added. */
    void ReserveRows(size_t rows)
    {
        m_rows.reserve(rows);
        m_lines.reserve(rows);
    }

protected:
    DelimitedReader(Separator separator, bool keepEmptyLast)
        : m_separator(separator)
        , m_keepEmptyLast(keepEmptyLast)
    { }

    /** The cell at position i, or an empty one past the row's end. */
    static const Cell &CellAt(const Row &row, size_t i);

    /** Lines from now on are split at this separator. */
    void SetSeparator(Separator separator) { m_separator = separator; }
    /** The line or sheet row that row r came from, 1 being the first. */
    size_t LineOf(size_t r) const { return r < m_lines.size() ? m_lines[r] : r + 1; }
    /** The amount of an amount column's cell in row r; an unreadable one refuses the file. */
    BaseStruct::Currency AmountAt(size_t r, const Cell &cell) const;

    /** Every line's cells; emptied for good when the file is beyond any report's size. */
    std::vector<Row> m_rows;

private:
    Separator m_separator;
    bool m_keepEmptyLast;
    std::vector<size_t> m_lines;
    size_t m_cells = 0;
    bool m_oversized = false;
};

/** The amount a cell's text gives; text without a readable number counts as 0. */
BaseStruct::Currency ParseAmount(std::string_view text);
/** A parsed amount with its sign turned. */
BaseStruct::Currency Negated(BaseStruct::Currency amount);
/** The amount with its sign turned, for columns that hold credits. */
BaseStruct::Currency ParseCredit(std::string_view text);

} // namespace FlowmereImportLib

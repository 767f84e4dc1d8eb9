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

protected:
    DelimitedReader(Separator separator, bool keepEmptyLast)
        : m_separator(separator)
        , m_keepEmptyLast(keepEmptyLast)
    { }

    /** The cell at position i, or an empty one past the row's end. */
    static const Cell &CellAt(const Row &row, size_t i);

    /** Every line's cells; emptied for good when the file is beyond any report's size. */
    std::vector<Row> m_rows;

private:
    Separator m_separator;
    bool m_keepEmptyLast;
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

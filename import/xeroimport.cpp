/*
 * Extracts ledgers from the first table of the first worksheet in a parsed spreadsheet document.
 * The table is first flattened into label and figure pairs, which are then searched once per
 * section and once more for the closing movement row. Any title, total or movement row that cannot
 * be found refuses the whole document, so a partial list is never returned.
 */
#include "import/xeroimport.h"

#include "import/ledgerreader.h"

#include <array>
#include <vector>

namespace FlowmereImportLib {

namespace {

// The first two cells of a row, either of them empty when its cell or data is absent.
struct TableRow
{
    BaseStruct::String label; // lower-cased
    BaseStruct::String figure;
};

// The value of the first Data of the cursor's next Cell, or "" when either is missing.
BaseStruct::String NextCellData(ChildCursor &cells)
{
    const XmlNode *cell = cells.FindNext("Cell");
    if (!cell)
        return {};
    const XmlNode *data = FindChild(*cell, "Data");
    return data ? data->Payload()->value : BaseStruct::String();
}

std::vector<TableRow> ReadRows(const XmlNode &table)
{
    std::vector<TableRow> rows;
    ChildCursor cursor(table);
    while (const XmlNode *row = cursor.FindNext("Row")) {
        ChildCursor cells(*row);
        TableRow read;
        // The two calls share one cursor and must stay in this order: the first takes the label
        // cell, the second the figure cell after it.
        read.label = NextCellData(cells);
        read.figure = NextCellData(cells);
        // The section titles are compared byte for byte in lower case, so this must come before
        // any search.
        read.label.ToLower();
        rows.push_back(std::move(read));
    }
    return rows;
}

// Names the rows around a block of accounts. Neither of the two becomes a ledger itself.
struct Section
{
    std::string_view start;
    std::string_view end;
    bool negate; // income and tax collected are credits in the report's own sign
};

constexpr std::array<Section, 3> kSections = {{
    {"income", "total income", true},
    {"less operating expenses", "total operating expenses", false},
    {"gst movements", "net gst movements", true},
}};

} // namespace

std::optional<LedgerList> XeroImport::BuildLedgers(const XmlNode &root)
{
    const XmlNode *workbook = FindChild(root, "Workbook");
    const XmlNode *worksheet = workbook ? FindChild(*workbook, "Worksheet") : nullptr;
    const XmlNode *table = worksheet ? FindChild(*worksheet, "Table") : nullptr;
    if (!table)
        return std::nullopt;
    const std::vector<TableRow> rows = ReadRows(*table);

    LedgerList ledgers;
    for (const Section &section : kSections) {
        // Searching from the top for each section lets the sections stand in any order in the
        // sheet, while the ledgers come out in the order of kSections.
        size_t r = 0;
        while (r < rows.size() && rows[r].label.Bytes() != section.start)
            ++r;
        if (r == rows.size())
            return std::nullopt;
        for (++r; r < rows.size() && rows[r].label.Bytes() != section.end; ++r) {
            const BaseStruct::Currency amount = ParseAmount(rows[r].figure.Bytes());
            // With negate set, an income figure of 500 becomes -500.
            ledgers.push_back({rows[r].label, section.negate ? Negated(amount) : amount});
        }
        // Without its closing row a section would have taken in all the rest of the table, so the
        // ledgers gathered so far are dropped.
        if (r == rows.size())
            return std::nullopt;
    }
    for (const TableRow &row : rows) {
        if (row.label.Bytes() == "net cash movement") {
            ledgers.push_back({row.label, ParseAmount(row.figure.Bytes())});
            return ledgers;
        }
    }
    return std::nullopt;
}

} // namespace FlowmereImportLib

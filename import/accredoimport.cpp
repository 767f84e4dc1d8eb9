#include "import/accredoimport.h"

namespace FlowmereImportLib {

namespace {

bool Fits(const Row &row)
{
    return row.size() == 5 && row[0].Kind() == CellKind::Number && row[1].Kind() == CellKind::Text
        && row[3].Kind() == CellKind::Text && row[4].Kind() == CellKind::Number;
}

} // namespace

std::optional<LedgerList> AccredoImport::BuildLedgers()
{
    // Without a single account row the file is not this report (its total would be a zero).
    if (m_rows.empty())
        return std::nullopt;
    LedgerList ledgers;
    BaseStruct::Currency total;
    for (const Row &row : m_rows) {
        if (!Fits(row))
            return std::nullopt;
        const BaseStruct::Currency value = ParseAmount(row[4].Text().Bytes());
        std::string name(row[0].Text().Bytes());
        name.append(" - ").append(row[1].Text().Bytes());
        ledgers.push_back({std::move(name), Negated(value)});
        if (!total.Add(value))
            return std::nullopt;
    }
    ledgers.push_back({"Net Movement", total});
    return ledgers;
}

} // namespace FlowmereImportLib

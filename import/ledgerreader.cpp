#include "import/ledgerreader.h"

#include <cassert>

namespace FlowmereImportLib {

void DelimitedReader::AddLine(const BaseStruct::String &line)
{
    auto fields = SplitFields(line.Bytes(), m_separator, m_keepEmptyLast);
    Row row;
    row.reserve(fields.size());
    for (auto &field : fields)
        row.emplace_back(std::move(field));
    m_rows.push_back(std::move(row));
}

const Cell &DelimitedReader::CellAt(const Row &row, size_t i)
{
    static const Cell empty;
    return i < row.size() ? row[i] : empty;
}

BaseStruct::Currency ParseAmount(std::string_view text)
{
    BaseStruct::Currency amount;
    amount.Parse(text);
    return amount;
}

BaseStruct::Currency Negated(BaseStruct::Currency amount)
{
    // A parsed amount is never the one value without a positive counterpart.
    [[maybe_unused]] const bool negated = amount.Negate();
    assert(negated);
    return amount;
}

BaseStruct::Currency ParseCredit(std::string_view text)
{
    return Negated(ParseAmount(text));
}

} // namespace FlowmereImportLib

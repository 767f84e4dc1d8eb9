#include "import/ledgerreader.h"

#include "import/amount.h"

#include <algorithm>
#include <cassert>

namespace FlowmereImportLib {

namespace {

// Ledger reports have a few dozen columns and some thousands of lines. A cell costs some forty
// bytes however short its text, so without these bounds a megabyte of commas would take memory
// by the hundred megabytes.
constexpr size_t kMaxSeparatorsPerLine = 1024;
constexpr size_t kMaxCells = 1'000'000; // a row counts as one more cell

} // namespace

void DelimitedReader::AddLine(const BaseStruct::String &line)
{
    if (m_oversized)
        return;
    const std::string_view bytes = line.Bytes();
    const size_t separators =
        size_t(std::count(bytes.begin(), bytes.end(), m_separator == Separator::Tab ? '\t' : ','));
    if (separators > kMaxSeparatorsPerLine || m_cells + separators + 2 > kMaxCells) {
        // No package writes such a report: drop what was read, so that every reader refuses
        // the file as not its format.
        m_oversized = true;
        std::vector<Row>().swap(m_rows);
        return;
    }
    auto fields = SplitFields(bytes, m_separator, m_keepEmptyLast);
    Row row;
    row.reserve(fields.size());
    for (auto &field : fields)
        row.emplace_back(std::move(field));
    m_cells += row.size() + 1;
    m_lines.push_back(m_lines.size() + 1);
    m_rows.push_back(std::move(row));
}

void DelimitedReader::AddRow(Row row, size_t line)
{
    if (m_oversized)
        return;
    if (row.size() > kMaxSeparatorsPerLine + 1 || m_cells + row.size() + 1 > kMaxCells) {
        m_oversized = true;
        std::vector<Row>().swap(m_rows);
        return;
    }
    m_cells += row.size() + 1;
    m_lines.push_back(line);
    m_rows.push_back(std::move(row));
}

BaseStruct::Currency DelimitedReader::AmountAt(size_t r, const Cell &cell) const
{
    return AmountCell(cell.Text().Bytes(), LineOf(r));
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

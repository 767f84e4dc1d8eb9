/*
 * Writes a finished statement as CSV, a heading row followed by one row per line. Heading and
 * lines add their cells under the same conditions and in the same order, which keeps the columns
 * aligned. The year passed in must be the one the statement was built from, as it selects the
 * months.
 */
#include "statement/csvwriter.h"

#include <string>
#include <string_view>
#include <vector>

#include "model/months.h"
#include "model/workbook.h"
#include "statement/format.h"

namespace Statement {

namespace {

// A field without the blanks that only align digits on screen, quoted (quotes doubled) when it
// holds a separator, a quote or a line break.
std::string Field(std::string_view text)
{
    // Turns the zero text "-  " into "-". Leading blanks stay, so the indented labels of holdings
    // keep their indent.
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // Amounts from a thousand up contain a comma, so 1,234.50 is written in quotes.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

void WriteRow(std::ostream &out, const std::vector<std::string> &cells)
{
    for (size_t c = 0; c < cells.size(); ++c)
        out << (c ? "," : "") << Field(cells[c]);
    out << "\r\n";
}

} // namespace

void WriteStatementCsv(std::ostream &out, const CashFlowStatement &statement,
                       const StatementOptions &options, const Database::CYear &year,
                       bool codeColumn)
{
    const bool taxColumn = codeColumn && options.taxName;
    std::vector<size_t> months;
    // Start 10 with 4 months gives 10, 11, 0, 1.
    for (int i = 0; i < year.monthCount; ++i)
        months.push_back(size_t((year.startMonth + i) % 12));

    std::vector<std::string> cells = {"Description"};
    if (taxColumn)
        cells.push_back(Database::ToUtf8(*options.taxName));
    for (size_t m : months)
        cells.push_back(Database::kMonthAbbreviations[m]);
    cells.push_back("Total");
    if (options.percentage)
        cells.push_back("%");
    WriteRow(out, cells);

    for (const StatementLine &line : statement.lines) {
        cells = {Database::ToUtf8(line.label)};
        // Titles carry no amounts but still get an empty cell for each column.
        const bool title = line.IsTitle();
        const LineTexts texts = title
            ? LineTexts{}
            : FormatLine(line, options.cents, options.brackets, options.percentage);
        if (taxColumn)
            cells.push_back(title ? "" : Database::ToUtf8(line.taxCode));
        for (size_t m : months)
            cells.push_back(title ? "" : texts.monthly[m]);
        cells.push_back(title ? "" : texts.total);
        if (options.percentage)
            cells.push_back(title ? "" : texts.percentage);
        WriteRow(out, cells);
    }
}

} // namespace Statement

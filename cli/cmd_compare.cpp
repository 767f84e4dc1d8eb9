// flowmere-cli compare: one statement of a workbook against a baseline workbook's.
#include <algorithm>
#include <cstdint>

#include "analysis/bridge.h"
#include "commands.h"
#include "compare/comparison.h"
#include "csv.h"
#include "fileutil.h"
#include "json.h"
#include "model/ccompany.h"
#include "model/cscenario.h"
#include "model/ctabview.h"
#include "model/cyear.h"
#include "model/months.h"
#include "model/workbook.h"
#include "statement/format.h"

namespace Cli {

namespace {

using Compare::Cell;
using Compare::ComparedLine;
using Compare::Comparison;

// Characters a terminal shows for UTF-8 text (continuation bytes take no column).
size_t DisplayWidth(std::string_view text)
{
    // Continuation bytes have the bit pattern 10xxxxxx, so masking with 0xC0 leaves 0x80 for them
    // and they are skipped. "é" is the bytes C3 A9: the first counts, the second does not, and the
    // width is 1.
    return size_t(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The left flag says where the blanks go, so true right-aligns the text. Text that already fills
// the column is returned whole, never cut, and the early return also keeps the unsigned
// subtraction below from wrapping.
std::string Pad(const std::string &text, size_t width, bool left)
{
    const size_t shown = DisplayWidth(text);
    if (shown >= width)
        return text;
    const std::string blanks(width - shown, ' ');
    return left ? blanks + text : text + blanks;
}

// The calendar months of the year, in year order.
std::vector<size_t> YearMonths(const Comparison &comparison)
{
    std::vector<size_t> months;
    // Wraps past December: a start month of 3 with 12 months gives 3 to 11 and then 0 to 2. The
    // results index arrays ordered by calendar month, while their sequence sets the column order.
    for (int i = 0; i < comparison.monthCount; ++i)
        months.push_back(size_t((comparison.startMonth + i) % 12));
    return months;
}

// The table of differences: description, one column per month, Total and the Total's percent.
struct Table
{
    // The default constructor leaves rows empty for WriteBridge, which fills in its own two
    // columns. Both writers read the first row, so a heading has to be added before either is
    // called.
    Table() = default;
    Table(const Comparison &comparison, bool cents, bool brackets)
    {
        const std::vector<size_t> months = YearMonths(comparison);
        // This reference is valid only until the next row is added, since growing the vector may
        // move its elements. The heading is therefore completed before the loop starts.
        std::vector<std::string> &head = rows.emplace_back();
        head.push_back("Description");
        for (size_t m : months)
            head.push_back(Database::kMonthAbbreviations[m]);
        head.push_back("Total");
        head.push_back("%");
        for (const ComparedLine &line : comparison.lines) {
            std::vector<std::string> &row = rows.emplace_back();
            row.push_back(Database::ToUtf8(Compare::LabelOf(line)));
            // A title keeps only its label, so rows differ in length. WriteText stops at the cells
            // a row has, and WriteCsv fills up the missing ones.
            if (line.line.IsTitle())
                continue;
            for (size_t m : months)
                row.push_back(Compare::DifferenceText(line.months[m], cents, brackets));
            row.push_back(Compare::DifferenceText(line.total, cents, brackets));
            row.push_back(Compare::PercentText(line.total));
        }
    }

    std::vector<std::vector<std::string>> rows; // the headings first
};

// Makes two passes, first measuring each column over all rows and then printing. No row may be
// longer than the heading row, because that row sets how many widths there are.
void WriteText(std::ostream &out, const Table &table, const std::string &heading)
{
    std::vector<size_t> widths(table.rows.front().size(), 0);
    for (const auto &row : table.rows) {
        for (size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], DisplayWidth(row[c]));
    }
    out << heading << "\n\n";
    for (const auto &row : table.rows) {
        std::string text = Pad(row[0], widths[0], false);
        // The last two columns get a wider gap. With 12 months there are 15 columns, so indices 13
        // and 14, Total and percent, are set apart by three blanks and the months by one. In the
        // two-column bridge table the amount gets the wide gap too.
        for (size_t c = 1; c < row.size(); ++c)
            text += (c + 2 >= widths.size() ? "   " : " ") + Pad(row[c], widths[c], true);
        // A last cell that is blank or empty would otherwise leave padding at the end of the line.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        out << text << "\n";
    }
}

void WriteCsv(std::ostream &out, const Table &table)
{
    const size_t columns = table.rows.front().size();
    for (const auto &row : table.rows) {
        // Runs over the heading's column count and not the row's own, so a title line with one
        // cell still yields as many fields as the others.
        for (size_t c = 0; c < columns; ++c)
            out << (c ? "," : "") << CsvField(c < row.size() ? row[c] : std::string());
        out << "\r\n";
    }
}

// These words, like those of the two functions below, are values in the JSON output, so changing
// one changes what readers of that output have to match. A value outside the enumeration gives an
// empty string.
const char *StatusName(Compare::LineStatus status)
{
    switch (status) {
    case Compare::LineStatus::Matched:
        return "matched";
    case Compare::LineStatus::Added:
        return "added";
    case Compare::LineStatus::Removed:
        return "removed";
    }
    return "";
}

const char *StateName(Compare::CellState state)
{
    switch (state) {
    case Compare::CellState::Compared:
        return "compared";
    case Compare::CellState::Added:
        return "added";
    case Compare::CellState::Removed:
        return "removed";
    case Compare::CellState::Missing:
        return "missing";
    }
    return "";
}

const char *VerdictName(Compare::Verdict verdict)
{
    switch (verdict) {
    case Compare::Verdict::Even:
        return "even";
    case Compare::Verdict::Favourable:
        return "favourable";
    case Compare::Verdict::Unfavourable:
        return "unfavourable";
    }
    return "";
}

// Adds keys to an object the caller has already opened and will close. This lets the month cells
// put their month number first, while the total has none.
void WriteCell(JsonWriter &json, const Cell &cell)
{
    json.Key("state").String(StateName(cell.state)).Key("current").Int(cell.current);
    // A cell with nothing to compare ends after state and current. Readers have to expect the
    // other four keys to be absent, not null.
    if (!cell.HasDifference())
        return;
    json.Key("baseline").Int(cell.baseline).Key("difference").Int(cell.difference);
    json.Key("percent");
    // The percentage is optional even where a difference exists. The key is still written, with
    // null as its value.
    if (cell.percent)
        json.Int(*cell.percent);
    else
        json.Null();
    json.Key("verdict").String(VerdictName(cell.verdict));
}

void WriteJson(std::ostream &out, const Comparison &comparison, const Database::CYear &year,
               const std::string &baseline)
{
    JsonWriter json(out);
    json.BeginObject()
        .Key("caption")
        .String(comparison.caption)
        .Key("baseline")
        .String(baseline)
        .Key("coverage")
        .String(Compare::CoverageText(comparison))
        .Key("months")
        .BeginArray();
    // Positions run through the year inclusive of the last one, and the remainder by 12 turns each
    // into a calendar month. That month indexes the common flags, while the calendar year is asked
    // of the year object.
    for (int p = year.FirstPosition(); p <= year.LastPosition(); ++p) {
        json.BeginObject()
            .Key("year")
            .Int(year.CalendarYearOf(p))
            .Key("month")
            .Int(p % 12)
            .Key("common")
            .Bool(comparison.common[size_t(p % 12)])
            .EndObject();
    }
    json.EndArray().Key("lines").BeginArray();
    for (const ComparedLine &line : comparison.lines) {
        json.BeginObject()
            .Key("section")
            .Int(line.line.section)
            .Key("label")
            .String(line.line.label)
            .Key("status")
            .String(StatusName(line.status));
        // Title lines carry no figures, so their objects have neither a months nor a total key.
        if (!line.line.IsTitle()) {
            json.Key("months").BeginArray();
            // The same month order as the table columns. Each entry names its calendar month,
            // counted from 0, so readers need not derive it from the position.
            for (size_t m : YearMonths(comparison)) {
                json.BeginObject().Key("month").Int(int64_t(m));
                WriteCell(json, line.months[m]);
                json.EndObject();
            }
            json.EndArray().Key("total").BeginObject();
            WriteCell(json, line.total);
            json.EndObject();
        }
        json.EndObject();
    }
    json.EndArray().EndObject();
    out << "\n";
}

// Treats zero and trailing blanks as the amounts of solve and sensitivity do, so padding from the
// formatter does not get into CSV fields or upset the alignment.
std::string BridgeAmount(int64_t amount, bool cents, bool brackets)
{
    std::string text =
        amount == 0 ? (cents ? "0.00" : "0") : Statement::FormatAmount(amount, cents, brackets);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

void WriteBridge(std::ostream &out, const Analysis::Bridge &bridge, const std::string &format,
                 const std::string &heading, bool cents, bool brackets)
{
    // JSON takes the raw amounts and the month from the bridge itself, leaving heading, cents and
    // brackets unused. CSV applies the amount settings but leaves out the heading.
    if (format == "json") {
        JsonWriter json(out);
        json.BeginObject()
            .Key("year")
            .Int(bridge.month.year)
            .Key("month")
            .Int(bridge.month.month)
            .Key("total")
            .Int(bridge.total)
            .Key("bars")
            .BeginArray();
        for (const Analysis::BridgeBar &bar : bridge.bars) {
            json.BeginObject()
                .Key("label")
                .String(bar.label)
                .Key("amount")
                .Int(bar.amount)
                .Key("section")
                .Int(bar.section)
                .EndObject();
        }
        json.EndArray().EndObject();
        out << "\n";
        return;
    }
    Table table;
    table.rows.push_back({"Description", "Amount"});
    for (const Analysis::BridgeBar &bar : bridge.bars)
        table.rows.push_back(
            {Database::ToUtf8(bar.label), BridgeAmount(bar.amount, cents, brackets)});
    // The total closes the table as a row of its own below the bars. In JSON it is a separate key
    // ahead of them.
    table.rows.push_back(
        {"Closing Bank Balance difference", BridgeAmount(bridge.total, cents, brackets)});
    if (format == "csv") {
        WriteCsv(out, table);
        return;
    }
    WriteText(out, table, heading);
}

} // namespace

int RunCompare(const std::vector<std::string> &args, Streams io)
{
    const auto line = CommandLine::Parse(
        args, {"--scenario", "--company", "--year", "--month", "--format"}, {"--bridge"});
    if (line.Positional().size() != 2)
        throw UsageError("compare takes the current and the baseline data file");
    const std::string format = line.Value("--format", "text");
    if (format != "text" && format != "csv" && format != "json")
        throw UsageError("--format is text, csv or json, not \"" + format + "\"");
    // An absent option means index 0, and -1 is the lowest value let through. The upper bound
    // keeps the cast to int lossless.
    const auto index = [&line](const char *option) {
        return int(line.IntValue(option, 0, -1, INT32_MAX));
    };
    const Compare::Selection selection{index("--scenario"), index("--company"), index("--year")};
    const bool bridge = line.Has("--bridge");
    // A month without --bridge is refused instead of being ignored, as the statement table has no
    // use for it.
    if (line.Has("--month") && !bridge)
        throw UsageError("--month belongs to --bridge");
    // An absent month is passed on as an empty optional, which keeps it distinct from month 0,
    // January. BuildBridge gets it as it is.
    const std::optional<int> month = line.Has("--month")
        ? std::optional<int>(int(line.IntValue("--month", 0, 0, 11)))
        : std::nullopt;

    const std::string &currentPath = line.Positional()[0];
    const std::string &baselinePath = line.Positional()[1];
    Storage::Document current = LoadOrFail(currentPath, io.err);
    // Locals are destroyed in reverse order, so each of these guards goes before the document it
    // was built from. Keep each declaration after its document.
    const WorkbookLeftAtExit leaveCurrent(current);
    Storage::Document baseline = LoadOrFail(baselinePath, io.err);
    const WorkbookLeftAtExit leaveBaseline(baseline);
    current.root->Recalculate();
    baseline.root->Recalculate();

    Comparison comparison;
    Analysis::Bridge bars;
    try {
        comparison = Compare::CompareStatements(*current.root, *baseline.root, selection);
        // The bridge is built only when the workbooks share a month. Otherwise bars stays empty
        // and the check after the try block reports the coverage text as the error.
        if (bridge && comparison.HasCommonMonth())
            bars = Analysis::BuildBridge(*current.root, *baseline.root, selection, month);
    } catch (const Compare::CompareError &error) {
        // The exception records which workbook the problem lies in, and that picks the path named
        // in the error line.
        throw CommandError(error.inBaseline ? baselinePath : currentPath, error.what());
    }
    // Without a shared month there is nothing to subtract, so every format ends here with exit
    // code 1 before any output is written.
    if (!comparison.HasCommonMonth())
        throw CommandError(baselinePath, Compare::CoverageText(comparison));

    const Database::CPERT &root = *current.root;
    // The results of these lookups are dereferenced directly. They use the selection that
    // CompareStatements was given and run only after it has returned without throwing.
    const Database::CScenario &scenario = *root.tabViews.At(0)->FindScenario(selection.scenario);
    const Database::CCompany &company = *scenario.FindCompany(selection.company);
    const Database::CYear &year = *company.years.At(selection.year);
    // The bridge replaces the statement table altogether, and WriteBridge chooses the format
    // itself. Amount settings and names in the heading come from the current workbook, not the
    // baseline.
    if (bridge) {
        const std::string heading = Database::ToUtf8(scenario.GetName()) + " / "
            + Database::ToUtf8(company.GetName()) + " / " + Database::ToUtf8(year.GetName())
            + "\nBridge of the closing bank balance from " + baselinePath + " to "
            + Statement::CalendarMonthText(bars.month);
        WriteBridge(io.out, bars, format, heading, root.showCents != 0, root.showBrackets != 0);
        return ExitOk;
    }
    if (format == "json") {
        WriteJson(io.out, comparison, year, baselinePath);
        return ExitOk;
    }
    const Table table(comparison, root.showCents != 0, root.showBrackets != 0);
    if (format == "csv") {
        WriteCsv(io.out, table);
        return ExitOk;
    }
    std::string heading = Database::ToUtf8(comparison.caption) + "\n"
        + Database::ToUtf8(scenario.GetName()) + " / " + Database::ToUtf8(company.GetName()) + " / "
        + Database::ToUtf8(year.GetName()) + "\nDifferences from " + baselinePath
        + " (current - baseline)";
    // The coverage line is added to the text heading only when there is something to say. JSON
    // carries the same text under its own key, and CSV leaves it out.
    const std::string coverage = Compare::CoverageText(comparison);
    if (!coverage.empty())
        heading += "\n" + coverage;
    WriteText(io.out, table, heading);
    return ExitOk;
}

} // namespace Cli

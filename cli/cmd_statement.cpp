// flowmere-cli statement: the cash-flow statement of one scenario, company and year.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "analysis/balances.h"
#include "commands.h"
#include "fileutil.h"
#include "json.h"
#include "model/months.h"
#include "model/workbook.h"
#include "statement/csvwriter.h"
#include "statement/format.h"
#include "statement/lowestbalance.h"
#include "statement/statement.h"

namespace Cli {

namespace {

using Statement::CashFlowStatement;
using Statement::LineKind;
using Statement::LineTexts;
using Statement::StatementLine;
using Statement::StatementOptions;

// An option given as --NAME or --no-NAME, else the workbook's own setting.
bool Switch(const CommandLine &line, const std::string &name, bool fallback)
{
    // With neither form given the fallback stands. --no-cents over a workbook setting of true
    // gives false, because off blocks the fallback.
    const bool on = line.Has("--" + name);
    const bool off = line.Has("--no-" + name);
    if (on && off)
        throw UsageError("--" + name + " and --no-" + name + " cannot be given together");
    return on || (!off && fallback);
}

// What the statement is of, found by the model's numbering (-1 consolidated).
struct Selection
{
    // These point into the loaded workbook and own nothing, so the document must outlive the
    // selection.
    const Database::CScenario *scenario = nullptr;
    const Database::CCompany *company = nullptr;
    const Database::CYear *year = nullptr;
    bool consolidated = false; // the consolidated scenario or company
};

// Throws at the first part that cannot be found, so the three pointers of a returned selection are
// not null.
Selection Select(const Database::CPERT &root, long long scenario, long long company, long long year)
{
    // Builds the error without throwing it, so that each throw stays visible where it happens.
    const auto notFound = [](const std::string &what, long long index) {
        return CommandError(what + " " + std::to_string(index), "Not Found");
    };
    Selection s;
    const Database::CTabView *tab = root.tabViews.At(0);
    if (!tab)
        throw CommandError("tab view 0", "Not Found");
    // The range is tested before the cast to int: 4294967296 would otherwise narrow to 0 and pick
    // scenario 0. The -1 for consolidated is let through.
    s.scenario = scenario < -1 || scenario > INT32_MAX ? nullptr : tab->FindScenario(int(scenario));
    if (!s.scenario)
        throw notFound("scenario", scenario);
    s.company =
        company < -1 || company > INT32_MAX ? nullptr : s.scenario->FindCompany(int(company));
    if (!s.company)
        throw notFound("company", company);
    // Years have no consolidated entry, so here -1 is refused along with the other negatives.
    s.year = year < 0 || year > INT32_MAX ? nullptr : s.company->years.At(int(year));
    if (!s.year)
        throw notFound("year", year);
    // Either one being consolidated is enough; RunStatement uses this to leave out the tax code
    // column.
    s.consolidated = scenario == -1 || company == -1;
    return s;
}

// Characters a terminal shows for UTF-8 text (continuation bytes take no column).
size_t DisplayWidth(std::string_view text)
{
    // UTF-8 continuation bytes have the form 10xxxxxx. An "é" is stored as C3 A9, and only C3 is
    // counted, giving 1.
    return size_t(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string PadRight(const std::string &text, size_t width)
{
    // Text that is already wide enough comes back uncut. The comparison also keeps the unsigned
    // subtraction from wrapping to a huge count.
    const size_t shown = DisplayWidth(text);
    return shown >= width ? text : text + std::string(width - shown, ' ');
}

std::string PadLeft(const std::string &text, size_t width)
{
    const size_t shown = DisplayWidth(text);
    return shown >= width ? text : std::string(width - shown, ' ') + text;
}

std::string Centre(const std::string &text, size_t width)
{
    const size_t shown = DisplayWidth(text);
    if (shown >= width)
        return text;
    // An odd blank goes to the right: two characters in a width of 5 get one blank before and two
    // after.
    const size_t left = (width - shown) / 2;
    return std::string(left, ' ') + text + std::string(width - shown - left, ' ');
}

// One line of the table: the description, the tax code, the year's months then the Total, and
// the percentage. A title has only its description.
struct Row
{
    std::string label;
    size_t indent = 0;
    bool title = false;
    LineKind kind = LineKind::ItemRow;
    std::string taxCode;
    // Holds an entry for each of the year's months and then the Total. The warnings must have the
    // same length, since TextWriter::Line reads both with one index; a title leaves both empty.
    std::vector<std::string> amounts;
    std::vector<bool> warnings;
    std::string percentage;
};

// Rows under a section's items are indented; titles, totals and subtotals stand out on the left.
size_t IndentOf(const StatementLine &line)
{
    // A SectionTotal with a slot of 0 or more closes a block inside the section and is indented
    // like the items; one with a negative slot closes the section itself and stays on the left.
    const bool blockTotal = line.kind == LineKind::SectionTotal && line.slot >= 0;
    const bool nested = line.kind == LineKind::ItemRow || line.kind == LineKind::BlockTitle;
    return nested || blockTotal ? 2 : 0;
}

// The statement as the screen lays it out: only the year's months, in year order, then Total
// and, with the option, %.
struct Table
{
    Table(const CashFlowStatement &statement, const StatementOptions &options,
          const Database::CYear &year, bool codeColumn)
        : taxColumn(codeColumn && options.taxName)
        , percentageColumn(options.percentage)
    {
        std::vector<size_t> months;
        // Calendar positions counted from 0, wrapping at the turn of the year: a startMonth of 9
        // with a monthCount of 4 gives 9, 10, 11, 0.
        for (int i = 0; i < year.monthCount; ++i)
            months.push_back(size_t((year.startMonth + i) % 12));

        headings.label = "Description";
        // taxColumn is true only when taxName is set, so the dereference is reached only with a
        // name present.
        headings.taxCode = taxColumn ? Database::ToUtf8(*options.taxName) : "";
        for (size_t m : months)
            headings.amounts.push_back(Database::kMonthAbbreviations[m]);
        headings.amounts.push_back("Total");
        // The headings pass through the same Line code as the other rows and so need a warning
        // entry for each column too.
        headings.warnings.assign(headings.amounts.size(), false);
        headings.percentage = percentageColumn ? "%" : "";

        for (const StatementLine &line : statement.lines) {
            Row &row = rows.emplace_back();
            row.label = Database::ToUtf8(line.label);
            row.indent = IndentOf(line);
            row.kind = line.kind;
            // A title stops after this, so its amounts, tax code and percentage stay empty.
            row.title = line.IsTitle();
            if (row.title)
                continue;
            const LineTexts texts =
                Statement::FormatLine(line, options.cents, options.brackets, options.percentage);
            row.taxCode = Database::ToUtf8(line.taxCode);
            // The line's own arrays are indexed by calendar month, so going through months puts
            // them in year order and drops those outside the year.
            for (size_t m : months) {
                row.amounts.push_back(texts.monthly[m]);
                row.warnings.push_back(line.warningMonths[m]);
            }
            row.amounts.push_back(texts.total);
            row.warnings.push_back(line.warningTotal);
            row.percentage = texts.percentage;
        }
    }

    bool taxColumn;
    bool percentageColumn;
    Row headings;
    std::vector<Row> rows;
};

// Lays the table out in two passes: the constructor measures every row to find the column widths,
// then Write prints with them. It keeps a reference to the table, which must outlive the writer
// and must not change between the passes.
class TextWriter
{
public:
    explicit TextWriter(const Table &table)
        : m_table(table)
    {
        Measure(table.headings);
        for (const Row &row : table.rows)
            Measure(row);
    }

    void Write(std::ostream &out, const std::string &heading) const
    {
        out << heading << "\n\n" << Line(m_table.headings) << "\n";
        bool warned = false;
        // Starts as true so that a section title in the first row gets no extra blank line; the
        // headings already stand directly above it.
        bool blank = true;
        for (size_t i = 0; i < m_table.rows.size(); ++i) {
            const Row &row = m_table.rows[i];
            const bool total = row.kind == LineKind::SectionTotal;
            const bool subtotal = row.kind == LineKind::Subtotal;
            if (row.kind == LineKind::SectionTitle && !blank)
                out << "\n";
            // A subtotal is ruled with "=" and a total with "-", on the line just above it.
            if (total || subtotal)
                out << Rule(subtotal ? '=' : '-') << "\n";
            out << Line(row) << "\n";
            // A total stands apart from what follows, except from the subtotal it leads to and
            // from a row that still belongs to its block ("O/D Limit").
            const LineKind next =
                i + 1 < m_table.rows.size() ? m_table.rows[i + 1].kind : LineKind::SectionTitle;
            // After the last row next counts as a SectionTitle, so a closing total is followed by
            // a blank line. The value is kept for the next turn, where it stops a section title
            // from adding a second blank line.
            blank = (total || subtotal) && next != LineKind::Subtotal && next != LineKind::ItemRow;
            if (blank)
                out << "\n";
            // One flagged amount anywhere is enough to print the footnote that explains the "!"
            // marker.
            for (bool warning : row.warnings)
                warned = warned || warning;
        }
        if (warned)
            out << (blank ? "" : "\n") << "! below the overdraft limit\n";
    }

private:
    // The months and the Total share a single width, the widest amount found, so a large total
    // widens the month columns too. The indent counts as part of the label.
    void Measure(const Row &row)
    {
        m_label = std::max(m_label, row.indent + DisplayWidth(row.label));
        m_code = std::max(m_code, DisplayWidth(row.taxCode));
        for (const std::string &amount : row.amounts)
            m_amount = std::max(m_amount, DisplayWidth(amount));
        m_percentage = std::max(m_percentage, DisplayWidth(row.percentage));
    }

    // Every amount takes a separating blank, its right-aligned text and a marker for warnings;
    // the Total and % columns stand two blanks further apart, like the screen's double gap.
    std::string Line(const Row &row) const
    {
        std::string text = PadRight(std::string(row.indent, ' ') + row.label, m_label);
        if (!row.title) {
            if (m_table.taxColumn)
                text += "  " + Centre(row.taxCode, m_code) + " ";
            for (size_t c = 0; c < row.amounts.size(); ++c) {
                // The last amount is the Total, which gets its wider gap here.
                if (c + 1 == row.amounts.size())
                    text += "  ";
                // The marker's place is filled with a blank when there is no warning, so that
                // flagged and plain amounts line up.
                text += " " + PadLeft(row.amounts[c], m_amount) + (row.warnings[c] ? "!" : " ");
            }
            if (m_table.percentageColumn)
                text += "   " + PadLeft(row.percentage, m_percentage);
        }
        // Padding at the end of the line is cut, so a title or a row without a percentage leaves
        // no trailing blanks.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text;
    }

    // The line drawn above a total, under its amounts.
    std::string Rule(char c) const
    {
        // The rule is an ordinary row with an empty label and tax code, so Line puts the dashes
        // exactly under the amount columns. With a width of 6 each amount becomes "------". The
        // warnings must be filled as well, because Line reads one for each amount.
        Row rule;
        rule.amounts.assign(m_table.headings.amounts.size(), std::string(m_amount, c));
        rule.warnings.assign(rule.amounts.size(), false);
        rule.percentage = std::string(m_percentage, c);
        return Line(rule);
    }

    const Table &m_table;
    // The widths stay at 0 until Measure has seen the rows, and they only grow.
    size_t m_label = 0;
    size_t m_code = 0;
    size_t m_amount = 0;
    size_t m_percentage = 0;
};

// The names are part of the JSON output, so changing one changes what its readers see. A new
// LineKind needs a case here, or it is written as an empty string.
const char *KindName(LineKind kind)
{
    switch (kind) {
    case LineKind::SectionTitle:
        return "SectionTitle";
    case LineKind::BlockTitle:
        return "BlockTitle";
    case LineKind::ItemRow:
        return "ItemRow";
    case LineKind::SectionTotal:
        return "SectionTotal";
    case LineKind::Subtotal:
        return "Subtotal";
    }
    return "";
}

// Every calendar month, shown or not, with the amounts and their texts.
void WriteMonth(JsonWriter &json, Statement::CalendarMonth month)
{
    // Writes a bare value, so the caller must have written a key or have an array open.
    json.BeginObject().Key("year").Int(month.year).Key("month").Int(month.month).EndObject();
}

// The tightest month of the bank account across every year of the company; null without one.
void WriteLowestBalance(JsonWriter &json, const Statement::LowestBalance &lowest,
                        const StatementOptions &options)
{
    json.Key("lowestBalance");
    // The key is written in either case, so a reader finds null rather than a missing entry.
    if (!lowest.found) {
        json.Null();
        return;
    }
    // The year and month stand directly in this object, beside the other keys, which is why
    // WriteMonth is not used for them.
    json.BeginObject().Key("year").Int(lowest.month.year).Key("month").Int(lowest.month.month);
    json.Key("amount").Int(lowest.amount).Key("beyondLimit").BeginArray();
    for (const Statement::CalendarMonth &month : lowest.beyondLimit)
        WriteMonth(json, month);
    // The text follows the cents and brackets options, while the amount above is the plain integer
    // whatever the options say.
    json.EndArray()
        .Key("text")
        .String(Statement::LowestBalanceText(lowest, options.cents, options.brackets))
        .EndObject();
}

void WriteShortfall(JsonWriter &json, const char *key, const Analysis::Shortfall &shortfall)
{
    json.Key(key).BeginObject().Key("amount").Int(shortfall.amount).Key("month");
    // Without a shortfall the month is null, but both keys are still there.
    if (shortfall.Any())
        WriteMonth(json, shortfall.month);
    else
        json.Null();
    json.EndObject();
}

// The largest shortfalls below zero and beyond the overdraft limit across every year.
void WriteFundingNeed(JsonWriter &json, const Analysis::FundingNeed &need)
{
    // Writes its own key, so it must be called inside an open object. It serves the top level as
    // well as each entry of the scenarios array.
    json.Key("fundingNeed").BeginObject();
    WriteShortfall(json, "belowZero", need.belowZero);
    WriteShortfall(json, "beyondLimit", need.beyondLimit);
    json.EndObject();
}

// The selected company in every scenario; empty with fewer than two scenarios.
void WriteScenarios(JsonWriter &json, const std::vector<Analysis::ScenarioGlance> &scenarios)
{
    json.Key("scenarios").BeginArray();
    for (const Analysis::ScenarioGlance &line : scenarios) {
        json.BeginObject()
            .Key("scenario")
            .Int(line.scenario)
            .Key("name")
            .String(line.name)
            .Key("weighting")
            .Int(line.weighting)
            .Key("lowest");
        // This shorter form holds only the amount and a nested month, unlike the top-level
        // lowestBalance with its beyondLimit and text.
        if (line.lowest.found) {
            json.BeginObject().Key("amount").Int(line.lowest.amount).Key("month");
            WriteMonth(json, line.lowest.month);
            json.EndObject();
        } else {
            json.Null();
        }
        WriteFundingNeed(json, line.need);
        json.Key("lastClosing").Int(line.lastClosing).EndObject();
    }
    json.EndArray();
}

// The bank account figures that go only into the JSON form: the first two for the selected
// company, the last for comparing scenarios.
struct BankFigures
{
    Statement::LowestBalance lowest;
    Analysis::FundingNeed need;
    std::vector<Analysis::ScenarioGlance> scenarios;
};

// Writes a single object with the caption, the lines in statement order and then the bank figures.
// Amounts appear twice, as integers to calculate with and as the texts the options produce.
void WriteJson(std::ostream &out, const CashFlowStatement &statement,
               const StatementOptions &options, const BankFigures &bank)
{
    const Statement::LowestBalance &lowest = bank.lowest;
    JsonWriter json(out);
    json.BeginObject().Key("caption").String(statement.caption).Key("lines").BeginArray();
    for (const StatementLine &line : statement.lines) {
        json.BeginObject()
            .Key("kind")
            .String(KindName(line.kind))
            .Key("section")
            .Int(line.section)
            .Key("slot")
            .Int(line.slot)
            .Key("label")
            .String(line.label);
        // A title has no keys beyond its label, so a reader must look at the kind before asking
        // for amounts.
        if (!line.IsTitle()) {
            const LineTexts texts =
                Statement::FormatLine(line, options.cents, options.brackets, options.percentage);
            json.Key("taxCode").String(line.taxCode).Key("monthly").BeginArray();
            // All of the line's months are written in the line's own order, not picked and
            // reordered for the year as in Table. The warningMonths and the text's monthly array
            // follow the same order.
            for (int64_t amount : line.monthly)
                json.Int(amount);
            json.EndArray()
                .Key("total")
                .Int(line.total)
                .Key("percentageBase")
                .Int(line.percentageBase)
                .Key("warningMonths")
                .BeginArray();
            for (bool warning : line.warningMonths)
                json.Bool(warning);
            json.EndArray().Key("warningTotal").Bool(line.warningTotal);
            json.Key("text").BeginObject().Key("monthly").BeginArray();
            for (const std::string &text : texts.monthly)
                json.String(text);
            json.EndArray()
                .Key("total")
                .String(texts.total)
                .Key("percentage")
                .String(texts.percentage)
                .EndObject();
        }
        json.EndObject();
    }
    json.EndArray();
    WriteLowestBalance(json, lowest, options);
    WriteFundingNeed(json, bank.need);
    WriteScenarios(json, bank.scenarios);
    json.EndObject();
    out << "\n";
}

} // namespace

// All options are checked in form before the file is loaded, while the indexes are looked up after
// it. The three formats share one statement and differ only in the writer.
int RunStatement(const std::vector<std::string> &args, Streams io)
{
    const auto line = CommandLine::Parse(args, {"--scenario", "--company", "--year", "--format"},
                                         {"--cents", "--no-cents", "--brackets", "--no-brackets",
                                          "--percentage", "--no-percentage"});
    if (line.Positional().size() != 1)
        throw UsageError("statement takes one data file");
    const std::string format = line.Value("--format", "text");
    if (format != "text" && format != "csv" && format != "json")
        throw UsageError("--format is text, csv or json, not \"" + format + "\"");
    const long long scenarioIndex = line.IntValue("--scenario", 0);
    const long long companyIndex = line.IntValue("--company", 0);
    const long long yearIndex = line.IntValue("--year", 0);

    const std::string &path = line.Positional()[0];
    Storage::Document document = LoadOrFail(path, io.err);
    const WorkbookLeftAtExit leave(document);
    Database::CPERT &root = *document.root;
    // Must come before the selection is read, so that the statement and the balances are built
    // from recalculated figures.
    root.Recalculate();
    const Selection selection = Select(root, scenarioIndex, companyIndex, yearIndex);

    // The workbook's settings come first and the command line then overrides them one by one. This
    // has to be finished before BuildStatement and ClosingBankBalances, which both take the
    // options.
    StatementOptions options = Statement::ReadStatementOptions(root, *selection.company);
    options.cents = Switch(line, "cents", options.cents);
    options.brackets = Switch(line, "brackets", options.brackets);
    options.percentage = Switch(line, "percentage", options.percentage);
    const CashFlowStatement statement = Statement::BuildStatement(*selection.year, options);

    if (format == "json") {
        // Only the JSON form shows these balances, so the other two formats skip the work.
        const std::vector<Statement::MonthBalance> balances =
            Statement::ClosingBankBalances(*selection.company, options);
        // Select has already refused a company outside the range of int, so the cast keeps the
        // value.
        const int company = int(companyIndex);
        WriteJson(io.out, statement, options,
                  {Statement::FindLowestBalance(balances), Analysis::FindFundingNeed(balances),
                   Analysis::ScenariosAtAGlance(root, company)});
        return ExitOk;
    }
    // Tax codes belong to one company's items, so a consolidated statement has no code column.
    if (format == "csv") {
        Statement::WriteStatementCsv(io.out, statement, options, *selection.year,
                                     !selection.consolidated);
        return ExitOk;
    }
    const Table table(statement, options, *selection.year, !selection.consolidated);
    // Two lines: the caption, then scenario, company and year separated by slashes.
    const std::string heading = Database::ToUtf8(statement.caption) + "\n"
        + Database::ToUtf8(selection.scenario->GetName()) + " / "
        + Database::ToUtf8(selection.company->GetName()) + " / "
        + Database::ToUtf8(selection.year->GetName());
    // The writer is a temporary that refers to table, which lives until the function returns.
    TextWriter(table).Write(io.out, heading);
    return ExitOk;
}

} // namespace Cli

// A sheet's frame: header rows, year and headings, the row and cell formats, the column widths.
// The statement's sections are in sheetsections.cpp.
#include "sheetwriter.h"

#include <cassert>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

#include "export/formula.h"
#include "export/sheetname.h"
#include "export/textwidth.h"
#include "model/citem.h"
#include "model/money.h"
#include "model/months.h"
#include "model/workbook.h"

namespace Export {

namespace {

// Rows in this writer count from 1, as the sheet shows them, while SheetLayout counts from 0;
// hence the "- 1" wherever one of these is handed to the layout.
constexpr int kYearRow = 6;
constexpr int kHeadingRow = 7;
constexpr int kFirstFigureRow = 8; // the first row that scrolls

// The time stamp as the header shows it, in local time and English names; nothing for a
// document that was never modified.
std::string LastModifiedText(int64_t lastModified)
{
    if (lastModified < 0)
        return {};
    const std::time_t time = std::time_t(lastModified);
    std::tm local{};
    if (!localtime_r(&time, &local))
        return {};
    std::ostringstream text;
    // put_time takes the names of days and months from the stream's locale, which would otherwise
    // be the program's global one.
    text.imbue(std::locale::classic());
    text << std::put_time(&local, "%I:%M%p %a, %d %B, %Y");
    return text.str();
}

std::string Utf8(const std::u16string &text)
{
    return Database::ToUtf8(XmlText(text));
}

} // namespace

SheetLayout WriteSheet(const SheetSource &source)
{
    return SheetWriter(source).Write();
}

// Settles the column plan that all other methods rely on. With two taxes, 12 months and
// percentages, the label is in column 0, the taxes in 2 and 3, the months in 5 to 16, Total in 18
// and the percentage in 19; columns 1, 4, 17 and 20 are narrow separators, which makes 21 columns.
// Without tax columns the months start at column 2.
SheetWriter::SheetWriter(const SheetSource &source)
    : m_source(source)
    , m_year(source.year)
    , m_sheet(Utf8(source.name), 1)
    , m_brackets(source.root.showBrackets != 0)
    , m_cents(source.root.showCents != 0)
    , m_percentageColumn(source.root.showPercentage != 0)
    , m_taxExclusive(source.root.GetTaxMode(0) == 1)
{
    // Figures are looked up by month modulo 12, so a longer year would show its first months
    // again.
    assert(m_year.startMonth >= 0 && m_year.startMonth < 12);
    assert(m_year.monthCount >= 1 && m_year.monthCount <= 12);
    if (const Database::CCompany *company = source.root.TaxCompany()) {
        for (const auto &setup : company->taxSetups)
            m_taxNames.push_back(setup->GetName());
    }
    const int taxes = int(m_taxNames.size());
    m_taxColumns = !source.consolidated && taxes >= 1;
    m_startMonth = m_year.startMonth;
    m_months = m_year.monthCount;
    m_firstMonthColumn = m_taxColumns ? taxes + 3 : 2;
    m_width = m_months + (m_percentageColumn ? 3 : 2);
    // Replaces the one-column sheet from the initializer list, since the width is known only after
    // the tax names have been read.
    m_sheet = SheetLayout(Utf8(source.name), m_firstMonthColumn + m_width + 1);
    m_sheet.amountFormat = AmountFormatText(m_brackets, m_cents);
}

// Finish has to come last, because it merges the row and column formats that the other steps set
// and evaluates the formulas they wrote. The layout is moved out at the end, so a writer serves
// for one call.
SheetLayout SheetWriter::Write()
{
    WriteSheetHeader();
    WriteLabelColumns();
    m_sheet.freezeRow = kFirstFigureRow - 1;
    m_sheet.freezeColumn = m_firstMonthColumn;
    WriteStatement();
    WriteDataColumns();
    Finish();
    return std::move(m_sheet);
}

void SheetWriter::WriteSheetHeader()
{
    Label(1,
          m_source.scenario.GetName() + u" (WT = "
              + Database::FormatInt(m_source.scenario.weighting) + u")");
    MarkRowHeading(1);
    Label(2, m_source.company.GetName());
    MarkRowHeading(2);
    Label(3, u"Cashflow Forecast");
    // Set after Label, which replaces the whole cell and its style with it.
    At(3, 0).style = {.bold = true, .colour = kHeadingColour, .fontSize = 14};
    // The tax line is optional: the time stamp goes to row 5 with it and to row 4 without, in both
    // cases above the year in row 6.
    int row = 4;
    if (!m_taxNames.empty()) {
        Label(row,
              u"Figures are " + JoinedTaxNames()
                  + (m_taxExclusive ? u" Exclusive" : u" Inclusive"));
        MarkRowHeading(row++);
    }
    At(row, 0) = Cell::Text("Last Modified: " + LastModifiedText(m_source.lastModified));
    MarkRowHeading(row);
}

void SheetWriter::WriteLabelColumns()
{
    Label(kHeadingRow, u"Description");
    m_sheet.RowStyle(kHeadingRow - 1).colour = kDescriptionColour;
    if (m_taxColumns) {
        for (size_t t = 0; t < m_taxNames.size(); ++t)
            At(kHeadingRow, 2 + int(t)) = Cell::Text(Utf8(m_taxNames[t]));
    }
    SetNarrowColumn(1);
    if (m_taxColumns) {
        for (size_t t = 0; t < m_taxNames.size(); ++t)
            m_sheet.columns[2 + t].style.centred = true;
        SetNarrowColumn(int(m_taxNames.size()) + 2);
    }
}

// The blocks share m_nextRow and m_recorded, so the order of the calls is both the order on the
// sheet and the chain of running totals: each block takes up the subtotal that the one before it
// left. The holding blocks stand outside the chain and start from the list BankBlock has emptied.
void SheetWriter::WriteStatement()
{
    IncomeSections();
    CapitalSections();
    if (Count(Item::kTax) > 0)
        TaxBlock();
    BankBlock();
    HoldingBlock(Item::kInvestment);
    HoldingBlock(Item::kLoan);
}

void SheetWriter::WriteDataColumns()
{
    for (int c = m_firstMonthColumn; c < m_firstMonthColumn + m_width; ++c)
        ApplyAmountFormat(c);

    // The year over the whole data area.
    const CellStyle year{.centred = true, .numberFormat = NumberFormat::Whole};
    const int last = m_firstMonthColumn + m_width - 1;
    // All cells under the merge get the format; the number goes in afterwards, or this loop would
    // wipe it out. The cell needs the Whole format of its own, because a General one would take
    // the amount format from its column.
    for (int c = m_firstMonthColumn; c <= last; ++c)
        At(kYearRow, c) = Cell::Blank(year);
    At(kYearRow, m_firstMonthColumn) = Cell::Number(double(m_year.yearNumber), year);
    m_sheet.merges.push_back({kYearRow - 1, m_firstMonthColumn, last});
    MarkRowHeading(kYearRow);

    const int gap = m_firstMonthColumn + m_months;
    SetNarrowColumn(gap);
    const CellStyle centred{.centred = true};
    for (int p = 0; p < m_months; ++p) {
        // A year that starts at month index 9 has index (9 + 4) % 12 = 1 in its fifth column.
        At(kHeadingRow, m_firstMonthColumn + p) =
            Cell::Text(Database::kMonthAbbreviations[size_t((m_startMonth + p) % 12)], centred);
    }
    At(kHeadingRow, gap + 1) = Cell::Text("Total", centred);
    if (m_percentageColumn)
        At(kHeadingRow, gap + 2) = Cell::Text("%", centred);
    SetNarrowColumn(m_firstMonthColumn + m_width);
}

// Turns the separate cell, row and column formats into the one style each cell shows, then
// computes the results and fits the widths.
void SheetWriter::Finish()
{
    // Each cell shows its own format over its row's over its column's. Where a formatted row
    // crosses a formatted column, the cell gets a format of its own, as spreadsheets do.
    const CellStyle none;
    for (int r = 0; r < m_sheet.RowCount(); ++r) {
        const CellStyle &row = m_sheet.rowStyles[size_t(r)];
        for (int c = 0; c < m_sheet.ColumnCount(); ++c) {
            const CellStyle &column = m_sheet.columns[size_t(c)].style;
            Cell &cell = m_sheet.At(r, c);
            if (cell.kind == CellKind::Empty) {
                // With a format on one side only, the cell can stay empty, as that format applies
                // without it.
                if (row == none || column == none)
                    continue;
                cell.kind = CellKind::Blank;
            }
            // The row goes before the column, so the row's colour wins where both have one.
            cell.style = cell.style.Over(row).Over(column);
        }
    }
    // FitColumns measures results, error texts and bold type, so both the styles and the values
    // must be final by then.
    EvaluateFormulas(m_sheet);
    FitColumns();
}

// Gives the label, tax and figure columns the width of their widest entry. The separators are not
// passed to fit and keep the narrow width set earlier.
void SheetWriter::FitColumns()
{
    // Columns are fitted to what they hold once the figures are in; the year and the
    // headings over the month columns come after the fitting and do not count.
    const int gap = m_firstMonthColumn + m_months;
    auto fit = [&](int column, int fromRow) {
        // Stays at -1 while only empty or blank cells have been seen.
        double widest = -1;
        for (int r = fromRow; r < m_sheet.RowCount(); ++r) {
            const Cell &cell = m_sheet.At(r, column);
            const bool bold = cell.style.bold;
            const bool amount = cell.style.numberFormat == NumberFormat::Amount;
            double pixels = -1;
            if (cell.kind == CellKind::Text)
                pixels =
                    TextPixels(cell.text, bold, cell.style.fontSize ? cell.style.fontSize : 11);
            else if (cell.kind == CellKind::Formula && !cell.error.empty())
                pixels = TextPixels(cell.error, bold);
            else if (cell.kind == CellKind::Number || cell.kind == CellKind::Formula)
                pixels = amount ? AmountPixels(cell.value, m_brackets, m_cents, bold)
                                : TextPixels(std::to_string(cell.value), bold);
            widest = std::max(widest, pixels);
        }
        // A column with nothing in it keeps the standard width.
        if (widest >= 0)
            m_sheet.columns[size_t(column)].width = FittedWidth(widest);
    };
    // Labels and tax names are measured from the top of the sheet, the figure columns from the
    // first figure row.
    fit(0, 0);
    if (m_taxColumns) {
        for (size_t t = 0; t < m_taxNames.size(); ++t)
            fit(2 + int(t), 0);
    }
    for (int c = m_firstMonthColumn; c < m_firstMonthColumn + m_width; ++c) {
        if (c != gap)
            fit(c, kFirstFigureRow - 1);
    }
}

// Writes one row per entry of rows: label, tax code, month figures, the Total formula and, if
// asked for and a base row is known, the percentage. The formulas are relative, so the same text
// serves for every row of the block.
void SheetWriter::WriteBlock(int firstRow, const std::vector<DataRow> &rows, bool percentage)
{
    const int n = m_months;
    // Seen from the Total column, C[-1] is the empty separator and C[-2] the last month. Twelve
    // months give "=sum(R[0]C[-13]:R[0]C[-2])".
    const std::string sum = "=sum(R[0]C[" + std::to_string(-(n + 1)) + "]:R[0]C[-2])";
    const std::string firstMonth = "=R[0]C[" + std::to_string(-(n + 1)) + "]";
    const bool withPercentage = percentage && m_percentageRow;
    // The base row is absolute and the column relative. With the base in row 14 this is
    // "=R[0]C[-1]/R14C[-1]*100", so a total of 25 against 200 shows 12.5.
    const std::string share =
        withPercentage ? "=R[0]C[-1]/R" + std::to_string(*m_percentageRow) + "C[-1]*100" : "";
    for (size_t i = 0; i < rows.size(); ++i) {
        const DataRow &data = rows[i];
        const int row = firstRow + int(i);
        Label(row, data.label);
        WriteTaxCode(row, data.taxCode);
        for (int p = 0; p < n; ++p) {
            // The figures are stored by calendar month, not by position in the year, so the first
            // column reads index m_startMonth.
            const int64_t value = (*data.values)[size_t((m_startMonth + p) % 12)];
            const int64_t shown = Money::WrapSigned(data.sign, value);
            // Amounts are held in cents: 12345 is written as 123.45.
            At(row, m_firstMonthColumn + p) = Cell::Number(double(shown) * 0.01);
        }
        At(row, m_firstMonthColumn + n + 1) =
            Cell::Formula(data.firstMonthTotal ? firstMonth : sum);
        if (withPercentage)
            At(row, m_firstMonthColumn + n + 2) = Cell::Formula(share);
    }
}

// Sums the rows from firstOffset, a negative distance from this row, down to the row just above:
// -4 gives "=sum(R[-4]C[0]:R[-1]C[0])". Figures that reduce the total must therefore already be
// written as negative.
void SheetWriter::WriteSectionTotal(int row, int firstOffset, bool percentage)
{
    WriteRowFormula(row, "=sum(R[" + std::to_string(firstOffset) + "]C[0]:R[-1]C[0])", percentage,
                    true);
    MarkRowBold(row);
}

// Adds or subtracts single rows by their sign. For row 22, the entries {14, +1} and {20, -1} give
// "=+R[-8]C[0]-R[-2]C[0]". Without entries the formula is "=0", so that it stays valid.
void SheetWriter::WriteRunningTotal(int row, const std::vector<Entry> &entries, bool percentage,
                                    bool border)
{
    std::string formula = "=";
    for (const Entry &entry : entries) {
        formula += entry.sign < 0 ? "-R[" : "+R[";
        formula += std::to_string(entry.row - row) + "]C[0]";
    }
    if (entries.empty())
        formula += "0";
    WriteRowFormula(row, formula, percentage, border);
}

// Puts the same relative formula into every figure column. The percentage column is included only
// when a base row exists, and the border then reaches as far as the formulas do.
void SheetWriter::WriteRowFormula(int row, const std::string &formula, bool percentage, bool border)
{
    const int total = m_firstMonthColumn + m_months + 1;
    const int last = percentage && m_percentageRow ? total + 1 : total;
    for (int c = m_firstMonthColumn; c <= last; ++c)
        At(row, c) = Cell::Formula(formula);
    if (border)
        SetTopBorder(row, m_firstMonthColumn, last);
    // The gap between the months and the Total stays empty.
    Cell &gap = At(row, m_firstMonthColumn + m_months);
    // Kind and text are changed in place, because assigning a new cell would lose the border set
    // just before.
    gap.kind = CellKind::Blank;
    gap.text.clear();
}

void SheetWriter::MarkRowBold(int row)
{
    m_sheet.RowStyle(row - 1).bold = true;
}

void SheetWriter::MarkRowHeading(int row)
{
    CellStyle &style = m_sheet.RowStyle(row - 1);
    style.bold = true;
    style.colour = kHeadingColour;
}

void SheetWriter::SetTopBorder(int row, int first, int last)
{
    for (int c = first; c <= last; ++c) {
        Cell &cell = At(row, c);
        // An empty cell shows only row and column formats, so it becomes blank to carry the
        // border.
        if (cell.kind == CellKind::Empty)
            cell.kind = CellKind::Blank;
        cell.style.topBorder = true;
    }
}

void SheetWriter::SetNarrowColumn(int column)
{
    m_sheet.columns[size_t(column)].width = 1;
}

void SheetWriter::ApplyAmountFormat(int column)
{
    m_sheet.columns[size_t(column)].style.numberFormat = NumberFormat::Amount;
}

// The code goes into the first tax column however many taxes there are; without a code the cell
// stays empty.
void SheetWriter::WriteTaxCode(int row, const std::u16string &code)
{
    if (m_taxColumns && !code.empty())
        At(row, 2) = Cell::Text(Utf8(code));
}

// Replaces the whole cell, so a style set earlier is lost.
void SheetWriter::Label(int row, const std::u16string &text)
{
    At(row, 0) = Cell::Text(Utf8(text));
}

int SheetWriter::Count(int kind) const
{
    return m_year.ItemCount(kind);
}

// Returns no code when the sheet has no tax columns, as on a consolidated one.
std::u16string SheetWriter::TaxCodeOf(const Item::CBaseItem &item) const
{
    if (!m_taxColumns)
        return {};
    return Item::TaxCodeOf(item, m_source.company.GetTaxSetup(0));
}

// Prefers the name from the company's tax setup; a tax summary beyond those setups goes by its own
// name, or by none if the year has no such item.
std::u16string SheetWriter::TaxName(int index) const
{
    if (index < int(m_taxNames.size()))
        return m_taxNames[size_t(index)];
    const Item::CBaseItem *summary = m_year.items[Item::kTax].At(index);
    return summary ? summary->GetName() : std::u16string();
}

std::u16string SheetWriter::JoinedTaxNames() const
{
    std::u16string joined;
    // The slash goes before every name but the first: "A" and "B" give "A/B", and a single name
    // stays as it is.
    for (size_t t = 0; t < m_taxNames.size(); ++t)
        joined += (t ? u"/" : u"") + m_taxNames[t];
    return joined;
}

} // namespace Export

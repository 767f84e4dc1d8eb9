/*
 * Reads and changes the stored figures of one year of one scenario and company, a cell or a block
 * at a time. CellRefusal decides whether a cell can be edited, and the code that writes relies on
 * its answer: Write uses the items it looks up without testing them for null. Paste and fill first
 * collect all targets in a plan and write only when the whole plan holds, so a refusal leaves the
 * workbook as it was; clearing writes as it goes and skips cells that refuse. Write tells whether
 * a stored figure differed, and Done turns that into the outcome and the company it concerns.
 */
#include "model/edit/celledit.h"

#include "archive/archive.h"
#include "model/items.h"
#include "model/kinds.h"
#include "model/months.h"
#include "model/workbook.h"

#include <algorithm>

using namespace Database;

namespace Edit {

namespace {

// The lookups here need the place only as far as the year, so its last member stays empty.
ItemPlace PlaceOf(const CellBlock &block)
{
    return {block.scenario, block.company, block.year, {}};
}

// Serves both const and changeable roots: the constness of Root passes to the returned pointer.
// The null needs its cast so that both returns deduce one type. Null means that the year is not
// there or holds no bank item.
template<class Root>
auto *BankOf(Root &root, const CellBlock &block)
{
    auto *year = YearAt(root, PlaceOf(block));
    using Bank = std::conditional_t<std::is_const_v<Root>, const Item::CBank, Item::CBank>;
    if (!year || year->ItemCount(Item::kBank) < 1)
        return static_cast<Bank *>(nullptr);
    return Item::ItemCast<Item::CBank>(&year->GetItem(Item::kBank, 0));
}

template<class Root>
auto *OrdinaryOf(Root &root, const CellBlock &block, const CellRow &row)
{
    auto *year = YearAt(root, PlaceOf(block));
    using Ordinary = std::conditional_t<std::is_const_v<Root>, const Item::CItem, Item::CItem>;
    // The kind is tested before it is used to count or fetch, because a row that stands for no
    // item carries kind -1 and index -1.
    if (!year || !IsOrdinaryKind(row.kind) || row.index < 0
        || row.index >= year->ItemCount(row.kind))
        return static_cast<Ordinary *>(nullptr);
    return Item::ItemCast<Item::CItem>(&year->GetItem(row.kind, row.index));
}

std::string Utf8(std::u16string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Two surrogates make one character: D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600 in
        // hex, and the extra step of i passes over the second half. The length test comes first so
        // that a first half at the very end reads nothing beyond the text.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        // The first byte tells the length and holds the top bits, and each later byte holds six
        // more: U+00E9 becomes C3 A9, and U+20AC becomes E2 82 AC.
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// "Sales, Mar" as a message names a cell.
std::string CellName(const CellRow &row, int column)
{
    std::string label = Utf8(row.label);
    // Leading spaces are dropped from the label. One of nothing but spaces needs its own case,
    // since substr throws when it is given npos.
    const size_t first = label.find_first_not_of(' ');
    label = first == std::string::npos ? std::string() : label.substr(first);
    const std::string month =
        column >= 0 && column < 12 ? kMonthAbbreviations[size_t(column)] : "Total";
    return label + ", " + month;
}

Outcome Refused(std::string message)
{
    Outcome out;
    out.status = Outcome::Status::Refused;
    out.message = std::move(message);
    return out;
}

// Writes entry into a cell known to be editable; true when the stored figures changed.
bool Write(CPERT &root, const CellBlock &block, const CellRow &row, int column,
           const CellEntry &entry)
{
    // The column must already have passed CellRefusal, which lets through only months of the year;
    // the Total column would index past the twelve months.
    const size_t m = size_t(column);
    switch (row.field) {
    case CellField::Expected: {
        Item::CItem *item = OrdinaryOf(root, block, row);
        // The old arrays are kept whole so that the comparison at the end sees a change in any of
        // the three. Going from a percentage to an amount counts as a change through the basis,
        // even when the amount stays the same.
        const Item::MonthArray expected = item->expected;
        const Item::MonthArray percentage = item->percentage;
        const auto basis = item->basis;
        // ReadCell takes basis 0 to mean an amount, so a percentage entry that comes with basis 0
        // is stored with basis 1. The month's expected amount is not touched here.
        if (entry.percentage) {
            // As Edit Item does: a month keeps the way its percentage is worked out.
            item->basis[m] = entry.basis != 0 ? entry.basis : 1;
            item->percentage[m] = entry.value;
        } else {
            // From here on ReadCell takes the month from expected. The old percentage stays stored
            // beside it but is no longer read there.
            item->basis[m] = 0;
            item->expected[m] = entry.value;
        }
        return item->expected != expected || item->percentage != percentage || item->basis != basis;
    }
    // A year has one opening balance, so the column plays no part here; CellRefusal has already
    // tied it to the first month.
    case CellField::Opening: {
        Item::CBank *bank = BankOf(root, block);
        const bool changed = bank->openingExpected != entry.value;
        bank->openingExpected = entry.value;
        return changed;
    }
    case CellField::OverdraftLimit: {
        Item::CBank *bank = BankOf(root, block);
        const bool changed = bank->overdraftLimit[m] != entry.value;
        bank->overdraftLimit[m] = entry.value;
        return changed;
    }
    case CellField::None:
        break;
    }
    return false;
}

// Fill asks this before it copies a percentage. Write would not stop it: in a bank row the value
// would be stored as a plain amount, so 10.00 percent would turn into 10.00 of money.
bool TakesPercentage(const CellRow &row)
{
    return row.field == CellField::Expected && HasPercentages(row.kind);
}

// Storing the figure that was already there is no refusal: the outcome is then simply not
// modified, and its scope stays at the default.
Outcome Done(const CPERT &root, const CellBlock &block, bool changed)
{
    Outcome out;
    out.modified = changed;
    if (changed)
        out.scope = Scope::Companies(
            {&root.GetTabView(0).GetScenario(block.scenario).GetCompany(block.company)});
    return out;
}

} // namespace

// The first test that fails gives the reason, so their order decides which message is shown. The
// negative indexes of a consolidated tab are turned away before any lookup is made with them.
std::optional<std::string> CellRefusal(const CPERT &root, const CellBlock &block,
                                       const CellRow &row, int column)
{
    if (block.scenario < 0 || block.company < 0)
        return std::string(kConsolidatedCell);
    const CYear *year = YearAt(root, PlaceOf(block));
    // A year that is not there gives an empty list, so the search below refuses each of its
    // columns without a separate test.
    const std::vector<int> months = year ? YearMonths(*year) : std::vector<int>();
    if (row.field == CellField::None
        || std::find(months.begin(), months.end(), column) == months.end())
        return std::string(kWorkedOutCell);
    switch (row.field) {
    case CellField::Expected:
        if (!OrdinaryOf(root, block, row))
            return std::string(kWorkedOutCell);
        return std::nullopt;
    case CellField::Opening:
        if (!BankOf(root, block))
            return std::string(kWorkedOutCell);
        // This comes before the month test so that the opening row of a later year explains where
        // the balance is typed, whichever month was chosen. In the first year only the first month
        // passes: with months 6, 7, 8 that is column 6.
        if (block.year > 0)
            return std::string(kOpeningLaterYear);
        // Later months open at the month before's closing balance.
        if (column != months.front())
            return std::string(kWorkedOutCell);
        return std::nullopt;
    case CellField::OverdraftLimit:
        if (!BankOf(root, block))
            return std::string(kWorkedOutCell);
        return std::nullopt;
    case CellField::None:
        break;
    }
    return std::string(kWorkedOutCell);
}

std::optional<CellEntry> ReadCell(const CPERT &root, const CellBlock &block, const CellRow &row,
                                  int column)
{
    // This test is what allows the item and bank pointers below to be used without a null check.
    if (CellRefusal(root, block, row, column))
        return std::nullopt;
    const size_t m = size_t(column);
    CellEntry entry;
    switch (row.field) {
    case CellField::Expected: {
        const Item::CItem *item = OrdinaryOf(root, block, row);
        entry.basis = item->basis[m];
        // The basis alone decides which array holds the figure. With basis 0 and expected 50000
        // the entry is an amount of 500.00; with basis 1 and percentage 1250 it is 12.50 percent.
        entry.percentage = entry.basis != 0;
        entry.value = entry.percentage ? item->percentage[m] : item->expected[m];
        break;
    }
    case CellField::Opening:
        entry.value = BankOf(root, block)->openingExpected;
        break;
    case CellField::OverdraftLimit:
        entry.value = BankOf(root, block)->overdraftLimit[m];
        break;
    case CellField::None:
        return std::nullopt;
    }
    return entry;
}

Outcome SetCell(CPERT &root, const CellBlock &block, const CellRow &row, int column, int64_t value)
{
    // The entry is read first so that its percentage flag and basis survive: typing 1500 into a
    // percentage month stores 15.00 percent and not an amount. When nothing is read, CellRefusal
    // is sure to give a reason, so its result can be used directly.
    std::optional<CellEntry> entry = ReadCell(root, block, row, column);
    if (!entry)
        return Refused(*CellRefusal(root, block, row, column));
    if (!Archive::MoneyWithinLimit(value))
        return Refused(Archive::kMoneyLimitMessage);
    entry->value = value;
    return Done(root, block, Write(root, block, row, column, *entry));
}

Outcome PasteCells(CPERT &root, const CellBlock &block,
                   const std::vector<std::vector<std::string>> &texts, const CellParser &parse)
{
    struct Planned
    {
        // Points into block.rows, which must outlive the plan and stay unchanged.
        const CellRow *row;
        int column;
        int64_t value;
    };
    std::vector<Planned> plan;
    for (size_t r = 0; r < texts.size(); ++r) {
        for (size_t c = 0; c < texts[r].size(); ++c) {
            const std::string &text = texts[r][c];
            // An empty cell leaves its figure as it is.
            if (text.find_first_not_of(" \t") == std::string::npos)
                continue;
            // Reached only for cells with text, so blank cells beyond the edge of the statement do
            // not spoil a paste. It must come before block.rows and block.columns are indexed.
            if (r >= block.rows.size() || c >= block.columns.size())
                return Refused("Nothing pasted: the block does not fit here; its row "
                               + std::to_string(r + 1) + ", column " + std::to_string(c + 1)
                               + " lies beyond the statement.");
            const CellRow &row = block.rows[r];
            const int column = block.columns[c];
            if (const auto refusal = CellRefusal(root, block, row, column))
                return Refused("Nothing pasted: " + CellName(row, column)
                               + " cannot take a figure. " + *refusal);
            // Brackets become a minus sign before parsing, so the parser gets "-1,234.50" for
            // "(1,234.50)".
            const std::optional<int64_t> value = parse(UnbracketFigure(text));
            if (!value)
                return Refused("Nothing pasted: \"" + text + "\" for " + CellName(row, column)
                               + " is not a number.");
            if (!Archive::MoneyWithinLimit(*value))
                return Refused("Nothing pasted: \"" + text + "\" for " + CellName(row, column)
                               + " is too large. " + Archive::kMoneyLimitMessage + ".");
            plan.push_back({&row, column, *value});
        }
    }
    if (plan.empty())
        return Refused("Nothing pasted: the clipboard holds no figures.");
    bool changed = false;
    for (const Planned &p : plan) {
        // Planned cells have passed CellRefusal, and writing changes nothing it looks at, so
        // ReadCell has an entry for each. Reading it keeps a percentage month a percentage.
        CellEntry entry = *ReadCell(root, block, *p.row, p.column);
        entry.value = p.value;
        // Write stands to the left of || so that it runs for each cell; the other way round,
        // writing would stop after the first change.
        changed = Write(root, block, *p.row, p.column, entry) || changed;
    }
    return Done(root, block, changed);
}

Outcome ClearCells(CPERT &root, const CellBlock &block)
{
    bool any = false;
    bool changed = false;
    for (const CellRow &row : block.rows) {
        for (int column : block.columns) {
            if (CellRefusal(root, block, row, column))
                continue;
            any = true;
            // An empty entry is an amount of 0 with basis 0, so a percentage month becomes an
            // amount again.
            changed = Write(root, block, row, column, CellEntry{}) || changed;
        }
    }
    // When no cell was editable the first one has a reason to show. An empty block has no first
    // cell, so it gets a fixed message instead of a call to front().
    if (!any)
        return Refused(block.rows.empty() || block.columns.empty()
                           ? std::string(kWorkedOutCell)
                           : *CellRefusal(root, block, block.rows.front(), block.columns.front()));
    return Done(root, block, changed);
}

namespace {

// One fill: each target of the block takes the entry of its source cell.
Outcome Fill(CPERT &root, const CellBlock &block, bool right)
{
    struct Planned
    {
        const CellRow *row;
        int column;
        CellEntry entry;
    };
    std::vector<Planned> plan;
    // A line is a row when filling right and a column when filling down. Filling right over 3 rows
    // and 4 columns gives 3 lines of 4 cells, the first cell of each being the source.
    const size_t lines = right ? block.rows.size() : block.columns.size();
    const size_t along = right ? block.columns.size() : block.rows.size();
    for (size_t i = 0; i < lines; ++i) {
        const CellRow &sourceRow = right ? block.rows[i] : block.rows.front();
        const int sourceColumn = right ? block.columns.front() : block.columns[i];
        const std::optional<CellEntry> source = ReadCell(root, block, sourceRow, sourceColumn);
        for (size_t j = 1; j < along; ++j) {
            const CellRow &row = right ? block.rows[i] : block.rows[j];
            const int column = right ? block.columns[j] : block.columns[i];
            if (CellRefusal(root, block, row, column))
                continue;
            // A source without a figure matters only once an editable target needs it, so lines
            // that are worked out throughout, such as totals, are passed over.
            if (!source)
                return Refused("Nothing filled: " + CellName(sourceRow, sourceColumn)
                               + " holds no figure to copy. "
                               + *CellRefusal(root, block, sourceRow, sourceColumn));
            if (source->percentage && !TakesPercentage(row))
                return Refused("Nothing filled: " + CellName(row, column)
                               + " cannot take a percentage.");
            plan.push_back({&row, column, *source});
        }
    }
    if (plan.empty())
        return Refused("Nothing filled: select the cells to fill together with the figures to "
                       "copy.");
    bool changed = false;
    for (const Planned &p : plan)
        changed = Write(root, block, *p.row, p.column, p.entry) || changed;
    return Done(root, block, changed);
}

} // namespace

Outcome FillRight(CPERT &root, const CellBlock &block)
{
    return Fill(root, block, true);
}

Outcome FillDown(CPERT &root, const CellBlock &block)
{
    return Fill(root, block, false);
}

std::u16string EditCellStepName(const CellRow &row)
{
    const size_t first = row.label.find_first_not_of(u' ');
    return u"Edit " + (first == std::u16string::npos ? std::u16string() : row.label.substr(first));
}

std::vector<std::vector<std::string>> SplitPastedText(std::string_view text)
{
    std::vector<std::vector<std::string>> rows;
    // One tab anywhere makes commas and quotes ordinary characters in the whole text, so "1,200",
    // a tab and "300" give the cells 1,200 and 300.
    const bool tabs = text.find('\t') != std::string_view::npos;
    const auto trimmed = [](std::string cell) {
        const size_t first = cell.find_first_not_of(' ');
        const size_t last = cell.find_last_not_of(' ');
        return first == std::string::npos ? std::string() : cell.substr(first, last - first + 1);
    };
    std::vector<std::string> row;
    std::string cell;
    bool quoted = false;
    bool any = false; // the current row has begun
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        any = true;
        // Inside quotes commas and line breaks belong to the cell, and a doubled quote stands for
        // one quote character.
        if (!tabs && quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
            continue;
        }
        // A quote opens a quoted cell only when nothing but spaces came before it; clearing drops
        // those spaces. In 12" the quote is kept as text.
        if (!tabs && c == '"' && trimmed(cell).empty()) {
            quoted = true;
            cell.clear();
        } else if (c == (tabs ? '\t' : ',')) {
            row.push_back(trimmed(std::move(cell)));
            cell.clear();
        } else if (c == '\n' || c == '\r') {
            // A carriage return with a line feed after it is one line break, not two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            row.push_back(trimmed(std::move(cell)));
            cell.clear();
            rows.push_back(std::move(row));
            row.clear();
            any = false;
        } else {
            cell += c;
        }
    }
    // Text that does not end in a line break still has its last cell and row to store. After a
    // final break the flag is false, so "1" and a line break give one row, and empty text gives
    // none.
    if (any) {
        row.push_back(trimmed(std::move(cell)));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Strips outer spaces and turns a bracketed figure into a negative one. A text with other
// characters inside the brackets, such as "(-5)", comes back unchanged apart from those spaces.
std::string UnbracketFigure(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    if (first == std::string_view::npos)
        return std::string();
    std::string_view figure = text.substr(first, last - first + 1);
    // Only a bare figure: "(300+450)" is a calculation, not a negative amount.
    if (figure.size() >= 2 && figure.front() == '(' && figure.back() == ')'
        && figure.substr(1, figure.size() - 2).find_first_not_of("0123456789.,$ ")
            == std::string_view::npos)
        return "-" + std::string(figure.substr(1, figure.size() - 2));
    return std::string(figure);
}

} // namespace Edit

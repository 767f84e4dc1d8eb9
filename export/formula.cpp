/*
 * Computes the formulas of a laid-out sheet and rewrites their R1C1 references in A1 style. For
 * the results, an evaluator walks the formula cells and starts a parser on each text, and the
 * parser computes as it reads. A reference sends the parser back to the evaluator, which may start
 * a further parser for that cell, so cells are computed in order of need and their results kept
 * for the run. Amounts are carried as whole cents where possible, to keep sums exact. Evaluation
 * turns bad references into error values, while the A1 translation raises FormulaError. Rows and
 * columns count from 0 except in the formula text.
 */
#include "formula.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "sheetlayout.h"

namespace Export {

namespace {

bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

// One half of an R1C1 reference: R[-3] is relative -3, R12 absolute 12.
struct Part
{
    // The defaults describe an omitted number: a bare R or C means the formula's own row or
    // column.
    bool relative = true;
    int value = 0;
};

struct Reference
{
    Part row;
    Part column;
};

// Reads "[n]", "n" or nothing after the R or C of a reference.
bool ParsePart(std::string_view text, size_t &pos, Part &part)
{
    part = {};
    if (pos < text.size() && text[pos] == '[') {
        size_t end = text.find(']', pos);
        if (end == std::string_view::npos)
            return false;
        const char *first = text.data() + pos + 1;
        const char *last = text.data() + end;
        // std::from_chars does not accept a plus sign, so the one in "[+3]" is stepped over first.
        if (first < last && *first == '+')
            ++first;
        const auto [ptr, ec] = std::from_chars(first, last, part.value);
        if (ec != std::errc() || ptr != last)
            return false;
        pos = end + 1;
        return true;
    }
    if (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        const auto [ptr, ec] =
            std::from_chars(text.data() + pos, text.data() + text.size(), part.value);
        // Absolute numbers count from 1, so R0 is refused here rather than resolved to row -1.
        if (ec != std::errc() || part.value < 1)
            return false;
        part.relative = false;
        pos = size_t(ptr - text.data());
    }
    return true;
}

// A reference such as R[-3]C[0] or R12C[-1] at pos; pos moves past it on success. Anything
// else starting with R (a function name) is not one.
bool ParseReference(std::string_view text, size_t &pos, Reference &ref)
{
    // Works on a copy, so that a failed attempt leaves pos where it was and the caller can read
    // the same text as a name.
    size_t p = pos;
    if (p >= text.size() || (text[p] != 'R' && text[p] != 'r'))
        return false;
    ++p;
    if (!ParsePart(text, p, ref.row))
        return false;
    if (p >= text.size() || (text[p] != 'C' && text[p] != 'c'))
        return false;
    ++p;
    if (!ParsePart(text, p, ref.column))
        return false;
    // A reference must end here: in "RC2X" or "RC(" the letters belong to a longer name or a
    // function call.
    if (p < text.size() && (IsNameChar(text[p]) || text[p] == '('))
        return false;
    pos = p;
    return true;
}

// The cell a reference names from the cell (row, column); raises FormulaError outside the sheet.
std::pair<int, int> Resolve(const Reference &ref, int row, int column)
{
    // Computed in long long so that a large offset cannot overflow before the range check. From
    // row 10, R[-3] gives row 7; R12 gives row 11 from anywhere.
    const long long r = ref.row.relative ? (long long)row + ref.row.value : ref.row.value - 1LL;
    const long long c =
        ref.column.relative ? (long long)column + ref.column.value : ref.column.value - 1LL;
    if (r < 0 || r >= kMaxRows || c < 0 || c >= kMaxColumns)
        throw FormulaError("reference outside the sheet");
    return {int(r), int(c)};
}

// A spreadsheet value while a formula is computed.
struct Value
{
    // Blank and Text stay apart from Number because the context decides: arithmetic takes a blank
    // as 0 and refuses text, while SUM skips both in its ranges.
    enum class Kind : uint8_t { Number, Blank, Text, Error };
    Kind kind = Kind::Number;
    bool exact = false; // cents holds the amount exactly
    int64_t cents = 0;
    // Filled for exact amounts too, so that a calculation mixing exact and inexact operands can
    // use it without a conversion.
    double number = 0;
    // Set for Kind::Error only; it points at one of the constants below, which live as long as the
    // program, so values can be copied freely.
    const char *error = nullptr;

    static Value Number(double x) { return {Kind::Number, false, 0, x, nullptr}; }
    static Value Cents(int64_t c) { return {Kind::Number, true, c, double(c) / 100.0, nullptr}; }
    static Value Error(const char *e) { return {Kind::Error, false, 0, 0, e}; }
    static Value Blank() { return {Kind::Blank, true, 0, 0, nullptr}; }
    static Value Text() { return {Kind::Text, false, 0, 0, nullptr}; }
    bool IsError() const { return kind == Kind::Error; }
};

constexpr const char *kDivisionByZero = "#DIV/0!";
constexpr const char *kWrongType = "#VALUE!";
constexpr const char *kBadName = "#NAME?";
constexpr const char *kBadReference = "#REF!";

// A cell's number as a value: amounts written from whole cents stay exact.
Value FromNumber(double x)
{
    // Below this many cents every whole number has an exact double, so the comparisons below are
    // reliable. 12.34 becomes 1234 cents; 0.125 rounds to 13 cents, which does not give 0.125
    // back, and stays a plain number.
    constexpr double kLimit = 9.0e15;
    if (std::fabs(x) < kLimit / 100.0) {
        const auto cents = std::llround(x * 100.0);
        if (double(cents) * 0.01 == x || double(cents) / 100.0 == x)
            return Value::Cents(cents);
    }
    return Value::Number(x);
}

// Arithmetic takes blanks as 0 and refuses text.
Value ToNumber(const Value &v)
{
    switch (v.kind) {
    case Value::Kind::Blank:
        return Value::Cents(0);
    case Value::Kind::Text:
        return Value::Error(kWrongType);
    default:
        return v;
    }
}

// Spreadsheets round a sum whose terms cancel to the last bits down to zero.
double ApproxAdd(double a, double b)
{
    const double sum = a + b;
    if (((a < 0 && b > 0) || (a > 0 && b < 0)) && std::fabs(sum) <= std::fabs(a) * 0x1p-48)
        return 0.0;
    return sum;
}

// Stays in cents while both sides are exact: 0.10 + 0.20 is 10 + 20 = 30 cents, hence 0.3 and not
// 0.30000000000000004. If the cents overflow or one side is inexact, the doubles are added
// instead.
Value Add(const Value &a, const Value &b)
{
    int64_t cents = 0;
    if (a.exact && b.exact && !__builtin_add_overflow(a.cents, b.cents, &cents))
        return Value::Cents(cents);
    return Value::Number(ApproxAdd(a.number, b.number));
}

Value Negate(const Value &v)
{
    // INT64_MIN has no positive counterpart, so that one amount is negated as a double.
    if (v.exact && v.cents != INT64_MIN)
        return Value::Cents(-v.cents);
    return Value::Number(-v.number);
}

// Declared ahead because the two classes need each other: the parser asks the evaluator for cells,
// and the evaluator creates parsers.
class Evaluator;

// Reads one formula, left to right, computing as it goes.
class Parser
{
public:
    Parser(Evaluator &evaluator, std::string_view text, int row, int column)
        : m_evaluator(evaluator)
        , m_text(text)
        , m_row(row)
        , m_column(column)
    { }

    // The grammar has one method per level, loosest binding first: Expression handles + and -,
    // Term * and /, Unary the signs, Primary the operands. Each leaves m_pos behind what it has
    // read.
    Value Formula();

private:
    Value Expression();
    Value Term();
    Value Unary();
    Value Primary();
    Value Function(const std::string &name);
    void SkipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos] == ' ')
            ++m_pos;
    }
    bool Take(char c)
    {
        SkipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // A reference at the current position, resolved; nothing when there is none.
    std::optional<std::pair<int, int>> TakeReference();

    Evaluator &m_evaluator;
    // A view of the cell's own text, which must not change while the parser runs.
    std::string_view m_text;
    size_t m_pos = 0;
    int m_row;
    int m_column;
    // Remembered instead of returned at once, so that reading goes on to the end; Formula then
    // reports it ahead of other errors.
    bool m_outside = false; // a reference beyond the sheet's edges
};

class Evaluator
{
public:
    // One state and one result per cell, row by row. The sheet must keep its size during the run,
    // since ValueAt computes its index from the current column count.
    explicit Evaluator(SheetLayout &sheet)
        : m_sheet(sheet)
        , m_state(size_t(sheet.RowCount()) * size_t(sheet.ColumnCount()), State::Pending)
        , m_results(m_state.size())
    { }

    void Run()
    {
        for (int r = 0; r < m_sheet.RowCount(); ++r) {
            for (int c = 0; c < m_sheet.ColumnCount(); ++c) {
                Cell &cell = m_sheet.At(r, c);
                if (cell.kind != CellKind::Formula)
                    continue;
                const Value v = ValueAt(r, c);
                // An empty error text marks success. Other formulas take this result from
                // m_results, not from the cell, so an exact amount keeps its cents along a chain
                // of formulas.
                cell.error = v.IsError() ? v.error : "";
                cell.value = v.kind == Value::Kind::Number ? v.number : 0.0;
            }
        }
    }

    Value ValueAt(int row, int column)
    {
        // Cells inside the sheet's limits but beyond the laid-out area count as blank. Negative
        // positions do not get here, as Resolve refuses them.
        if (row >= m_sheet.RowCount() || column >= m_sheet.ColumnCount())
            return Value::Blank();
        const Cell &cell = static_cast<const SheetLayout &>(m_sheet).At(row, column);
        switch (cell.kind) {
        case CellKind::Empty:
        case CellKind::Blank:
            return Value::Blank();
        case CellKind::Text:
            return Value::Text();
        case CellKind::Number:
            return FromNumber(cell.value);
        case CellKind::Formula:
            break;
        }
        const size_t index = size_t(row) * size_t(m_sheet.ColumnCount()) + size_t(column);
        if (m_state[index] == State::Done)
            return m_results[index];
        if (m_state[index] == State::Busy)
            return Value::Error(kBadReference); // a formula that depends on itself
        // Must be set before parsing: if the formula leads back to this cell, the check above ends
        // the recursion with an error.
        m_state[index] = State::Busy;
        Value v = Parser(*this, cell.text, row, column).Formula();
        // A formula that only points at a blank shows 0.
        if (v.kind == Value::Kind::Blank)
            v = Value::Cents(0);
        else if (v.kind == Value::Kind::Text)
            v = Value::Error(kWrongType);
        // Errors are kept as well, so a failing formula is not computed again for each cell that
        // refers to it.
        m_results[index] = v;
        m_state[index] = State::Done;
        return v;
    }

private:
    // Busy means that the computation is still under way further up the call stack.
    enum class State : uint8_t { Pending, Busy, Done };
    SheetLayout &m_sheet;
    std::vector<State> m_state;
    std::vector<Value> m_results;
};

std::optional<std::pair<int, int>> Parser::TakeReference()
{
    SkipBlanks();
    Reference ref;
    size_t p = m_pos;
    if (!ParseReference(m_text, p, ref))
        return std::nullopt;
    m_pos = p;
    try {
        return Resolve(ref, m_row, m_column);
    } catch (const FormulaError &) {
        m_outside = true;
        // A placeholder that lets the caller carry on; Formula discards whatever is computed from
        // it.
        return std::pair{0, 0};
    }
}

Value Parser::Formula()
{
    if (!Take('='))
        return Value::Error(kBadName);
    Value v = Expression();
    SkipBlanks();
    if (m_outside)
        return Value::Error(kBadReference);
    // Text left over means that the reading stopped at something it does not know.
    if (m_pos != m_text.size())
        return Value::Error(kBadName);
    return v;
}

Value Parser::Expression()
{
    Value left = Term();
    for (;;) {
        SkipBlanks();
        const bool plus = Take('+');
        if (!plus && !Take('-'))
            return left;
        // The right side is read even when the left is already an error; otherwise m_pos would
        // stop in the middle of the formula. The leftmost error wins.
        Value right = ToNumber(Term());
        left = ToNumber(left);
        if (left.IsError())
            continue;
        if (right.IsError()) {
            left = right;
            continue;
        }
        left = Add(left, plus ? right : Negate(right));
    }
}

// Products and quotients are always inexact, even 2*3, so sums built on them go through ApproxAdd.
Value Parser::Term()
{
    Value left = Unary();
    for (;;) {
        const bool times = Take('*');
        if (!times && !Take('/'))
            return left;
        Value right = ToNumber(Unary());
        left = ToNumber(left);
        if (left.IsError())
            continue;
        if (right.IsError()) {
            left = right;
            continue;
        }
        if (times)
            left = Value::Number(left.number * right.number);
        else if (right.number == 0.0)
            left = Value::Error(kDivisionByZero);
        else
            left = Value::Number(left.number / right.number);
    }
}

Value Parser::Unary()
{
    if (Take('+')) {
        // A leading plus changes nothing, but a blank becomes 0.
        Value v = Unary();
        return v.kind == Value::Kind::Blank ? Value::Cents(0) : v;
    }
    if (Take('-')) {
        Value v = ToNumber(Unary());
        return v.IsError() ? v : Negate(v);
    }
    return Primary();
}

Value Parser::Primary()
{
    SkipBlanks();
    if (Take('(')) {
        Value v = Expression();
        return Take(')') ? v : Value::Error(kBadName);
    }
    // Tried before names, since both can start with R; ParseReference turns down function names
    // such as ROUND.
    if (auto cell = TakeReference())
        return m_evaluator.ValueAt(cell->first, cell->second);
    if (m_pos < m_text.size() && (std::isdigit(static_cast<unsigned char>(m_text[m_pos])))) {
        // Whole numbers become exact cents, 12 giving 1200; the limit keeps the multiplication by
        // 100 from overflowing. Numbers with a decimal point or beyond the limit are read as
        // doubles below.
        int64_t whole = 0;
        const auto [ptr, ec] =
            std::from_chars(m_text.data() + m_pos, m_text.data() + m_text.size(), whole);
        if (ec == std::errc() && (ptr == m_text.data() + m_text.size() || *ptr != '.')
            && whole < INT64_MAX / 100) {
            m_pos = size_t(ptr - m_text.data());
            return Value::Cents(whole * 100);
        }
        double x = 0;
        const auto [end, error] =
            std::from_chars(m_text.data() + m_pos, m_text.data() + m_text.size(), x);
        if (error != std::errc())
            return Value::Error(kBadName);
        m_pos = size_t(end - m_text.data());
        return Value::Number(x);
    }
    std::string name;
    while (m_pos < m_text.size() && IsNameChar(m_text[m_pos]))
        name += char(std::toupper(static_cast<unsigned char>(m_text[m_pos++])));
    if (!name.empty() && Take('('))
        return Function(name);
    return Value::Error(kBadName);
}

// SUM, the only function the sheets use: text and blanks in its ranges are skipped.
Value Parser::Function(const std::string &name)
{
    Value total = Value::Cents(0);
    std::optional<Value> error; // the first one met
    auto add = [&](const Value &v) {
        if (error)
            return;
        if (v.IsError())
            error = v;
        else if (v.kind == Value::Kind::Number)
            total = Add(total, v);
    };
    auto endOfArgument = [&] {
        SkipBlanks();
        return m_pos < m_text.size() && (m_text[m_pos] == ',' || m_text[m_pos] == ')');
    };
    // Empty parentheses are accepted and give 0.
    if (!Take(')')) {
        do {
            const size_t start = m_pos;
            auto first = TakeReference();
            if (first && Take(':')) {
                auto last = TakeReference();
                if (!last)
                    return Value::Error(kBadName);
                // The corners may be given in either order.
                const auto [r0, r1] = std::minmax(first->first, last->first);
                const auto [c0, c1] = std::minmax(first->second, last->second);
                for (int r = r0; r <= r1; ++r) {
                    for (int c = c0; c <= c1; ++c)
                        add(m_evaluator.ValueAt(r, c));
                }
            } else if (first && endOfArgument()) {
                // A lone reference counts like a range of one cell.
                add(m_evaluator.ValueAt(first->first, first->second));
            } else {
                // The reference was only the start of an expression such as RC[-1]*2, so the
                // argument is read again from its beginning. Text is an error here, not skipped.
                m_pos = start;
                const Value v = Expression();
                add(v.kind == Value::Kind::Text ? Value::Error(kWrongType) : v);
            }
        } while (Take(','));
        if (!Take(')'))
            return Value::Error(kBadName);
    }
    // Checked only after the arguments, so that the whole call has been read whatever its name.
    if (name != "SUM")
        return Value::Error(kBadName);
    return error ? *error : total;
}

} // namespace

// Letters act as digits from 1 to 26 without a zero, hence the c - 1. Column 27 starts as c = 28,
// gives B, goes on with c = 1, gives A: "AB".
std::string ColumnName(int column)
{
    assert(column >= 0);
    std::string name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.insert(name.begin(), char('A' + (c - 1) % 26));
    return name;
}

std::string CellAddress(int row, int column)
{
    return ColumnName(column) + std::to_string(row + 1);
}

// The reverse of CellAddress, in either letter case: "AB12" gives 1 * 26 + 2 = 28, so column 27,
// and row 11. Dollar signs are refused, and row and column are set only on success.
bool ParseCellAddress(std::string_view text, int &row, int &column)
{
    size_t p = 0;
    long long c = 0;
    while (p < text.size() && std::isalpha(static_cast<unsigned char>(text[p]))) {
        c = c * 26 + (std::toupper(static_cast<unsigned char>(text[p])) - 'A' + 1);
        // Checked at each letter, so that a long run of letters cannot overflow c.
        if (c > kMaxColumns)
            return false;
        ++p;
    }
    int r = 0;
    const auto [ptr, ec] = std::from_chars(text.data() + p, text.data() + text.size(), r);
    if (p == 0 || ec != std::errc() || ptr != text.data() + text.size() || r < 1 || r > kMaxRows)
        return false;
    row = r - 1;
    column = int(c) - 1;
    return true;
}

// The position matters for relative references: at row 10, column 2, R[-3]C[0] becomes C8 and
// R12C[-1] becomes B$12. Raises FormulaError for a reference outside the sheet.
std::string FormulaToA1(std::string_view r1c1, int row, int column)
{
    std::string a1;
    a1.reserve(r1c1.size());
    size_t pos = 0;
    while (pos < r1c1.size()) {
        const char c = r1c1[pos];
        if (c == '"') {
            // Text constants are copied as they stand, doubled quotes included.
            const size_t start = pos++;
            while (pos < r1c1.size()) {
                if (r1c1[pos++] != '"')
                    continue;
                if (pos < r1c1.size() && r1c1[pos] == '"')
                    ++pos;
                else
                    break;
            }
            a1.append(r1c1.substr(start, pos - start));
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(c)) && c != '_') {
            a1 += c;
            ++pos;
            continue;
        }
        Reference ref;
        if (ParseReference(r1c1, pos, ref)) {
            const auto [r, col] = Resolve(ref, row, column);
            a1 += (ref.column.relative ? "" : "$") + ColumnName(col);
            a1 += (ref.row.relative ? "" : "$") + std::to_string(r + 1);
            continue;
        }
        // What starts like a reference but is not one would name other cells in A1 style.
        if ((c == 'R' || c == 'r') && pos + 1 < r1c1.size()
            && (r1c1[pos + 1] == '[' || std::isdigit(static_cast<unsigned char>(r1c1[pos + 1]))))
            throw FormulaError("malformed reference in " + std::string(r1c1));
        // The name is taken whole, so that an R inside it is not tried as the start of a
        // reference.
        const size_t start = pos;
        while (pos < r1c1.size() && IsNameChar(r1c1[pos]))
            ++pos;
        const std::string_view name = r1c1.substr(start, pos - start);
        for (char n : name)
            a1 += char(std::toupper(static_cast<unsigned char>(n)));
    }
    return a1;
}

// Nothing is kept between calls: after a cell changes, another call computes every formula anew
// from its text.
void EvaluateFormulas(SheetLayout &sheet)
{
    Evaluator(sheet).Run();
}

} // namespace Export

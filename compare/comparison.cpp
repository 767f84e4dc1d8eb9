// The statement of one selection against a baseline workbook's, month by month and line by line.
#include "comparison.h"

#include <list>
#include <map>
#include <tuple>

#include "model/ccompany.h"
#include "model/cscenario.h"
#include "model/ctabview.h"
#include "model/cyear.h"
#include "model/money.h"
#include "model/workbook.h"
#include "statement/statement.h"

namespace Compare {

namespace {

using Statement::CashFlowStatement;
using Statement::LineKind;
using Statement::StatementLine;
using Statement::TotalRule;

// What identifies a line across two statements: the n-th line of the same kind, section,
// investment or loan and label.
using LineKey = std::tuple<int, int, std::u16string, std::u16string, int>;

// The result runs parallel to statement.lines. Two lines alike in everything else get the ordinals
// 0 and 1, which keeps the keys unique within a statement and pairs repeated labels in their
// order.
std::vector<LineKey> KeysOf(const CashFlowStatement &statement)
{
    std::vector<LineKey> keys;
    std::map<LineKey, int> seen;
    // The title of the investment or loan being walked through. A section title clears it, so it
    // does not carry over into the next section.
    std::u16string block;
    for (const StatementLine &line : statement.lines) {
        if (line.kind == LineKind::BlockTitle)
            block = line.label;
        else if (line.kind == LineKind::SectionTitle)
            block.clear();
        // The rows of an investment or loan belong to it; the block's total does not.
        const bool inBlock = line.kind != LineKind::BlockTitle && line.slot >= 0
            && (line.section == Statement::kInvestmentsSection
                || line.section == Statement::kLoansSection);
        LineKey key{int(line.kind), line.section, inBlock ? block : std::u16string(), line.label,
                    0};
        // The lookup is made while the ordinal is still 0, so all lines that are otherwise alike
        // share one counter.
        std::get<4>(key) = seen[key]++;
        keys.push_back(std::move(key));
    }
    return keys;
}

// One statement with its lines found by key.
struct KeyedStatement
{
    explicit KeyedStatement(CashFlowStatement built)
        : statement(std::move(built))
        , keys(KeysOf(statement))
    {
        for (size_t i = 0; i < keys.size(); ++i)
            index.emplace(keys[i], i);
    }

    // Gives null when the statement has no such line. The pointer leads into this object's own
    // lines and is valid only while they exist.
    const StatementLine *Find(const LineKey &key) const
    {
        const auto found = index.find(key);
        return found == index.end() ? nullptr : &statement.lines[found->second];
    }

    // The order of declaration matters: keys is initialised from statement, which must therefore
    // come first.
    CashFlowStatement statement;
    std::vector<LineKey> keys;
    std::map<LineKey, size_t> index;
};

const Database::CScenario *BaselineScenario(const Database::CTabView &tab,
                                            const Database::CScenario &current, int index)
{
    // The index -1 is looked up as it is and not matched by name.
    if (index == -1)
        return tab.FindScenario(-1);
    const Database::CScenario *same = tab.FindScenario(index);
    if (same && same->GetName() == current.GetName())
        return same;
    // The index alone may point at another scenario once some were moved, so a scenario of the
    // same name is preferred. Without one, the scenario at the same index is taken as renamed; the
    // result is null if there is none either.
    for (int i = 0; i < tab.ScenarioCount(); ++i) {
        if (tab.FindScenario(i)->GetName() == current.GetName())
            return tab.FindScenario(i);
    }
    return same;
}

const Database::CCompany *BaselineCompany(const Database::CScenario &scenario,
                                          const Database::CCompany &current, int index)
{
    // Companies are matched by the same steps as scenarios: -1 as it is, then index and name
    // together, then the first of that name, then the index alone.
    if (index == -1)
        return scenario.FindCompany(-1);
    const Database::CCompany *same = scenario.FindCompany(index);
    if (same && same->GetName() == current.GetName())
        return same;
    for (int i = 0; i < scenario.CompanyCount(); ++i) {
        if (scenario.FindCompany(i)->GetName() == current.GetName())
            return scenario.FindCompany(i);
    }
    return same;
}

// The baseline's year holding calendar year and month, or -1.
int BaselineYearOf(const Database::CCompany &company, int calendarYear, int month)
{
    for (int y = 0; y < company.YearCount(); ++y) {
        const Database::CYear &year = *company.years.At(y);
        for (int p = year.FirstPosition(); p <= year.LastPosition(); ++p) {
            // Positions run on past 11 when a year crosses into the next calendar year, so 13 is
            // month 1 and CalendarYearOf tells which January or February is meant. If years
            // overlap, the first one wins.
            if (p % 12 == month && year.CalendarYearOf(p) == calendarYear)
                return y;
        }
    }
    return -1;
}

Verdict VerdictOf(Direction direction, int64_t difference)
{
    if (difference == 0 || direction == Direction::Neutral)
        return Verdict::Even;
    // Compares two truths: for LessIsBetter a difference of -500 gives false == false, so the
    // change is favourable.
    const bool better = (difference > 0) == (direction == Direction::MoreIsBetter);
    return better ? Verdict::Favourable : Verdict::Unfavourable;
}

Cell MakeCell(CellState state, int64_t current, int64_t baseline, Direction direction)
{
    Cell cell;
    cell.state = state;
    cell.current = current;
    cell.baseline = baseline;
    // Without a baseline month there is nothing to subtract; the cell keeps its default
    // difference, percentage and verdict.
    if (state == CellState::Missing)
        return cell;
    // Far apart figures stop at the limit of their sign rather than turn it round.
    cell.difference = Money::SaturateSub(current, baseline);
    // No percentage exists on a baseline of zero. Dividing by the magnitude keeps the sign of the
    // difference: from -200 to -150 is +50, and 50 * 10000 / 200 = 2500, or +25.00%. The
    // conversion to double comes before the multiplication, which could overflow int64_t.
    if (baseline != 0) {
        const double magnitude = double(Money::Magnitude(baseline));
        cell.percent = Money::Truncate(double(cell.difference) * 10000.0 / magnitude);
    }
    cell.verdict = VerdictOf(direction, cell.difference);
    return cell;
}

} // namespace

Direction DirectionOf(const StatementLine &line)
{
    if (line.IsTitle())
        return Direction::Neutral;
    // Tested before the section, so a subtotal counts as better when higher even inside a section
    // of costs.
    if (line.kind == LineKind::Subtotal)
        return Direction::MoreIsBetter;
    switch (line.section) {
    case Statement::kDirectCostsSection:
    case Statement::kExpensesSection:
    case Statement::kInterestSection:
    case Statement::kCapitalExpensesSection:
    case Statement::kCapitalPaymentsSection:
    case Statement::kLoansSection:
        return Direction::LessIsBetter;
    // The limit is recognised by its label, so this text must stay the same as the one the
    // statement uses.
    case Statement::kBankSection:
        // A higher limit is room, not money.
        return line.label == u"O/D Limit" ? Direction::Neutral : Direction::MoreIsBetter;
    default:
        return Direction::MoreIsBetter;
    }
}

// Works in four steps: find the selection in both workbooks, find a baseline statement for each
// month, merge the lines of all statements into one order, then fill the cells. Raises
// CompareError when either side lacks the scenario or company, or the current side the year; its
// flag is true when the baseline is at fault.
Comparison CompareStatements(const Database::CPERT &current, const Database::CPERT &baseline,
                             const Selection &selection)
{
    const Database::CTabView *tab = current.tabViews.At(0);
    const Database::CScenario *scenario = tab ? tab->FindScenario(selection.scenario) : nullptr;
    if (!scenario)
        throw CompareError("There is no scenario " + std::to_string(selection.scenario), false);
    const Database::CCompany *company = scenario->FindCompany(selection.company);
    if (!company)
        throw CompareError("There is no company " + std::to_string(selection.company), false);
    const Database::CYear *year = company->years.At(selection.year);
    if (!year)
        throw CompareError("There is no year " + std::to_string(selection.year), false);

    const Database::CTabView *baseTab = baseline.tabViews.At(0);
    const Database::CScenario *baseScenario =
        baseTab ? BaselineScenario(*baseTab, *scenario, selection.scenario) : nullptr;
    if (!baseScenario)
        throw CompareError(
            "The baseline has no scenario \"" + Database::ToUtf8(scenario->GetName()) + "\"", true);
    const Database::CCompany *baseCompany =
        BaselineCompany(*baseScenario, *company, selection.company);
    if (!baseCompany)
        throw CompareError(
            "The baseline has no company \"" + Database::ToUtf8(company->GetName()) + "\"", true);

    // Each workbook's statement is built with its own options, read for its own company.
    const Statement::StatementOptions options = Statement::ReadStatementOptions(current, *company);
    const KeyedStatement ours(Statement::BuildStatement(*year, options));
    const Statement::StatementOptions baseOptions =
        Statement::ReadStatementOptions(baseline, *baseCompany);

    Comparison comparison;
    comparison.caption = ours.statement.caption;
    comparison.startMonth = year->startMonth;
    comparison.monthCount = year->monthCount;

    // Each month of the year from whichever baseline year holds it; statements built once.
    std::map<int, KeyedStatement> theirs;
    // These pointers lead into theirs. A std::map does not move its elements when others are
    // inserted, so they hold while later years are added.
    std::array<const KeyedStatement *, 12> baseOf{};
    std::vector<const KeyedStatement *> involved;
    for (int p = year->FirstPosition(); p <= year->LastPosition(); ++p) {
        const int m = p % 12;
        // Months are matched by date, not by position, so one year can draw on two baseline years:
        // July to June against calendar years takes six months from each.
        const int y = BaselineYearOf(*baseCompany, year->CalendarYearOf(p), m);
        if (y < 0)
            continue;
        auto found = theirs.find(y);
        if (found == theirs.end()) {
            found = theirs
                        .emplace(y,
                                 KeyedStatement(Statement::BuildStatement(*baseCompany->years.At(y),
                                                                          baseOptions)))
                        .first;
            involved.push_back(&found->second);
        }
        baseOf[size_t(m)] = &found->second;
        comparison.common[size_t(m)] = true;
        ++comparison.commonMonths;
    }

    // The current lines in order, then the lines only the baseline has, where it has them.
    struct Entry
    {
        LineKey key;
        const StatementLine *line;
        bool removed;
    };
    // A list, because the iterators kept in placed must survive the insertions made between other
    // lines.
    std::list<Entry> order;
    std::map<LineKey, std::list<Entry>::iterator> placed;
    for (size_t i = 0; i < ours.keys.size(); ++i)
        placed[ours.keys[i]] =
            order.insert(order.end(), {ours.keys[i], &ours.statement.lines[i], false});
    // Lines inserted for one baseline year are placed for the next, so a line missing from the
    // current statement appears once even if several years have it.
    for (const KeyedStatement *base : involved) {
        // Walking back, each missing line goes before the next line that is placed, so a
        // renamed item's old name follows its new one.
        auto before = order.end();
        // With A, New, C now and A, Old, C in the baseline, C is found first, Old goes before it,
        // and the result is A, New, Old, C. The decrement inside the condition lets the unsigned
        // index stop at 0.
        for (size_t i = base->keys.size(); i-- > 0;) {
            const auto found = placed.find(base->keys[i]);
            if (found != placed.end()) {
                before = found->second;
                continue;
            }
            before = order.insert(before, {base->keys[i], &base->statement.lines[i], true});
            placed[base->keys[i]] = before;
        }
    }

    for (const Entry &entry : order) {
        ComparedLine &compared = comparison.lines.emplace_back();
        // Copied, because the statements that the entries point into end with this function.
        compared.line = *entry.line;
        compared.direction = DirectionOf(compared.line);
        // A line starts as Added and becomes Matched as soon as one of the baseline years used has
        // it.
        compared.status = entry.removed ? LineStatus::Removed : LineStatus::Added;
        for (const KeyedStatement *base : involved) {
            if (!entry.removed && base->Find(entry.key))
                compared.status = LineStatus::Matched;
        }
        if (compared.line.IsTitle())
            continue;

        // The current and baseline figures of the common months, for the Total column.
        int64_t currentSum = 0;
        int64_t baselineSum = 0;
        bool inBaseline = false;
        bool inCurrent = !entry.removed;
        for (int p = year->FirstPosition(); p <= year->LastPosition(); ++p) {
            const size_t m = size_t(p % 12);
            const int64_t now = entry.removed ? 0 : entry.line->monthly[m];
            // A month without a baseline keeps its current figure but skips the sums, so the total
            // covers only months that both sides have.
            if (!baseOf[m]) {
                compared.months[m] = MakeCell(CellState::Missing, now, 0, compared.direction);
                continue;
            }
            const StatementLine *then = baseOf[m]->Find(entry.key);
            // Decided month by month, so a matched line can still have Added cells in the months
            // that come from a baseline year without it. Their baseline counts as 0.
            const CellState state = entry.removed ? CellState::Removed
                : then                            ? CellState::Compared
                                                  : CellState::Added;
            inBaseline = inBaseline || then;
            compared.months[m] =
                MakeCell(state, now, then ? then->monthly[m] : 0, compared.direction);
            // Summed as the statement sums its totals.
            currentSum = Money::WrapAdd(currentSum, now);
            baselineSum = Money::WrapAdd(baselineSum, compared.months[m].baseline);
        }

        const auto monthCell = [&](int position) { return compared.months[size_t(position % 12)]; };
        switch (compared.line.totalRule) {
        // A line whose total is its first or last month, as with a balance, takes over that
        // month's whole cell, including Missing if the baseline lacks the month.
        case TotalRule::FirstMonth:
            compared.total = monthCell(year->FirstPosition());
            break;
        case TotalRule::LastMonth:
            compared.total = monthCell(year->LastPosition());
            break;
        case TotalRule::Sum: {
            // Without a common month both sums are 0, which would otherwise pass for equal
            // figures.
            if (!comparison.HasCommonMonth()) {
                compared.total = MakeCell(CellState::Missing, 0, 0, compared.direction);
                break;
            }
            // Both sides over the months both hold, so a shorter baseline still compares.
            const CellState state = !inCurrent ? CellState::Removed
                : inBaseline                   ? CellState::Compared
                                               : CellState::Added;
            compared.total = MakeCell(state, currentSum, baselineSum, compared.direction);
            break;
        }
        }
        // With no comparison possible, the column still shows the current statement's own total
        // over its full year. A removed line has no current figure and shows 0.
        if (compared.total.state == CellState::Missing)
            compared.total.current = entry.removed ? 0 : entry.line->total;
    }
    return comparison;
}

} // namespace Compare

// The lowest closing bank balance across the years of one company.
#include "lowestbalance.h"

#include "format.h"
#include "model/ccompany.h"
#include "model/cscenario.h"
#include "model/ctabview.h"
#include "model/cyear.h"
#include "model/money.h"
#include "model/months.h"
#include "model/workbook.h"

namespace Statement {

namespace {

// The pointer leads into statement.lines, so it holds only while that statement lives and its
// lines stay unchanged. Null means the bank section has no total line.
const StatementLine *ClosingBankBalance(const CashFlowStatement &statement)
{
    for (const StatementLine &line : statement.lines) {
        if (line.section == kBankSection && line.kind == LineKind::SectionTotal)
            return &line;
    }
    return nullptr;
}

} // namespace

// month.month indexes the abbreviation table unchecked, so it must lie in 0..11.
std::string CalendarMonthText(CalendarMonth month)
{
    return std::string(Database::kMonthAbbreviations[size_t(month.month)]) + " "
        + std::to_string(month.year);
}

// The result follows the order of company.years, and within a year the order of its positions. A
// year whose statement has no closing bank line adds no months.
std::vector<MonthBalance> ClosingBankBalances(const Database::CCompany &company,
                                              const StatementOptions &options)
{
    std::vector<MonthBalance> balances;
    for (const auto &year : company.years) {
        const CashFlowStatement statement = BuildStatement(*year, options);
        const StatementLine *closing = ClosingBankBalance(statement);
        if (!closing)
            continue;
        // The limit is known only by its place, directly after the closing line and still in the
        // bank section. The end check matters when the closing line is the last one.
        const StatementLine *limit = closing + 1; // "O/D Limit" follows the closing balance
        const bool hasLimit = limit < statement.lines.data() + statement.lines.size()
            && limit->section == kBankSection;
        // Positions may run past December: position 14 gives m = 2, March, and CalendarYearOf
        // supplies the matching year.
        for (int p = year->FirstPosition(); p <= year->LastPosition(); ++p) {
            const size_t m = size_t(p % 12);
            balances.push_back({{year->CalendarYearOf(p), int(m)},
                                closing->monthly[m],
                                hasLimit ? limit->monthly[m] : 0,
                                closing->warningMonths[m]});
        }
    }
    return balances;
}

// One pass finds the low, the flagged months and the deepest excess. Input must be in calendar
// order, because ties go to the first month met.
LowestBalance FindLowestBalance(const std::vector<MonthBalance> &balances)
{
    LowestBalance lowest;
    // The found test takes the first balance whatever its size; compared with the initial amount
    // of 0, a positive balance would never count as lower.
    for (const MonthBalance &balance : balances) {
        // The earliest of equal lows is the one to act on.
        if (!lowest.found || balance.closing < lowest.amount) {
            lowest.found = true;
            lowest.month = balance.month;
            lowest.amount = balance.closing;
        }
        if (balance.beyondLimit)
            lowest.beyondLimit.push_back(balance.month);
        // Negating the smallest int64_t overflows, hence the special case. With limit 1000 and
        // closing -1234, floor is -1000 and by is 234.
        const int64_t floor = balance.limit == Money::kMin ? Money::kMax : -balance.limit;
        const int64_t by = Money::SaturateSub(floor, balance.closing);
        if (balance.beyondLimit && by > lowest.beyondLimitBy) {
            lowest.beyondLimitBy = by;
            lowest.deepestBeyondLimit = balance.month;
        }
    }
    return lowest;
}

LowestBalance FindLowestBalance(const Database::CCompany &company, const StatementOptions &options)
{
    return FindLowestBalance(ClosingBankBalances(company, options));
}

LowestBalance FindLowestBalance(const Database::CPERT &root, int scenario, int company)
{
    // A null at one step carries through to c, so a single test covers an absent tab view,
    // scenario or company.
    const Database::CTabView *tab = root.tabViews.At(0);
    const Database::CScenario *s = tab ? tab->FindScenario(scenario) : nullptr;
    const Database::CCompany *c = s ? s->FindCompany(company) : nullptr;
    if (!c)
        return {};
    return FindLowestBalance(*c, ReadStatementOptions(root, *c));
}

std::string LowestBalanceText(const LowestBalance &lowest, bool cents, bool brackets)
{
    if (!lowest.found)
        return {};
    // A sentence shows zero as a figure, not as the column's dash.
    std::string amount =
        lowest.amount == 0 ? (cents ? "0.00" : "0") : FormatAmount(lowest.amount, cents, brackets);
    while (!amount.empty() && amount.back() == ' ')
        amount.pop_back(); // the blank only aligns digits in a column
    std::string text = "Lowest bank balance: " + amount + " in " + CalendarMonthText(lowest.month);
    const size_t beyond = lowest.beyondLimit.size();
    if (beyond == 0)
        return text + "; within the overdraft limit in every month";
    text += "; beyond the overdraft limit in " + std::to_string(beyond)
        + (beyond == 1 ? " month, " : " months from ")
        + CalendarMonthText(lowest.beyondLimit.front());
    // Without a positive excess deepestBeyondLimit was never set, so the text must end before
    // naming it.
    if (lowest.beyondLimitBy <= 0)
        return text;
    std::string by = FormatAmount(lowest.beyondLimitBy, cents, brackets);
    while (!by.empty() && by.back() == ' ')
        by.pop_back();
    return text + ", by up to " + by + " in " + CalendarMonthText(lowest.deepestBeyondLimit);
}

} // namespace Statement

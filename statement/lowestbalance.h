#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "statement/statement.h"

namespace Database {
class CCompany;
class CPERT;
} // namespace Database

namespace Statement {

/** A month on the calendar: its year and its month (0 = January). */
struct CalendarMonth
{
    int year = 0;
    int month = 0;

    bool operator==(const CalendarMonth &) const = default;
};

/** "Mar 2027". */
std::string CalendarMonthText(CalendarMonth month);

/**
 * The tightest point of the bank account across every year of one company: the month of the
 * lowest closing bank balance the statements show, and every month whose balance lies beyond
 * that month's overdraft limit.
 */
struct LowestBalance
{
    bool found = false; // false only for a company without years
    CalendarMonth month; // the first month holding the lowest balance
    int64_t amount = 0;
    std::vector<CalendarMonth> beyondLimit; // in calendar order
    // The funding the limit leaves to find: the largest amount by which a balance lies below
    // minus its month's limit, and the first month of it (0 when none does).
    int64_t beyondLimitBy = 0;
    CalendarMonth deepestBeyondLimit;
};

/** One month's closing bank balance as the statement shows it, with that month's limit. */
struct MonthBalance
{
    CalendarMonth month;
    int64_t closing = 0;
    int64_t limit = 0; // the overdraft limit, a positive amount
    bool beyondLimit = false; // the statement's warning: below minus the limit
};

/** Every month's closing bank balance of a recalculated company, in calendar order. */
std::vector<MonthBalance> ClosingBankBalances(const Database::CCompany &company,
                                              const StatementOptions &options);

/** The lowest balance of closing bank balances in calendar order. */
LowestBalance FindLowestBalance(const std::vector<MonthBalance> &balances);

/** The lowest balance of a recalculated company, its statements built with options. */
LowestBalance FindLowestBalance(const Database::CCompany &company, const StatementOptions &options);

/**
 * The lowest balance of scenario and company of tab view 0 (-1: the consolidated ones) of a
 * recalculated workbook; nothing found when either is absent.
 */
LowestBalance FindLowestBalance(const Database::CPERT &root, int scenario, int company);

/**
 * The summary line under the bank block: "Lowest bank balance: (1,234) in Mar 2027; beyond
 * the overdraft limit in 2 months from Feb 2027, by up to 234 in Mar 2027". Empty when
 * nothing was found.
 */
std::string LowestBalanceText(const LowestBalance &lowest, bool cents, bool brackets);

} // namespace Statement

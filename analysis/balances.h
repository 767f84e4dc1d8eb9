#pragma once

// What the bank account of one company comes to across all its years: the funding it needs and
// how the scenarios compare.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "statement/lowestbalance.h"

namespace Database {
class CCompany;
class CPERT;
} // namespace Database

namespace Analysis {

using Statement::CalendarMonth;
using Statement::MonthBalance;

/** A shortfall and the first month it is largest in; amount 0 (no month) when there is none. */
struct Shortfall
{
    int64_t amount = 0;
    CalendarMonth month;
    bool Any() const { return amount > 0; }
};

/**
 * The money a company must find: the largest amount by which the closing bank balance falls
 * below zero, and below minus the overdraft limit.
 */
struct FundingNeed
{
    Shortfall belowZero;
    Shortfall beyondLimit;
};

FundingNeed FindFundingNeed(const std::vector<MonthBalance> &balances);

/** The company of tab view 0 (-1: a consolidated one); null when it is absent. */
const Database::CCompany *FindCompany(const Database::CPERT &root, int scenario, int company);

/** The closing bank balances of a company of a recalculated workbook, as its statements show. */
std::vector<MonthBalance> CompanyBalances(const Database::CPERT &root,
                                          const Database::CCompany &company);

/** One scenario's line of the scenarios at a glance. */
struct ScenarioGlance
{
    int scenario = 0; // -1: the weighted consolidated scenario
    std::u16string name;
    int32_t weighting = 0;
    Statement::LowestBalance lowest;
    FundingNeed need;
    int64_t lastClosing = 0;
};

/**
 * The selected company in every scenario of a recalculated workbook, the ordinary scenarios
 * first and the consolidated one last; empty with fewer than two ordinary scenarios.
 */
std::vector<ScenarioGlance> ScenariosAtAGlance(const Database::CPERT &root, int company);

/**
 * A workbook of one ordinary company of tab view 0: the company, its scenario's consolidated
 * company, and the consolidated scenario's company and consolidated company (which holds the
 * workbook's tax), as scenario 0 and company 0. An ordinary company's figures depend on
 * nothing outside it, so they come out the same as in the whole workbook, at a fraction of
 * the cost of copying and computing it. Nothing is recalculated; null when the company is
 * absent.
 */
std::unique_ptr<Database::CPERT> CompanyWorkbook(const Database::CPERT &root, int scenario,
                                                 int company);

/** A deep copy of a workbook, every figure recalculated unless recalculate is false. */
std::unique_ptr<Database::CPERT> CopyWorkbook(const Database::CPERT &root, bool recalculate = true);

} // namespace Analysis

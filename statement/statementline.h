#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/kinds.h"

namespace Statement {

/** What a statement line is; decides how it is drawn. */
enum class LineKind {
    SectionTitle, // the eleven section titles, the tax and bank names included
    BlockTitle, // the name line of one investment or loan
    ItemRow,
    SectionTotal, // section totals and closing balances
    Subtotal, // running subtotals
};

/** How a line's Total column is formed from its months. */
enum class TotalRule {
    Sum, // the twelve months added
    FirstMonth, // the year's first month (opening balances)
    LastMonth, // the year's last month (closing balances, the overdraft limit)
};

/** The statement's sections, in the order they are drawn. */
enum Section : int {
    kIncomeSection = 0,
    kDirectCostsSection = 1,
    kExpensesSection = 2,
    kInterestSection = 3,
    kCapitalReceiptsSection = 4,
    kCapitalExpensesSection = 5,
    kCapitalPaymentsSection = 6,
    kTaxSection = 7,
    kBankSection = 8,
    kInvestmentsSection = 9,
    kLoansSection = 10,
};
inline constexpr int kSectionCount = 11;

/**
 * One line of the statement. Title lines carry only kind, section, slot and label; the amounts
 * of the other lines already carry the line's sign and are indexed by calendar month.
 */
struct StatementLine
{
    LineKind kind = LineKind::ItemRow;
    int section = 0;
    int slot = -1; // the view's row slot, -1 for none
    std::u16string label;
    std::u16string taxCode;
    Item::MonthArray monthly{};
    int64_t total = 0;
    TotalRule totalRule = TotalRule::Sum;
    int64_t percentageBase = 0; // 0: the line never shows a percentage
    Item::MonthFlags warningMonths{}; // only "Closing Bank Balance": below the overdraft limit
    bool warningTotal = false;

    bool IsTitle() const { return kind == LineKind::SectionTitle || kind == LineKind::BlockTitle; }
};

/** A built statement: its caption and its lines in order. */
struct CashFlowStatement
{
    std::u16string caption;
    std::vector<StatementLine> lines;
};

} // namespace Statement

#pragma once

#include <optional>
#include <string>

#include "statement/statementline.h"

namespace Database {
class CCompany;
class CPERT;
class CTaxSetup;
class CYear;
} // namespace Database

namespace Statement {

/** What a statement is built and shown with, besides the year itself. */
struct StatementOptions
{
    bool cents = true;
    bool brackets = true;
    bool percentage = true;
    /** Figures are tax-exclusive (tab view 0's tax mode 1). */
    bool taxExclusive = true;
    /** Name of the file's first tax; none when the file has no tax. */
    std::optional<std::u16string> taxName;
    /** The first tax setup of the statement's own company, whose rates give the tax codes. */
    const Database::CTaxSetup *taxCodes = nullptr;
};

/**
 * The options of a statement of one of company's years: the root's display flags, tab view
 * 0's tax mode, the first tax of the consolidated company of the consolidated scenario, and
 * the company's own first tax setup for the codes.
 */
StatementOptions ReadStatementOptions(const Database::CPERT &root,
                                      const Database::CCompany &company);

/** "Figures are GST EXCLUSIVE", "Figures are GST INCLUSIVE" or "No Tax". */
std::u16string StatementCaption(const StatementOptions &options);

/**
 * The cash-flow statement of a recalculated year. Section totals and subtotals are formed
 * from the rows shown, not taken from the year's total lines. The year is only read.
 */
CashFlowStatement BuildStatement(const Database::CYear &year, const StatementOptions &options);

} // namespace Statement

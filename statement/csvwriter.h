#pragma once

#include <ostream>

#include "statement/statement.h"

namespace Database {
class CYear;
}

namespace Statement {

/**
 * The statement as comma-separated text, the columns the screen shows: Description, the tax
 * code (with codeColumn and a tax), the year's months in year order, Total and, with the
 * option, %. Amounts as FormatLine writes them without their aligning blanks; lines end in
 * CR LF. flowmere-cli statement --format csv and the program's Export Statement both write it.
 */
void WriteStatementCsv(std::ostream &out, const CashFlowStatement &statement,
                       const StatementOptions &options, const Database::CYear &year,
                       bool codeColumn);

} // namespace Statement

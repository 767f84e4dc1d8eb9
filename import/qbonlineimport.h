#pragma once

#include "import/ledgerreader.h"

namespace FlowmereImportLib {

/**
 * QuickBooks Online's reports, as CSV or as a worksheet: title rows, then a header whose first
 * cell is "Distribution account" or "Account" and whose "Total" column (else its last) holds
 * the amounts, or a Debit and a Credit column. Accounts sit in sections ("Income", "Expenses",
 * ...) and nested groups, each closed by "Total for X" (or "Total X"). Leaves are ledgers, and
 * so is a group row with an amount of its own; a name found under two parents is named by its
 * path. Income, liability and equity sections are shown positive and give credits.
 */
class QBOnlineImport : public DelimitedReader
{
public:
    QBOnlineImport()
        : DelimitedReader(Separator::Comma, true)
    { }
    std::optional<LedgerList> BuildLedgers() override;
};

} // namespace FlowmereImportLib

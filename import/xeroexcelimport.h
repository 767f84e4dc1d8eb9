#pragma once

#include "import/ledgerreader.h"

namespace FlowmereImportLib {

/**
 * Xero's Profit and Loss or Trial Balance as its Excel export lays it out: title rows, a
 * header row whose first cell is "Account" followed by one column per period (the first is
 * read) or by Debit and Credit, section rows without amounts ("Income", "Less Cost of
 * Sales", ...), account rows and total rows ("Total Income", "Gross Profit", "Net Profit").
 * Section amounts are shown positive, so income sections give credits; Debit and Credit give
 * debit minus credit.
 */
class XeroExcelImport : public DelimitedReader
{
public:
    XeroExcelImport()
        : DelimitedReader(Separator::Comma, true)
    { }
    std::optional<LedgerList> BuildLedgers() override;
};

} // namespace FlowmereImportLib

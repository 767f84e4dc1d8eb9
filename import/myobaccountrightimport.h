#pragma once

#include "import/ledgerreader.h"

namespace FlowmereImportLib {

/**
 * MYOB AccountRight's exports: a report saved as CSV or TXT (a title block, then a header with
 * "Account Name", usually "Account Number", and Debit and Credit or one amount column), or
 * File > Export's accounts file, whose first line is "{}", with its "Balance" column and its
 * "Header" marks. Each line is split at tabs when it has any, else at commas. Ledgers are named
 * "number name". One amount column shows balances positive: accounts numbered 2, 3, 4 and 8
 * (liabilities, equity, income, other income), or in such a section, give credits.
 */
class MYOBAccountRightImport : public DelimitedReader
{
public:
    MYOBAccountRightImport()
        : DelimitedReader(Separator::Comma, true)
    { }
    void AddLine(const BaseStruct::String &line) override;
    std::optional<LedgerList> BuildLedgers() override;
};

} // namespace FlowmereImportLib

#pragma once

#include "import/ledgerreader.h"

namespace FlowmereImportLib {

/**
 * A BankLink ledger listing: blocks of an account-name row, transaction rows with a net amount
 * and a "Closing Balance" row; each block's net amounts add up to one ledger.
 */
class BankLinkImport : public DelimitedReader
{
public:
    BankLinkImport()
        : DelimitedReader(Separator::Comma, false)
    { }
    std::optional<LedgerList> BuildLedgers() override;
};

} // namespace FlowmereImportLib

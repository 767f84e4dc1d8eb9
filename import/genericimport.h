#pragma once

#include "import/ledgerreader.h"

namespace FlowmereImportLib {

/**
 * The layout any package can be made to write: a header naming the Ledger column and either
 * Amount (optionally with a "Dr"/"Cr" LedgerCode) or Debit and Credit, one row per account.
 */
class GenericImport : public DelimitedReader
{
public:
    GenericImport()
        : DelimitedReader(Separator::Comma, true)
    { }
    std::optional<LedgerList> BuildLedgers() override;
};

} // namespace FlowmereImportLib

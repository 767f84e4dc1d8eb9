#pragma once

#include "import/ledgerreader.h"

namespace FlowmereImportLib {

/** A trial balance with five lines of title above an Account / Debit / Credit header. */
class ReckonOnlineCashbookImport : public DelimitedReader
{
public:
    ReckonOnlineCashbookImport()
        : DelimitedReader(Separator::Comma, true)
    { }
    std::optional<LedgerList> BuildLedgers() override;
};

} // namespace FlowmereImportLib

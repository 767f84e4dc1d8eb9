#pragma once

#include "import/ledgerreader.h"

namespace FlowmereImportLib {

/**
 * A MoneyWorks trial balance: five lines of title, then a header whose second Debit and
 * Credit columns hold the period's movement.
 */
class MoneyWorksImport : public DelimitedReader
{
public:
    MoneyWorksImport()
        : DelimitedReader(Separator::Tab, false)
    { }
    std::optional<LedgerList> BuildLedgers() override;
};

} // namespace FlowmereImportLib

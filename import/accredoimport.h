#pragma once

#include "import/ledgerreader.h"

namespace FlowmereImportLib {

/**
 * An Accredo movement listing without a header: every row is code, name, anything, text and
 * amount. The package writes credits positive, so each account is turned round; the plain sum
 * follows as "Net Movement".
 */
class AccredoImport : public DelimitedReader
{
public:
    AccredoImport()
        : DelimitedReader(Separator::Tab, false)
    { }
    std::optional<LedgerList> BuildLedgers() override;
};

} // namespace FlowmereImportLib

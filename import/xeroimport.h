#pragma once

#include "import/ledger.h"
#include "import/xmlparser.h"

namespace FlowmereImportLib {

/**
 * A Xero cash summary saved as an XML spreadsheet. Income, operating expenses and GST
 * movements are read between their title and total rows, then "Net Cash Movement". Names come
 * out in lower case.
 */
class XeroImport
{
public:
    /** The ledgers found in a parsed document, or nothing when a needed row is missing. */
    static std::optional<LedgerList> BuildLedgers(const XmlNode &root);
};

} // namespace FlowmereImportLib

#pragma once

#include "import/ledgerreader.h"

namespace FlowmereImportLib {

/**
 * A MYOB Accountants Office report saved as RTF. Only the visible text runs matter: each
 * "Account No." run names an account and the "*** TOTALS ***" run that follows carries its
 * debit and credit.
 */
class MYOBImport : public LedgerReader
{
public:
    void AddLine(const BaseStruct::String &line) override;
    std::optional<LedgerList> BuildLedgers() override;

    const BaseStruct::List<BaseStruct::String> &Tokens() const { return m_tokens; }

private:
    BaseStruct::List<BaseStruct::String> m_tokens;
    size_t m_lines = 0;
    bool m_isRtf = false; // the first line opens an RTF document
};

} // namespace FlowmereImportLib

#pragma once

#include "import/ledgerreader.h"

namespace FlowmereImportLib {

/**
 * A QuickBooks or Reckon report: accounts form nested groups, each opened by a row naming it
 * and closed by "Total <name>". Only innermost groups become ledgers, named with their
 * enclosing groups joined by ":"; the "TOTAL" row ends the report.
 */
class QBImport : public DelimitedReader
{
public:
    QBImport()
        : DelimitedReader(Separator::Tab, false)
    { }
    std::optional<LedgerList> BuildLedgers() override;

    /** Deeper nesting than any real chart of accounts: the file is refused, not recursed. */
    static constexpr int kMaxGroupDepth = 32;

private:
    enum class RowKind { End, Header, Total, Amount, Nothing };
    struct Classified
    {
        RowKind kind = RowKind::Nothing;
        std::string_view name;
        BaseStruct::Currency amount;
    };

    Classified ClassifyNext(size_t &cursor, std::string_view group) const;
    bool ReadGroup(size_t &cursor, std::string_view parent, int depth, LedgerList &ledgers) const;

    bool m_amountMode = false;
    size_t m_amountColumn = 0;
    size_t m_debitColumn = 0;
    size_t m_creditColumn = 0;
};

} // namespace FlowmereImportLib

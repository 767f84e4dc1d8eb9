/*
 * Reads a sheet in one pass below its "Account" header, remembering the section it is in. A named
 * row without an amount opens a section, a computed line closes it, and other rows become ledgers.
 * The section decides the sign in a single-amount report and serves as the only group when
 * UniqueByPath has to tell equal names apart.
 */
#include "import/xeroexcelimport.h"

#include "import/reportlayout.h"

namespace FlowmereImportLib {

using namespace ReportLayout;

std::optional<LedgerList> XeroExcelImport::BuildLedgers()
{
    size_t header = 0;
    while (header < m_rows.size()
           && !(m_rows[header].size() > 1 && Folded(m_rows[header][0].Text().Bytes()) == "account"))
        ++header;
    if (header == m_rows.size())
        return std::nullopt;

    const Row &headings = m_rows[header];
    std::optional<size_t> debit;
    std::optional<size_t> credit;
    std::optional<size_t> amount;
    // The first heading that is neither Debit nor Credit wins, so "Account", "2024", "2023" reads
    // column 1.
    for (size_t i = 1; i < headings.size(); ++i) {
        const std::string heading = Folded(headings[i].Text().Bytes());
        if (heading == "debit" && !debit)
            debit = i;
        else if (heading == "credit" && !credit)
            credit = i;
        else if (!heading.empty() && !amount)
            amount = i;
    }
    // A complete debit and credit pair takes precedence over any amount column.
    const bool debitCredit = debit && credit;
    if (!debitCredit && !amount)
        return std::nullopt;

    std::vector<PathLedger> ledgers;
    std::vector<std::string_view> sections; // of each ledger, in the reader's rows
    std::optional<std::string_view> section;
    for (size_t r = header + 1; r < m_rows.size(); ++r) {
        const Row &row = m_rows[r];
        const std::string_view name = Trimmed(CellAt(row, 0).Text().Bytes());
        if (name.empty())
            continue;
        const auto filled = [&](std::optional<size_t> c) {
            return c && !Trimmed(CellAt(row, *c).Text().Bytes()).empty();
        };
        const bool hasAmount = debitCredit ? filled(debit) || filled(credit) : filled(amount);
        // Tested before the amount, since a total with a figure would otherwise become a ledger
        // and one without would open a section.
        if (IsComputedLine(name)) {
            // A total closes its section; what follows until the next section is computed.
            section.reset();
            continue;
        }
        if (!hasAmount) {
            section = name;
            continue;
        }
        // Keeps section filled for the sign test below; a debit and credit report needs no
        // section, as its columns give the sign.
        if (!section && !debitCredit)
            continue;
        BaseStruct::Currency value;
        if (debitCredit) {
            value = filled(debit) ? AmountAt(r, CellAt(row, *debit)) : BaseStruct::Currency();
            // A blank debit counts as zero, so a credit of 250 alone gives -250; a failed
            // subtraction gives up the import.
            if (filled(credit) && !value.Subtract(AmountAt(r, CellAt(row, *credit))))
                return std::nullopt;
        } else {
            value = AmountAt(r, CellAt(row, *amount));
            if (IsCreditSection(*section))
                value = Negated(value);
        }
        ledgers.push_back({name, value});
        // Grows in step with ledgers, so one index serves both; an empty view marks a ledger
        // outside any section.
        sections.push_back(section ? *section : std::string_view());
    }
    return UniqueByPath(ledgers, [&](size_t i) {
        return sections[i].empty() ? std::vector<std::string_view>()
                                   : std::vector<std::string_view>{sections[i]};
    });
}

} // namespace FlowmereImportLib

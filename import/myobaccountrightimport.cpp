/*
 * Splits lines into rows by tab or comma, then builds ledgers from either a report or an accounts
 * file. BuildLedgers first looks for the header row, then picks the debit and credit columns or
 * one amount column, and last walks the rows below. Rows without an amount become the current
 * section, which later decides the sign of accounts that have no number. A missing header or
 * amount column gives nullopt instead of an empty list.
 */
#include "import/myobaccountrightimport.h"

#include "import/reportlayout.h"

#include <array>

namespace FlowmereImportLib {

using namespace ReportLayout;

void MYOBAccountRightImport::AddLine(const BaseStruct::String &line)
{
    const std::string_view bytes = line.Bytes();
    // Chosen afresh for each line and before the base class receives it, so a comma inside a
    // tabbed line stays part of its cell.
    SetSeparator(bytes.find('\t') != std::string_view::npos ? Separator::Tab : Separator::Comma);
    DelimitedReader::AddLine(line);
}

std::optional<LedgerList> MYOBAccountRightImport::BuildLedgers()
{
    const bool accountsFile =
        !m_rows.empty() && m_rows[0].size() == 1 && Trimmed(m_rows[0][0].Text().Bytes()) == "{}";
    size_t header = accountsFile ? 1 : 0;
    std::optional<size_t> number;
    std::optional<size_t> name;
    std::optional<size_t> mark;
    std::optional<size_t> debit;
    std::optional<size_t> credit;
    std::optional<size_t> amount;
    for (; header < m_rows.size(); ++header) {
        const Row &row = m_rows[header];
        for (size_t i = 0; i < row.size(); ++i) {
            const std::string heading = Folded(row[i].Text().Bytes());
            if (heading == "account name" && !name)
                name = i;
            else if ((heading == "account number" || heading == "account no.") && !number)
                number = i;
        }
        // An accounts file must have its header right after the "{}" line, so the search stops
        // there even without a name column; a report is searched down past its title block.
        if (name || accountsFile)
            break;
    }
    if (!name || header == m_rows.size())
        return std::nullopt;

    // Columns the accounts file writes beside the balance; they hold no amount of the period.
    static constexpr std::array<std::string_view, 3> kBalances = {"balance", "current balance",
                                                                  "opening balance"};
    const Row &headings = m_rows[header];
    size_t balanceRank = kBalances.size();
    for (size_t i = 0; i < headings.size(); ++i) {
        const std::string heading = Folded(headings[i].Text().Bytes());
        if (heading == "header")
            mark = i;
        else if (heading == "debit" && !debit)
            debit = i;
        else if (heading == "credit" && !credit)
            credit = i;
        // A lower rank wins whatever the column order: "Opening Balance" in column 4 sets rank 2,
        // then "Balance" in column 6 sets rank 0 and nothing later replaces it. A report instead
        // takes the first titled column right of the name.
        if (accountsFile) {
            for (size_t b = 0; b < balanceRank; ++b) {
                if (heading == kBalances[b]) {
                    amount = i;
                    balanceRank = b;
                }
            }
        } else if (i > *name && !heading.empty() && !amount) {
            amount = i;
        }
    }
    const bool debitCredit = debit && credit;
    if (!debitCredit && !amount)
        return std::nullopt;

    LedgerList ledgers;
    std::string section;
    for (size_t r = header + 1; r < m_rows.size(); ++r) {
        const Row &row = m_rows[r];
        const std::string_view code = number ? Trimmed(CellAt(row, *number).Text().Bytes()) : "";
        const std::string_view account = Trimmed(CellAt(row, *name).Text().Bytes());
        if (account.empty() && code.empty())
            continue;
        if (IsComputedLine(account) || IsComputedLine(code))
            continue;
        if (mark && Folded(CellAt(row, *mark).Text().Bytes()) == "h")
            continue;
        const auto filled = [&](std::optional<size_t> c) {
            return c && !Trimmed(CellAt(row, *c).Text().Bytes()).empty();
        };
        // Filled means not blank, so an account showing 0.00 still becomes a ledger and does not
        // start a section.
        if (!(debitCredit ? filled(debit) || filled(credit) : filled(amount))) {
            section = std::string(account.empty() ? code : account);
            continue;
        }
        BaseStruct::Currency value;
        if (debitCredit) {
            if (filled(debit))
                value = AmountAt(r, CellAt(row, *debit));
            // Debit 100 and credit 30 give 70; a credit alone gives -30. A difference that does
            // not fit rejects the whole import.
            if (filled(credit) && !value.Subtract(AmountAt(r, CellAt(row, *credit))))
                return std::nullopt;
        } else {
            value = AmountAt(r, CellAt(row, *amount));
            // The first digit of the number outranks the section: 500 on 4-1000 becomes -500, on
            // 1-1100 it stays 500. The section is asked only when the code does not start with a
            // digit.
            const char group = code.empty() ? 0 : code.front();
            const bool numbered = group >= '0' && group <= '9';
            const bool creditAccount = numbered
                ? (group == '2' || group == '3' || group == '4' || group == '8')
                : IsCreditSection(section);
            if (creditAccount)
                value = Negated(value);
        }
        std::string ledgerName(code);
        if (!code.empty() && !account.empty())
            ledgerName += " ";
        ledgerName += account;
        ledgers.push_back({BaseStruct::String(std::move(ledgerName)), value});
    }
    return ledgers;
}

} // namespace FlowmereImportLib

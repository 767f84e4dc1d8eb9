#include "import/myobimport.h"

#include <utility>

namespace FlowmereImportLib {

void MYOBImport::AddLine(const BaseStruct::String &line)
{
    if (m_lines++ == 0)
        m_isRtf = line.Bytes().starts_with("{\\rtf");
    // A run is the text after a control word's delimiting space, up to the next control word
    // or brace. What is still open at the end of the line is not kept.
    bool inRun = false;
    std::string run;
    for (const char c : line.Bytes()) {
        const bool ends = c == '\\' || c == '{' || c == '}';
        if (!inRun) {
            inRun = c == ' ';
        } else if (!ends) {
            run.push_back(c);
        } else {
            if (!run.empty())
                m_tokens.emplace_back(std::exchange(run, {}));
            inRun = false;
        }
    }
}

std::optional<LedgerList> MYOBImport::BuildLedgers()
{
    // The report is an RTF document; any other file would only ever give no ledgers.
    if (!m_isRtf)
        return std::nullopt;
    constexpr std::string_view kAccount = "Account No.";
    constexpr std::string_view kTotals = "*** TOTALS ***";
    LedgerList ledgers;
    BaseStruct::String name;
    for (size_t t = 0; t < m_tokens.size(); ++t) {
        const BaseStruct::String &token = m_tokens[t];
        if (token.Bytes().starts_with(kAccount)) {
            // The byte after "Account No." separates it from the account.
            name = token.Substring(kAccount.size() + 1, token.Length());
        } else if (token.Bytes() == kTotals) {
            // Two columns nobody needs, then debit and credit.
            if (t + 4 >= m_tokens.size())
                break;
            BaseStruct::Currency amount = ParseAmount(m_tokens[t + 3].Bytes());
            if (!amount.Subtract(ParseAmount(m_tokens[t + 4].Bytes())))
                return std::nullopt;
            ledgers.push_back({std::exchange(name, {}), amount});
            t += 4;
        }
    }
    return ledgers;
}

} // namespace FlowmereImportLib

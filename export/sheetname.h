#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace Export {

/** The most characters a sheet name may have. */
inline constexpr size_t kSheetNameLimit = 31;

/**
 * The name of the sheet of a year: "%d;%s;%s" of the year's label, the scenario's and the
 * company's names, without the characters spreadsheets refuse in a name (\ / ? * [ ] :), cut
 * to 31 characters and without a closing apostrophe, which spreadsheets refuse as well.
 */
std::u16string SheetName(int32_t yearNumber, std::u16string_view scenario,
                         std::u16string_view company);

/**
 * text without the characters XML 1.0 cannot hold at all (controls other than tab, line feed
 * and carriage return; U+FFFE and U+FFFF), so that a name typed with one still gives a
 * well-formed spreadsheet. Every text of the exported file goes through it.
 */
std::u16string XmlText(std::u16string_view text);

/** Hands out the names of a workbook's sheets, each different from those before it. */
class SheetNames
{
public:
    /**
     * name, or, when an earlier sheet has it already (spreadsheets compare names without
     * regard to case), name with " (2)", " (3)" ... in place of its last characters.
     */
    std::u16string Unique(const std::u16string &name);

private:
    std::set<std::u16string> m_taken; // case-folded
};

} // namespace Export

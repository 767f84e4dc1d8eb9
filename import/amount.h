#pragma once

#include "import/basestruct.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace FlowmereImportLib {

/**
 * An amount as today's packages write it into a report: a currency symbol or code before or
 * after it ("$", "£", "€", "NZ$", "A$", "C$", "US$", "NZD", ...), a sign in front or behind,
 * brackets, the U+2212 minus, "CR" (a credit) or "DR", and commas, points, blanks or apostrophes
 * between thousands. Where both a point and a comma appear the later one is the decimal mark; a
 * single comma not followed by three digits is one too. Cents are cut, not rounded, as Parse
 * cuts them. Blank text, or a lone sign, is 0. Nothing when the text is not an amount.
 * Single-byte text in Windows-1252 and UTF-8 are both understood.
 */
std::optional<BaseStruct::Currency> ReadAmount(std::string_view text);

/** An amount cell that cannot be read: the export is refused, naming its row and text. */
class UnreadableAmount : public std::runtime_error
{
public:
    UnreadableAmount(size_t line, std::string text);
    size_t Line() const { return m_line; } // 1 = the file's or sheet's first row
    const std::string &Text() const { return m_text; }

private:
    size_t m_line;
    std::string m_text;
};

/** ReadAmount of an amount cell in row `line`; raises UnreadableAmount when it cannot be read. */
BaseStruct::Currency AmountCell(std::string_view text, size_t line);

} // namespace FlowmereImportLib

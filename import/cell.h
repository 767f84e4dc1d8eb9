#pragma once

#include "import/basestruct.h"

#include <cstdint>
#include <vector>

namespace FlowmereImportLib {

/** How the text splitters and the cell classifier see a byte. */
enum class CharClass : int32_t {
    Other = 0,
    Letter = 1,
    Digit = 2,
    Point = 3,
    Slash = 4,
    Minus = 5,
    Colon = 6,
    Space = 7,
    Tab = 8,
    Comma = 9,
    Apostrophe = 10,
    Quote = 11,
    Ampersand = 12,
    Dollar = 13,
    Paren = 14,
};

CharClass ClassOf(char byte);

enum class Separator { Tab, Comma };

/**
 * Splits one line into fields. TAB keeps every other byte; comma honours double quotes, which
 * are dropped (a doubled quote inside quotes closes and reopens, so it vanishes). With
 * keepEmptyLast off a trailing empty field (and so an empty line) gives nothing.
 */
BaseStruct::List<BaseStruct::String> SplitFields(std::string_view line, Separator separator,
                                                 bool keepEmptyLast);

enum class CellKind : int32_t { Unclassified = 0, Text = 1, Date = 2, Number = 3 };

/** What a field's text looks like, decided by a small state machine over its bytes. */
CellKind ClassifyCell(std::string_view text);

/** One field of one line of a text export, classified once when it is made. */
class Cell
{
public:
    Cell() = default;
    explicit Cell(BaseStruct::String text)
        : m_text(std::move(text))
        , m_kind(ClassifyCell(m_text.Bytes()))
    { }

    const BaseStruct::String &Text() const { return m_text; }
    CellKind Kind() const { return m_kind; }

private:
    BaseStruct::String m_text;
    CellKind m_kind = CellKind::Unclassified;
};

using Row = std::vector<Cell>;

} // namespace FlowmereImportLib

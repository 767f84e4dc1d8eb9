/*
 * Cuts a line into fields and guesses from a field's bytes whether it is text, a date or a number.
 * The guess rests on a 256-entry table, built at compile time, that maps each byte to a class; the
 * splitter compares raw bytes and does not use it. Both make a single pass from left to right and
 * keep no state between calls.
 */
#include "import/cell.h"

#include <array>
#include <utility>

namespace FlowmereImportLib {

namespace {

constexpr std::array<CharClass, 256> MakeClassTable()
{
    std::array<CharClass, 256> table{};
    for (auto &c : table)
        c = CharClass::Other;
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] = table[c - 'a' + 'A'] = CharClass::Letter;
    for (int c = '0'; c <= '9'; ++c)
        table[c] = CharClass::Digit;
    table['.'] = CharClass::Point;
    table['/'] = CharClass::Slash;
    table['-'] = CharClass::Minus;
    table[':'] = CharClass::Colon;
    table[' '] = CharClass::Space;
    table['\t'] = CharClass::Tab;
    table[','] = CharClass::Comma;
    table['\''] = CharClass::Apostrophe;
    table['"'] = CharClass::Quote;
    table['&'] = CharClass::Ampersand;
    table['$'] = CharClass::Dollar;
    table['('] = table[')'] = CharClass::Paren;
    return table;
}

constexpr std::array<CharClass, 256> kClasses = MakeClassTable();

} // namespace

CharClass ClassOf(char byte)
{
    // Without the cast a byte above 127 would be a negative index where char is signed.
    return kClasses[static_cast<unsigned char>(byte)];
}

// With commas, "a,b",c gives the fields a,b and c: the first comma falls inside the quotes and is
// put back, the second ends the field. A quote left open runs to the end of the line.
BaseStruct::List<BaseStruct::String> SplitFields(std::string_view line, Separator separator,
                                                 bool keepEmptyLast)
{
    BaseStruct::List<BaseStruct::String> fields;
    std::string field;
    // Bytes are copied in runs, from start up to the next byte the splitter acts on.
    const bool tab = separator == Separator::Tab;
    size_t start = 0;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Under TAB a quote is passed over as plain data, so quoted stays false and each tab ends
        // a field.
        if (tab ? c != '\t' : (c != ',' && c != '"'))
            continue;
        field.append(line.substr(start, i - start));
        start = i + 1;
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            field.push_back(',');
        else
            fields.emplace_back(std::exchange(field, {}));
    }
    field.append(line.substr(start));
    // "a,b," gives two fields, or three with keepEmptyLast.
    if (keepEmptyLast || !field.empty())
        fields.emplace_back(std::move(field));
    return fields;
}

// "1,234.50" stays a Number, "12/03/2024" turns into a Date at the first slash, and "12-Mar" goes
// from Number to Date to Text.
CellKind ClassifyCell(std::string_view text)
{
    using K = CellKind;
    using C = CharClass;
    K kind = K::Unclassified;
    for (char byte : text) {
        const C c = ClassOf(byte);
        switch (kind) {
        case K::Unclassified:
            // Only the first byte is seen in this state. A leading blank or point ends the matter
            // as Unclassified, as does empty text, which never enters the loop.
            if (c == C::Letter || c == C::Apostrophe || c == C::Quote || c == C::Ampersand)
                kind = K::Text;
            else if (c == C::Digit || c == C::Minus || c == C::Dollar || c == C::Paren)
                kind = K::Number;
            else
                return K::Unclassified;
            break;
        case K::Number:
            // A minus is a sign only as the first byte; after that it reads as a date separator.
            if (c == C::Slash || c == C::Minus)
                kind = K::Date;
            else if (c == C::Letter || c == C::Space)
                kind = K::Text;
            else if (c != C::Digit && c != C::Point && c != C::Comma && c != C::Dollar
                     && c != C::Paren)
                return K::Unclassified;
            break;
        case K::Date:
            if (c == C::Letter)
                kind = K::Text;
            else if (c != C::Digit && c != C::Point && c != C::Slash && c != C::Minus
                     && c != C::Colon && c != C::Space)
                return K::Unclassified;
            break;
        case K::Text:
            // Once text, always text.
            return K::Text;
        }
    }
    return kind;
}

} // namespace FlowmereImportLib

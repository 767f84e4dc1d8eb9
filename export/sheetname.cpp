/*
 * Filters text for the exported workbook and builds sheet names within the length limit. SheetName
 * joins, filters and shortens the parts; SheetNames::Unique then numbers a name for as long as its
 * folded form is already in m_taken. Lengths are counted in UTF-16 code units, and Cut keeps
 * surrogate pairs whole.
 */
#include "sheetname.h"

#include <algorithm>

namespace Export {

namespace {

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

// The first limit characters, without splitting a character that takes two code units.
std::u16string Cut(std::u16string name, size_t limit)
{
    if (name.size() <= limit)
        return name;
    size_t keep = limit;
    // The last unit kept would be the first half of a pair whose second half is cut off.
    if (keep > 0 && IsHighSurrogate(name[keep - 1]))
        --keep;
    name.resize(keep);
    return name;
}

std::u16string WithoutClosingApostrophes(std::u16string name)
{
    while (!name.empty() && name.back() == u'\'')
        name.pop_back();
    return name;
}

char16_t Fold(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return char16_t(c + 32);
    // Latin-1 capitals (not the multiplication sign), Greek and Cyrillic capitals.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3A9 && c != 0x3A2)
        || (c >= 0x410 && c <= 0x42F))
        return char16_t(c + 32);
    // For example, U+0401 becomes U+0451.
    if (c >= 0x400 && c <= 0x40F)
        return char16_t(c + 80);
    // Greek capitals with an accent.
    if (c == 0x386)
        return 0x3AC;
    if (c >= 0x388 && c <= 0x38A)
        return char16_t(c + 37);
    if (c == 0x38C)
        return 0x3CC;
    if (c == 0x38E || c == 0x38F)
        return char16_t(c + 63);
    return c;
}

std::u16string Folded(std::u16string name)
{
    std::transform(name.begin(), name.end(), name.begin(), Fold);
    return name;
}

} // namespace

std::u16string XmlText(std::u16string_view text)
{
    std::u16string out(text);
    std::erase_if(out, [](char16_t c) {
        return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
    });
    return out;
}

std::u16string SheetName(int32_t yearNumber, std::u16string_view scenario,
                         std::u16string_view company)
{
    std::u16string name;
    for (char c : std::to_string(yearNumber))
        name += char16_t(c);
    name += u';';
    name += scenario;
    name += u';';
    name += company;
    // Controls too: a sheet name holds no line breaks or tabs either.
    std::erase_if(name, [](char16_t c) {
        return c < 0x20 || c == 0xFFFE || c == 0xFFFF
            || std::u16string_view(u"\\/?*[]:").find(c) != std::u16string_view::npos;
    });
    // Cutting comes first, since it can bring an apostrophe to the end that stood in the middle
    // before.
    return WithoutClosingApostrophes(Cut(std::move(name), kSheetNameLimit));
}

std::u16string SheetNames::Unique(const std::u16string &name)
{
    std::u16string candidate = name;
    for (int n = 2; m_taken.count(Folded(candidate)); ++n) {
        std::u16string suffix = u" (";
        for (char c : std::to_string(n))
            suffix += char16_t(c);
        suffix += u')';
        // Each try starts again from name, so suffixes do not pile up: " (2)" leaves 27 of the 31
        // units, " (10)" leaves 26.
        candidate = Cut(name, kSheetNameLimit - suffix.size()) + suffix;
    }
    // Stored folded but returned as written, so that later names are compared without regard to
    // case.
    m_taken.insert(Folded(candidate));
    return candidate;
}

} // namespace Export

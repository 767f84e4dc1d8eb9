/*
 * Converts matchings between the importer's narrow strings and the model's wide ones, and builds
 * the keys and type texts that identify an item part. Ledgers and matchings get their keys from
 * the same function, so equal kind, index and part give equal keys.
 */
#include "import/matching.h"

#include "archive/archive.h"
#include "model/kinds.h"

#include <array>
#include <cstdio>

namespace Import {

namespace {

// Parts 1..3 of the items that are split into several importable parts.
constexpr std::array<std::array<const char16_t *, 3>, 3> kPartTypes = {{
    {u"Bank A/C", u"Other Income", u"Interest"}, // bank: net movement, interest received, paid
    {u"Capital Payment", u"Other Income", u"Capital Receipt"}, // investment
    {u"Capital Receipt", u"Interest", u"Capital Payment"}, // loan
}};

} // namespace

std::string MakeKey(int32_t kind, int32_t index, int32_t part)
{
    // Three 32-bit numbers of at most 11 characters, two dashes and the terminator need 36 bytes.
    char text[40];
    // Kind 8, index 2, part 1 gives "8-2-1".
    std::snprintf(text, sizeof text, "%d-%d-%d", int(kind), int(index), int(part));
    return text;
}

std::string FlowmereLedger::Key() const
{
    return MakeKey(kind, index, part);
}

std::string Matching::Key() const
{
    return MakeKey(kind, index, part);
}

Matching Matching::FromModel(const Database::Matching &stored)
{
    Matching m;
    m.ledgerName = Narrow(stored.ledgerName);
    m.itemName = Narrow(stored.itemName);
    m.kind = stored.kind;
    m.index = stored.index;
    m.part = stored.part;
    return m;
}

Database::Matching Matching::ToModel() const
{
    return {ledgerName.WideText(), itemName.WideText(), kind, index, part};
}

std::u16string TypeText(int32_t kind, int32_t part)
{
    // Every kind an import can post to, by its singular name.
    if (part == 0 && kind >= 0 && kind <= Item::kLoan)
        return Item::kKindNames[size_t(kind)];
    // Kinds 8 to 10 and parts 1 to 3 are shifted to start at 0: kind 9, part 3 reads row 1, column
    // 2, "Capital Receipt".
    if (part >= 1 && part <= 3 && kind >= 8 && kind <= 10)
        return kPartTypes[size_t(kind - 8)][size_t(part - 1)];
    return {};
}

BaseStruct::String Narrow(std::u16string_view text)
{
    // The characters of bytes 0x80 to 0x9F in order, so a character's position plus 0x80 is its
    // byte; the euro sign, at 0, becomes 0x80.
    static const std::u16string kHigh = Archive::DecodeWindows1252(
        "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b\x8c\x8d\x8e\x8f"
        "\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9a\x9b\x9c\x9d\x9e\x9f");
    std::string bytes;
    bytes.reserve(text.size());
    for (const char16_t c : text) {
        // In these ranges Windows-1252 bytes equal the code points.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            bytes.push_back(char(c));
            continue;
        }
        const size_t at = kHigh.find(c);
        // Characters without a byte become '?', so different wide names can end up equal.
        bytes.push_back(at == std::u16string::npos ? '?' : char(0x80 + at));
    }
    return BaseStruct::String(std::move(bytes));
}

} // namespace Import

/*
 * Stores and edits notes, each a text with a list of references that name items by kind and
 * position. As positions shift when items are removed or moved, RemoveReferencesTo and
 * AdjustReferencesForMove must be called along with such a change, or the references would point
 * to other items.
 */
#include "cnote.h"

#include "modelerror.h"

namespace Item {

void CNoteItem::Serialize(Archive::Archive &ar)
{
    if (ar.IsStoring()) {
        ar.WriteDouble(1.0);
        ar.WriteInt32(refKind);
        ar.WriteInt32(refIndex);
        return;
    }
    if (Database::ReadVersion(ar, 1.0) < 1.0)
        return;
    refKind = ar.ReadInt32();
    refIndex = ar.ReadInt32();
}

void CNote::Serialize(Archive::Archive &ar)
{
    SerializeBaseItem(ar);
    if (ar.IsStoring()) {
        ar.WriteDouble(1.0);
        ar.WriteString(noteText);
        ar.WriteObjectList(references.Raw());
        return;
    }
    Database::ReadVersion(ar, 1.0);
    references.Clear();
    noteText = ar.ReadString();
    ar.ReadObjectList(references.Raw());
}

int CNote::CopyMonth(int, const CBaseItem &source, int)
{
    const auto *from = ItemCast<CNote>(&source);
    if (!from)
        return 1;
    // The text belongs to no month, so it is copied whole whichever months are given.
    noteText = from->noteText;
    return 0;
}

int CNote::CopyFrom(const CBaseItem &source, int, bool, bool copyNames)
{
    const auto *from = ItemCast<CNote>(&source);
    if (!from)
        return 1;
    if (copyNames) {
        name = from->name;
        hidden = from->hidden;
    }
    noteText = from->noteText;
    references.Clear();
    // Each reference is duplicated, so later shifts in one note leave the other's alone.
    for (const auto &reference : from->references)
        references.Append(std::make_unique<CNoteItem>(*reference));
    return 0;
}

void CNote::AddReference(int32_t kind, int32_t index)
{
    references.Append(std::make_unique<CNoteItem>(kind, index));
}

const CNoteItem &CNote::GetReference(int i) const
{
    const CNoteItem *reference = references.At(i);
    if (!reference)
        throw Database::ModelError(Database::kNotFound);
    return *reference;
}

void CNote::SetText(std::u16string_view text)
{
    const size_t first = text.find_first_not_of(u"\r\n");
    noteText =
        first == std::u16string_view::npos ? std::u16string() : std::u16string(text.substr(first));
}

int CNote::RemoveReferencesTo(int32_t kind, int32_t index)
{
    auto &list = references.Raw();
    std::erase_if(list, [&](const auto &r) { return r->refKind == kind && r->refIndex == index; });
    // Items behind the removed one move up by one place: removing index 2 turns references 1, 2
    // and 5 into 1 and 4.
    for (auto &r : list) {
        if (r->refKind == kind && r->refIndex > index)
            --r->refIndex;
    }
    return references.Count();
}

void CNote::AdjustReferencesForMove(int32_t kind, int32_t from, int32_t to)
{
    for (CNoteItem *r : references) {
        if (r->refKind != kind)
            continue;
        int32_t &x = r->refIndex;
        // Moving item 4 to after item 1 puts it at 2, and 2 and 3 become 3 and 4. Moving item 1 to
        // after item 4 puts it at 4, and 2 to 4 become 1 to 3. With to = -1 the item lands at 0.
        if (x == from) {
            if (to < x)
                x = to + 1;
            else if (to > x)
                x = to;
        } else if (to < x && x < from) {
            ++x;
        } else if (from < x && x <= to) {
            --x;
        }
    }
}

} // namespace Item

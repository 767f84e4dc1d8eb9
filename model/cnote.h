#pragma once

#include "cbaseitem.h"
#include "ownedlist.h"

#include <utility>

namespace Item {

/** One reference of a note: an item by kind and index. */
class CNoteItem : public Archive::ArchiveObject
{
public:
    CNoteItem() = default;
    CNoteItem(int32_t kind, int32_t index)
        : refKind(kind)
        , refIndex(index)
    { }

    int32_t refKind = -1;
    int32_t refIndex = -1;

    std::string_view ClassName() const override { return "CNoteItem"; }
    void Serialize(Archive::Archive &ar) override;
};

/** A note (kind 12): a text that refers to items of the same year. */
class CNote final : public CBaseItem
{
public:
    static constexpr ItemClass kItemClass = ItemClass::Note;
    CNote()
        : CBaseItem(kItemClass)
    { }

    std::u16string noteText;
    Database::OwnedList<CNoteItem> references;

    std::string_view ClassName() const override { return "CNote"; }
    void Serialize(Archive::Archive &ar) override;

    int CopyMonth(int month, const CBaseItem &source, int sourceMonth) override;
    int CopyFrom(const CBaseItem &source, int mode, bool copyActuals, bool copyNames) override;

    void AddReference(int32_t kind, int32_t index);
    void ClearReferences() { references.Clear(); }
    int ReferenceCount() const { return references.Count(); }
    /** The i-th reference; raises "Not Found" when absent. */
    const CNoteItem &GetReference(int i) const;
    CNoteItem &GetReference(int i)
    {
        return const_cast<CNoteItem &>(std::as_const(*this).GetReference(i));
    }
    /** Stores text without its leading carriage returns and line feeds. */
    void SetText(std::u16string_view text);
    /** Drops references to (kind, index) and closes the gap; returns the references left. */
    int RemoveReferencesTo(int32_t kind, int32_t index);
    /** Follows a move of item `from` to just after item `to` (-1: the head) in list kind. */
    void AdjustReferencesForMove(int32_t kind, int32_t from, int32_t to);
};

} // namespace Item

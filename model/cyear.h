#pragma once

#include "cbase.h"
#include "cbaseitem.h"
#include "cdisplaysettings.h"
#include "cgraphsettings.h"
#include "ownedlist.h"

#include <array>
#include <utility>

namespace Item {
class CItem;
class CBank;
class CTaxSum;
class CNote;
} // namespace Item

namespace Database {

/**
 * One forecast year of a company: the thirteen item lists, display settings, graphs and the
 * six subtotal settings. A year covers month positions startMonth .. startMonth + monthCount
 * - 1; every per-month array is indexed by the calendar month position mod 12.
 */
class CYear : public CBase
{
public:
    /** A new year: the bank account "Bank A/C" and the eighteen total lines. */
    CYear();

    int32_t yearNumber = 2000;
    int32_t startMonth = 3;
    int32_t monthCount = 12;
    int64_t incomeExpected = 0; // computed, not stored
    int64_t incomeActual = 0;
    // Not stored: a digest of each part of the year that consolidation reads (each item list,
    // then the income figures) as the last recalculation of the company alone left them, so
    // that the next one rebuilds only the consolidated parts that change; empty when unknown.
    std::vector<uint64_t> partDigests;
    std::array<OwnedList<Item::CBaseItem>, Item::kKindCount> items;
    std::array<int32_t, 14> sectionState = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    CDisplaySettings displaySettings;
    OwnedList<CGraphSettings> graphs;
    std::array<std::u16string, 6> subtotalLabel;
    std::array<int32_t, 6> subtotalValue{};
    std::array<bool, 6> subtotalAddTax = {false, false, false, false, true, false};

    std::string_view ClassName() const override { return "CYear"; }
    void Serialize(Archive::Archive &ar) override;
    /** The year's label, formatted "%d". */
    std::u16string GetName() const override { return FormatInt(yearNumber); }

    // Months.
    int FirstPosition() const { return startMonth; }
    int LastPosition() const { return startMonth + monthCount - 1; }
    /** True when calendar month m is one of the year's months. */
    bool ContainsMonth(int calendarMonth) const;
    /** Calendar year of month position p. */
    int CalendarYearOf(int position) const
    {
        return yearNumber - (startMonth + monthCount > 12 ? 1 : 0) + position / 12;
    }

    // Lookups; GetItem and GetGraph raise "Not Found".
    const Item::CBaseItem &GetItem(int kind, int index) const;
    Item::CBaseItem &GetItem(int kind, int index)
    {
        return const_cast<Item::CBaseItem &>(std::as_const(*this).GetItem(kind, index));
    }
    int ItemCount(int kind) const;
    const Item::CTaxSum *GetTaxSum(int index) const;
    Item::CTaxSum *GetTaxSum(int index)
    {
        return const_cast<Item::CTaxSum *>(std::as_const(*this).GetTaxSum(index));
    }
    const Item::CItem *GetTotalLine(int line) const;
    Item::CItem *GetTotalLine(int line)
    {
        return const_cast<Item::CItem *>(std::as_const(*this).GetTotalLine(line));
    }
    const Item::CBank *GetBank() const;
    Item::CBank *GetBank() { return const_cast<Item::CBank *>(std::as_const(*this).GetBank()); }
    const CGraphSettings &GetGraph(int index) const;
    CGraphSettings &GetGraph(int index)
    {
        return const_cast<CGraphSettings &>(std::as_const(*this).GetGraph(index));
    }
    /** index -1: sectionState[kind] (kind 14: [13]); otherwise the item's own display state. */
    int32_t *GetSectionState(int kind, int index);

    // Subtotal labels of total lines 2, 4, 6, 8, 12 and 14.
    int SetSubtotalLabel(int i, std::u16string_view text);
    int SetSubtotalAddTax(int i, bool flag);
    std::u16string GetSubtotalLabel(int i) const;
    /** Renames the six subtotal lines from their labels and, where asked, the tax names. */
    void RebuildSubtotalNames();

    // Structure.
    /** Appends an item of kind; kind 7 also gives every item a tax entry. 1 on failure. */
    int AddItem(std::u16string_view itemName, int kind);
    /** Removes the last item of kind and undoes what AddItem did around it. */
    void RemoveLastItem(int kind);
    /**
     * Copies the source year's items (creating missing ones) with the copy mode; with copy
     * structure the year is emptied first and takes the source's settings and months.
     */
    int CopyYear(const CYear &source, int mode, bool copyActuals, bool copyStructure);
    /** Clears calendar months outside the year and switches their flags off. */
    void ClearMonthsOutside();
    /** ClearMonth of one calendar month on every item of kinds 0..10. */
    int ClearMonthAll(int month);
    /**
     * Removes item (kind, index): notes drop or follow their references, a removed note's
     * items lose its count and the notes are renumbered; a removed tax summary takes its
     * entry out of every item. Kind 11 and absent items fail.
     */
    int RemoveItem(int kind, int index);
    /**
     * Renames item (kind, index) when itemName is not empty (the bank account renames total
     * line 15 too; a tax summary rebuilds the subtotal names), sets its rate for tax taxIndex
     * when that is 0 or more, and with a newKind of 0..6 other than kind moves an ordinary
     * item to the end of that list; a move into or out of Income or Other Income negates its
     * sign and figures. Kind 11 and absent items fail.
     */
    int EditItem(int kind, int index, std::u16string_view itemName, int taxIndex, int rateIndex,
                 int newKind);
    /**
     * Moves item a after item b (to the head when b is absent); a moved tax summary moves
     * every item's entry with it. Notes follow the move. Kind 11 and an absent a fail.
     */
    int MoveItem(int kind, int a, int b);
    /** Adds item from into item into (kinds 0..6, 9, 10) and removes from. */
    int MergeItems(int kind, int from, int into);
    /** ClearInputMonth of one calendar month on every item of kinds 0..10. */
    int ClearInputMonthAll(int month, bool actualSide);
    /**
     * Calendar month `month` takes sourceMonth of source: display flags, graph month flags and
     * every item of kinds 0..10. Nothing happens to a month the year does not cover.
     */
    int CopyMonthAll(int month, const CYear &source, int sourceMonth);

    // Notes. AddNoteReference and ClearNoteReferences raise "Note not found".
    void AddNoteReference(int noteIndex, int32_t kind, int32_t index);
    void ClearNoteReferences(int noteIndex);
    void SetNoteText(int noteIndex, std::u16string_view text);
    const Item::CNote *GetNote(int noteIndex) const;
    Item::CNote *GetNote(int noteIndex)
    {
        return const_cast<Item::CNote *>(std::as_const(*this).GetNote(noteIndex));
    }

    /** Creates an item of the class a kind holds (a CItem of kinds 0..6 with taxCount entries). */
    static std::unique_ptr<Item::CBaseItem> CreateItem(int kind, int taxCount);
};

} // namespace Database

/*
 * Keeps a year's items in lists indexed by kind, and keeps in step what refers to them by
 * position: the items' tax entries, the notes' references with the counts on their targets, and
 * the subtotal names that spell out the taxes. An item is known only by its kind and index, so
 * adding, removing or moving one directly in a list would leave those references pointing at the
 * wrong place. The editing methods return 0 or a failure value, and several carry on after a
 * partial failure and report it at the end. GetItem, GetGraph and the note reference methods throw
 * ModelError instead.
 */
#include "cyear.h"

#include "cbank.h"
#include "citem.h"
#include "cloan.h"
#include "cnote.h"
#include "ctaxsum.h"
#include "modelerror.h"

namespace Database {

namespace {

// The fifth label ends in a space because the tax names are appended to it by default, as in "NET
// MOVEMENT BEFORE A/B" for taxes A and B.
constexpr std::array<const char16_t *, 6> kSubtotalLabels = {
    u"GROSS SURPLUS", u"NET SURPLUS BEFORE INTEREST", u"NET SURPLUS BEFORE OTHER INCOME",
    u"NET SURPLUS",   u"NET MOVEMENT BEFORE ",        u"NET CASH MOVEMENT",
};
// Entry i is the index in the total list of the line that takes subtotal label i, so both arrays
// must stay in the same order.
constexpr std::array<int, 6> kSubtotalLines = {2, 4, 6, 8, 12, 14};

bool IsCalendarMonth(int month)
{
    return month >= 0 && month < 12;
}

bool IsOrdinaryKind(int kind)
{
    return kind >= Item::kIncome && kind <= Item::kCapitalPayment;
}

bool IsIncomeKind(int kind)
{
    return kind == Item::kIncome || kind == Item::kOtherIncome;
}

} // namespace

CYear::CYear()
{
    for (size_t i = 0; i < 6; ++i)
        subtotalLabel[i] = kSubtotalLabels[i];
    items[Item::kBank].Append(std::make_unique<Item::CBank>());
    for (const char16_t *lineName : Item::kTotalLineNames) {
        auto line = std::make_unique<Item::CItem>();
        line->name = lineName;
        items[Item::kTotal].Append(std::move(line));
    }
}

// Reading replaces the whole content: the lists are emptied first, including the bank account and
// total lines made by the constructor. The fields carry no names in the archive, so the reading
// order must match the writing order exactly.
void CYear::Serialize(Archive::Archive &ar)
{
    SerializeBase(ar);
    if (ar.IsStoring()) {
        ar.WriteDouble(1.4);
        ar.WriteInt32(yearNumber);
        ar.WriteInt32(startMonth);
        ar.WriteInt32(monthCount);
        displaySettings.Serialize(ar);
        ar.WriteObjectList(graphs.Raw());
        for (auto &list : items)
            ar.WriteObjectList(list.Raw());
        for (int32_t state : sectionState)
            ar.WriteInt32(state);
        for (size_t i = 0; i < 6; ++i) {
            ar.WriteString(subtotalLabel[i]);
            ar.WriteInt32(subtotalValue[i]);
            ar.WriteBool(subtotalAddTax[i]);
        }
        return;
    }
    for (auto &list : items)
        list.Clear();
    graphs.Clear();
    const double version = ReadVersion(ar, 1.4);
    // Data this old yields a year with empty lists, without even a bank account or total lines.
    if (version < 1.0)
        return;
    // With startMonth at most 11 and monthCount at most 12, the last position is at most 22, so a
    // position p always gives a month index p % 12.
    yearNumber = ar.ReadInt32();
    startMonth = ar.ReadInt32();
    monthCount = ar.ReadInt32();
    // Every computation indexes months by these; a file outside them is damaged.
    if (startMonth < 0 || startMonth > 11 || monthCount < 1 || monthCount > 12)
        Archive::Archive::Fail(Archive::ArchiveError::Reason::BadValue,
                               "a year's months are out of range");
    displaySettings.Serialize(ar);
    ar.ReadObjectList(graphs.Raw());
    for (int kind = 0; kind < Item::kKindCount; ++kind) {
        // Data before 1.1 has no note list to read, and reading one would consume the fields that
        // follow.
        if (kind == Item::kNote && version < 1.1)
            break;
        ar.ReadObjectList(items[size_t(kind)].Raw());
    }
    if (version >= 1.2) {
        for (int32_t &state : sectionState)
            state = ar.ReadInt32();
    } else {
        // Older editions kept neither note names nor reference counts.
        for (int n = 0; n < items[Item::kNote].Count(); ++n) {
            auto *note = Item::ItemCast<Item::CNote>(items[Item::kNote].At(n));
            if (!note)
                continue;
            // Notes are named by their place, counting from 1, the same rule RemoveItem applies
            // when it renumbers them.
            note->name = FormatInt(n + 1);
            for (const auto &reference : note->references) {
                const int32_t kind = reference->refKind;
                // References come from the file and may name a kind or an index that does not
                // exist; those are passed over without a count.
                if (kind < 0 || kind >= Item::kKindCount)
                    continue;
                if (Item::CBaseItem *item = items[size_t(kind)].At(reference->refIndex))
                    ++item->noteCount;
            }
        }
    }
    // Older data leaves the subtotal settings as they were, which in a new year means the
    // constructor's labels and the default flags.
    if (version >= 1.4) {
        for (size_t i = 0; i < 6; ++i) {
            subtotalLabel[i] = ar.ReadString();
            subtotalValue[i] = ar.ReadInt32();
            subtotalAddTax[i] = ar.ReadBool();
        }
    }
}

bool CYear::ContainsMonth(int calendarMonth) const
{
    // Positions may run past 11 into the next calendar year. With startMonth 3 and twelve months
    // they are 3 to 14, and January matches at position 12.
    for (int p = FirstPosition(); p <= LastPosition(); ++p) {
        if (p % 12 == calendarMonth)
            return true;
    }
    return false;
}

const Item::CBaseItem &CYear::GetItem(int kind, int index) const
{
    if (kind < 0 || kind >= Item::kKindCount)
        throw ModelError(kNotFound);
    const Item::CBaseItem *item = items[size_t(kind)].At(index);
    if (!item)
        throw ModelError(kNotFound);
    return *item;
}

int CYear::ItemCount(int kind) const
{
    if (kind < 0 || kind >= Item::kKindCount)
        return 0;
    return items[size_t(kind)].Count();
}

const Item::CTaxSum *CYear::GetTaxSum(int index) const
{
    return Item::ItemCast<Item::CTaxSum>(items[Item::kTax].At(index));
}

const Item::CItem *CYear::GetTotalLine(int line) const
{
    return Item::ItemCast<Item::CItem>(items[Item::kTotal].At(line));
}

const Item::CBank *CYear::GetBank() const
{
    return Item::ItemCast<Item::CBank>(items[Item::kBank].At(0));
}

const CGraphSettings &CYear::GetGraph(int index) const
{
    const CGraphSettings *graph = graphs.At(index);
    if (!graph)
        throw ModelError(kNotFound);
    return *graph;
}

int32_t *CYear::GetSectionState(int kind, int index)
{
    if (index == -1) {
        // Section 14 uses the last slot, [13]. Kind 13 has no section and gives null, as does any
        // other kind out of range.
        if (kind == 14)
            return &sectionState[13];
        if (kind >= 0 && kind < 13)
            return &sectionState[size_t(kind)];
        return nullptr;
    }
    return GetItem(kind, index).GetDisplayState();
}

int CYear::SetSubtotalLabel(int i, std::u16string_view text)
{
    if (i < 0 || i >= 6)
        return 1;
    subtotalLabel[size_t(i)] = text;
    RebuildSubtotalNames();
    return 0;
}

int CYear::SetSubtotalAddTax(int i, bool flag)
{
    if (i < 0 || i >= 6)
        return 1;
    subtotalAddTax[size_t(i)] = flag;
    RebuildSubtotalNames();
    return 0;
}

std::u16string CYear::GetSubtotalLabel(int i) const
{
    if (i < 0 || i >= 6)
        return {};
    return subtotalLabel[size_t(i)];
}

// Must run after any change to a label, a flag, or the names, number or order of the taxes,
// because the total lines hold finished text rather than a link to these settings.
void CYear::RebuildSubtotalNames()
{
    std::u16string taxNames;
    for (int t = 0; t < items[Item::kTax].Count(); ++t) {
        if (t > 0)
            taxNames += u'/';
        taxNames += items[Item::kTax].At(t)->GetName();
    }
    for (size_t i = 0; i < 6; ++i) {
        Item::CBaseItem *line = items[Item::kTotal].At(kSubtotalLines[i]);
        // A year read from old data or emptied may lack the line; its label is still kept in
        // subtotalLabel.
        if (!line)
            continue;
        line->name = subtotalLabel[i];
        if (subtotalAddTax[i])
            line->name += taxNames;
    }
}

// The sign follows the kind, so an item created for one list does not suit another without the
// change of sign EditItem makes. Only the ordinary kinds use taxCount.
std::unique_ptr<Item::CBaseItem> CYear::CreateItem(int kind, int taxCount)
{
    switch (kind) {
    case Item::kTax:
        return std::make_unique<Item::CTaxSum>();
    case Item::kBank:
        return std::make_unique<Item::CBank>();
    case Item::kInvestment:
    case Item::kLoan: {
        auto loan = std::make_unique<Item::CLoan>();
        loan->sign = Item::SignOfKind(kind);
        return loan;
    }
    case Item::kTotal:
        return std::make_unique<Item::CItem>();
    case Item::kNote:
        return std::make_unique<Item::CNote>();
    default: {
        auto item = std::make_unique<Item::CItem>(taxCount);
        item->sign = Item::SignOfKind(kind);
        return item;
    }
    }
}

int CYear::AddItem(std::u16string_view itemName, int kind)
{
    if (kind < 0 || kind >= Item::kKindCount)
        return 1;
    // The new item starts with as many tax entries as the year has tax summaries, so entry t of an
    // item goes with summary t.
    auto item = CreateItem(kind, ItemCount(Item::kTax));
    item->name = itemName;
    items[size_t(kind)].Append(std::move(item));
    if (kind == Item::kTax) {
        for (int k = 0; k <= Item::kLoan; ++k) {
            for (const auto &other : items[size_t(k)])
                other->AddTaxEntry();
        }
        RebuildSubtotalNames();
    }
    return 0;
}

void CYear::RemoveLastItem(int kind)
{
    if (kind < 0 || kind >= Item::kKindCount || items[size_t(kind)].Empty())
        return;
    // The index is taken before the removal because the items' matching tax entries are removed by
    // it afterwards.
    const int last = items[size_t(kind)].Count() - 1;
    items[size_t(kind)].RemoveLast();
    if (kind == Item::kTax) {
        for (int k = 0; k <= Item::kLoan; ++k) {
            for (const auto &other : items[size_t(k)])
                other->RemoveTaxEntry(last);
        }
        RebuildSubtotalNames();
    }
}

// Items are matched by index. Without copyStructure, those already here are overwritten in place,
// and any beyond the source's count stay untouched.
int CYear::CopyYear(const CYear &source, int mode, bool copyActuals, bool copyStructure)
{
    // With copyStructure the lists are cleared first, so copying a year onto itself would destroy
    // the very items to be copied.
    if (&source == this)
        return 0;
    if (copyStructure) {
        for (auto &list : items)
            list.Clear();
        graphs.Clear();
        displaySettings.CopyFrom(source.displaySettings);
        subtotalLabel = source.subtotalLabel;
        subtotalValue = source.subtotalValue;
        subtotalAddTax = source.subtotalAddTax;
        yearNumber = source.yearNumber;
        startMonth = source.startMonth;
        monthCount = source.monthCount;
        for (const auto &graph : source.graphs)
            graphs.Append(std::make_unique<CGraphSettings>(*graph));
    }
    int failed = 0;
    auto copyKind = [&](int kind) {
        const auto &from = source.items[size_t(kind)];
        auto &to = items[size_t(kind)];
        for (int i = 0; i < from.Count(); ++i) {
            // A missing item is created with the source's number of tax entries, then filled by
            // CopyFrom. Since i rises from 0, appending puts it at index i.
            if (!to.At(i))
                to.Append(CreateItem(kind, source.ItemCount(Item::kTax)));
            // A failed copy is remembered, and the remaining items are still copied.
            failed |= to.At(i)->CopyFrom(*from.At(i), mode, copyActuals, true);
        }
    };
    copyKind(Item::kTax);
    for (int kind = 0; kind < Item::kKindCount; ++kind) {
        if (kind != Item::kTax)
            copyKind(kind);
    }
    return failed;
}

void CYear::ClearMonthsOutside()
{
    // With startMonth 3 and nine months, p runs from 12 to 14 and clears January to March. A full
    // year of twelve gives no pass at all.
    for (int p = startMonth + monthCount; p <= startMonth + 11; ++p) {
        const int m = p % 12;
        ClearMonthAll(m);
        displaySettings.SetMonthFlags(m, false);
    }
}

int CYear::ClearMonthAll(int month)
{
    if (!IsCalendarMonth(month))
        return 1;
    for (int kind = 0; kind <= Item::kLoan; ++kind) {
        for (const auto &item : items[size_t(kind)])
            item->ClearMonth(month);
    }
    return 0;
}

int CYear::RemoveItem(int kind, int index)
{
    if (kind < 0 || kind >= Item::kKindCount || kind == Item::kTotal)
        return 1;
    if (!items[size_t(kind)].At(index))
        return 1;
    if (kind == Item::kNote) {
        // The references go first, while the note still exists, because the counts on the items it
        // points at are lowered through them.
        ClearNoteReferences(index);
        items[Item::kNote].Remove(index);
        // Removing index 1 of four notes leaves the later two at 1 and 2, and they are renamed "2"
        // and "3".
        for (int n = index; n < items[Item::kNote].Count(); ++n)
            items[Item::kNote].At(n)->name = FormatInt(n + 1);
        return 0;
    }
    for (const auto &note : items[Item::kNote]) {
        if (auto *n = Item::ItemCast<Item::CNote>(note))
            n->RemoveReferencesTo(kind, index);
    }
    items[size_t(kind)].Remove(index);
    int failed = 0;
    // Every item drops the entry of the removed tax, so the entries behind it move down together
    // with the remaining summaries.
    if (kind == Item::kTax) {
        for (int k = 0; k <= Item::kLoan; ++k) {
            for (const auto &item : items[size_t(k)])
                failed |= item->RemoveTaxEntry(index) ? 1 : 0;
        }
        RebuildSubtotalNames();
    }
    return failed;
}

int CYear::EditItem(int kind, int index, std::u16string_view itemName, int taxIndex, int rateIndex,
                    int newKind)
{
    if (kind < 0 || kind >= Item::kKindCount || kind == Item::kTotal)
        return 1;
    Item::CBaseItem *item = items[size_t(kind)].At(index);
    if (!item)
        return 1;
    // A newKind outside the ordinary range, such as -1, means the item stays in its list; it is
    // not an error.
    const bool changeKind = IsOrdinaryKind(newKind) && newKind != kind;
    // Only ordinary items change lists: a bank, loan, tax summary or note among them would
    // leave its own list without it.
    if (changeKind && !IsOrdinaryKind(kind))
        return 1;

    int failed = 0;
    if (!itemName.empty())
        item->name = itemName;
    // A failure to set the rate does not stop the edit: the name and the move still take effect,
    // and the result reports it.
    if (taxIndex >= 0)
        failed |= item->SetTaxRate(taxIndex, rateIndex) ? 1 : 0;
    if (!itemName.empty() && kind == Item::kBank) {
        if (Item::CBaseItem *line = items[Item::kTotal].At(Item::kTotalBank))
            line->name = itemName;
    }
    if (!itemName.empty() && kind == Item::kTax)
        RebuildSubtotalNames();
    if (!changeKind)
        return failed;

    auto &from = items[size_t(kind)].Raw();
    // Only ownership moves to the other list. The item itself stays at the same address, so the
    // pointer item remains good for the sign change at the end.
    std::unique_ptr<Item::CBaseItem> moving = std::move(from[size_t(index)]);
    from.erase(from.begin() + index);
    items[size_t(newKind)].Append(std::move(moving));
    const int newIndex = items[size_t(newKind)].Count() - 1;
    // Notes keep pointing at the item in its new list, and at the items that closed the gap.
    for (const auto &entry : items[Item::kNote]) {
        auto *note = Item::ItemCast<Item::CNote>(entry);
        if (!note)
            continue;
        for (const auto &reference : note->references) {
            if (reference->refKind != kind || reference->refIndex < index)
                continue;
            if (reference->refIndex == index) {
                reference->refKind = newKind;
                reference->refIndex = newIndex;
            } else {
                // Removing index 2 turns a reference to index 3 into 2.
                --reference->refIndex;
            }
        }
    }

    // Income lists hold money coming in and the others money going out, as positive amounts:
    // crossing between them turns the figures round so the item's cash effect stays the same.
    auto *ordinary = Item::ItemCast<Item::CItem>(item);
    if (ordinary && IsIncomeKind(kind) != IsIncomeKind(newKind)) {
        ordinary->sign = int32_t(Money::WrapNeg(ordinary->sign));
        for (size_t m = 0; m < 12; ++m) {
            ordinary->expected[m] = Money::WrapNeg(ordinary->expected[m]);
            ordinary->actual[m] = Money::WrapNeg(ordinary->actual[m]);
            ordinary->percentage[m] = Money::WrapNeg(ordinary->percentage[m]);
        }
        // An item leaving Income for an outgoing list has each month set to an entered figure; one
        // leaving Other Income keeps its basis.
        if (kind == Item::kIncome)
            ordinary->basis.fill(Item::kBasisEntered);
    }
    return failed;
}

int CYear::MoveItem(int kind, int a, int b)
{
    if (kind < 0 || kind >= Item::kKindCount || kind == Item::kTotal)
        return 1;
    auto &list = items[size_t(kind)];
    // Settled before the move, since the list's indexes shift afterwards. An absent b becomes -1,
    // which stands for the head of the list.
    const int to = list.At(b) ? b : -1;
    int failed = list.MoveAfter(a, b, true) ? 0 : 1;
    if (!failed && kind == Item::kTax) {
        for (int k = 0; k <= Item::kLoan; ++k) {
            for (const auto &item : items[size_t(k)])
                failed |= item->MoveTaxEntry(a, b) ? 1 : 0;
        }
        // The tax names in the subtotals follow the new order.
        RebuildSubtotalNames();
    }
    for (const auto &entry : items[Item::kNote]) {
        if (auto *note = Item::ItemCast<Item::CNote>(entry))
            note->AdjustReferencesForMove(kind, a, to);
    }
    return failed;
}

int CYear::MergeItems(int kind, int from, int into)
{
    // Merging an item into itself would double it and then delete it.
    if (from == into)
        return 1;
    if (kind < 0 || kind >= Item::kKindCount)
        return 1;
    // Source and target are both checked before anything is added, so a failure at this stage
    // leaves the figures unchanged.
    auto &list = items[size_t(kind)];
    if (IsOrdinaryKind(kind)) {
        const auto *source = Item::ItemCast<Item::CItem>(list.At(from));
        auto *target = Item::ItemCast<Item::CItem>(list.At(into));
        if (!source || !target)
            return 1;
        Item::AddMonths(target->expected, source->expected);
        Item::AddMonths(target->actual, source->actual);
        Item::AddMonths(target->percentage, source->percentage);
    } else if (kind == Item::kInvestment || kind == Item::kLoan) {
        const auto *source = Item::ItemCast<Item::CLoan>(list.At(from));
        auto *target = Item::ItemCast<Item::CLoan>(list.At(into));
        if (!source || !target)
            return 1;
        target->MergeFrom(*source);
    } else {
        return 1;
    }
    // Removing the source also settles the notes' references. If from lies before into, the merged
    // item moves down one place: merging 1 into 3 leaves it at index 2.
    return RemoveItem(kind, from);
}

int CYear::ClearInputMonthAll(int month, bool actualSide)
{
    if (!IsCalendarMonth(month))
        return 1;
    // Totals and notes lie beyond kLoan and are not touched.
    for (int kind = 0; kind <= Item::kLoan; ++kind) {
        for (const auto &item : items[size_t(kind)])
            item->ClearInputMonth(month, actualSide);
    }
    return 0;
}

int CYear::CopyMonthAll(int month, const CYear &source, int sourceMonth)
{
    if (!IsCalendarMonth(month) || !IsCalendarMonth(sourceMonth))
        return 1;
    auto covered = [this](int position) {
        return position >= FirstPosition() && position <= LastPosition();
    };
    // A calendar month can lie at its own number or twelve later. With positions 3 to 14, month 1
    // is covered as position 13. An uncovered month counts as success.
    if (!covered(month) && !covered(month + 12))
        return 0;

    displaySettings.CopyMonthFlags(month, source.displaySettings, sourceMonth);
    // A differing number of graphs is reported as a failure, yet the graphs both years have are
    // still copied.
    int failed = graphs.Count() == source.graphs.Count() ? 0 : 1;
    for (int g = 0; g < graphs.Count(); ++g) {
        if (const CGraphSettings *from = source.graphs.At(g))
            graphs.At(g)->CopyMonth(month, *from, sourceMonth);
    }
    for (int kind = 0; kind <= Item::kLoan; ++kind) {
        auto &list = items[size_t(kind)];
        for (int i = 0; i < list.Count(); ++i) {
            const Item::CBaseItem *from = source.items[size_t(kind)].At(i);
            // An item with no counterpart in the source keeps its month and marks the result as
            // failed; the others are copied all the same.
            failed |= from ? list.At(i)->CopyMonth(month, *from, sourceMonth) : 1;
        }
    }
    return failed;
}

const Item::CNote *CYear::GetNote(int noteIndex) const
{
    return Item::ItemCast<Item::CNote>(items[Item::kNote].At(noteIndex));
}

void CYear::AddNoteReference(int noteIndex, int32_t kind, int32_t index)
{
    Item::CNote *note = GetNote(noteIndex);
    if (!note)
        throw ModelError(kNoteNotFound);
    // The reference is recorded even when it names no existing item; only the count depends on
    // finding one.
    note->AddReference(kind, index);
    if (kind >= 0 && kind < Item::kKindCount) {
        if (Item::CBaseItem *item = items[size_t(kind)].At(index))
            ++item->noteCount;
    }
}

void CYear::ClearNoteReferences(int noteIndex)
{
    Item::CNote *note = GetNote(noteIndex);
    if (!note)
        throw ModelError(kNoteNotFound);
    for (const auto &reference : note->references) {
        const int32_t kind = reference->refKind;
        if (kind < 0 || kind >= Item::kKindCount)
            continue;
        // Each reference takes back the one count AddNoteReference gave its target, so this must
        // happen before the references are cleared.
        if (Item::CBaseItem *item = items[size_t(kind)].At(reference->refIndex))
            --item->noteCount;
    }
    note->ClearReferences();
}

void CYear::SetNoteText(int noteIndex, std::u16string_view text)
{
    // An unknown note is ignored here, whereas the two reference methods above throw.
    if (Item::CNote *note = GetNote(noteIndex))
        note->SetText(text);
}

} // namespace Database

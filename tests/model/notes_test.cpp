/*
 * Checks that notes keep pointing at the right items while items and notes are moved, removed,
 * copied and stored. A reference is a pair of kind and index, so any change of position must be
 * applied to it. The first tests work on a CNote alone; the next go through CYear, which also
 * keeps a noteCount on each item referred to. The record tests then cover the versions of notes,
 * references and years, including an old year whose names and counts are rebuilt on loading.
 */
#include "model/cbank.h"
#include "model/citem.h"
#include "model/cnote.h"
#include "model/cyear.h"
#include "model/modelerror.h"
#include "record_stream.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using Database::CYear;
using Item::CNote;

namespace {

using Refs = std::vector<std::pair<int, int>>; // (kind, index)

// Flattens the references into plain pairs, so that one comparison covers number, order and
// duplicates.
Refs ReferencesOf(const CNote &note)
{
    Refs refs;
    for (const auto &r : note.references)
        refs.emplace_back(r->refKind, r->refIndex);
    return refs;
}

// Adds the references to the note directly and not through a year, so no item has to exist and no
// noteCount changes.
CNote NoteWith(const Refs &refs)
{
    CNote note;
    for (auto [kind, index] : refs)
        note.AddReference(kind, index);
    return note;
}

// The two lists run in parallel: after[i] is the new index of the item that stood at before[i].
// The moved item is placed behind the item at to, and -1 stands for the head of the list.
struct MoveCase
{
    const char *name;
    int from;
    int to;
    std::vector<int> before;
    std::vector<int> after;
};

void PrintTo(const MoveCase &c, std::ostream *os)
{
    *os << c.name;
}

class NoteMove : public testing::TestWithParam<MoveCase>
{ };

TEST_P(NoteMove, ReferencesFollowTheMovedItems)
{
    const MoveCase &c = GetParam();
    Refs before;
    Refs after;
    for (size_t i = 0; i < c.before.size(); ++i) {
        before.emplace_back(Item::kExpense, c.before[i]);
        after.emplace_back(Item::kExpense, c.after[i]);
    }
    // References of another kind stay where they are.
    before.emplace_back(Item::kIncome, c.from);
    // This reference uses the moved index itself, so it would change if the kind were not
    // compared.
    after.emplace_back(Item::kIncome, c.from);

    CNote note = NoteWith(before);
    note.AdjustReferencesForMove(Item::kExpense, c.from, c.to);
    EXPECT_EQ(ReferencesOf(note), after);
}

// Moving up from 4 to behind 1 lands at 2 and pushes 2 and 3 down by one. Moving down from 1 to
// behind 3 lands at 3, not 4, because 2 and 3 first close the gap.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoteMove,
    testing::Values(MoveCase{"UpAfterAnEarlierItem", 4, 1, {0, 1, 2, 3, 4, 5}, {0, 1, 3, 4, 2, 5}},
                    MoveCase{"DownAfterALaterItem", 1, 3, {0, 1, 2, 3, 4}, {0, 3, 1, 2, 4}},
                    MoveCase{"ToTheHead", 2, -1, {0, 1, 2, 3}, {1, 2, 0, 3}},
                    MoveCase{"OntoItself", 2, 2, {1, 2, 3}, {1, 2, 3}}),
    [](const auto &info) { return std::string(info.param.name); });

// Both references to Income 2 go, although they are not adjacent, and Income 3 becomes Income 2.
// The last pair wanted is therefore the former Income 3, and Expense 2 keeps its index because its
// kind differs.
TEST(Note, RemovingAnItemDropsItsReferencesAndClosesTheGap)
{
    CNote note = NoteWith({{Item::kIncome, 1},
                           {Item::kIncome, 2},
                           {Item::kExpense, 2},
                           {Item::kIncome, 3},
                           {Item::kIncome, 2}});
    EXPECT_EQ(note.RemoveReferencesTo(Item::kIncome, 2), 3);
    EXPECT_EQ(ReferencesOf(note),
              (Refs{{Item::kIncome, 1}, {Item::kExpense, 2}, {Item::kIncome, 2}}));
}

TEST(Note, SetTextDropsLeadingLineBreaksOnly)
{
    // Any mix of carriage returns and line feeds is dropped up to the first other character. A
    // space is such a character, so the break behind it stays, and a text made up only of breaks
    // becomes empty.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"\r\n\r\nCheck the lease\r\n", u"Check the lease\r\n"},
        {u"\n\n\rx", u"x"},
        {u" \nindented", u" \nindented"},
        {u"\r\n\n", u""},
        {u"", u""},
    };
    for (const auto &[text, stored] : cases) {
        CNote note;
        note.SetText(text);
        EXPECT_EQ(note.noteText, stored);
    }
}

TEST(Note, GetReferenceRaisesNotFoundOutsideTheList)
{
    CNote note = NoteWith({{Item::kIncome, 4}});
    EXPECT_EQ(note.GetReference(0).refIndex, 4);
    // With one reference held, -1 and 1 are the nearest indexes on either side of the valid 0.
    for (int i : {-1, 1}) {
        try {
            note.GetReference(i);
            ADD_FAILURE() << i;
        } catch (const Database::ModelError &e) {
            EXPECT_EQ(e.Text(), "Not Found");
        }
    }
}

TEST(Note, CopiesTakeTextAndReferencesButNoCounts)
{
    CNote source = NoteWith({{Item::kIncome, 0}, {Item::kLoan, 1}});
    source.name = u"2";
    source.noteText = u"Source";
    source.noteCount = 4;
    CNote target = NoteWith({{Item::kExpense, 9}});
    target.name = u"1";

    // The copy replaces the reference to Expense 9 rather than adding to it. This call leaves the
    // name alone, while the second one below takes it over.
    EXPECT_EQ(target.CopyFrom(source, 1, true, false), 0);
    EXPECT_EQ(target.name, u"1");
    EXPECT_EQ(target.noteText, u"Source");
    EXPECT_EQ(ReferencesOf(target), ReferencesOf(source));
    EXPECT_EQ(target.noteCount, 0);
    source.GetReference(0).refIndex = 7; // the copy owns its own references
    EXPECT_EQ(target.GetReference(0).refIndex, 0);

    EXPECT_EQ(target.CopyFrom(source, 0, false, true), 0);
    EXPECT_EQ(target.name, u"2");

    CNote other;
    other.noteText = u"Month";
    // Copying a month takes the text only: other has no references, yet the two that target holds
    // remain.
    EXPECT_EQ(target.CopyMonth(3, other, 5), 0);
    EXPECT_EQ(target.noteText, u"Month");
    EXPECT_EQ(ReferencesOf(target).size(), 2u);

    Item::CItem item;
    // A source of another class is answered with 1 instead of 0, and target keeps what it had.
    EXPECT_EQ(target.CopyFrom(item, 1, true, true), 1);
    EXPECT_EQ(target.CopyMonth(0, item, 0), 1);
    EXPECT_EQ(target.noteText, u"Month");
}

// ---- Notes in a year ---------------------------------------------------------------------

// A year with four Income and five Expense items and three notes named "1" to "3".
struct NoteYear
{
    NoteYear()
    {
        for (int i = 0; i < 4; ++i)
            year.AddItem(u"Income", Item::kIncome);
        for (int i = 0; i < 5; ++i)
            year.AddItem(u"Expense", Item::kExpense);
        for (const char16_t *name : {u"1", u"2", u"3"})
            year.AddItem(name, Item::kNote);
    }
    // The pointer is dereferenced at once, so i must be the index of a note the year holds.
    CNote &Note(int i) { return *year.GetNote(i); }
    int32_t CountOf(int kind, int index) { return year.GetItem(kind, index).noteCount; }

    CYear year;
};

// Two notes name Income 1, which makes its count 2. Clearing note 1 takes back just that note's
// share and leaves 1; its reference to the absent Expense 40 has no count to lower and must not
// get in the way.
TEST(YearNotes, ReferencesCountOnTheItemsTheyName)
{
    NoteYear y;
    y.year.AddNoteReference(0, Item::kIncome, 1);
    y.year.AddNoteReference(1, Item::kIncome, 1);
    y.year.AddNoteReference(1, Item::kExpense, 4);
    y.year.AddNoteReference(1, Item::kExpense, 40); // no such item: kept, counted nowhere
    EXPECT_EQ(y.CountOf(Item::kIncome, 1), 2);
    EXPECT_EQ(y.CountOf(Item::kExpense, 4), 1);
    EXPECT_EQ(y.Note(1).ReferenceCount(), 3);

    y.year.ClearNoteReferences(1);
    EXPECT_EQ(y.CountOf(Item::kIncome, 1), 1);
    EXPECT_EQ(y.CountOf(Item::kExpense, 4), 0);
    EXPECT_EQ(y.Note(1).ReferenceCount(), 0);
}

TEST(YearNotes, AbsentNoteIsReportedOrIgnored)
{
    NoteYear y;
    // The year holds notes 0 to 2, so these are the indexes just outside on each side. Adding and
    // clearing references raise an error for them, while setting a text does nothing.
    for (int note : {-1, 3}) {
        try {
            y.year.AddNoteReference(note, Item::kIncome, 0);
            ADD_FAILURE() << note;
        } catch (const Database::ModelError &e) {
            EXPECT_EQ(e.Text(), "Note not found");
        }
        try {
            y.year.ClearNoteReferences(note);
            ADD_FAILURE() << note;
        } catch (const Database::ModelError &e) {
            EXPECT_EQ(e.Text(), "Note not found");
        }
        y.year.SetNoteText(note, u"lost");
    }
    // The failed calls must not have raised the count of the item they named.
    EXPECT_EQ(y.CountOf(Item::kIncome, 0), 0);

    // Setting the text through the year drops leading line breaks just as SetText does.
    y.year.SetNoteText(2, u"\n\nkept");
    EXPECT_EQ(y.Note(2).noteText, u"kept");
}

TEST(YearNotes, RemovingAnItemMovesTheReferencesOfEveryNote)
{
    NoteYear y;
    for (int i : {1, 2, 3})
        y.year.AddNoteReference(0, Item::kIncome, i);
    y.year.AddNoteReference(2, Item::kIncome, 3);
    y.year.AddNoteReference(2, Item::kExpense, 2);

    // After the removal only Income 0 to 2 are left. A reference still saying 3 would name no
    // item, so the year has to adjust all its notes and not just the first that matches.
    EXPECT_EQ(y.year.RemoveItem(Item::kIncome, 2), 0);
    EXPECT_EQ(ReferencesOf(y.Note(0)), (Refs{{Item::kIncome, 1}, {Item::kIncome, 2}}));
    EXPECT_EQ(ReferencesOf(y.Note(2)), (Refs{{Item::kIncome, 2}, {Item::kExpense, 2}}));
    // The former Income 3 keeps its count at its new place.
    EXPECT_EQ(y.CountOf(Item::kIncome, 2), 2);
    EXPECT_EQ(y.CountOf(Item::kIncome, 1), 1);
}

// Notes are named by position, so the former note 2 becomes note 1 while its text and references
// go with it. The removed note gives back its counts: Income 0 falls from 2 to 1 and Expense 3
// from 1 to 0.
TEST(YearNotes, RemovingANoteRenumbersTheRestAndReleasesItsItems)
{
    NoteYear y;
    y.Note(0).noteText = u"first";
    y.Note(1).noteText = u"second";
    y.Note(2).noteText = u"third";
    y.year.AddNoteReference(0, Item::kIncome, 0);
    y.year.AddNoteReference(0, Item::kExpense, 3);
    y.year.AddNoteReference(1, Item::kIncome, 0);

    EXPECT_EQ(y.year.RemoveItem(Item::kNote, 0), 0);
    // An assertion, because the checks below access notes 0 and 1 and make no sense with another
    // number.
    ASSERT_EQ(y.year.ItemCount(Item::kNote), 2);
    EXPECT_EQ(y.Note(0).name, u"1");
    EXPECT_EQ(y.Note(0).noteText, u"second");
    EXPECT_EQ(y.Note(1).name, u"2");
    EXPECT_EQ(y.Note(1).noteText, u"third");
    EXPECT_EQ(y.CountOf(Item::kIncome, 0), 1);
    EXPECT_EQ(y.CountOf(Item::kExpense, 3), 0);
    EXPECT_EQ(ReferencesOf(y.Note(0)), (Refs{{Item::kIncome, 0}}));
}

// ---- Records -----------------------------------------------------------------------------

TEST(NoteRecord, RoundTripKeepsTextAndReferences)
{
    CNote note = NoteWith({{Item::kIncome, 2}, {Item::kTotal, 15}});
    note.name = u"1";
    note.noteCount = 1;
    // The text has a character outside Latin-1 and a line break in the middle, both of which must
    // survive storing.
    note.noteText = u"Lease renewal \u20ac 1,200\r\nsecond line";
    const auto copy = RecordStream::Load<CNote>(RecordStream::Store(note));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name, u"1");
    EXPECT_EQ(copy->noteCount, 1);
    EXPECT_EQ(copy->noteText, note.noteText);
    EXPECT_EQ(ReferencesOf(*copy), ReferencesOf(note));
    EXPECT_EQ(RecordStream::Store(*copy), RecordStream::Store(note));
}

// Below version 1.0 the record holds nothing but its version, so a loaded reference keeps -1 for
// kind and index.
RecordStream::Bytes NoteItemRecord(double version)
{
    return RecordStream::Store("CNoteItem", [version](Archive::Archive &ar) {
        ar.WriteDouble(version);
        if (version >= 1.0) {
            ar.WriteInt32(Item::kLoan);
            ar.WriteInt32(6);
        }
    });
}

TEST(NoteRecord, NoteItemVersions)
{
    auto current = RecordStream::Load<Item::CNoteItem>(NoteItemRecord(1.0));
    ASSERT_TRUE(current);
    EXPECT_EQ(current->refKind, Item::kLoan);
    EXPECT_EQ(current->refIndex, 6);

    auto old = RecordStream::Load<Item::CNoteItem>(NoteItemRecord(0.5));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->refKind, -1);
    EXPECT_EQ(old->refIndex, -1);

    EXPECT_EQ(RecordStream::LoadError<Item::CNoteItem>(NoteItemRecord(1.01)), "not supported");
}

TEST(NoteRecord, NewerNoteIsRefused)
{
    // The record is complete, with a text and a count of zero references, so only the version 1.1
    // can cause the refusal.
    const auto bytes = RecordStream::Store("CNote", [](Archive::Archive &ar) {
        RecordStream::WriteBaseItem(ar, u"1");
        ar.WriteDouble(1.1);
        ar.WriteString(u"text");
        ar.WriteCount(0);
    });
    EXPECT_EQ(RecordStream::LoadError<CNote>(bytes), "not supported");
}

// Serialize is called on a note that already has two references. If loading appended to them, the
// result would hold three instead of one.
TEST(NoteRecord, LoadingReplacesTheReferencesHeld)
{
    CNote stored = NoteWith({{Item::kExpense, 1}});
    Archive::Archive out;
    stored.Serialize(out);
    const auto bytes = out.TakeBuffer();

    CNote target = NoteWith({{Item::kIncome, 0}, {Item::kIncome, 1}});
    // Serialize works in both directions: an archive made empty collects bytes, while one made
    // from a buffer is read from.
    Archive::Archive in(bytes, Database::ModelClassTable());
    target.Serialize(in);
    EXPECT_EQ(ReferencesOf(target), (Refs{{Item::kExpense, 1}}));
}

// A year record whose notes are named "x" and "y": note "x" refers twice to Income 1 (which
// stored a count of 5) and once to a missing Expense, note "y" to the bank account.
RecordStream::Bytes YearWithNotes(double version)
{
    CYear source;
    source.AddItem(u"Income", Item::kIncome);
    source.AddItem(u"Income", Item::kIncome);
    source.GetItem(Item::kIncome, 1).noteCount = 5;
    source.AddItem(u"x", Item::kNote);
    source.AddItem(u"y", Item::kNote);
    // These references bypass the year's own method, so the counts stay at the values set by hand
    // and the loader's share can be told apart.
    source.GetNote(0)->AddReference(Item::kIncome, 1);
    source.GetNote(0)->AddReference(Item::kIncome, 1);
    source.GetNote(0)->AddReference(Item::kExpense, 0);
    source.GetNote(1)->AddReference(Item::kBank, 0);
    // The year is written field by field, because its version has to be chosen here. The order
    // must match what the loader expects, with the item lists after the display settings and
    // graphs.
    return RecordStream::Store("CYear", [&](Archive::Archive &ar) {
        RecordStream::WriteBase(ar, u"Year");
        ar.WriteDouble(version);
        ar.WriteInt32(2001);
        ar.WriteInt32(3);
        ar.WriteInt32(12);
        source.displaySettings.Serialize(ar);
        ar.WriteCount(0); // graphs
        for (auto &list : source.items)
            ar.WriteObjectList(list.Raw());
        if (version >= 1.2) {
            for (int i = 0; i < 14; ++i)
                ar.WriteInt32(1);
        }
    });
}

// Before 1.2 the loader names notes by position and adds their references to the stored counts.
// Income 1 gets 5 + 2 = 7, as the same note names it twice; the bank account gets 1, and the
// reference to the missing Expense is kept without being counted.
TEST(NoteRecord, OldYearNamesItsNotesAndCountsTheirReferences)
{
    const auto old = RecordStream::Load<CYear>(YearWithNotes(1.1));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->GetNote(0)->name, u"1");
    EXPECT_EQ(old->GetNote(1)->name, u"2");
    EXPECT_EQ(old->GetItem(Item::kIncome, 0).noteCount, 0);
    EXPECT_EQ(old->GetItem(Item::kIncome, 1).noteCount, 7);
    EXPECT_EQ(old->GetBank()->noteCount, 1);
    EXPECT_EQ(old->GetNote(0)->ReferenceCount(), 3);

    // From 1.2 on, names and counts are stored as they are.
    const auto current = RecordStream::Load<CYear>(YearWithNotes(1.2));
    ASSERT_TRUE(current);
    EXPECT_EQ(current->GetNote(0)->name, u"x");
    EXPECT_EQ(current->GetItem(Item::kIncome, 1).noteCount, 5);
    EXPECT_EQ(current->GetBank()->noteCount, 0);
}

} // namespace

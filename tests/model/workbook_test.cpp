/*
 * Pins down the rules of the model's basic classes: record versions, name trimming, list moves,
 * the mapping of months to calendar years, new years, total labels and section states. Tests work
 * on a bare object or on a small workbook from the fixture, make an edit and read the result back
 * through the nested getters. Month indexes count from January as 0, and a year that starts later
 * runs on past 11, so 12 is the January that follows. Flags and amounts are stored by calendar
 * month, which makes such a year wrap round to index 0.
 */
#include "fixture.h"

#include <gtest/gtest.h>

using namespace Database;

namespace {

// Looks in the first tab view only. The cast to a reference throws std::bad_cast when the entry is
// not a CItem, so a wrong kind fails the test at once.
Item::CItem &ItemAt(CPERT &root, int scenario, int company, int year, int kind, int index)
{
    return dynamic_cast<Item::CItem &>(
        root.GetTabView(0).GetScenario(scenario).GetCompany(company).GetYear(year).GetItem(kind,
                                                                                           index));
}

} // namespace

TEST(CBaseRecord, NewObjectsAndVersionRules)
{
    const CBase fresh;
    EXPECT_EQ(fresh.name, u" ");
    EXPECT_FALSE(fresh.hidden);
    EXPECT_EQ(fresh.printMark, 0);

    // Version 1.0 has no print mark; 1.2 is newer than the program.
    Archive::Archive v10;
    v10.WriteDouble(1.0);
    v10.WriteString(u"Old");
    v10.WriteBool(true);
    const auto bytes10 = v10.TakeBuffer();
    Archive::Archive in10(bytes10, ModelClassTable());
    CBase old;
    old.printMark = 0;
    old.Serialize(in10);
    EXPECT_EQ(old.name, u"Old");
    EXPECT_TRUE(old.hidden);
    EXPECT_EQ(old.printMark, 0);
    // Reaching the end shows that version, name and hidden flag were all that was read, with no
    // attempt at a print mark.
    EXPECT_TRUE(in10.AtEnd());

    Archive::Archive v12;
    // Only the version number is written: the record must be refused on that alone, before a
    // further field is read.
    v12.WriteDouble(1.2);
    const auto bytes12 = v12.TakeBuffer();
    Archive::Archive in12(bytes12, ModelClassTable());
    CBase newer;
    try {
        newer.Serialize(in12);
        // Reached only when nothing was thrown; an exception of another type would escape the
        // handler and fail the test too.
        ADD_FAILURE() << "a newer record was accepted";
    } catch (const ModelError &e) {
        EXPECT_EQ(e.Text(), "not supported");
    }
}

TEST(TrimName, BlanksAreTrimmedAndEmptyBecomesOneBlank)
{
    EXPECT_EQ(TrimName(u"  Shop  "), u"Shop");
    EXPECT_EQ(TrimName(u""), u" ");
    EXPECT_EQ(TrimName(u"   "), u" ");
    // The same trimming has to apply when names come in through the scenario and company edits.
    auto root = Fixture::Workbook();
    root->EditScenario(0, u"  Best case ", 0, false);
    EXPECT_EQ(root->GetTabView(0).GetScenario(0).name, u"Best case");
    root->EditCompany(0, u"", 0.5, true);
    EXPECT_EQ(root->GetTabView(0).GetScenario(0).GetCompany(0).name, u" ");
    EXPECT_EQ(root->GetTabView(0).GetScenario(0).GetCompany(0).share, 0.5);
}

// MoveAfter takes the entry at a and puts it right behind the one at b: moving 0 after 2 turns 0 1
// 2 3 into 1 2 0 3. When b is out of range the entry goes to the head if the flag allows it,
// otherwise the move fails. An a out of range fails whatever the flag says.
TEST(OwnedList, PositionsMovesAndRemovals)
{
    struct Case
    {
        int a, b;
        bool headWhenAbsent;
        bool ok;
        std::vector<int> order;
    };
    const std::vector<Case> cases = {
        {0, 2, false, true, {1, 2, 0, 3}},   {3, 0, false, true, {0, 3, 1, 2}},
        {2, 1, false, true, {0, 1, 2, 3}}, // just after its predecessor: no change
        {2, 2, false, true, {0, 1, 2, 3}}, // onto itself
        {2, -1, true, true, {2, 0, 1, 3}},   {2, 9, true, true, {2, 0, 1, 3}},
        {2, -1, false, false, {0, 1, 2, 3}}, {4, 0, true, false, {0, 1, 2, 3}},
    };
    for (const auto &c : cases) {
        OwnedList<CBase> list;
        for (int i = 0; i < 4; ++i) {
            auto e = std::make_unique<CBase>();
            // The print mark serves as the entry's identity, so the order can be read back after
            // the move.
            e->printMark = i;
            list.Append(std::move(e));
        }
        EXPECT_EQ(list.MoveAfter(c.a, c.b, c.headWhenAbsent), c.ok) << c.a << " after " << c.b;
        std::vector<int> order;
        for (const auto &e : list)
            order.push_back(e->printMark);
        EXPECT_EQ(order, c.order) << c.a << " after " << c.b;
    }
    // On an empty list At gives null and Remove gives false instead of failing.
    OwnedList<CBase> list;
    EXPECT_EQ(list.At(0), nullptr);
    EXPECT_EQ(list.At(-1), nullptr);
    EXPECT_FALSE(list.Remove(0));
}

// The label names the calendar year in which the twelve months end: a year labelled 2000 from
// April covers indexes 3 to 14, April 1999 to March 2000.
TEST(YearMonths, CalendarMappingOfTheDefaultYear)
{
    const CYear year; // label 2000, April, 12 months
    EXPECT_EQ(year.CalendarYearOf(3), 1999); // April
    EXPECT_EQ(year.CalendarYearOf(11), 1999); // December
    EXPECT_EQ(year.CalendarYearOf(12), 2000); // January, the tenth month
    EXPECT_EQ(year.CalendarYearOf(14), 2000); // March
    for (int m = 0; m < 12; ++m)
        EXPECT_TRUE(year.ContainsMonth(m));

    CYear calendar;
    // Starting in January, the year no longer crosses a year's end, so all its months lie in 2000.
    calendar.startMonth = 0;
    EXPECT_EQ(calendar.CalendarYearOf(0), 2000);
    EXPECT_EQ(calendar.CalendarYearOf(11), 2000);
}

TEST(YearMonths, ASixMonthYearFromOctoberClearsAndFlagsOffTheOtherMonths)
{
    auto root = Fixture::Workbook(1, 1, 1);
    root->AddItem(u"Sales", Item::kIncome);
    // All twelve months of the source year are filled, so a zero in the new year can only come
    // from clearing.
    ItemAt(*root, 0, 0, 0, Item::kIncome, 0).expected.fill(500);
    root->AddYear(2001, 9, 6, 1);
    const CYear &year = root->GetTabView(0).GetScenario(0).GetCompany(0).GetYear(1);
    const auto &income = ItemAt(*root, 0, 0, 1, Item::kIncome, 0);
    EXPECT_EQ(year.CalendarYearOf(9), 2000); // October 2000 .. March 2001
    EXPECT_EQ(year.CalendarYearOf(14), 2001);
    for (int m = 0; m < 12; ++m) {
        // Six months from index 9 run to 14; 12 to 14 wrap to 0 to 2, which leaves 3 to 8 outside
        // the year.
        const bool inside = m <= 2 || m >= 9;
        EXPECT_EQ(year.ContainsMonth(m), inside) << m;
        EXPECT_EQ(income.expected[m], inside ? 500 : 0) << m;
        EXPECT_EQ(year.displaySettings.actualFlag[m], inside) << m;
        EXPECT_EQ(year.displaySettings.forecastFlag[m], inside) << m;
        EXPECT_EQ(year.displaySettings.monthFlag3[m], inside) << m;
    }
}

TEST(YearMonths, NewYearFlagsContinueThePriorYearsLastMonth)
{
    auto root = Fixture::Workbook(1, 1, 1);
    // March is the last month of the first year.
    root->GetTabView(0).ForEachYear([](CYear &y) { y.displaySettings.forecastFlag[2] = false; });
    // Copy mode 1 spreads the flag of March, the prior year's last month, over all twelve months.
    // Mode 0 starts with the flags set, even though the year before it has them all cleared.
    root->AddYear(2001, 3, 12, 1);
    root->AddYear(2002, 3, 12, 0);
    const CCompany &company = root->GetTabView(0).GetScenario(0).GetCompany(0);
    for (int m = 0; m < 12; ++m) {
        EXPECT_FALSE(company.GetYear(1).displaySettings.forecastFlag[m]) << m; // copy mode 1
        EXPECT_TRUE(company.GetYear(2).displaySettings.forecastFlag[m]) << m; // blank copy
    }
}

TEST(NewYear, HoldsTheBankAndTheEighteenTotalLines)
{
    const CYear year;
    ASSERT_EQ(year.ItemCount(Item::kBank), 1);
    EXPECT_EQ(year.GetItem(Item::kBank, 0).name, u"Bank A/C");
    EXPECT_EQ(year.GetItem(Item::kBank, 0).ClassName(), "CBank");
    ASSERT_EQ(year.ItemCount(Item::kTotal), 18);
    EXPECT_EQ(year.GetItem(Item::kTotal, 2).name, u"Gross Surplus");
    // The label ends in a blank because the tax names are joined on behind it.
    EXPECT_EQ(year.GetItem(Item::kTotal, 12).name, u"Net Movement Before ");
    EXPECT_EQ(year.GetItem(Item::kTotal, 13).name, u"");
    EXPECT_EQ(year.GetItem(Item::kTotal, 17).name, u"Loans");
    for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 12})
        EXPECT_EQ(year.ItemCount(kind), 0) << kind;
    EXPECT_EQ(year.GetName(), u"2000");
    EXPECT_EQ(year.sectionState[13], 1);
}

// Adding or removing a tax item rebuilds the labels in capitals, with the tax names separated by a
// slash. The setters return 0 when they accept the index and 1 when they don't.
TEST(SubtotalLabels, AreRebuiltWithTheTaxNames)
{
    auto root = Fixture::Workbook(1, 1, 1);
    root->AddItem(u"GST", Item::kTax);
    const CYear &year = root->GetTabView(0).GetScenario(0).GetCompany(0).GetYear(0);
    EXPECT_EQ(year.GetItem(Item::kTotal, 12).name, u"NET MOVEMENT BEFORE GST");
    EXPECT_EQ(year.GetItem(Item::kTotal, 2).name, u"GROSS SURPLUS");
    EXPECT_EQ(year.GetItem(Item::kTotal, 14).name, u"NET CASH MOVEMENT");

    root->AddItem(u"PST", Item::kTax);
    EXPECT_EQ(year.GetItem(Item::kTotal, 12).name, u"NET MOVEMENT BEFORE GST/PST");

    CYear &edited = root->GetTabView(0).GetScenario(0).GetCompany(0).GetYear(0);
    EXPECT_EQ(edited.SetSubtotalAddTax(0, true), 0);
    // The tax names are joined on without a blank, so a label that should have one must end in it.
    EXPECT_EQ(edited.GetItem(Item::kTotal, 2).name, u"GROSS SURPLUSGST/PST");
    EXPECT_EQ(edited.SetSubtotalLabel(3, u"SURPLUS"), 0);
    EXPECT_EQ(edited.GetItem(Item::kTotal, 8).name, u"SURPLUS");
    EXPECT_EQ(edited.SetSubtotalLabel(6, u"x"), 1);
    EXPECT_EQ(edited.GetSubtotalLabel(-1), u"");

    root->RemoveItem(Item::kTax, 0);
    EXPECT_EQ(edited.GetItem(Item::kTotal, 12).name, u"NET MOVEMENT BEFORE PST");
}

// Index -1 asks for the state of the section itself, any other for that of an item. Kind 14 is
// kept in slot 13, so kind 13 has no state of its own and gives null.
TEST(SectionState, IndexMinusOneAndKindFourteen)
{
    CYear year;
    year.sectionState[13] = 7;
    year.sectionState[4] = 3;
    EXPECT_EQ(*year.GetSectionState(14, -1), 7);
    EXPECT_EQ(*year.GetSectionState(4, -1), 3);
    EXPECT_EQ(year.GetSectionState(13, -1), nullptr);
    year.AddItem(u"Loan", Item::kLoan);
    EXPECT_EQ(*year.GetSectionState(Item::kLoan, 0), 1);
    // The new year does hold a bank item, but items of that kind have no state, hence null.
    EXPECT_EQ(year.GetSectionState(Item::kBank, 0), nullptr);
}

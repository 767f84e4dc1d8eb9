/*
 * Exercises the importer's session from opening a company to the point just before posting.
 * Workbook builds a model, Open takes over the company's settings and stored matchings, and
 * loading an export supplies the ledgers that Match and Ignore then act on by name. The lists,
 * item amounts and prompts are read back after each change, since they follow from the ledgers and
 * matchings together. The last test leaves the session aside and checks that tax edits in the
 * model keep stored matchings pointing at the right summaries.
 */
#include "posting_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace PostingTest;
using Import::ImportSession;
using Import::ListContent;

namespace {

// A message list carries a single cell per row, so only column 0 can be asked of it; at() throws
// for a higher column instead of reading past the end.
std::vector<std::u16string> Column(const ListContent &list, size_t column)
{
    std::vector<std::u16string> cells;
    for (const Import::Row &row : list.rows)
        cells.push_back(row.cells.at(column));
    return cells;
}

std::vector<int> Images(const ListContent &list)
{
    std::vector<int> images;
    for (const Import::Row &row : list.rows)
        images.push_back(row.image);
    return images;
}

// The lookup uses the same key text that Match takes and is done afresh on each call, so a test
// reads the amount as it stands after the latest Match or UnMatch.
const Import::FlowmereLedger &ItemEntry(const ImportSession &session, Place place)
{
    const Import::FlowmereLedger *item = session.FindItem(Key(place));
    EXPECT_NE(item, nullptr);
    return *item;
}

} // namespace

// A message takes the place of the rows: one row, its text in column 0. A caller must therefore
// ask IsMessage before it treats rows as data.
TEST(ImportSession, ListsShowTheirMessagesWhenNothingIsLoaded)
{
    ImportSession session;
    const ListContent ledgers = session.LedgerList();
    ASSERT_TRUE(ledgers.IsMessage());
    EXPECT_EQ(ledgers.rows.at(0).cells, std::vector<std::u16string>{u"Please import a ledger"});
    EXPECT_EQ(ledgers.rows.at(0).image, Import::kImageError);
    EXPECT_EQ(Column(session.ItemList(), 0),
              std::vector<std::u16string>{u"Flowmere ledgers are not loaded"});
    EXPECT_EQ(Column(session.MatchingList(), 0),
              std::vector<std::u16string>{u"Matchings are not loaded"});
    EXPECT_FALSE(session.CanImport());

    // A company that never matched anything has an empty list, not a missing one.
    auto root = Workbook();
    // Opening brings the matchings but no ledgers, so the ledger list remains a message until an
    // export is loaded.
    const ImportSession opened = ImportSession::Open(*root, 0, 0);
    EXPECT_FALSE(opened.MatchingList().IsMessage());
    EXPECT_TRUE(opened.MatchingList().rows.empty());
    EXPECT_TRUE(opened.LedgerList().IsMessage());
}

// The fixture's year 2000 runs from April 1999 to March 2000. Month positions count from the start
// of that year, so position 0 is April, 9 is January and 11 is March. No month is chosen on
// opening, which forces the user to pick one.
TEST(ImportSession, OpensOnTheCompanysItemsSettingsAndMonths)
{
    auto root = Workbook();
    Database::CCompany &company = root->GetTabView(0).GetScenario(0).GetCompany(0);
    company.importPath = u"/data/tb.txt";
    company.importPackage = u"myob";
    company.importTaxInclusive = true;
    company.matchings.matchings = {{u"Caf\u00e9 \u20ac", u"Sales", 0, 0, 0}};

    const ImportSession session = ImportSession::Open(*root, 0, 0);
    EXPECT_EQ(session.CompanyName(), u"Company 1");
    EXPECT_EQ(session.Path(), u"/data/tb.txt");
    EXPECT_EQ(session.Package(), u"MYOB Accountants Office"); // the first entry it begins
    EXPECT_EQ(session.GetTaxChoice(), Import::TaxChoice::Inclusive);
    EXPECT_EQ(session.YearTexts(), std::vector<std::u16string>{u"2000"});
    const auto months = session.MonthTexts();
    ASSERT_EQ(months.size(), 12u);
    EXPECT_EQ(months[0], u"April");
    EXPECT_EQ(months[9], u"January");
    EXPECT_EQ(months[11], u"March");
    EXPECT_FALSE(session.SelectedMonth().has_value());
    // Names are single-byte text in the importer, through Windows-1252.
    ASSERT_EQ(session.Matchings()->size(), 1u);
    // The euro sign is byte 80 in Windows-1252 and has no place in Latin-1, so this name would
    // fail under the wrong one of the two code pages, while the e acute alone, E9 in both, would
    // not.
    EXPECT_EQ(session.Matchings()->at(0).ledgerName.Str(), "Caf\xe9 \x80");

    // Item rows: every item of kinds 0..10 by kind and index, with type text and key.
    const ListContent items = session.ItemList();
    // The rows follow kind before index, not the order of creation. GST (kind 7) and Bank A/C
    // (kind 8) come between Van (5) and Shares (9), although the fixture adds Shares directly
    // after Van. Row 4 is Phone, kind 2 and index 1, hence its key 2-1-0.
    EXPECT_EQ(Column(items, 0),
              (std::vector<std::u16string>{u"Sales", u"Fees", u"Wages", u"Rent", u"Phone", u"Van",
                                           u"GST", u"Bank A/C", u"Shares", u"Mortgage"}));
    EXPECT_EQ(items.rows[2].cells[1], u"Direct Cost");
    EXPECT_EQ(items.rows[9].cells[1], u"Loan");
    EXPECT_EQ(items.rows[4].cells[3], u"2-1-0");
    EXPECT_EQ(items.rows[4].image, Import::kImageItem);

    // The fixture has one year, so year 1 does not exist. A bad position throws here, whereas
    // ImportIntoMonth reports one through its status.
    EXPECT_THROW(ImportSession::Open(*root, 0, 1), Database::ModelError);
    EXPECT_THROW(ImportSession::Open(*root, -1, 0), Database::ModelError);
}

// The stored text selects the first format whose name begins with it, without regard to case.
// "quickbooks" finds QuickBooks/Reckon, while "Reckon" passes over that entry, which merely
// contains the word, and finds Reckon Online Cashbook. Text that begins no entry, such as "Sage",
// selects nothing.
TEST(ImportSession, StoredPackageSelectsAFormatEntry)
{
    struct Case
    {
        std::u16string stored;
        std::u16string selected; // empty: nothing selected
    };
    for (const Case &c : std::vector<Case>{{u"Xero", u"Xero"},
                                           {u"quickbooks", u"QuickBooks/Reckon"},
                                           {u"Reckon", u"Reckon Online Cashbook"},
                                           {u"", u""},
                                           {u"Sage", u""}}) {
        auto root = Workbook();
        root->GetTabView(0).GetScenario(0).GetCompany(0).importPackage = c.stored;
        ImportSession session = ImportSession::Open(*root, 0, 0);
        EXPECT_EQ(session.Package(), c.selected) << std::string(c.stored.begin(), c.stored.end());
        if (c.selected.empty()) {
            // Without a format the file cannot be read.
            EXPECT_FALSE(session.LoadBytes(GenericExport({{"Rent", "1"}})));
            EXPECT_EQ(Column(session.LedgerList(), 0),
                      std::vector<std::u16string>{u"Importing Error - Invalid File Format"});
            EXPECT_FALSE(session.CanImport());
        }
    }
}

// The forced choice has to hold in three places: when the format is selected, when the user then
// tries to change it, and when a company is opened with BankLink as its stored package.
TEST(ImportSession, BankLinkForcesTaxExclusiveAndOthersLeaveTheChoice)
{
    auto root = Workbook();
    ImportSession session = ImportSession::Open(*root, 0, 0);
    session.SetTaxChoice(Import::TaxChoice::Inclusive);
    session.SelectFormat(ImportSession::FindFormat(u"BankLink"));
    EXPECT_EQ(session.GetTaxChoice(), Import::TaxChoice::Exclusive);
    EXPECT_FALSE(session.TaxChoiceEnabled());
    session.SetTaxChoice(Import::TaxChoice::Inclusive); // the buttons are greyed
    EXPECT_EQ(session.GetTaxChoice(), Import::TaxChoice::Exclusive);

    // Leaving BankLink unlocks the choice but does not bring back the Inclusive set before it; the
    // session stays Exclusive until the choice is made again.
    session.SelectFormat(ImportSession::FindFormat(u"Xero"));
    EXPECT_TRUE(session.TaxChoiceEnabled());
    EXPECT_EQ(session.GetTaxChoice(), Import::TaxChoice::Exclusive);
    session.SetTaxChoice(Import::TaxChoice::Inclusive);
    EXPECT_EQ(session.GetTaxChoice(), Import::TaxChoice::Inclusive);

    // A company whose last import was BankLink opens exclusive whatever its flag says.
    auto company = &root->GetTabView(0).GetScenario(0).GetCompany(0);
    company->importPackage = u"BankLink";
    company->importTaxInclusive = true;
    EXPECT_EQ(ImportSession::Open(*root, 0, 0).GetTaxChoice(), Import::TaxChoice::Exclusive);
}

// Ledgers are matched by name, so one Match call takes in every ledger of that name and the item
// receives their sum.
TEST(ImportSession, TwoLedgersOfOneNameBothGoToTheirItem)
{
    auto root = Workbook();
    ImportSession session =
        OpenSession(*root, GenericExport({{"Rent", "200.00"}, {"Power", "5"}, {"Rent", "300.00"}}));
    ASSERT_TRUE(session.Match("Rent", Key(kRent)));
    EXPECT_TRUE(session.SaveMatchingsEnabled());
    // Amounts are held in ten-thousandths: 200.00 + 300.00 = 500.00, which is 5000000. The item
    // entry and the matching each carry the whole sum.
    EXPECT_EQ(ItemEntry(session, kRent).amount.Get(), 5000000);
    EXPECT_EQ(session.Matchings()->at(0).amount.Get(), 5000000);
    EXPECT_EQ(session.Matchings()->at(0).itemName.Str(), "Rent");

    // Matched ledgers leave the default list, so all must be shown to see both Rent rows. They
    // keep the order and the separate amounts of the export.
    session.SetShowAll(true);
    const ListContent ledgers = session.LedgerList();
    EXPECT_EQ(Column(ledgers, 0), (std::vector<std::u16string>{u"Rent", u"Power", u"Rent"}));
    EXPECT_EQ(Column(ledgers, 1), (std::vector<std::u16string>{u"$200.00", u"$5.00", u"$300.00"}));
    EXPECT_EQ(Images(ledgers),
              (std::vector<int>{Import::kImageMatchedLedger, Import::kImageUnmatchedLedger,
                                Import::kImageMatchedLedger}));
    // Row 3 is Rent, after Sales, Fees and Wages; column 2 holds the amount.
    EXPECT_EQ(Column(session.ItemList(), 2)[3], u"$500.00");

    // Matching again moves the ledger; unmatching takes the amount away.
    ASSERT_TRUE(session.Match("Rent", Key(kPhone)));
    // A ledger name has one matching at a time. The second Match replaces the first, and the old
    // item has to give its 500.00 back or the sum would be posted twice.
    EXPECT_EQ(session.Matchings()->size(), 1u);
    EXPECT_EQ(ItemEntry(session, kRent).amount.Get(), 0);
    EXPECT_EQ(ItemEntry(session, kPhone).amount.Get(), 5000000);
    session.UnMatch("Rent");
    EXPECT_TRUE(session.Matchings()->empty());
    EXPECT_EQ(ItemEntry(session, kPhone).amount.Get(), 0);
    // There is no expense with index 9. Match reports failure and must not leave a matching that
    // leads nowhere.
    EXPECT_FALSE(session.Match("Rent", "2-9-0"));
    EXPECT_TRUE(session.Matchings()->empty());
}

// Stored matchings are taken as they are, even those whose item cannot be found. The list has to
// show them so that the user can see what will not be imported.
TEST(ImportSession, MatchingListShowsWhereEachMatchingGoes)
{
    auto root = Workbook();
    Database::CCompany &company = root->GetTabView(0).GetScenario(0).GetCompany(0);
    // The fields are the ledger name, the item name and the three numbers of the key. An ignored
    // ledger is stored with a blank item name and a key of zeros, so the blank name is what sets
    // it apart from a matching to item 0-0-0.
    company.matchings.matchings = {
        {u"Rent", u"Rent", 2, 0, 0},
        {u"Old", u"Stationery", 2, 5, 0}, // its item was deleted since
        {u"Drawings", u"", 0, 0, 0}, // ignored
        {u"Bank fees", u"Bank A/C - Interest Paid", 8, 0, 3},
        {u"Odd", u"?", 42, -1, 9},
    };
    ImportSession session = OpenSession(
        *root, GenericExport({{"Rent", "10"}, {"Old", "20"}, {"Drawings", "-30"}, {"Odd", "4"}}));

    const ListContent list = session.MatchingList();
    EXPECT_EQ(Column(list, 0),
              (std::vector<std::u16string>{u"Rent", u"Old", u"Drawings", u"Bank fees", u"Odd"}));
    // The fixture has expenses 0 and 1 only, so "Old" with index 5 is missing, as is "Odd" with
    // kind 42. An ignored matching is plain: it lacks an item on purpose.
    EXPECT_EQ(
        Images(list),
        (std::vector<int>{Import::kImageMatching, Import::kImageMissingItem, Import::kImagePlain,
                          Import::kImageMissingItem, Import::kImageMissingItem}));
    // The type text does not need the item to exist: "Old" still reads Expense from kind 2. The
    // unknown kind 42 and the ignored ledger give a blank.
    EXPECT_EQ(Column(list, 2),
              (std::vector<std::u16string>{u"Expense", u"Expense", u"", u"Interest", u""}));
    // The amount comes from the export by ledger name, whether or not an item takes it. "Bank
    // fees" is not in the export and shows zero.
    EXPECT_EQ(Column(list, 3),
              (std::vector<std::u16string>{u"$10.00", u"$20.00", u"-$30.00", u"$0.00", u"$4.00"}));

    // Only Rent reaches an item: the ignored ledger's key 0-0-0 names Sales, but it is ignored.
    int64_t total = 0;
    for (const Import::FlowmereLedger &item : *session.Items())
        total += item.amount.Get();
    EXPECT_EQ(total, 100000);
    EXPECT_EQ(ItemEntry(session, kSales).amount.Get(), 0);
}

TEST(ImportSession, MatchingListSortsByTheClickedColumn)
{
    auto root = Workbook();
    ImportSession session =
        OpenSession(*root, GenericExport({{"b rent", "9.00"}, {"Zebra", "-1"}, {"apple", "100"}}));
    // The matchings are made in an order that none of the three sorts below should give, so a sort
    // that did nothing would fail each check.
    session.Match("b rent", Key(kRent));
    session.Match("Zebra", Key(kSales));
    session.Match("apple", Key(kWages));

    session.SortMatchingsBy(0); // text, case-sensitive: capitals first
    EXPECT_EQ(Column(session.MatchingList(), 0),
              (std::vector<std::u16string>{u"Zebra", u"apple", u"b rent"}));
    session.SortMatchingsBy(3); // by value, not by the text "$100.00" < "$9.00"
    EXPECT_EQ(Column(session.MatchingList(), 0),
              (std::vector<std::u16string>{u"Zebra", u"b rent", u"apple"}));
    // The type texts are sorted as text, not by kind number, which would put Income (kind 0)
    // first.
    session.SortMatchingsBy(2);
    EXPECT_EQ(Column(session.MatchingList(), 2),
              (std::vector<std::u16string>{u"Direct Cost", u"Expense", u"Income"}));
}

// One setting of the two boxes and the ledger names expected in column 0, in export order.
struct FilterCase
{
    const char *name;
    bool showAll;
    bool hideZeros;
    std::vector<std::u16string> shown;
};

class LedgerFilters : public testing::TestWithParam<FilterCase>
{ };

// The four ledgers cover each pairing of matched or unmatched with zero or non-zero, so each
// filter can be seen to act on its own property alone.
TEST_P(LedgerFilters, ShowTheLedgersTheBoxesAdmit)
{
    auto root = Workbook();
    ImportSession session = OpenSession(
        *root,
        GenericExport({{"Rent", "200"}, {"Zero", "0"}, {"Other", "7"}, {"Matched zero", "0"}}));
    session.Match("Rent", Key(kRent));
    session.Match("Matched zero", Key(kPhone));
    session.SetShowAll(GetParam().showAll);
    session.SetHideZeros(GetParam().hideZeros);
    EXPECT_EQ(Column(session.LedgerList(), 0), GetParam().shown);
}

// The boxes combine: a ledger is listed when it is unmatched or all are shown, and when it is not
// zero or zeros are not hidden. "Matched zero" therefore needs the first box on and the second
// off. The case names become part of the test names, which is why they contain letters only.
INSTANTIATE_TEST_SUITE_P(
    Import, LedgerFilters,
    testing::Values(FilterCase{"Default", false, false, {u"Zero", u"Other"}},
                    FilterCase{"HideZerosHidesMatchedAndZero", false, true, {u"Other"}},
                    FilterCase{
                        "ShowAll", true, false, {u"Rent", u"Zero", u"Other", u"Matched zero"}},
                    FilterCase{"ShowAllHideZeros", true, true, {u"Rent", u"Other"}}),
    [](const auto &info) { return std::string(info.param.name); });

// The prompts come in the order they are put to the user. A missing month stops everything else,
// so the NoMonth case gets one error although its ledger is also unmatched. With a month, the
// question about unmatched amounts precedes the final confirmation, and two unmatched ledgers
// still raise it only once.
TEST(ImportSession, ConfirmingAsksWhatTheSituationNeeds)
{
    struct Case
    {
        const char *name;
        std::vector<std::pair<std::string, std::string>> ledgers;
        bool selectMonth;
        std::vector<std::u16string> texts;
    };
    const std::u16string sure = u"Are you sure you wish to import data into the selected period?";
    const std::u16string unmatched =
        u"There are unmatched amounts, do you wish to continue with import?";
    for (const Case &c : std::vector<Case>{
             {"NoMonth", {{"Other", "5"}}, false, {u"Please select a month to import data into"}},
             {"AllMatched", {{"Rent", "5"}}, true, {sure}},
             {"UnmatchedZeroAsksNothing", {{"Rent", "5"}, {"Zero", "0.00"}}, true, {sure}},
             {"IgnoredAsksNothing", {{"Rent", "5"}, {"Drawings", "9"}}, true, {sure}},
             {"Unmatched",
              {{"Rent", "5"}, {"Other", "-0.01"}, {"More", "3"}},
              true,
              {unmatched, sure}},
         }) {
        auto root = Workbook();
        ImportSession session = OpenSession(*root, GenericExport(c.ledgers));
        // These two calls run for every case, including those whose export has no such ledger, so
        // their results are not checked.
        session.Match("Rent", Key(kRent));
        session.Ignore("Drawings");
        if (c.selectMonth)
            session.SelectMonth(9);
        std::vector<std::u16string> texts;
        for (const Import::Prompt &prompt : session.ImportPrompts()) {
            texts.push_back(prompt.text);
            // Without a month there is nothing to ask: the user is told and stays.
            EXPECT_EQ(prompt.kind,
                      c.selectMonth ? Import::Prompt::Kind::Question : Import::Prompt::Kind::Error);
            EXPECT_EQ(prompt.caption, c.selectMonth ? u"Warning" : u"Error");
        }
        EXPECT_EQ(texts, c.texts) << c.name;
    }
}

// The second year has six months, April to September. A month position means something only within
// its year, so changing the year must drop the selection; position 11 would otherwise lie outside
// the new list.
TEST(ImportSession, ChoosingAnotherYearRefillsTheMonths)
{
    auto root = Workbook();
    root->AddYear(2001, 3, 6, 1);
    ImportSession session = ImportSession::Open(*root, 0, 0);
    session.SelectMonth(11);
    EXPECT_EQ(session.SelectedMonth(), 11);
    session.SelectYear(1);
    EXPECT_EQ(session.SelectedYear(), 1);
    EXPECT_FALSE(session.SelectedMonth().has_value());
    EXPECT_EQ(
        session.MonthTexts(),
        (std::vector<std::u16string>{u"April", u"May", u"June", u"July", u"August", u"September"}));
    // The valid positions are now 0 to 5. An invalid one leaves no month selected, and the outcome
    // reports that as -1, a position ImportIntoMonth refuses.
    session.SelectMonth(6); // not one of this year's months
    EXPECT_FALSE(session.SelectedMonth().has_value());
    EXPECT_EQ(session.Outcome().monthPosition, -1);
}

TEST(ImportSession, SaveMatchingsStoresCopiesInScenarioZero)
{
    // Two scenarios are needed to show that the matchings go to scenario 0 alone.
    auto root = Workbook(2);
    ImportSession session = OpenSession(*root, GenericExport({{"Caf\xe9", "1"}, {"Gift", "2"}}));
    session.Match("Caf\xe9", Key(kWages));
    session.Ignore("Gift");
    session.SaveMatchings(*root, 0);

    const auto &stored = root->GetTabView(0).GetScenario(0).GetCompany(0).matchings.matchings;
    // The name goes back from the single byte E9 to the Unicode letter. Wages is stored as kind 1,
    // index 0; the ignored ledger gets the blank name and zeros that Open reads as ignored.
    EXPECT_EQ(stored,
              (std::vector<Database::Matching>{{u"Caf\u00e9", u"Wages", 1, 0, 0},
                                               {u"Gift", u"", 0, 0, 0}}));
    EXPECT_TRUE(root->GetTabView(0).GetScenario(1).GetCompany(0).matchings.matchings.empty());
    session.SaveMatchings(*root, 7); // a company that is gone: nothing happens
}

// A matching refers to a tax summary by its index, so removing or moving a tax has to renumber the
// stored matchings. Without that, a ledger would silently be posted to another tax's line.
TEST(CompanyTaxes, RemovingOrMovingATaxTakesItsMatchingsAlong)
{
    struct Case
    {
        const char *name;
        bool remove;
        int a;
        int b;
    };
    for (const Case &c : std::vector<Case>{{"RemoveFirst", true, 0, 0},
                                           {"RemoveMiddle", true, 1, 0},
                                           {"RemoveLast", true, 3, 0},
                                           {"MoveUp", false, 3, 0},
                                           {"MoveDown", false, 0, 2},
                                           {"MoveToHead", false, 2, -1},
                                           {"MoveAfterItself", false, 1, 1},
                                           {"MoveAfterAbsent", false, 3, 9}}) {
        // The fixture already has GST at index 0, so PST, QST and HST become 1, 2 and 3, which are
        // the indices used in the matchings below.
        auto root = Workbook();
        root->AddTax(u"PST", 0, 1, 0, false);
        root->AddTax(u"QST", 0, 1, 0, false);
        root->AddTax(u"HST", 0, 1, 0, true);
        Database::CCompany &company = root->GetTabView(0).GetScenario(0).GetCompany(0);
        company.matchings.matchings = {{u"gst", u"GST", 7, 0, 0},   {u"pst", u"PST", 7, 1, 0},
                                       {u"qst", u"QST", 7, 2, 0},   {u"hst", u"HST", 7, 3, 0},
                                       {u"rent", u"Rent", 2, 0, 0}, {u"skip", u"", 0, 0, 0}};
        // A copy is needed because the tax calls change the company's matchings in place, while
        // "after" below refers to the live list.
        const std::vector<Database::Matching> before = company.matchings.matchings;
        if (c.remove)
            ASSERT_EQ(root->RemoveTax(c.a), 0) << c.name;
        else
            ASSERT_EQ(root->MoveTax(c.a, c.b), 0) << c.name;

        // Every matching still names the summary it was made with; the removed one is gone.
        const auto &after = company.matchings.matchings;
        // Removing index 1 drops "pst", leaves "gst" at 0 and brings "qst" and "hst" down to 1 and
        // 2. A move keeps all six.
        EXPECT_EQ(after.size(), before.size() - (c.remove ? 1 : 0)) << c.name;
        const Database::CYear &year = YearOf(*root);
        // The check goes by name, so it holds for whatever order a move produces, including the
        // moves after itself and after an absent tax.
        for (const Database::Matching &m : after) {
            if (m.kind == 7) {
                ASSERT_NE(year.GetTaxSum(m.index), nullptr) << c.name;
                EXPECT_EQ(year.GetTaxSum(m.index)->name, m.itemName) << c.name;
            }
        }
        // The rent and ignored matchings have other kinds, and their index 0 must not be mistaken
        // for a tax index. They are counted from the end because a removal shortens the list ahead
        // of them.
        EXPECT_EQ(after[after.size() - 2], before[4]) << c.name;
        EXPECT_EQ(after.back(), before[5]) << c.name;
    }
}

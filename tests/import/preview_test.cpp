/*
 * Builds small workbooks and generic ledger exports, matches ledgers to items, and checks what
 * PreviewImport reports before anything is posted. A test sets up the workbook, opens a session on
 * it, matches ledgers and selects a month; only then can a preview exist. The first test also runs
 * the real posting and holds the preview to its result. Two scales meet here: item figures are in
 * hundredths, so 300.00 is 30000, while the net check counts in ten-thousandths, so 45.50 is
 * 455000.
 */
#include "posting_fixture.h"

#include "import/importpreview.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

using namespace PostingTest;
using Import::ImportSession;

namespace {

// Counts from zero at April, so December is 8 and January is 9. SelectMonth takes this position,
// not the calendar month.
constexpr int kJanuaryPosition = 9; // of the fixture's April year
// Item arrays such as expected are indexed by calendar month from zero, so the same January that
// is position 9 for the session is element 0 here. Swapping the two constants would read or select
// another month.
constexpr size_t kJanuary = 0;

// Serialises the whole workbook so that two snapshots can be compared byte for byte, which also
// catches changes in fields that no test names. The cast is there because Serialize is called on a
// non-const object; comparing snapshots relies on saving leaving the workbook as it was.
std::vector<uint8_t> Bytes(const Database::CPERT &root)
{
    Archive::Archive out;
    const_cast<Database::CPERT &>(root).Serialize(out);
    return out.TakeBuffer();
}

using FigureKey = std::tuple<int, int, int, std::u16string>; // scenario, kind, index, field

// Keys each preview line in the same way as January does, so the two maps can be compared
// directly. The value kept is the figure after posting. Two lines with the same key would collapse
// into the later one.
std::map<FigureKey, int64_t> Lines(const Import::ImportPreview &preview)
{
    std::map<FigureKey, int64_t> lines;
    for (const Import::PreviewLine &line : preview.lines) {
        EXPECT_EQ(line.Difference(), line.posted - line.current);
        lines[{line.scenario, line.kind, line.index, line.field}] = line.posted;
    }
    return lines;
}

// Every January figure of the fixture's items the preview looks at, after a recalculation.
std::map<FigureKey, int64_t> January(Database::CPERT &root, int scenarios)
{
    // The adjustments and loan figures read below are compared before and after a posting, so they
    // must be brought up to date first. This writes to the workbook, so take any byte snapshot
    // that must match before calling this function.
    root.Recalculate();
    std::map<FigureKey, int64_t> figures;
    for (int s = 0; s < scenarios; ++s) {
        for (Place place : {kSales, kFees, kWages, kRent, kPhone, kVan})
            figures[{s, place.kind, place.index, Import::TypeText(place.kind, 0)}] =
                ItemAt(root, place, s).expected[kJanuary];
        figures[{s, kGst.kind, 0, u"Adjustment"}] =
            ItemAt<Item::CTaxSum>(root, kGst, s).expectedAdjustments[kJanuary];
        figures[{s, kBank.kind, 0, u"Adjustment"}] =
            ItemAt<Item::CBank>(root, kBank, s).expectedAdjustment[kJanuary];
        // A loan contributes four separate figures, so one matched ledger can show up as several
        // changed lines, for instance an advance together with an adjustment.
        for (Place place : {kShares, kMortgage}) {
            const auto &loan = ItemAt<Item::CLoan>(root, place, s);
            figures[{s, place.kind, place.index, u"Advance"}] = loan.expectedAdvance[kJanuary];
            figures[{s, place.kind, place.index, u"Payment"}] = loan.expectedPayment[kJanuary];
            figures[{s, place.kind, place.index, u"Interest"}] = loan.expectedInterest[kJanuary];
            figures[{s, place.kind, place.index, u"Adjustment"}] =
                loan.expectedAdjustment[kJanuary];
        }
    }
    return figures;
}

} // namespace

// The expected lines are not written out by hand: they are the January figures that differ between
// a reading before and a reading after the real posting. Since the whole maps are compared, a
// missing line, a surplus line and a wrong amount all fail.
TEST(ImportPreview, ListsExactlyTheFiguresThePostingThenChanges)
{
    auto root = Workbook(2);
    for (int s = 0; s < 2; ++s) {
        // These edits set both cases apart. Phone has no ledger in the export, so its 50000 must
        // drop to 0 and be listed; Wages receives 700.00, which equals its 70000, so it must not
        // be listed.
        ItemAt(*root, kPhone, s).expected[kJanuary] = 50000; // cleared by the posting
        ItemAt(*root, kWages, s).expected[kJanuary] = 70000; // posted the same again
    }
    ImportSession session = OpenSession(*root,
                                        GenericExport({{"Sales", "-2000.00"},
                                                       {"Rent", "300.00"},
                                                       {"Wages", "700.00"},
                                                       {"Mortgage", "-5000.00"}}));
    ASSERT_TRUE(session.Match("Sales", Key(kSales)));
    ASSERT_TRUE(session.Match("Rent", Key(kRent)));
    ASSERT_TRUE(session.Match("Wages", Key(kWages)));
    ASSERT_TRUE(session.Match("Mortgage", Key(kMortgage)));
    session.SelectMonth(kJanuaryPosition);

    // The snapshot is compared straight after the preview, before January recalculates the
    // workbook and could change its bytes.
    const std::vector<uint8_t> unchanged = Bytes(*root);
    const auto preview = Import::PreviewImport(*root, 0, session);
    ASSERT_TRUE(preview.has_value());
    EXPECT_EQ(Bytes(*root), unchanged);
    EXPECT_EQ(preview->calendarMonth, 0);
    EXPECT_EQ(preview->yearNumber, 2000);
    EXPECT_EQ(preview->companyName, u"Company 1");

    const std::map<FigureKey, int64_t> before = January(*root, 2);
    ASSERT_EQ(Import::ImportIntoMonth(*root, 0, session.Outcome(), {}), 0);
    const std::map<FigureKey, int64_t> after = January(*root, 2);
    std::map<FigureKey, int64_t> changed;
    // Both readings cover the same places and the same two scenarios, so every key here is also in
    // the earlier map and at() does not throw.
    for (const auto &[key, value] : after) {
        if (before.at(key) != value)
            changed[key] = value;
    }
    EXPECT_EQ(Lines(*preview), changed);

    // The figures a user checks first, in both scenarios.
    const auto lines = Lines(*preview);
    // Signs turn for credit ledgers: Sales at -2000.00 becomes an income of 200000, and Mortgage
    // at -5000.00 an advance of 500000. Rent, a debit of 300.00, stays positive at 30000.
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(lines.at({s, kSales.kind, 0, u"Income"}), 200000);
        EXPECT_EQ(lines.at({s, kRent.kind, 0, u"Expense"}), 30000);
        EXPECT_EQ(lines.at({s, kPhone.kind, 1, u"Expense"}), 0);
        EXPECT_EQ(lines.at({s, kMortgage.kind, 0, u"Advance"}), 500000);
        EXPECT_FALSE(lines.count({s, kWages.kind, 0, u"Direct Cost"}));
    }
    // Phone has a line in each scenario and the search stops at the first, so the scenario name
    // checked below also fixes that Scenario 1's line comes before the other.
    const Import::PreviewLine &phone =
        *std::find_if(preview->lines.begin(), preview->lines.end(),
                      [](const Import::PreviewLine &line) { return line.itemName == u"Phone"; });
    EXPECT_EQ(phone.current, 50000);
    EXPECT_EQ(phone.Difference(), -50000);
    EXPECT_EQ(phone.scenarioName, u"Scenario 1");
}

// Each ledger but Sales and Zero is set up to fall into one reason for not being posted, so the
// parts of the check can be told apart by their amounts.
TEST(ImportPreview, CheckLineAccountsForEveryLedgerThatIsNotPosted)
{
    auto root = Workbook();
    // Gives the stored matching at 3-0 an existing item to point to, so the Interest ledger counts
    // as other income and not as a missing item.
    ASSERT_EQ(root->AddItem(u"Interest", Item::kOtherIncome), 0);
    Database::CCompany &company = root->GetTabView(0).GetScenario(0).GetCompany(0);
    // Matchings are stored before the session is opened so that it starts with them. A row holds
    // the ledger name, the item name, then the item's kind and index; name and position must
    // agree, or the item counts as missing.
    company.matchings.matchings = {
        {u"Old", u"Stationery", 2, 5, 0}, // its item was removed
        {u"Telco", u"Phone", 2, 0, 0}, // Phone has moved on: 2-0 is Rent now
        {u"Drawings", u"", 0, 0, 0}, // ignored
        {u"Interest", u"Interest", 3, 0, 0},
    };
    ImportSession session = OpenSession(*root,
                                        GenericExport({{"Sales", "-2000.00"},
                                                       {"Misc", "45.50"},
                                                       {"Old", "20.00"},
                                                       {"Telco", "80.00"},
                                                       {"Drawings", "-30.00"},
                                                       {"Interest", "-7.00"},
                                                       {"Zero", "0"}}));
    ASSERT_TRUE(session.Match("Sales", Key(kSales)));
    session.SelectMonth(kJanuaryPosition);
    const auto preview = Import::PreviewImport(*root, 0, session);
    ASSERT_TRUE(preview.has_value());

    const Import::PreviewCheck &check = preview->check;
    // The sum of the whole report: -2000.00 + 45.50 + 20.00 + 80.00 - 30.00 - 7.00 = -1891.50, or
    // -18915000 in ten-thousandths.
    EXPECT_EQ(check.reportNet, -18915000);
    EXPECT_EQ(check.posted, -20000000);
    EXPECT_EQ(check.unmatched, 455000);
    EXPECT_EQ(check.ignored, -300000);
    // Old and Telco together: 20.00 + 80.00 = 100.00.
    EXPECT_EQ(check.missingItem, 1000000);
    EXPECT_EQ(check.otherIncome, -70000);
    // Report less posted: -18915000 + 20000000 = 1085000. The next check shows that the four
    // reasons explain this gap without a remainder.
    EXPECT_EQ(check.Difference(), 1085000);
    EXPECT_EQ(check.Difference(),
              check.unmatched + check.ignored + check.missingItem + check.otherIncome);

    ASSERT_EQ(preview->unmatched.size(), 1u); // the zero ledger is not worth a question
    EXPECT_EQ(preview->unmatched[0].name.Str(), "Misc");
    ASSERT_EQ(preview->missingItems.size(), 2u);
    EXPECT_EQ(preview->missingItems[0].ledgerName.Str(), "Old");
    EXPECT_EQ(preview->missingItems[1].ledgerName.Str(), "Telco");

    // Rent, now at Phone's old place, receives nothing from Phone's matching.
    EXPECT_EQ(session.FindItem(Key(kRent))->amount.Get(), 0);
    EXPECT_EQ(session.MatchingList().rows.at(1).image, Import::kImageMissingItem);
    for (const Import::PreviewLine &line : preview->lines)
        EXPECT_NE(line.itemName, u"Rent");
}

TEST(ImportPreview, TheNetCheckReconcilesToNothingWhenEveryLedgerIsMatched)
{
    auto root = Workbook();
    auto &wages = ItemAt(*root, kWages);
    // Puts Wages on an income basis with a percentage, so the test also covers an item that is not
    // a plain amount. The ledger's 4700.00 must still come out as exactly 470000.
    wages.basis[kJanuary] = Item::kBasisIncome;
    wages.percentage[kJanuary] = 3000;
    ImportSession session = OpenSession(
        *root, GenericExport({{"Sales", "-15669.20"}, {"Wages", "4700.00"}, {"Rent", "12.34"}}));
    ASSERT_TRUE(session.Match("Sales", Key(kSales)));
    ASSERT_TRUE(session.Match("Wages", Key(kWages)));
    ASSERT_TRUE(session.Match("Rent", Key(kRent)));
    session.SelectMonth(kJanuaryPosition);
    const auto preview = Import::PreviewImport(*root, 0, session);
    ASSERT_TRUE(preview.has_value());
    EXPECT_EQ(preview->check.reportNet, -109568600);
    EXPECT_EQ(preview->check.posted, preview->check.reportNet);
    EXPECT_EQ(preview->check.Difference(), 0);
    EXPECT_EQ(Import::PreviewLedgerAmount(preview->check.Difference()), u"0.00");
    EXPECT_EQ(Lines(*preview).at({0, kWages.kind, kWages.index, Import::TypeText(kWages.kind, 0)}),
              470000);

    // The bank adjustment is the cash of what was posted: 15,669.20 in, 4,700.00 and 12.34 out.
    ASSERT_EQ(preview->bank.size(), 1u);
    const Import::BankAdjustmentParts &bank = preview->bank[0];
    EXPECT_EQ(bank.fromLedgers, 0);
    // In hundredths this is 1095686, the report's net of -10,956.86 with its sign turned, because
    // every ledger here moves cash.
    EXPECT_EQ(bank.items, 1566920 - 470000 - 1234);
    EXPECT_EQ(bank.tax, 0);
    EXPECT_EQ(bank.loans, 0);
    EXPECT_EQ(bank.Adjustment(), Lines(*preview).at({0, kBank.kind, 0, u"Adjustment"}));
}

TEST(ImportPreview, NamesHiddenItemsWithoutUnhidingThem)
{
    auto root = Workbook();
    ItemAt(*root, kRent).SetHidden(true);
    ItemAt(*root, kPhone).SetHidden(true);
    // Both hidden items are matched, but only Rent carries an amount. Phone at zero must give no
    // message, which the one-element list below checks.
    ImportSession session = OpenSession(*root, GenericExport({{"Rent", "300.00"}, {"Phone", "0"}}));
    ASSERT_TRUE(session.Match("Rent", Key(kRent)));
    ASSERT_TRUE(session.Match("Phone", Key(kPhone)));
    session.SelectMonth(kJanuaryPosition);
    const auto preview = Import::PreviewImport(*root, 0, session);
    ASSERT_TRUE(preview.has_value());
    EXPECT_EQ(preview->unhidden,
              std::vector<std::u16string>{u"Importing into hidden item 'Rent', unhiding item"});
    EXPECT_TRUE(ItemAt(*root, kRent).IsHidden());
}

TEST(ImportPreview, NoMonthNoPreview)
{
    auto root = Workbook();
    ImportSession session = OpenSession(*root, GenericExport({{"Rent", "300.00"}}));
    EXPECT_FALSE(Import::PreviewImport(*root, 0, session).has_value());
    // With a month now selected, the argument 3 in place of 0 is what must leave the preview
    // empty.
    session.SelectMonth(0);
    EXPECT_FALSE(Import::PreviewImport(*root, 3, session).has_value());
}

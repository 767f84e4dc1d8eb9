/*
 * Checks how edits of tax types reach a workbook: adding, moving and removing a tax, saving its
 * settings and writing back its edited codes. Most tests act through the Edit functions and then
 * walk the company copies in the tab views and scenarios to see where the change landed. Settings
 * are read with ShownTaxSettings, codes are edited in a TaxCodeCopies object, and both go to the
 * model together in SaveTaxSetup. A company index of -1 picks the consolidated company in the
 * helpers here, but means all companies in the Edit calls.
 */
#include "items_fixture.h"
#include "model/edit/taxsetupedit.h"

#include <functional>
#include <string>
#include <vector>

using namespace Database;
using namespace ItemsFixture;

namespace {

// Two tab views of two scenarios of two companies, with the tax added as the dialog adds it.
std::unique_ptr<CPERT> TaxWorkbook()
{
    auto root = MakeWorkbook(2, 2, 2, 1);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros work only in functions that return
    // void.
    EXPECT_TRUE(Edit::AddTaxType(*root).Done());
    return root;
}

// Every company of every scenario and tab view, the consolidated ones included.
std::vector<CCompany *> AllCompanies(CPERT &root)
{
    // The pointers lead into root, so they must not be used once root is destroyed.
    std::vector<CCompany *> companies;
    root.ForEachCompany([&](CCompany &c) { companies.push_back(&c); });
    return companies;
}

// Company c (-1: consolidated) of every scenario of every tab view.
std::vector<CCompany *> CompanyEverywhere(CPERT &root, int c)
{
    std::vector<CCompany *> companies;
    root.ForEachScenario([&](CScenario &s) { companies.push_back(&s.GetCompany(c)); });
    return companies;
}

std::vector<std::u16string> Codes(const CTaxSetup &setup)
{
    std::vector<std::u16string> codes;
    for (const auto &rate : setup.rates)
        codes.push_back(rate->code);
    return codes;
}

// The one dated rate starts in 2011, so a lookup for an earlier year finds 0, which the checks on
// code X rely on.
std::unique_ptr<CTaxRate> NewCode(std::u16string code, int64_t rate)
{
    auto made = std::make_unique<CTaxRate>(std::move(code));
    auto sub = std::make_unique<CTaxSubRate>();
    sub->fromYear = 2011;
    sub->rate = rate;
    made->subRates.Append(std::move(sub));
    return made;
}

} // namespace

TEST(TaxSetupEdit, AddCreatesTaxInEveryCompanyOnlyOnce)
{
    auto root = TaxWorkbook();
    for (CCompany *c : AllCompanies(*root)) {
        ASSERT_EQ(c->taxSetups.Count(), 1);
        const CTaxSetup &tax = *c->GetTaxSetup(0);
        EXPECT_EQ(tax.name, u"TAX");
        EXPECT_EQ(tax.periodStart, 0);
        EXPECT_EQ(tax.periodLength, 1);
        EXPECT_EQ(tax.paymentDelay, 1);
        EXPECT_FALSE(tax.compound);
        EXPECT_EQ(c->GetYear(0).GetTaxSum(0)->name, u"TAX");
    }
    // A second add is refused, and the list still holds one TAX rather than a duplicate.
    EXPECT_EQ(Edit::AddTaxType(*root).status, Edit::Outcome::Status::Refused);
    EXPECT_EQ(Edit::TaxTypeNames(*root), std::vector<std::u16string>{u"TAX"});
}

TEST(TaxSetupEdit, AllCompaniesBlanksWhatDiffersAndSavingKeepsEachCompanysOwn)
{
    auto root = TaxWorkbook();
    // Only the length is given; -1 leaves start and delay alone. Company 1 now has length 2 while
    // company 0 and the consolidated one keep 1.
    for (CCompany *c : CompanyEverywhere(*root, 1))
        c->EditTax(0, u"", -1, 2, -1, false);

    const auto all = Edit::ShownTaxSettings(*root, 0, -1);
    ASSERT_TRUE(all);
    // The lengths 1 and 2 differ, so the view for all companies shows -1, while the settings they
    // share appear as they are.
    EXPECT_EQ(*all, (Edit::TaxSettings{u"TAX", 0, -1, 1, false}));
    EXPECT_EQ(Edit::ShownTaxSettings(*root, 0, 1)->periodLength, 2);
    // There is only one tax, so index 1 gives an empty optional.
    EXPECT_FALSE(Edit::ShownTaxSettings(*root, 1, -1));

    // A new start and delay for all, the length left blank.
    const Edit::TaxSettings typed{u"  GST \t", 3, -1, 2, false};
    // The blanks and the tab around the name are trimmed on saving, and the -1 for the length
    // writes nothing.
    ASSERT_TRUE(
        Edit::SaveTaxSetup(*root, 0, -1, typed, Edit::TaxCodeCopies(*root, 0, -1)).modified);
    for (int c = -1; c < 2; ++c) {
        for (CCompany *company : CompanyEverywhere(*root, c)) {
            const CTaxSetup &tax = *company->GetTaxSetup(0);
            EXPECT_EQ(tax.name, u"GST");
            EXPECT_EQ(tax.periodStart, 3);
            // Company 1 keeps its 2 and the others their 1, although start and delay were
            // overwritten for all.
            EXPECT_EQ(tax.periodLength, c == 1 ? 2 : 1) << c;
            EXPECT_EQ(tax.paymentDelay, 2);
            EXPECT_EQ(company->GetYear(0).GetTaxSum(0)->name, u"GST");
        }
    }
}

// Saving for company 0 writes start, length and delay there alone. The name and the compound flag
// belong to the tax as a whole, so they change in every company, the consolidated one included.
TEST(TaxSetupEdit, OneCompanysPeriodChangesOnlyThatCompanyButTheNameEveryone)
{
    auto root = TaxWorkbook();
    const Edit::TaxSettings typed{u"", 5, 12, 0, true};
    Edit::SaveTaxSetup(*root, 0, 0, typed, Edit::TaxCodeCopies(*root, 0, 0));
    for (int c = -1; c < 2; ++c) {
        for (CCompany *company : CompanyEverywhere(*root, c)) {
            const CTaxSetup &tax = *company->GetTaxSetup(0);
            EXPECT_EQ(tax.name, u" "); // an empty name is kept as one blank
            EXPECT_TRUE(tax.compound);
            EXPECT_EQ(tax.periodStart, c == 0 ? 5 : 0) << c;
            EXPECT_EQ(tax.periodLength, c == 0 ? 12 : 1) << c;
            EXPECT_EQ(tax.paymentDelay, c == 0 ? 0 : 1) << c;
        }
    }
}

// The dialog's copies reach the model only through the write-back: each loaded code is
// replaced by its own copy, new ones are appended, removed ones go, and the items keep the
// codes they had.
TEST(TaxSetupEdit, CodesAreReplacedAppendedAndRemovedWithTheItemsFollowing)
{
    struct Case
    {
        const char *name;
        std::function<void(Edit::TaxCodeCopies &)> edit;
        std::vector<std::u16string> codes;
        std::vector<int32_t> items; // entries of items that used A, B, C and none
    };
    const Case cases[] = {
        {"unchanged", [](Edit::TaxCodeCopies &) {}, {u"A", u"B", u"C"}, {0, 1, 2, -1}},
        {"first removed",
         [](Edit::TaxCodeCopies &c) { c.Remove(0); },
         {u"B", u"C"},
         {-1, 0, 1, -1}},
        {"first and last removed",
         [](Edit::TaxCodeCopies &c) {
             // The higher index goes first: after Remove(0) code C would sit at 1 and Remove(2)
             // would miss it.
             c.Remove(2);
             c.Remove(0);
         },
         {u"B"},
         {-1, 0, -1, -1}},
        {"renamed and appended",
         [](Edit::TaxCodeCopies &c) {
             // CopyRate overwrites the contents of the copy at 1 but leaves it the copy of B, so
             // items that used B still point to entry 1, now called X.
             c.At(1).CopyRate(*NewCode(u"X", 1250));
             c.Append(NewCode(u"D", 1500));
         },
         {u"A", u"X", u"C", u"D"},
         {0, 1, 2, -1}},
        {"middle removed, one appended",
         [](Edit::TaxCodeCopies &c) {
             // D is appended at 3 and moves to 2 when B goes. Items on C follow from 2 to 1, and
             // items on B fall back to -1.
             c.Append(NewCode(u"D", 1500));
             c.Remove(1);
         },
         {u"A", u"C", u"D"},
         {0, -1, 1, -1}},
        {"all removed",
         [](Edit::TaxCodeCopies &c) { c.Remove(0), c.Remove(0), c.Remove(0); },
         {},
         {-1, -1, -1, -1}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        auto root = TaxWorkbook();
        for (const char16_t *code : {u"A", u"B", u"C"})
            root->AddRate(0, code);
        // Code 1 is B. Its rate is dated 2000, so the lookup for 2001 at the end finds 1250 only
        // if the copy carried the dated rates along.
        root->AddSubRate(0, 1, 2000, 6, 1250);
        for (int i = 0; i < 4; ++i)
            root->AddItem(u"Item", Item::kExpense);
        // Items 0 to 2 get codes A, B and C; the fourth is left without a code and must still read
        // -1 after each case.
        for (CYear *year : AllYears(*root)) {
            for (int i = 0; i < 3; ++i)
                ItemAt(*year, Item::kExpense, i).SetTaxRate(0, i);
        }

        // The copies are taken after the codes and items are set up, since they have to match the
        // codes loaded at this point.
        Edit::TaxCodeCopies copies(*root, 0, -1);
        ASSERT_EQ(copies.Count(), 3);
        test.edit(copies);
        // Nothing reaches the model before the write-back.
        EXPECT_EQ(Codes(*root->GetTabView(1).GetScenario(1).GetCompany(1).GetTaxSetup(0)),
                  (std::vector<std::u16string>{u"A", u"B", u"C"}));

        // The settings go back just as they were shown, so the codes are the only thing this save
        // can change.
        Edit::SaveTaxSetup(*root, 0, -1, *Edit::ShownTaxSettings(*root, 0, -1), copies);
        for (CCompany *c : AllCompanies(*root))
            EXPECT_EQ(Codes(*c->GetTaxSetup(0)), test.codes);
        for (CYear *year : AllYears(*root)) {
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(ItemAt(*year, Item::kExpense, i).GetTaxRate(0), test.items[size_t(i)])
                    << i;
        }
        // B keeps its dated rate wherever it went; X and D bring their own.
        const CTaxSetup &tax = *root->GetTabView(0).GetScenario(-1).GetCompany(-1).GetTaxSetup(0);
        for (const auto &rate : tax.rates) {
            if (rate->code == u"B") {
                EXPECT_EQ(rate->GetRateAt(2001, 0), 1250);
            } else if (rate->code == u"X") {
                // X took over the rates of its source as well as the name: B's rate from 2000 is
                // gone, and 1250 applies only from 2011.
                EXPECT_EQ(rate->GetRateAt(2001, 0), 0);
                EXPECT_EQ(rate->GetRateAt(2011, 0), 1250);
            } else if (rate->code == u"D") {
                EXPECT_EQ(rate->GetRateAt(2011, 0), 1500);
            }
        }
    }
}

TEST(TaxSetupEdit, MoveAndRemoveTaxTypes)
{
    auto root = MakeWorkbook(1, 1, 2, 1);
    for (const char16_t *name : {u"GST", u"PST", u"QST"})
        root->AddTax(name, 0, 1, 0, false);
    using Names = std::vector<std::u16string>;

    // The third argument is the direction. GST goes from 0 to 1, then back to the front, and the
    // move of entry 2 puts QST ahead of PST.
    EXPECT_TRUE(Edit::MoveTaxType(*root, 0, +1).Done());
    EXPECT_EQ(Edit::TaxTypeNames(*root), (Names{u"PST", u"GST", u"QST"}));
    EXPECT_TRUE(Edit::MoveTaxType(*root, 1, -1).Done());
    EXPECT_TRUE(Edit::MoveTaxType(*root, 2, -1).Done());
    EXPECT_EQ(Edit::TaxTypeNames(*root), (Names{u"GST", u"QST", u"PST"}));
    // The first tax can't go up nor the last one down; both calls must report that nothing was
    // done.
    EXPECT_FALSE(Edit::MoveTaxType(*root, 0, -1).Done());
    EXPECT_FALSE(Edit::MoveTaxType(*root, 2, +1).Done());
    // The tax sums of each year are reordered along with the setups, so sum 2 is now PST.
    for (CYear *year : AllYears(*root))
        EXPECT_EQ(year->GetTaxSum(2)->name, u"PST");

    EXPECT_TRUE(Edit::RemoveTaxType(*root, 1).Done());
    EXPECT_EQ(Edit::TaxTypeNames(*root), (Names{u"GST", u"PST"}));
    // With QST gone two taxes remain, so index 2 is past the end.
    EXPECT_FALSE(Edit::RemoveTaxType(*root, 2).Done());
    for (CCompany *c : AllCompanies(*root))
        EXPECT_EQ(c->taxSetups.Count(), 2);
}

// The list offers 1, 2, 3, 4, 6 and 12 months, the lengths that divide a year evenly. Other values
// give -1, and so does the -1 that marks differing lengths.
TEST(TaxSetupEdit, PeriodLengthsMapToTheirListPositions)
{
    const std::pair<int32_t, int> cases[] = {{1, 0},  {2, 1},  {3, 2},  {4, 3},   {6, 4},
                                             {12, 5}, {5, -1}, {0, -1}, {-1, -1}, {24, -1}};
    for (auto [months, index] : cases)
        EXPECT_EQ(Edit::TaxPeriodLengthIndex(months), index) << months;
}

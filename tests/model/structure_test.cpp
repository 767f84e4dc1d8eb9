/*
 * Tests adding, copying, moving and removing parts of a CPERT tree, and saving and loading the
 * whole tree. Most structure tests start from WorkbookWithFigures, change the root and then look
 * the results up by index, where -1 is the consolidated scenario or company and 0 the first
 * ordinary one. The rule behind them is that, within a tab view, the scenarios hold equally many
 * companies, the companies equally many years and the years the same items; ExpectSameShape checks
 * this. Operations report 0 for success and 1 for failure, except Remove, which throws a
 * ModelError.
 */
#include "fixture.h"

#include <gtest/gtest.h>

using namespace Database;

namespace {

// Compares each year with the first year of the first company in the first scenario of the same
// tab view. Tab views are not compared with each other. The lists are walked directly, so the
// consolidated elements are included.
void ExpectSameShape(const CPERT &root)
{
    for (const auto &tab : root.tabViews) {
        const CYear &model = *tab->scenarios.At(0)->companies.At(0)->years.At(0);
        const int years = tab->scenarios.At(0)->companies.At(0)->YearCount();
        const int companies = tab->scenarios.At(0)->companies.Count();
        for (const auto &scenario : tab->scenarios) {
            ASSERT_EQ(scenario->companies.Count(), companies);
            for (const auto &company : scenario->companies) {
                ASSERT_EQ(company->YearCount(), years);
                for (const auto &year : company->years) {
                    for (int kind = 0; kind < Item::kKindCount; ++kind) {
                        // The counts must match before the loop below uses the same index in both
                        // years, so a difference ends the check here.
                        ASSERT_EQ(year->ItemCount(kind), model.ItemCount(kind)) << kind;
                        for (int i = 0; i < year->ItemCount(kind); ++i)
                            EXPECT_EQ(year->GetItem(kind, i).name, model.GetItem(kind, i).name);
                    }
                }
            }
        }
    }
}

Item::CItem &Income(CPERT &root, int tab, int scenario, int company, int year, int index)
{
    // A cast to a reference throws std::bad_cast if the item is of another class, so a wrong item
    // fails the test instead of being read as figures.
    return dynamic_cast<Item::CItem &>(
        root.GetTabView(tab).GetScenario(scenario).GetCompany(company).GetYear(year).GetItem(
            Item::kIncome, index));
}

// A workbook with figures: every ordinary company's Income item holds 100 × (s+1) + (c+1).
std::unique_ptr<CPERT> WorkbookWithFigures()
{
    auto root = Fixture::Workbook(2, 2, 2);
    root->AddItem(u"Sales", Item::kIncome);
    root->AddItem(u"Rent", Item::kExpense);
    for (int s = 0; s < 2; ++s) {
        for (int c = 0; c < 2; ++c) {
            for (int y = 0; y < 2; ++y) {
                auto &sales = Income(*root, 0, s, c, y, 0);
                // The figure tells where a copy came from: scenario 1, company 0 holds 201. Both
                // years of a company hold the same figure, and the consolidated elements are given
                // none.
                sales.expected.fill(100 * (s + 1) + (c + 1));
                // A value that no expected figure has, so a copy of the actuals can be told from a
                // copy of the expected figures.
                sales.actual.fill(7);
            }
        }
    }
    return root;
}

} // namespace

TEST(Structure, TheNewDocumentSkeletonHasTheExpectedCounts)
{
    auto root = Fixture::Workbook(1, 1, 1);
    EXPECT_EQ(root->TabViewCount(), 1);
    EXPECT_EQ(root->ScenarioCount(), 1);
    EXPECT_EQ(root->CompanyCount(), 1);
    EXPECT_EQ(root->YearCount(), 1);
    EXPECT_EQ(root->GetTabView(0).GetScenario(-1).name, u"Consolidated");
    EXPECT_EQ(root->GetTabView(0).GetScenario(0).name, u"Scenario 1");
    EXPECT_EQ(root->GetTabView(0).GetScenario(0).GetCompany(0).name, u"Company 1");
    EXPECT_EQ(root->GetTabView(0).GetScenario(0).GetCompany(-1).name, u"Consolidated");
    ExpectSameShape(*root);
}

TEST(Structure, AddingScenariosAndCompaniesKeepsTheShape)
{
    struct Case
    {
        const char *what;
        bool scenario;
        // A position in the list that includes the consolidated element: 0 is the consolidated
        // one, and position 2 is the scenario with index 1. -1 in the two figures below marks a
        // blank result.
        int copyFrom;
        int64_t expectedFigure; // what the new element's first Income month holds
        int64_t actualFigure;
    };
    const std::vector<Case> cases = {
        {"scenario from the consolidated: structure only", true, 0, 0, 0},
        {"scenario copying scenario 1 (position 2)", true, 2, 201, 7},
        {"scenario from a missing position: blank", true, 9, -1, -1},
        {"company from the consolidated: structure only", false, 0, 0, 0},
        {"company copying company 0 (position 1)", false, 1, 101, 7},
    };
    for (const auto &c : cases) {
        auto root = WorkbookWithFigures();
        if (c.scenario) {
            // The spaces around the name must be gone in the stored scenario.
            ASSERT_EQ(root->AddScenario(u" New ", 5, c.copyFrom), 0) << c.what;
            const CScenario &added = root->GetTabView(0).GetScenario(2);
            EXPECT_EQ(added.name, u"New");
            EXPECT_EQ(added.weighting, 5);
            // A blank scenario has no companies, so there is no item to read and the same shape
            // cannot hold; the rest of the checks is skipped.
            if (c.expectedFigure < 0) {
                EXPECT_EQ(added.companies.Count(), 0) << c.what;
                continue;
            }
            EXPECT_EQ(root->ScenarioCount(), 3);
            EXPECT_EQ(Income(*root, 0, 2, 0, 1, 0).expected[5], c.expectedFigure) << c.what;
            EXPECT_EQ(Income(*root, 0, 2, 0, 1, 0).actual[5], c.actualFigure) << c.what;
        } else {
            ASSERT_EQ(root->AddCompany(u"New", 0.25, c.copyFrom), 0) << c.what;
            EXPECT_EQ(root->CompanyCount(), 3);
            // Starts at -1 because the consolidated scenario must receive the new company too.
            for (int s = -1; s < 2; ++s) {
                const CCompany &added = root->GetTabView(0).GetScenario(s).GetCompany(2);
                EXPECT_EQ(added.name, u"New");
                EXPECT_EQ(added.share, 0.25);
            }
            // The consolidated scenario (no figures of its own yet) takes its own copy.
            EXPECT_EQ(Income(*root, 0, 1, 2, 0, 0).expected[5],
                      c.copyFrom == 0 ? 0 : c.expectedFigure + 100)
                << c.what;
        }
        ExpectSameShape(*root);
    }
}

TEST(Structure, AddedYearsCopyTheirPriorYearByCopyMode)
{
    struct Case
    {
        int mode;
        int64_t expected;
    };
    // Mode 0 leaves the expected figures at zero, mode 1 takes the prior year's expected 101, and
    // mode 2 takes its actual 7 as the new expected figure.
    for (const Case c : {Case{0, 0}, Case{1, 101}, Case{2, 7}}) {
        auto root = WorkbookWithFigures();
        ASSERT_EQ(root->AddYear(2002, 3, 12, c.mode), 0);
        EXPECT_EQ(root->YearCount(), 3);
        const auto &sales = Income(*root, 0, 0, 0, 2, 0);
        EXPECT_EQ(sales.expected[0], c.expected) << c.mode;
        EXPECT_EQ(sales.actual[0], 0) << "actuals are never copied into a new year";
        EXPECT_EQ(sales.name, u"Sales");
        ExpectSameShape(*root);
    }
}

TEST(Structure, AFailedAdditionIsUndoneInEveryTabView)
{
    auto root = WorkbookWithFigures();
    // The new tab view comes out with two scenarios like the first one, which gives the failing
    // addition below something to undo in both.
    ASSERT_EQ(root->AddTabView(u"Second", 0), 0);
    EXPECT_EQ(root->GetTabView(1).ScenarioCount(), 2);
    // Tab view 1's consolidated scenario holds an item of the wrong class, so copying its
    // structure fails there after it has succeeded in tab view 0.
    CYear &broken = root->GetTabView(1).GetScenario(-1).GetCompany(-1).GetYear(0);
    // Raw() is used to put in an item that the normal operations would not place in the Income
    // list. The assignment also destroys the item that was there.
    broken.items[Item::kIncome].Raw()[0] = std::make_unique<Item::CNote>();

    EXPECT_EQ(root->AddScenario(u"Doomed", 1, 0), 1);
    // Tab view 0 must be back at two scenarios although its own addition had succeeded; otherwise
    // the tab views would differ after a failure.
    EXPECT_EQ(root->GetTabView(0).ScenarioCount(), 2);
    EXPECT_EQ(root->GetTabView(1).ScenarioCount(), 2);

    EXPECT_EQ(root->AddItem(u"Bad kind", 13), 1);
    EXPECT_EQ(root->ItemCount(Item::kIncome), 1);
}

// With one ordinary element left, a consolidated one would only repeat it, so it is hidden. An
// address needs just the fields that name the target; the others keep their defaults.
TEST(Structure, RemovingDownToOneHidesTheConsolidatedElement)
{
    auto root = WorkbookWithFigures();
    ModelAddress scenario;
    scenario.scenario = 1;
    root->Remove(scenario);
    EXPECT_EQ(root->ScenarioCount(), 1);
    EXPECT_TRUE(root->GetTabView(0).GetScenario(-1).IsHidden());

    ModelAddress company;
    company.company = 0;
    root->Remove(company);
    EXPECT_EQ(root->CompanyCount(), 1);
    // Covers the consolidated scenario and the one ordinary scenario left by the first removal.
    for (int s = -1; s < 1; ++s)
        EXPECT_TRUE(root->GetTabView(0).GetScenario(s).GetCompany(-1).IsHidden());
    EXPECT_EQ(root->GetTabView(0).GetScenario(0).GetCompany(0).name, u"Company 2");

    ModelAddress item;
    item.kind = Item::kIncome;
    item.item = 0;
    root->Remove(item);
    EXPECT_EQ(root->ItemCount(Item::kIncome), 0);

    ModelAddress missing;
    missing.year = 5;
    // Caught by hand because the message is compared as well; ADD_FAILURE covers the case where
    // nothing is thrown.
    try {
        root->Remove(missing);
        ADD_FAILURE() << "removing a missing year succeeded";
    } catch (const ModelError &e) {
        EXPECT_EQ(e.Text(), "Remove failed");
    }
    // The address names an item of the kTotal kind, and Remove must refuse it.
    ModelAddress total;
    total.kind = Item::kTotal;
    total.item = 0;
    EXPECT_THROW(root->Remove(total), ModelError);
}

TEST(Structure, MovesOfTabViewsScenariosAndCompanies)
{
    auto root = WorkbookWithFigures();
    root->AddScenario(u"Third", 1, 0);
    // Scenario 2 after the consolidated one: it becomes the first ordinary scenario.
    EXPECT_EQ(root->MoveScenario(2, -1), 0);
    EXPECT_EQ(root->GetTabView(0).GetScenario(0).name, u"Third");
    EXPECT_EQ(root->GetTabView(0).GetScenario(-1).name, u"Consolidated");
    // The second argument is the index to land after, counted before the move: from Third, 1, 2
    // the scenario goes behind index 2 and ends there itself.
    EXPECT_EQ(root->MoveScenario(0, 2), 0);
    EXPECT_EQ(root->GetTabView(0).GetScenario(2).name, u"Third");
    EXPECT_EQ(root->MoveScenario(0, 5), 1);
    EXPECT_EQ(root->MoveScenario(-1, 1), 1); // the consolidated scenario stays first

    // A company moves in each scenario at once, here the consolidated one and the three ordinary
    // ones; otherwise an index would mean different companies.
    EXPECT_EQ(root->MoveCompany(1, -1), 0);
    for (int s = -1; s < 3; ++s)
        EXPECT_EQ(root->GetTabView(0).GetScenario(s).GetCompany(0).name, u"Company 2");

    root->AddTabView(u"B", 0);
    root->AddTabView(u"C", 0);
    // Tab views have no consolidated element, so -1 puts the moved one at the very front.
    EXPECT_EQ(root->MoveTabView(2, -1), 0);
    EXPECT_EQ(root->GetTabView(0).name, u"C");
    EXPECT_EQ(root->MoveTabView(0, 7), 1);
    EXPECT_EQ(root->MoveTabView(9, 0), 1);
}

TEST(Records, ABuiltWorkbookRoundTripsByteForByte)
{
    auto root = WorkbookWithFigures();
    root->AddItem(u"GST", Item::kTax);
    root->AddItem(u"Car loan", Item::kLoan);
    root->AddItem(u"Term deposit", Item::kInvestment);
    root->AddItem(u"1", Item::kNote);
    // The setup is appended before its rate and the rate before its sub-rate, since each later
    // call finds its parent by index 0.
    root->GetTabView(0).ForEachCompany([](CCompany &c) {
        c.taxSetups.Append(std::make_unique<CTaxSetup>(u"GST"));
        c.taxSetups.At(0)->AddRate(u"S");
        c.taxSetups.At(0)->AddSubRate(0, 1986, 9, 1000);
        c.matchings.matchings.push_back({u"Sales", u"Sales", 0, 0, 0});
        c.importPath = u"/tmp/ledger.csv";
    });
    CYear &year = root->GetTabView(0).GetScenario(0).GetCompany(0).GetYear(1);
    year.graphs.Append(std::make_unique<CGraphSettings>());
    year.AddNoteReference(0, Item::kIncome, 0);
    year.SetNoteText(0, u"\r\nCheck the April figure");
    Income(*root, 0, 0, 0, 1, 0).percentage[3] = 1250;
    Income(*root, 0, 0, 0, 1, 0).basis[3] = 1;
    root->showCents = 0;
    root->marginLeft = 15;
    root->GetTabView(0).GetScenario(0).GetCompany(0).share = 0.5;

    std::vector<uint8_t> bytes;
    // Equal bytes alone would not reveal a field that is never written, as it would be absent from
    // both saves. The fields below are therefore compared too.
    auto loaded = Fixture::RoundTrip(*root, &bytes);
    EXPECT_EQ(Fixture::Bytes(*loaded), bytes);
    EXPECT_EQ(loaded->showCents, 0);
    EXPECT_EQ(loaded->marginLeft, 15);
    const CCompany &company = loaded->GetTabView(0).GetScenario(0).GetCompany(0);
    EXPECT_EQ(company.share, 0.5);
    // The sub-rate starts in 1986, month 9, so it is in force in 2000.
    EXPECT_EQ(company.taxSetups.At(0)->GetRate(0)->GetRateAt(2000, 0), 1000);
    EXPECT_EQ(company.matchings.matchings.size(), 1u);
    EXPECT_EQ(Income(*loaded, 0, 0, 0, 1, 0).percentage[3], 1250);
    EXPECT_EQ(Income(*loaded, 0, 0, 0, 1, 0).noteCount, 1);
    auto *note = company.GetYear(1).GetNote(0);
    ASSERT_NE(note, nullptr);
    // The leading line break given to SetNoteText is no longer there after loading.
    EXPECT_EQ(note->noteText, u"Check the April figure");
    ExpectSameShape(*loaded);
}

TEST(Records, TaxModeFollowsTheFirstYearsTaxExclusiveFlag)
{
    for (bool exclusive : {true, false}) {
        auto root = Fixture::Workbook();
        root->GetTabView(0).GetScenario(-1).GetCompany(-1).GetYear(0).displaySettings.taxExclusive =
            exclusive;
        // 7 is neither of the expected results, so a loaded mode of 1 or 0 must come from the flag
        // and not from this field.
        root->GetTabView(0).taxMode = 7;
        auto loaded = Fixture::RoundTrip(*root);
        EXPECT_EQ(loaded->GetTaxMode(0), exclusive ? 1 : 0);
    }
    CPERT empty;
    empty.AddTabView(u"Default", 0);
    EXPECT_EQ(Fixture::RoundTrip(empty)->GetTaxMode(0), 1);
}

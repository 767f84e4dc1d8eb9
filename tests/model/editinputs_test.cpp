// Merging keeps reconciled months, a scenario copy hides no company, and no index or amount
// given to an editing command overflows (these run in the sanitizer build too).
#include "fixture.h"

#include "archive/archive.h"
#include "model/edit/editcommands.h"
#include "model/edit/itemeditor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

using namespace Database;

namespace {

// From these values a step of one outwards overflows a signed int, which is undefined behaviour,
// so code that shifts an index has to test the range before it calculates.
constexpr int kHigh = std::numeric_limits<int>::max();
constexpr int kLow = std::numeric_limits<int>::min();

CCompany &Company(CPERT &root, int scenario, int company)
{
    return root.GetTabView(0).GetScenario(scenario).GetCompany(company);
}

// Serves investments as well as loans, since both are CLoan items; another item type makes the
// cast throw std::bad_cast.
Item::CLoan &LoanAt(CPERT &root, int scenario, int company, int year, int kind, int index)
{
    return dynamic_cast<Item::CLoan &>(
        Company(root, scenario, company).GetYear(year).GetItem(kind, index));
}

} // namespace

// The flags cover the three ways a month can be marked: 2 only in the source, 9 only in the target
// and 7 in both. The merged item must keep all three, so overwriting in either direction would
// fail.
TEST(EditInputs, MergingInvestmentsOrLoansOrsTheReconcileFlags)
{
    for (int kind : {int(Item::kInvestment), int(Item::kLoan)}) {
        SCOPED_TRACE(kind);
        auto root = Fixture::Workbook(2, 2, 2);
        ASSERT_TRUE(Edit::AddItem(*root, u"From", kind).Done());
        ASSERT_TRUE(Edit::AddItem(*root, u"Into", kind).Done());
        root->ForEachCompany([&](CCompany &company) {
            for (const auto &year : company.years) {
                auto &from = dynamic_cast<Item::CLoan &>(year->GetItem(kind, 0));
                auto &into = dynamic_cast<Item::CLoan &>(year->GetItem(kind, 1));
                from.reconcile[2] = true;
                from.reconcile[7] = true;
                into.reconcile[7] = true;
                into.reconcile[9] = true;
            }
        });
        // Item 0 goes into item 1. The source is then removed, so the result is read back at index
        // 0.
        ASSERT_TRUE(Edit::MergeItem(*root, kind, 0, 1).Done());
        ASSERT_EQ(root->ItemCount(kind), 1);
        // The braces start all flags at false, so a month switched on by mistake fails the
        // comparison too.
        Item::MonthFlags expected{};
        expected[2] = expected[7] = expected[9] = true;
        for (int s : {-1, 0, 1}) {
            for (int c : {-1, 0, 1}) {
                for (int y : {0, 1})
                    EXPECT_EQ(LoanAt(*root, s, c, y, kind, 0).reconcile, expected)
                        << s << "/" << c << "/" << y;
            }
        }
    }
}

// The copied companies must be visible although the source hides its own. The consolidated company
// follows the company count instead: hidden with one company, shown with two.
TEST(EditInputs, AScenarioCopyTakesNamesAndSharesButNoHiddenFlag)
{
    struct Case
    {
        const char *what;
        int companies;
        int copyFrom; // the dialog's list index: 0 the consolidated structure
        bool consolidatedHidden;
    };
    const std::vector<Case> cases = {
        {"a copy of scenario 0", 2, 1, false},
        {"the blank structure (--copy-from -1)", 2, 0, false},
        {"one company: its consolidated company is hidden", 1, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto root = Fixture::Workbook(1, c.companies, 1);
        Company(*root, 0, 0).share = 0.4;
        // Hides the companies in both possible sources, the consolidated scenario and scenario 0,
        // so whichever is copied has a flag to leave behind.
        for (int s : {-1, 0}) {
            for (int k = 0; k < c.companies; ++k)
                Company(*root, s, k).SetHidden(true);
        }
        ASSERT_TRUE(Edit::AddScenario(*root, u"Copy", 10, c.copyFrom).Done());
        for (int k = 0; k < c.companies; ++k) {
            EXPECT_FALSE(Company(*root, 1, k).IsHidden()) << k;
            EXPECT_EQ(Company(*root, 1, k).name, Company(*root, 0, k).name);
        }
        // The share was set in scenario 0 only, so it can be expected only when that scenario is
        // the source.
        if (c.copyFrom == 1) {
            EXPECT_EQ(Company(*root, 1, 0).share, 0.4);
        }
        EXPECT_EQ(Company(*root, 1, -1).IsHidden(), c.consolidatedHidden);
        // The source keeps its own.
        EXPECT_TRUE(Company(*root, 0, 0).IsHidden());
    }
}

// Lookups with impossible indexes answer with null, -1 or a ModelError, depending on the function.
// -2 is tried as the first index below the consolidated -1.
TEST(EditInputs, ExtremeIndexesFindNothing)
{
    auto root = Fixture::Workbook(2, 2, 2);
    const CTabView &tab = root->GetTabView(0);
    for (int index : {kHigh, kLow, -2}) {
        EXPECT_EQ(tab.FindScenario(index), nullptr) << index;
        EXPECT_EQ(tab.GetScenario(0).FindCompany(index), nullptr) << index;
    }
    // Turns an index that starts at -1 into a position that starts at 0 by going up one; above the
    // largest int there is no such position, so the answer is -1.
    EXPECT_EQ(HeadedPosition(-1), 0);
    EXPECT_EQ(HeadedPosition(kHigh), -1);
    // A position at or after the source normally moves up by one, which the largest int cannot, so
    // it comes back unchanged. Position 2 before source 3 needs no shift.
    EXPECT_EQ(Edit::MergeTarget(0, kHigh), kHigh);
    EXPECT_EQ(Edit::MergeTarget(3, 2), 2);

    for (int field = 0; field < 7; ++field) {
        for (int value : {kHigh, kLow}) {
            // Built anew for each value, so only one field at a time is extreme.
            ModelAddress address{0, 0, 0, 0, ModelAddress::kNotGiven, 0, 0};
            int32_t *fields[] = {&address.tabView, &address.scenario, &address.company,
                                 &address.year,    &address.graph,    &address.kind,
                                 &address.item};
            *fields[field] = value;
            EXPECT_THROW(root->ResolveAddress(address), ModelError) << field << " " << value;
        }
    }
}

// From the lowest int a step back throws and leaves the field as not given. From the highest a
// step forward stays where it is, except for kind, which throws and is cleared. The step back that
// follows gives exactly kHigh - 1, which shows that the field had not wrapped.
TEST(EditInputs, AddressStepsStopAtTheEndsOfTheRange)
{
    using Step = void (ModelAddress::*)();
    struct Case
    {
        const char *what;
        // Member pointers let one loop drive the seven fields through the same checks.
        int32_t ModelAddress::*field;
        Step next;
        Step previous;
    };
    const std::vector<Case> cases = {
        {"tab view", &ModelAddress::tabView, &ModelAddress::NextTabView,
         &ModelAddress::PreviousTabView},
        {"scenario", &ModelAddress::scenario, &ModelAddress::NextScenario,
         &ModelAddress::PreviousScenario},
        {"company", &ModelAddress::company, &ModelAddress::NextCompany,
         &ModelAddress::PreviousCompany},
        {"year", &ModelAddress::year, &ModelAddress::NextYear, &ModelAddress::PreviousYear},
        {"graph", &ModelAddress::graph, &ModelAddress::NextGraph, &ModelAddress::PreviousGraph},
        {"item", &ModelAddress::item, &ModelAddress::NextItem, &ModelAddress::PreviousItem},
        {"kind", &ModelAddress::kind, &ModelAddress::NextKind, &ModelAddress::PreviousKind},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ModelAddress address;
        address.*c.field = kLow;
        EXPECT_THROW((address.*c.previous)(), ModelError);
        EXPECT_EQ(address.*c.field, ModelAddress::kNotGiven);
        address.*c.field = kHigh;
        if (c.field == &ModelAddress::kind) {
            EXPECT_THROW((address.*c.next)(), ModelError);
            EXPECT_EQ(address.*c.field, ModelAddress::kNotGiven);
        } else {
            (address.*c.next)();
            EXPECT_EQ(address.*c.field, kHigh);
            (address.*c.previous)();
            EXPECT_EQ(address.*c.field, kHigh - 1);
        }
    }
}

TEST(EditInputs, CommandsRefuseExtremeIndexesAndChangeNothing)
{
    // With two scenarios, companies and years, the remove commands cannot be refused merely for
    // being down to the last one.
    auto root = Fixture::Workbook(2, 2, 2);
    ASSERT_TRUE(Edit::AddItem(*root, u"Sales", Item::kIncome).Done());
    const auto before = Fixture::Bytes(*root);
    using Run = std::function<Edit::Outcome(CPERT &, int)>;
    // The int stands for whatever the entry tests: the index of a scenario, company, year or item,
    // the copy source in Add Scenario and Add Company, or the item kind in Add Item and Unhide
    // kind.
    const std::vector<std::pair<const char *, Run>> commands = {
        {"Add Scenario", [](CPERT &r, int i) { return Edit::AddScenario(r, u"X", 1, i); }},
        {"Edit Scenario",
         [](CPERT &r, int i) { return Edit::EditScenario(r, i, u"X", std::nullopt); }},
        {"Remove Scenario", [](CPERT &r, int i) { return Edit::RemoveScenario(r, i); }},
        {"Add Company", [](CPERT &r, int i) { return Edit::AddCompany(r, u"X", i); }},
        {"Edit Company", [](CPERT &r, int i) { return Edit::EditCompany(r, i, u"X"); }},
        {"Remove Company", [](CPERT &r, int i) { return Edit::RemoveCompany(r, i); }},
        {"Edit Year",
         [](CPERT &r, int i) { return Edit::EditYear(r, i, std::nullopt, std::nullopt, 6); }},
        {"Remove Year", [](CPERT &r, int i) { return Edit::RemoveYear(r, i); }},
        {"Add Item", [](CPERT &r, int i) { return Edit::AddItem(r, u"X", i); }},
        {"Delete Item", [](CPERT &r, int i) { return Edit::DeleteItem(r, 0, i); }},
        {"Merge Item from", [](CPERT &r, int i) { return Edit::MergeItem(r, 0, i, 0); }},
        {"Merge Item into", [](CPERT &r, int i) { return Edit::MergeItem(r, 0, 0, i); }},
        {"Hide scenario",
         [](CPERT &r, int i) {
             return Edit::HideItem(r, {i, 0, 0, 0, 0}, {});
         }},
        {"Hide company",
         [](CPERT &r, int i) {
             return Edit::HideItem(r, {0, i, 0, 0, 0}, {});
         }},
        {"Hide year",
         [](CPERT &r, int i) {
             return Edit::HideItem(r, {0, 0, i, 0, 0}, {});
         }},
        {"Hide item",
         [](CPERT &r, int i) {
             return Edit::HideItem(r, {0, 0, 0, 0, i}, {});
         }},
        {"Unhide kind",
         [](CPERT &r, int i) {
             // With all three scopes on, the bad kind has to be refused just as it would be at a
             // single position.
             return Edit::UnhideItem(r, {0, 0, 0, i, 0}, {true, true, true});
         }},
        {"Unhide company",
         [](CPERT &r, int i) {
             return Edit::UnhideItem(r, {0, i, 0, 0, 0}, {});
         }},
    };
    // The commands share one workbook, so a change that slipped through would also fail the
    // comparisons after it.
    for (const auto &[what, run] : commands) {
        for (int index : {kHigh, kLow}) {
            EXPECT_FALSE(run(*root, index).Done()) << what << " " << index;
            EXPECT_EQ(Fixture::Bytes(*root), before) << what << " " << index;
        }
    }
    EXPECT_TRUE(Edit::HiddenItems(*root, kHigh, kLow, kHigh).empty());
    const CYear &year = Company(*root, 0, 0).GetYear(0);
    // Nothing follows a loan index at the top of the range, but stepping back from an income index
    // far past the end still finds an item.
    EXPECT_FALSE(Edit::NextItem(year, {Item::kLoan, kHigh}));
    EXPECT_TRUE(Edit::PreviousItem(year, {Item::kIncome, kHigh}));
}

// Amounts are whole cents in 64 bits, while a double is exact for all integers only up to 2^53,
// about 9.0e15. The largest accepted amount, 9,999,999,999,999.99, is just under 1e15 cents and so
// stays below that.
TEST(EditInputs, EveryAmountWithinTheLimitIsStoredExactly)
{
    // The limit is what the data file keeps: the stored double reads back as the same cents.
    auto storedBack = [](int64_t cents) {
        int64_t back = 0;
        return Archive::MoneyFromStored(Archive::MoneyToStored(cents), back) ? back : -1;
    };
    // The fixed seed repeats the same sequence in each run, so a failure can be reproduced.
    std::mt19937_64 random(33);
    // Doubles lie furthest apart at the top of the range, and a draw over the full range would
    // hardly ever land in these last 5,000,000 cents, so they get their own distribution.
    std::uniform_int_distribution<int64_t> near(Archive::kMoneyLimit - 5'000'000,
                                                Archive::kMoneyLimit);
    std::uniform_int_distribution<int64_t> any(-Archive::kMoneyLimit, Archive::kMoneyLimit);
    for (int i = 0; i < 200'000; ++i) {
        for (int64_t cents : {near(random), -near(random), any(random)}) {
            ASSERT_TRUE(Archive::MoneyWithinLimit(cents));
            ASSERT_EQ(storedBack(cents), cents);
        }
    }
    struct Case
    {
        int64_t cents;
        bool within;
    };
    // Just below 2^63 doubles are 1024 apart. 9223372036854775000 is 216 above ...774784 and 808
    // below ...775808, so it is stored 216 cents too low.
    const std::vector<Case> cases = {
        {Archive::kMoneyLimit, true},
        {-Archive::kMoneyLimit, true},
        {Archive::kMoneyLimit + 1, false},
        {-Archive::kMoneyLimit - 1, false},
        {9223372036854775000, false}, // stored as ...774784
        {std::numeric_limits<int64_t>::max(), false}, // the file would no longer open
        {std::numeric_limits<int64_t>::min(), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Archive::MoneyWithinLimit(c.cents), c.within) << c.cents;
    int64_t back = 0;
    // The largest int64 is 2^63 - 1 and rounds up to 2^63, which no int64 can hold, so the read
    // has to fail rather than convert it.
    EXPECT_FALSE(Archive::MoneyFromStored(
        Archive::MoneyToStored(std::numeric_limits<int64_t>::max()), back));
    EXPECT_NE(storedBack(9223372036854775000), 9223372036854775000);

    // This check takes currency units as a double, not cents; one cent more gives
    // 10,000,000,000,000.00, the first value refused below.
    EXPECT_TRUE(Edit::FitsAmountLimit(9'999'999'999'999.99));
    EXPECT_TRUE(Edit::FitsAmountLimit(-9'999'999'999'999.99));
    EXPECT_FALSE(Edit::FitsAmountLimit(10'000'000'000'000.0));
    EXPECT_FALSE(Edit::FitsAmountLimit(1e300));
    // Ordered comparisons with NaN are false, so a test of the form "larger than the limit" would
    // let it through.
    EXPECT_FALSE(Edit::FitsAmountLimit(std::nan("")));
    EXPECT_NE(std::string(Edit::AmountLimitMessage()).find("9,999,999,999,999.99"),
              std::string::npos);
}

// Each case loads the fields of an existing item and breaks a single figure, so the refusal can
// only come from that one. The whole save is refused, not just the figure.
TEST(EditInputs, EditItemRefusesFiguresBeyondTheLimitAndChangesNothing)
{
    auto root = Fixture::Workbook(2, 1, 1);
    ASSERT_TRUE(Edit::AddItem(*root, u"Sales", Item::kIncome).Done());
    ASSERT_TRUE(Edit::AddItem(*root, u"Loan", Item::kLoan).Done());
    struct Case
    {
        const char *what;
        Edit::ItemRef item;
        std::function<void(Edit::ItemFields &)> change;
    };
    // Being constexpr, it can be used in the lambdas below without a capture.
    constexpr int64_t beyond = Archive::kMoneyLimit + 1;
    const std::vector<Case> cases = {
        {"an amount", {Item::kIncome, 0}, [](Edit::ItemFields &f) { f.rows[0][4] = beyond; }},
        {"a percentage",
         {Item::kIncome, 0},
         [](Edit::ItemFields &f) {
             // The percent flag makes the figure in row 0 a percentage; the limit has to hold for
             // it as well.
             f.percent[5] = true;
             f.rows[0][5] = -beyond;
         }},
        {"an opening", {Item::kLoan, 0}, [](Edit::ItemFields &f) { f.opening = beyond; }},
        {"a rate", {Item::kLoan, 0}, [](Edit::ItemFields &f) { f.rows[1][0] = INT64_MAX; }},
        {"a bank limit", {Item::kBank, 0}, [](Edit::ItemFields &f) { f.rows[0][0] = INT64_MIN; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Edit::ItemPlace place{0, 0, 0, c.item};
        Edit::ItemFields fields = Edit::LoadItemFields(*root, place);
        c.change(fields);
        const auto before = Fixture::Bytes(*root);
        const Edit::Outcome saved = Edit::SaveItemFields(*root, place, fields, c.item.kind);
        EXPECT_FALSE(saved.Done());
        EXPECT_EQ(saved.message, Archive::kMoneyLimitMessage);
        EXPECT_EQ(Fixture::Bytes(*root), before);
    }
    // At the limit it is kept, and Copy To Scenarios refuses what a save would.
    Edit::ItemPlace place{0, 0, 0, {Item::kIncome, 0}};
    Edit::ItemFields fields = Edit::LoadItemFields(*root, place);
    fields.rows[0][4] = Archive::kMoneyLimit;
    ASSERT_TRUE(Edit::SaveItemFields(*root, place, fields, Item::kIncome).Done());
    EXPECT_EQ(Edit::LoadItemFields(*root, place).rows[0][4], Archive::kMoneyLimit);
    fields.rows[0][6] = -beyond;
    // Taken again, because the accepted save above changed the workbook.
    const auto before = Fixture::Bytes(*root);
    EXPECT_EQ(Edit::CopyToScenarios(*root, place, fields, 0, 6).message,
              Archive::kMoneyLimitMessage);
    EXPECT_EQ(Fixture::Bytes(*root), before);
}

// The limit applies to what an edit changes, so an untouched figure already beyond it does not
// block the save.
TEST(EditInputs, AFigureAFileAlreadyHoldsCanBeSavedAgain)
{
    // A hand-made file may hold more than the limit; editing something else keeps it.
    auto root = Fixture::Workbook(1, 1, 1);
    ASSERT_TRUE(Edit::AddItem(*root, u"Sales", Item::kIncome).Done());
    auto &sales = dynamic_cast<Item::CItem &>(Company(*root, 0, 0).GetYear(0).GetItem(0, 0));
    // Far over the limit, yet below the largest int64 of about 9.22e18. It is written straight
    // into the model, since a save would refuse it as a new figure.
    sales.expected[3] = 9'000'000'000'000'000'000;
    Edit::ItemPlace place{0, 0, 0, {Item::kIncome, 0}};
    Edit::ItemFields fields = Edit::LoadItemFields(*root, place);
    fields.rows[0][4] = 100;
    ASSERT_TRUE(Edit::SaveItemFields(*root, place, fields, Item::kIncome).Done());
    // Reads through the reference taken before the save, so the test relies on a save of the same
    // kind writing into the existing item.
    EXPECT_EQ(sales.expected[3], 9'000'000'000'000'000'000);
    EXPECT_EQ(sales.expected[4], 100);
}

// A merge adds the source's figures to the target's. One sum past the limit refuses the whole
// merge and leaves both items as they were.
TEST(EditInputs, AMergeWhoseSumsPassTheLimitIsRefused)
{
    struct Case
    {
        const char *what;
        int kind;
        std::function<void(Item::CBaseItem &from, Item::CBaseItem &into)> set;
        // True for the last case although its target holds INT64_MAX: the source adds 0, and a
        // figure that stays the same is not refused.
        bool merged;
    };
    // The smallest amount whose double passes the limit. With a limit of 9 it would be 5, since 5
    // + 5 is over, while half - 1 gives 4 + 4 = 8 and still fits.
    constexpr int64_t half = Archive::kMoneyLimit / 2 + 1;
    // The cases receive items by their base type; these two helpers cast them to the types that
    // hold the figures.
    auto ordinary = [](Item::CBaseItem &item) -> Item::CItem & {
        return dynamic_cast<Item::CItem &>(item);
    };
    auto loan = [](Item::CBaseItem &item) -> Item::CLoan & {
        return dynamic_cast<Item::CLoan &>(item);
    };
    const std::vector<Case> cases = {
        {"two expected figures over the limit", Item::kExpense,
         [&](Item::CBaseItem &f, Item::CBaseItem &i) {
             ordinary(f).expected[3] = half;
             ordinary(i).expected[3] = half;
         },
         false},
        {"two percentages under the negative limit", Item::kExpense,
         [&](Item::CBaseItem &f, Item::CBaseItem &i) {
             ordinary(f).percentage[0] = -half;
             ordinary(i).percentage[0] = -half;
         },
         false},
        {"two loan openings", Item::kLoan,
         [&](Item::CBaseItem &f, Item::CBaseItem &i) {
             loan(f).openingActual = half;
             loan(i).openingActual = half;
         },
         false},
        {"two figures at half the limit", Item::kExpense,
         [&](Item::CBaseItem &f, Item::CBaseItem &i) {
             ordinary(f).actual[3] = half - 1;
             ordinary(i).actual[3] = half - 1;
         },
         true},
        {"nothing added to a figure beyond the limit", Item::kIncome,
         [&](Item::CBaseItem &, Item::CBaseItem &i) { ordinary(i).expected[3] = INT64_MAX; }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto root = Fixture::Workbook(1, 1, 1);
        ASSERT_TRUE(Edit::AddItem(*root, u"From", c.kind).Done());
        ASSERT_TRUE(Edit::AddItem(*root, u"Into", c.kind).Done());
        root->ForEachYear([&](CYear &year) {
            // Item 0 is the source and item 1 the target, matching the merge call below.
            c.set(*year.items[size_t(c.kind)].At(0), *year.items[size_t(c.kind)].At(1));
        });
        const auto before = Fixture::Bytes(*root);
        const Edit::Outcome out = Edit::MergeItem(*root, c.kind, 0, 1);
        EXPECT_EQ(out.Done(), c.merged) << out.message;
        if (!c.merged) {
            EXPECT_EQ(out.message, Archive::kMoneyLimitMessage);
            EXPECT_EQ(Fixture::Bytes(*root), before);
        }
    }
}

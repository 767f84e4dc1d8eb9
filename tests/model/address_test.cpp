/*
 * Checks how a seven-part address is resolved to an object inside a workbook, and how one part at
 * a time is stepped forwards and backwards. Resolution runs against small workbooks built by the
 * fixture: the address goes in, and the object that comes back is compared by identity, or the
 * error by its text. Stepping needs no workbook, since each step changes the address itself. Both
 * halves are tables of cases run through one loop, so a new rule usually means a new row.
 */
#include "fixture.h"

#include <gtest/gtest.h>

#include <functional>

using Database::CBase;
using Database::ModelAddress;
using Database::ModelError;

namespace {

// Differs from -1, which is a real position: the consolidated scenario or company.
constexpr int32_t N = ModelAddress::kNotGiven;

ModelAddress Address(int32_t tab, int32_t scenario, int32_t company, int32_t year, int32_t graph,
                     int32_t kind, int32_t item)
{
    return ModelAddress{tab, scenario, company, year, graph, kind, item};
}

} // namespace

TEST(ModelAddress, NewAddressHasNoFieldGiven)
{
    const ModelAddress a;
    EXPECT_TRUE(EqualAddress(a, Address(N, N, N, N, N, N, N)));
    // One given field must be enough to make two addresses differ, so the comparison above cannot
    // pass by accepting everything.
    EXPECT_FALSE(EqualAddress(a, Address(0, N, N, N, N, N, N)));
}

TEST(ResolveAddress, WalksDownToTheDeepestGivenLevel)
{
    auto root = Fixture::Workbook(2, 2, 2);
    auto &tab = root->GetTabView(0);
    auto &year0 = tab.GetScenario(1).GetCompany(-1).GetYear(0);
    // Three graphs go into year 0 and none are added to year 1, so graph index 2 can be found only
    // if the resolver picks year 0.
    year0.graphs.Append(std::make_unique<Database::CGraphSettings>());
    year0.graphs.Append(std::make_unique<Database::CGraphSettings>());
    year0.graphs.Append(std::make_unique<Database::CGraphSettings>());
    auto &year1 = tab.GetScenario(1).GetCompany(-1).GetYear(1);

    struct Case
    {
        const char *what;
        ModelAddress address;
        const CBase *expected;
    };
    // The consolidated scenario sits first in its list, so scenario s is stored at position s + 1:
    // address -1 is At(0) and address 1 is At(2). The last row gives both a graph and an item,
    // which fixes which of them takes precedence.
    const std::vector<Case> cases = {
        {"tab view", Address(0, N, N, N, N, N, N), &tab},
        {"consolidated scenario", Address(0, -1, N, N, N, N, N), tab.scenarios.At(0)},
        {"ordinary scenario", Address(0, 1, N, N, N, N, N), tab.scenarios.At(2)},
        {"consolidated company", Address(0, 1, -1, N, N, N, N), &tab.GetScenario(1).GetCompany(-1)},
        {"year", Address(0, 1, -1, 1, N, N, N), &year1},
        {"graph without year means year 0", Address(0, 1, -1, N, 2, N, N), year0.graphs.At(2)},
        {"item", Address(0, 1, -1, 1, N, 8, 0), &year1.GetItem(8, 0)},
        {"total line", Address(0, 1, -1, 0, N, 11, 17), year0.items[11].At(17)},
        {"item wins over graph", Address(0, 1, -1, 0, 1, 11, 0), year0.items[11].At(0)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(&root->ResolveAddress(c.address), c.expected) << c.what;
}

// With one scenario, company and year in the workbook, 0 is the last valid index and 1 is already
// missing; -2 lies below the consolidated -1. A level that is given but absent must raise an
// error, not fall back to its parent.
TEST(ResolveAddress, MissingLevelsRaiseNotFound)
{
    auto root = Fixture::Workbook(1, 1, 1);
    const std::vector<ModelAddress> cases = {
        Address(N, 0, 0, 0, N, N, N), // no tab view given
        Address(1, N, N, N, N, N, N),  Address(0, -2, N, N, N, N, N), Address(0, 1, N, N, N, N, N),
        Address(0, 0, -2, N, N, N, N), Address(0, 0, 1, N, N, N, N),  Address(0, 0, 0, 1, N, N, N),
        Address(0, 0, 0, 0, 0, N, N), // no graphs
        Address(0, 0, 0, 0, N, 13, 0), Address(0, 0, 0, 0, N, -1, 0), Address(0, 0, 0, 0, N, 0, 0),
        Address(0, 0, 0, 0, N, 8, N), // kind given, item not
    };
    for (const auto &a : cases) {
        try {
            root->ResolveAddress(a);
            // Reached only when nothing was thrown.
            ADD_FAILURE() << "resolved " << a.tabView << a.scenario << a.company << a.year;
        } catch (const ModelError &e) {
            EXPECT_EQ(e.Text(), "Not Found");
        }
    }
}

TEST(AddressStepping, FollowsTheSteppingTable)
{
    using Step = std::function<void(ModelAddress &)>;
    struct Case
    {
        const char *what;
        // A pointer to the field lets one loop set and read whichever part the row is about.
        int32_t ModelAddress::*field;
        int32_t start;
        Step step;
        int32_t result;
        const char *error; // nullptr: no error
    };
    // Scenario and company step down to -1 before they fail, the other parts only to 0. Kind runs
    // from 0 to 10, and stepping back from none enters at 10.
    const std::vector<Case> cases = {
        {"next tab view from none", &ModelAddress::tabView, N, &ModelAddress::NextTabView, 0,
         nullptr},
        {"next year", &ModelAddress::year, 3, &ModelAddress::NextYear, 4, nullptr},
        {"next scenario from none", &ModelAddress::scenario, N, &ModelAddress::NextScenario, -1,
         nullptr},
        {"next company", &ModelAddress::company, -1, &ModelAddress::NextCompany, 0, nullptr},
        {"next kind from none", &ModelAddress::kind, N, &ModelAddress::NextKind, 0, nullptr},
        {"next kind 9", &ModelAddress::kind, 9, &ModelAddress::NextKind, 10, nullptr},
        {"next kind past 10", &ModelAddress::kind, 10, &ModelAddress::NextKind, N, "Invalid Type"},
        {"previous tab view from none", &ModelAddress::tabView, N, &ModelAddress::PreviousTabView,
         N, "invalid tabview"},
        {"previous tab view 0", &ModelAddress::tabView, 0, &ModelAddress::PreviousTabView, N,
         "invalid tabview"},
        {"previous year 2", &ModelAddress::year, 2, &ModelAddress::PreviousYear, 1, nullptr},
        {"previous year 0", &ModelAddress::year, 0, &ModelAddress::PreviousYear, N, "invalid year"},
        {"previous graph 0", &ModelAddress::graph, 0, &ModelAddress::PreviousGraph, N,
         "invalid graph"},
        {"previous item 0", &ModelAddress::item, 0, &ModelAddress::PreviousItem, N, "invalid item"},
        {"previous scenario 0", &ModelAddress::scenario, 0, &ModelAddress::PreviousScenario, -1,
         nullptr},
        {"previous scenario -1", &ModelAddress::scenario, -1, &ModelAddress::PreviousScenario, N,
         "invalid scenario"},
        {"previous company from none", &ModelAddress::company, N, &ModelAddress::PreviousCompany, N,
         "invalid company"},
        {"previous company -1", &ModelAddress::company, -1, &ModelAddress::PreviousCompany, N,
         "invalid company"},
        {"previous kind from none", &ModelAddress::kind, N, &ModelAddress::PreviousKind, 10,
         nullptr},
        {"previous kind 0", &ModelAddress::kind, 0, &ModelAddress::PreviousKind, N, "invalid type"},
    };
    for (const auto &c : cases) {
        ModelAddress a;
        a.*c.field = c.start;
        std::string error;
        try {
            c.step(a);
        } catch (const ModelError &e) {
            error = e.Text();
        }
        // Checked after a failed step too: the part that could not be stepped must end as not
        // given.
        EXPECT_EQ(a.*c.field, c.result) << c.what;
        EXPECT_EQ(error, c.error ? c.error : "") << c.what;
    }
}

/*
 * Holds the workbook as a tree of tab views, scenarios, companies and years, and keeps its
 * parallel branches in step. A structural edit is applied to each branch, so that one index means
 * the same thing everywhere, and the counts can be read from a single branch. Additions go through
 * AddToAll with an undo step, while most other edits run on all targets and return the combined
 * failures. Changes are noted by MarkChanged and worked off by RecalculateChanges or Recalculate;
 * each of these also sets a new change serial.
 */
#include "cpert.h"

#include "modelerror.h"
#include "recalc.h"
#include "siblings.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace Database {

namespace {

// A flat list of the targets of a fan-out, so that AddToAll can undo across levels.
template<class T>
class Targets
{
public:
    void Add(T &t) { m_items.push_back(&t); }
    int Count() const { return int(m_items.size()); }
    T *At(int i) const { return m_items[size_t(i)]; }

private:
    // These pointers do not own their targets, so the objects must stay where they are for as long
    // as the list is in use.
    std::vector<T *> m_items;
};

} // namespace

// The tab views stand in the middle of the record, between the display options and the margins;
// reading has to follow the same order.
void CPERT::Serialize(Archive::Archive &ar)
{
    SerializeBase(ar);
    if (ar.IsStoring()) {
        ar.WriteDouble(1.4);
        ar.WriteInt32(showBrackets);
        ar.WriteInt32(showCents);
        ar.WriteInt32(showPercentage);
        ar.WriteObjectList(tabViews.Raw());
        ar.WriteInt32(marginTop);
        ar.WriteInt32(marginLeft);
        ar.WriteInt32(marginBottom);
        ar.WriteInt32(marginRight);
        ar.WriteInt32(viewMode);
        return;
    }
    const double version = ReadVersion(ar, 1.4);
    // Records before 1.3 are read completely by LoadOldLayout, and the steps below do not run for
    // them.
    if (version < 1.3) {
        LoadOldLayout(ar, version);
        return;
    }
    showBrackets = ar.ReadInt32();
    showCents = ar.ReadInt32();
    showPercentage = ar.ReadInt32();
    ar.ReadObjectList(tabViews.Raw());
    marginTop = ar.ReadInt32();
    marginLeft = ar.ReadInt32();
    marginBottom = ar.ReadInt32();
    marginRight = ar.ReadInt32();
    // A 1.3 record ends before the view mode, which then becomes 2.
    viewMode = version >= 1.4 ? ar.ReadInt32() : 2;
    // The layout stores no tax mode: each tab view takes the mode its first year was last
    // converted to.
    for (const auto &tab : tabViews) {
        // Stays 1 (tax exclusive) when the tab view has no scenario, company or year to tell the
        // mode from; GetTaxMode answers the same for a missing tab view.
        tab->taxMode = 1;
        if (const CScenario *s = tab->scenarios.At(0)) {
            if (const CCompany *c = s->companies.At(0)) {
                if (const CYear *y = c->years.At(0))
                    tab->taxMode = y->displaySettings.taxExclusive ? 1 : 0;
            }
        }
    }
}

// Raises an error for a missing tab view, whereas the editing methods below report it by returning
// 1.
const CTabView &CPERT::GetTabView(int index) const
{
    const CTabView *tab = tabViews.At(index);
    if (!tab)
        throw ModelError(kNotFound);
    return *tab;
}

int CPERT::AddTabView(std::u16string_view tabName, int copyFrom)
{
    auto tab = std::make_unique<CTabView>();
    tab->name = TrimName(tabName);
    // When copyFrom finds no tab view, the new one starts without copied content. It joins the
    // list only after the copy has succeeded, so a failed copy leaves the workbook unchanged.
    if (const CTabView *source = tabViews.At(copyFrom)) {
        if (tab->CopyTabView(*source) != 0)
            return 1;
    }
    tabViews.Append(std::move(tab));
    return 0;
}

int CPERT::RenameTabView(int index, std::u16string_view tabName)
{
    CTabView *tab = tabViews.At(index);
    if (!tab)
        return 1;
    tab->name = TrimName(tabName);
    return 0;
}

int CPERT::MoveTabView(int a, int b)
{
    // For b, -1 is allowed as the place before the first tab view; a must exist.
    if (!tabViews.At(a) || (!tabViews.At(b) && b != -1))
        return 1;
    return tabViews.MoveAfter(a, b, true) ? 0 : 1;
}

int CPERT::RemoveTabView(int index)
{
    return tabViews.Remove(index) ? 0 : 1;
}

int CPERT::SetTabViewHidden(int index, bool flag)
{
    CTabView *tab = tabViews.At(index);
    if (!tab)
        return 1;
    tab->SetHidden(flag);
    return 0;
}

int CPERT::GetTaxMode(int tabView) const
{
    const CTabView *tab = tabViews.At(tabView);
    return tab ? tab->taxMode : 1;
}

// Follows index -1 through the first tab view and gives null as soon as a level is missing, which
// WorkbookTax passes on. Tax edits are made in all companies alike, so one of them can answer for
// the workbook.
const CCompany *CPERT::TaxCompany() const
{
    const CTabView *tab = tabViews.At(0);
    const CScenario *scenario = tab ? tab->FindScenario(-1) : nullptr;
    return scenario ? scenario->FindCompany(-1) : nullptr;
}

const CTaxSetup *CPERT::WorkbookTax() const
{
    const CCompany *company = TaxCompany();
    return company ? company->GetTaxSetup(0) : nullptr;
}

// The second function is the undo step for a tab view that already has the new scenario. It
// removes the last entry, so it relies on the addition having been made at the end of the list;
// the same holds for the other additions below.
int CPERT::AddScenario(std::u16string_view scenarioName, int32_t weighting, int copyFrom)
{
    return AddToAll(
        tabViews, [&](CTabView &t) { return t.AddScenario(scenarioName, weighting, copyFrom); },
        [](CTabView &t) { t.scenarios.RemoveLast(); });
}

int CPERT::EditScenario(int index, std::u16string_view scenarioName, int32_t weighting,
                        bool setWeighting)
{
    return ApplyToAll(tabViews, [&](CTabView &t) {
        return t.EditScenario(index, scenarioName, weighting, setWeighting);
    });
}

int CPERT::SetScenarioHidden(int index, bool flag)
{
    return ApplyToAll(tabViews, [&](CTabView &t) { return t.SetScenarioHidden(index, flag); });
}

int CPERT::MoveScenario(int a, int b)
{
    return ApplyToAll(tabViews, [&](CTabView &t) { return t.MoveScenario(a, b); });
}

int CPERT::RemoveScenario(int index)
{
    return ApplyToAll(tabViews, [&](CTabView &t) { return t.RemoveScenario(index); });
}

int CPERT::AddCompany(std::u16string_view companyName, double share, int copyFrom)
{
    // The scenarios of all tab views are gathered into one list first, so that a failure in a
    // later tab view can also be undone in the earlier ones.
    Targets<CScenario> scenarios;
    ForEachScenario([&](CScenario &s) { scenarios.Add(s); });
    return AddToAll(
        scenarios, [&](CScenario &s) { return s.AddCompany(companyName, share, copyFrom); },
        [](CScenario &s) { s.companies.RemoveLast(); });
}

int CPERT::EditCompany(int index, std::u16string_view companyName, double share, bool setShare)
{
    int failed = 0;
    // The call on the right of |= is made for each scenario, even after an earlier one has failed.
    // Nothing is undone: a result other than 0 can mean that some scenarios were changed and
    // others not. The other methods of this form behave alike.
    ForEachScenario(
        [&](CScenario &s) { failed |= s.EditCompany(index, companyName, share, setShare); });
    return failed;
}

int CPERT::SetCompanyHidden(int index, bool flag)
{
    int failed = 0;
    ForEachScenario([&](CScenario &s) { failed |= s.SetCompanyHidden(index, flag); });
    return failed;
}

int CPERT::MoveCompany(int a, int b)
{
    int failed = 0;
    ForEachScenario([&](CScenario &s) { failed |= s.MoveCompany(a, b); });
    return failed;
}

int CPERT::RemoveCompany(int index)
{
    int failed = 0;
    ForEachScenario([&](CScenario &s) { failed |= s.RemoveCompany(index); });
    return failed;
}

int CPERT::AddYear(int32_t label, int32_t start, int32_t count, int copyMode)
{
    Targets<CCompany> companies;
    ForEachCompany([&](CCompany &c) { companies.Add(c); });
    return AddToAll(
        companies, [&](CCompany &c) { return c.AddYear(label, start, count, copyMode); },
        [](CCompany &c) { c.years.RemoveLast(); });
}

int CPERT::RemoveYear(int index)
{
    int failed = 0;
    ForEachCompany([&](CCompany &c) { failed |= c.RemoveYear(index); });
    return failed;
}

int CPERT::AddItem(std::u16string_view itemName, int kind)
{
    Targets<CYear> years;
    ForEachYear([&](CYear &y) { years.Add(y); });
    return AddToAll(
        years, [&](CYear &y) { return y.AddItem(itemName, kind); },
        [kind](CYear &y) { y.RemoveLastItem(kind); });
}

// Must reach each year, because years are linked by position: a loan's closing balance goes to the
// item of the same kind and position in the next year. Removing an item from one year alone would
// send balances to the wrong item. Moves and merges run over the years for the same reason.
int CPERT::RemoveItem(int kind, int index)
{
    int failed = 0;
    ForEachYear([&](CYear &y) { failed |= y.RemoveItem(kind, index); });
    return failed;
}

int CPERT::EditItem(int kind, int index, std::u16string_view itemName, int taxIndex, int rateIndex,
                    int newKind)
{
    int failed = 0;
    ForEachYear([&](CYear &y) {
        failed |= y.EditItem(kind, index, itemName, taxIndex, rateIndex, newKind);
    });
    return failed;
}

int CPERT::MoveItem(int kind, int a, int b)
{
    int failed = 0;
    ForEachYear([&](CYear &y) { failed |= y.MoveItem(kind, a, b); });
    return failed;
}

int CPERT::MergeItems(int kind, int from, int into)
{
    int failed = 0;
    ForEachYear([&](CYear &y) { failed |= y.MergeItems(kind, from, into); });
    return failed;
}

int CPERT::ClearInputMonthAll(int month, bool actualSide)
{
    int failed = 0;
    ForEachYear([&](CYear &y) { failed |= y.ClearInputMonthAll(month, actualSide); });
    return failed;
}

int CPERT::CopyMonthAll(int year, int month, int sourceYear, int sourceMonth)
{
    int failed = 0;
    ForEachCompany([&](CCompany &c) {
        CYear *target = c.years.At(year);
        const CYear *source = c.years.At(sourceYear);
        // A company that lacks the target or the source year counts as a failure, but the
        // remaining companies are still copied.
        failed |= target && source ? target->CopyMonthAll(month, *source, sourceMonth) : 1;
    });
    return failed;
}

int CPERT::RemoveGraph(int index)
{
    int failed = 0;
    // Remove reports success as true, which is turned round here to the convention of 0 for
    // success.
    ForEachYear([&](CYear &y) { failed |= y.graphs.Remove(index) ? 0 : 1; });
    return failed;
}

int CPERT::AddTax(std::u16string_view taxName, int32_t periodStart, int32_t periodLength,
                  int32_t paymentDelay, bool compound)
{
    Targets<CCompany> companies;
    ForEachCompany([&](CCompany &c) { companies.Add(c); });
    return AddToAll(
        companies,
        [&](CCompany &c) {
            return c.AddTax(taxName, periodStart, periodLength, paymentDelay, compound);
        },
        [](CCompany &c) { c.RemoveLastTax(); });
}

int CPERT::EditTax(int index, std::u16string_view taxName, int32_t periodStart,
                   int32_t periodLength, int32_t paymentDelay, bool compound)
{
    int failed = 0;
    ForEachCompany([&](CCompany &c) {
        failed |= c.EditTax(index, taxName, periodStart, periodLength, paymentDelay, compound);
    });
    return failed;
}

int CPERT::RemoveTax(int index)
{
    int failed = 0;
    ForEachCompany([&](CCompany &c) { failed |= c.RemoveTax(index); });
    return failed;
}

int CPERT::MoveTax(int a, int b)
{
    int failed = 0;
    ForEachCompany([&](CCompany &c) { failed |= c.MoveTax(a, b); });
    return failed;
}

int CPERT::AddRate(int taxIndex, std::u16string_view code)
{
    Targets<CCompany> companies;
    ForEachCompany([&](CCompany &c) { companies.Add(c); });
    // The undo step uses the tax setup without testing it for null, so it may run only for
    // companies where the addition succeeded and the setup therefore exists.
    return AddToAll(
        companies, [&](CCompany &c) { return c.AddRate(taxIndex, code); },
        [taxIndex](CCompany &c) { c.GetTaxSetup(taxIndex)->rates.RemoveLast(); });
}

int CPERT::RemoveRate(int taxIndex, int rateIndex)
{
    int failed = 0;
    ForEachCompany([&](CCompany &c) { failed |= c.RemoveRate(taxIndex, rateIndex); });
    return failed;
}

int CPERT::AddSubRate(int taxIndex, int rateIndex, int32_t year, int32_t month, int64_t rate)
{
    Targets<CCompany> companies;
    ForEachCompany([&](CCompany &c) { companies.Add(c); });
    // The undo step goes through the same setup and rate as the addition, so both indices must
    // still name the same entries when it runs.
    return AddToAll(
        companies,
        [&](CCompany &c) { return c.AddSubRate(taxIndex, rateIndex, year, month, rate); },
        [&](CCompany &c) { c.GetTaxSetup(taxIndex)->GetRate(rateIndex)->subRates.RemoveLast(); });
}

int CPERT::ReplaceRate(int taxIndex, int rateIndex, const CTaxRate &source)
{
    int failed = 0;
    ForEachCompany([&](CCompany &c) { failed |= c.ReplaceRate(taxIndex, rateIndex, source); });
    return failed;
}

int CPERT::AddRateCopy(int taxIndex, const CTaxRate &source)
{
    Targets<CCompany> companies;
    ForEachCompany([&](CCompany &c) { companies.Add(c); });
    return AddToAll(
        companies, [&](CCompany &c) { return c.AddRateCopy(taxIndex, source); },
        [taxIndex](CCompany &c) { c.GetTaxSetup(taxIndex)->rates.RemoveLast(); });
}

int CPERT::CopyTaxSetup(int taxIndex, const CTaxSetup &source)
{
    int failed = 0;
    ForEachCompany([&](CCompany &c) { failed |= c.CopyTaxSetup(taxIndex, source); });
    return failed;
}

// Mode 1 is tax exclusive and 0 tax inclusive; another value returns 1 without touching anything.
int CPERT::SetTaxMode(int mode)
{
    if (mode != 0 && mode != 1)
        return 1;
    const bool toExclusive = mode == 1;
    int failed = 0;
    for (const auto &tab : tabViews) {
        // A tab view already in the wanted mode is passed over, since converting its figures a
        // second time would change them again.
        if (tab->taxMode == mode)
            continue;
        tab->ForEachCompany([&](CCompany &company) {
            for (const auto &year : company.years) {
                for (auto &list : year->items) {
                    // The items are converted before the year's flag is switched, so
                    // ConvertTaxMode still sees the flag as it was.
                    for (const auto &item : list)
                        failed |= item->ConvertTaxMode(toExclusive, company, *year);
                }
                // Also in a year without ordinary items: a reload derives the mode from it.
                year->displaySettings.taxExclusive = toExclusive;
            }
        });
        tab->taxMode = mode;
    }
    return failed;
}

// Asks only the first tab view, which can stand for the others because scenarios are added and
// removed in all of them together. The counts below rest on the same rule, and each gives 0 when a
// level on the way is missing.
int CPERT::ScenarioCount() const
{
    const CTabView *tab = tabViews.At(0);
    return tab ? tab->ScenarioCount() : 0;
}

int CPERT::CompanyCount() const
{
    const CTabView *tab = tabViews.At(0);
    const CScenario *scenario = tab ? tab->FindScenario(-1) : nullptr;
    return scenario ? scenario->CompanyCount() : 0;
}

int CPERT::YearCount() const
{
    const CTabView *tab = tabViews.At(0);
    const CScenario *scenario = tab ? tab->FindScenario(-1) : nullptr;
    const CCompany *company = scenario ? scenario->FindCompany(-1) : nullptr;
    return company ? company->YearCount() : 0;
}

int CPERT::ItemCount(int kind) const
{
    const CTabView *tab = tabViews.At(0);
    const CScenario *scenario = tab ? tab->FindScenario(-1) : nullptr;
    const CCompany *company = scenario ? scenario->FindCompany(-1) : nullptr;
    const CYear *year = company ? company->years.At(0) : nullptr;
    return year ? year->ItemCount(kind) : 0;
}

// Walks down from the tab view and returns the object at which the address stops. Parts below a
// gap are ignored: with a tab view and a year but no scenario, the result is the tab view.
const CBase &CPERT::ResolveAddress(const ModelAddress &address) const
{
    constexpr int32_t none = ModelAddress::kNotGiven;
    if (address.tabView == none)
        throw ModelError(kNotFound);
    const CTabView &tab = GetTabView(address.tabView);
    if (address.scenario == none)
        return tab;
    const CScenario &scenario = tab.GetScenario(address.scenario);
    if (address.company == none)
        return scenario;
    const CCompany &company = scenario.GetCompany(address.company);
    int yearIndex = address.year;
    if (yearIndex == none) {
        if (address.graph == none)
            return company;
        // A graph given without a year is looked up in the first year.
        yearIndex = 0;
    }
    const CYear &year = company.GetYear(yearIndex);
    // A kind or an item takes precedence over a graph when the address has both.
    if (address.kind != none || address.item != none)
        return year.GetItem(address.kind, address.item);
    if (address.graph == none)
        return year;
    return year.GetGraph(address.graph);
}

// Here the parts of the address are not a path, as they are in ResolveAddress. Each part given is
// a removal of its own throughout the workbook: scenario 2 with company 1 removes scenario 2 and
// then company 1 from the scenarios that remain. A failing step raises an error, and the removals
// made before it stand.
void CPERT::Remove(const ModelAddress &address)
{
    constexpr int32_t none = ModelAddress::kNotGiven;
    auto check = [](int failed) {
        if (failed)
            throw ModelError(kRemoveFailed);
    };
    if (address.tabView != none) {
        check(RemoveTabView(address.tabView));
        // A tab view left on its own is hidden; scenarios and companies are treated likewise
        // below.
        if (tabViews.Count() == 1)
            tabViews.At(0)->SetHidden(true);
    }
    if (address.scenario != none) {
        check(RemoveScenario(address.scenario));
        if (ScenarioCount() == 1) {
            // Each tab view is taken to have exactly one scenario now, as counted in the first, so
            // At(0) is used without a null test.
            for (const auto &tab : tabViews)
                tab->scenarios.At(0)->SetHidden(true);
        }
    }
    if (address.company != none) {
        check(RemoveCompany(address.company));
        if (CompanyCount() == 1)
            ForEachScenario([](CScenario &s) { s.companies.At(0)->SetHidden(true); });
    }
    if (address.year != none)
        check(RemoveYear(address.year));
    if (address.kind != none || address.item != none)
        check(RemoveItem(address.kind, address.item));
    if (address.graph != none)
        check(RemoveGraph(address.graph));
}

// Calculates all tab views whether or not changes were marked, which settles the pending ones as
// well.
void CPERT::Recalculate()
{
    for (const auto &tab : tabViews)
        RecalculateTabView(*tab);
    m_pending = {false, {}};
    m_changeSerial = NewSerial();
}

// The counter is shared by all workbooks of the process and is atomic, so two calls never get the
// same number, even from different threads. The first number is 1, so 0 can stand for no serial.
uint64_t CPERT::NewSerial()
{
    static std::atomic<uint64_t> last{0};
    return ++last;
}

void CPERT::MarkChanged()
{
    // A change to everything covers the single companies, so their list is emptied.
    m_pending = {true, {}};
    m_changeSerial = NewSerial();
}

// Notes the company by its position (tab view, scenario, company), not by address. A move or
// removal before the next recalculation would make the position name another company, so such
// edits need the MarkChanged without arguments.
void CPERT::MarkChanged(const CCompany &company)
{
    m_changeSerial = NewSerial();
    if (m_pending.everything)
        return;
    for (int t = 0; t < TabViewCount(); ++t) {
        const CTabView &tab = *tabViews.At(t);
        // The search starts at -1 because FindScenario and FindCompany also accept that index, and
        // the company may be the one found there.
        for (int s = -1; s < tab.ScenarioCount(); ++s) {
            const CScenario *scenario = tab.FindScenario(s);
            for (int c = -1; scenario && c < scenario->CompanyCount(); ++c) {
                if (scenario->FindCompany(c) != &company)
                    continue;
                const std::array<int, 3> at = {t, s, c};
                // A company edited several times is entered once, so it is not handed over for
                // calculation repeatedly.
                if (std::find(m_pending.companies.begin(), m_pending.companies.end(), at)
                    == m_pending.companies.end())
                    m_pending.companies.push_back(at);
                return;
            }
        }
    }
    // A company that is not found in the tree has no position to note, so everything is marked
    // instead.
    m_pending = {true, {}};
}

// Returns false and keeps the change serial when nothing is pending, so a caller can tell whether
// figures may have changed.
bool CPERT::RecalculateChanges(int threads)
{
    if (!ChangesPending())
        return false;
    if (m_pending.everything) {
        for (const auto &tab : tabViews)
            RecalculateTabView(*tab, threads);
    } else {
        // Groups the noted companies by tab view: {0,1,2}, {2,0,0} and {0,3,1} give one call for
        // tab view 0 with {1,2} and {3,1}, none for tab view 1 and one for tab view 2 with {0,0}.
        for (int t = 0; t < TabViewCount(); ++t) {
            std::vector<std::array<int, 2>> changed;
            for (const auto &[tab, scenario, company] : m_pending.companies) {
                if (tab == t)
                    changed.push_back({scenario, company});
            }
            if (!changed.empty())
                RecalculateCompanies(*tabViews.At(t), changed, threads);
        }
    }
    // Cleared only after the calculations, so an exception from one of them leaves the changes
    // pending.
    m_pending = {false, {}};
    m_changeSerial = NewSerial();
    return true;
}

// Sets the marks to 0 from the workbook down to sub rates, graphs and items. A new kind of object
// with a mark of its own needs a loop here, or its old mark would remain.
void CPERT::ResetPrintMarks()
{
    printMark = 0;
    for (const auto &tab : tabViews) {
        tab->printMark = 0;
        for (const auto &scenario : tab->scenarios) {
            scenario->printMark = 0;
            for (const auto &company : scenario->companies) {
                company->printMark = 0;
                for (const auto &setup : company->taxSetups) {
                    setup->printMark = 0;
                    for (const auto &rate : setup->rates) {
                        rate->printMark = 0;
                        for (const auto &sub : rate->subRates)
                            sub->printMark = 0;
                    }
                }
                for (const auto &year : company->years) {
                    year->printMark = 0;
                    for (const auto &graph : year->graphs)
                        graph->printMark = 0;
                    for (auto &list : year->items) {
                        for (const auto &item : list)
                            item->printMark = 0;
                    }
                }
            }
        }
    }
}

} // namespace Database

// The whole recalculation on one thread, the steps every recalculation shares, and the choice
// between the serial and the parallel path.
#include "recalc.h"

#include "recalcsteps.h"

#include "items.h"
#include "modelerror.h"
#include "money.h"
#include "parallelfor.h"
#include "workbook.h"
#include "workerthreads.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>
#include <vector>

namespace Database {

using namespace RecalcSteps;

namespace {

using Item::CItem;

// The eighteen total lines of a year, looked up once.
struct Totals
{
    // Not owned: the items belong to the year, so a Totals must not outlive it or a change to its
    // list of total lines.
    std::array<CItem *, Item::kTotalLineCount> line{};

    // Throws on the first missing line, so the other methods can use all eighteen pointers without
    // a test.
    explicit Totals(CYear &year)
    {
        for (int i = 0; i < Item::kTotalLineCount; ++i) {
            line[size_t(i)] = year.GetTotalLine(i);
            if (!line[size_t(i)])
                throw ModelError(kNotFound);
        }
    }
    CItem &operator[](int i) const { return *line[size_t(i)]; }

    void Clear() const
    {
        for (CItem *t : line) {
            t->expected.fill(0);
            t->actual.fill(0);
            t->percentage.fill(0);
        }
    }

    // Derives the six subtotal lines from the accumulated ones, in this order because each builds
    // on those above. Income 1000, direct costs 400, expenses 300, interest 50 and other income 20
    // give 600, 300, 250 and 270. The lines are assigned, not added to, so the method can be run
    // again after an input has changed.
    void Subtotals() const
    {
        using namespace Item;
        for (int m = 0; m < 12; ++m) {
            for (auto side : {&CItem::expected, &CItem::actual}) {
                using Money::WrapAdd;
                using Money::WrapSub;
                auto v = [&](int i) -> int64_t & { return ((*this)[i].*side)[size_t(m)]; };
                v(kTotalGrossSurplus) = WrapSub(v(kTotalIncome), v(kTotalDirectCosts));
                v(kTotalNetBeforeInterest) = WrapSub(v(kTotalGrossSurplus), v(kTotalExpenses));
                v(kTotalNetBeforeOtherIncome) =
                    WrapSub(v(kTotalNetBeforeInterest), v(kTotalInterest));
                v(kTotalNetSurplus) = WrapAdd(v(kTotalNetBeforeOtherIncome), v(kTotalOtherIncome));
                v(kTotalNetMovementBeforeTax) =
                    WrapSub(WrapSub(WrapAdd(v(kTotalNetSurplus), v(kTotalCapitalReceipts)),
                                    v(kTotalCapitalExpenses)),
                            v(kTotalCapitalPayments));
                // Tax is added, not subtracted: the tax line has to carry its own sign.
                v(kTotalNetCashMovement) = WrapAdd(v(kTotalNetMovementBeforeTax), v(kTotalTax));
            }
        }
    }
};

// The total line each ordinary kind accumulates into.
constexpr std::array<int, 7> kAccumulationLine = {
    Item::kTotalIncome,          Item::kTotalDirectCosts,     Item::kTotalExpenses,
    Item::kTotalOtherIncome,     Item::kTotalCapitalReceipts, Item::kTotalCapitalExpenses,
    Item::kTotalCapitalPayments,
};

} // namespace

namespace RecalcSteps {

using Item::CItem;

// Turns a missing company or year into a ModelError, which ends the serial recalculation in
// RecalculateTabView.
CYear &YearAt(CCompany *company, int k)
{
    CYear *year = company ? company->years.At(k) : nullptr;
    if (!year)
        throw ModelError(kNotFound);
    return *year;
}

void ClearIncome(CYear &year)
{
    year.incomeExpected = 0;
    year.incomeActual = 0;
}

// k is the year's position in its company; the items are told whether it is the first. The second
// argument is true for consolidation targets, while ResetCompany passes false for ordinary
// companies.
void ClearItems(CYear &year, int kind, int k)
{
    for (const auto &item : year.items[size_t(kind)])
        item->ResetForRecalculation(k == 0, true);
}

// Covers exactly what Consolidate adds up: the income figures and the kinds up to the total lines.
// Notes are left alone.
void ClearTarget(CYear &year, int k)
{
    ClearIncome(year);
    for (int kind = 0; kind <= Item::kTotal; ++kind)
        ClearItems(year, kind, k);
}

// Calculates one year of an ordinary company. The year must have been reset beforehand. previous
// and next are null at the ends of the list; next is handed on writable to the tax, loan and bank
// steps, so the years are run in ascending order.
void CalculateYear(bool taxExclusive, const CCompany &company, CYear &year, const CYear *previous,
                   CYear *next)
{
    const Totals totals(year);
    // The items accumulate into these lines, and ResetCompany stops short of them, so they are
    // zeroed here.
    totals.Clear();
    const Item::YearTaxRates rates(company, year);
    CItem *income = &totals[Item::kTotalIncome];

    // Income has to come first: its line is passed to each later item as the base for percentages
    // of income, and must be complete by then. The loop also relies on kinds 0 to 6 matching the
    // positions in kAccumulationLine.
    for (int kind = Item::kIncome; kind <= Item::kCapitalPayment; ++kind) {
        CItem *accumulation = &totals[kAccumulationLine[size_t(kind)]];
        auto &list = year.items[size_t(kind)];
        const auto *previousList = previous ? &previous->items[size_t(kind)] : nullptr;
        for (int i = 0; i < list.Count(); ++i) {
            auto *item = ItemCast<CItem>(list.At(i));
            if (!item)
                continue;
            // An item's counterpart in the previous year is the one at the same position, so the
            // lists of neighbouring years have to keep the same order.
            item->Calculate(taxExclusive, company, year, income, accumulation,
                            previousList ? previousList->At(i) : nullptr, &rates);
        }
        // Done as soon as the Income line is complete, so that the later kinds and the taxes find
        // the year's income ready. Forecast and actual months are admitted by separate tests: with
        // 100 expected in each month and only three forecast months admitted, incomeExpected is
        // 300.
        if (kind == Item::kIncome) {
            year.incomeExpected = 0;
            year.incomeActual = 0;
            for (int m = 0; m < 12; ++m) {
                if (year.displaySettings.ForecastAdmitted(m))
                    year.incomeExpected =
                        Money::WrapAdd(year.incomeExpected, income->expected[size_t(m)]);
                if (year.displaySettings.ActualAdmitted(m))
                    year.incomeActual =
                        Money::WrapAdd(year.incomeActual, income->actual[size_t(m)]);
            }
        }
    }

    // Summary t belongs to the company's tax setup t and to summary t of the next year; the
    // position is the only link between them.
    auto &taxes = year.items[Item::kTax];
    for (int t = 0; t < taxes.Count(); ++t) {
        if (auto *summary = Item::ItemCast<Item::CTaxSum>(taxes.At(t)))
            summary->Calculate(taxExclusive, year, company.GetTaxSetup(t),
                               next ? next->GetTaxSum(t) : nullptr, &totals[Item::kTotalTax]);
    }

    for (int kind : {Item::kInvestment, Item::kLoan}) {
        auto &list = year.items[size_t(kind)];
        if (list.Empty())
            continue;
        // Looked up once for the whole list, and only when there is something to calculate.
        const Item::LoanTotals lines = Item::CLoan::TotalsOf(year, kind);
        auto *nextList = next ? &next->items[size_t(kind)] : nullptr;
        for (int i = 0; i < list.Count(); ++i) {
            if (auto *loan = Item::ItemCast<Item::CLoan>(list.At(i)))
                loan->Calculate(year, nextList ? nextList->At(i) : nullptr, lines);
        }
    }

    // Without this first pass the subtotals would still be the zeros left by Clear when the bank
    // is calculated.
    totals.Subtotals();
    if (Item::CBank *bank = year.GetBank())
        bank->Calculate(year, next, Item::CBank::TotalsOf(year));
    // Again, now that the bank's interest is in the Interest and Other Income lines.
    totals.Subtotals();
}

// The product is cut toward zero before it is added: 1005 at a factor of 0.25 adds 251. Each
// company's fraction is therefore dropped separately.
void AddIncome(CYear &target, const CYear &year, double factor)
{
    target.incomeExpected = Money::WrapAdd(target.incomeExpected,
                                           Money::Truncate(double(year.incomeExpected) * factor));
    target.incomeActual =
        Money::WrapAdd(target.incomeActual, Money::Truncate(double(year.incomeActual) * factor));
}

void AddIncome(const CYear &year, const Targets &to)
{
    AddIncome(*to.d, year, to.toD.incomeFactor);
    AddIncome(*to.c, year, to.toC.incomeFactor);
    AddIncome(*to.b, year, to.toB.incomeFactor);
}

// Item by item across the three targets, so that a missing target item leaves the same partial
// figures wherever it is.
void AddItems(const CYear &year, int kind, const Targets &to)
{
    // Source and target items are matched by kind and position, so the target's lists must be at
    // least as long as the source's. Holds tests this for the parallel path.
    auto &list = year.items[size_t(kind)];
    for (int i = 0; i < list.Count(); ++i) {
        const Item::CBaseItem &v = *list.At(i);
        to.d->GetItem(kind, i).Accumulate(v, to.toD.a, to.toD.b, to.toD.mode);
        to.c->GetItem(kind, i).Accumulate(v, to.toC.a, to.toC.b, to.toC.mode);
        to.b->GetItem(kind, i).Accumulate(v, to.toB.a, to.toB.b, to.toB.mode);
    }
}

// Adds one ordinary company's year into its three consolidation targets.
void Consolidate(const CYear &year, const Targets &to)
{
    // Total lines are added up like items instead of being derived again from the target's own
    // items.
    AddIncome(year, to);
    for (int kind = 0; kind <= Item::kTotal; ++kind)
        AddItems(year, kind, to);
}

// Must run once per recalculation, after the last addition, as a second run would divide by ten
// again. Rounded as in Item::ScaleMonths, 1234 becomes 123 and 1236 becomes 124.
void ScaleItems(CYear &year, int kind)
{
    for (const auto &item : year.items[size_t(kind)])
        item->Scale(0.1);
}

// Null is accepted because TargetCompanies passes on lookups that found nothing. The years' income
// figures are not scaled, only their items.
void ScaleCompany(CCompany *company)
{
    if (!company)
        return;
    for (const auto &year : company->years) {
        for (int kind = 0; kind <= Item::kTotal; ++kind)
            ScaleItems(*year, kind);
    }
}

// Every consolidation target company, each once: they are scaled when all is added up.
std::vector<CCompany *> TargetCompanies(CTabView &tab)
{
    // With two scenarios and three companies in the consolidated scenario this gives 1 + 3 + 2 = 6
    // entries. A company listed twice would be scaled twice.
    std::vector<CCompany *> targets;
    if (CScenario *consolidated = tab.FindScenario(-1)) {
        targets.push_back(consolidated->FindCompany(-1));
        for (int c = 0; c < consolidated->CompanyCount(); ++c)
            targets.push_back(consolidated->FindCompany(c));
    }
    for (int s = 0; s < tab.ScenarioCount(); ++s)
        targets.push_back(tab.FindScenario(s)->FindCompany(-1));
    return targets;
}

// The weighting of every scenario: all weightings 0 would divide by zero, and every scenario
// then weighs nothing.
std::vector<double> ScenarioWeights(const CTabView &tab)
{
    // Each weighting becomes a share of their sum: 1 and 3 give 0.25 and 0.75.
    int64_t weights = 0;
    for (int s = 0; s < tab.ScenarioCount(); ++s)
        weights += tab.FindScenario(s)->weighting;
    std::vector<double> w;
    for (int s = 0; s < tab.ScenarioCount(); ++s)
        w.push_back(weights == 0 ? 0.0 : double(tab.FindScenario(s)->weighting) / double(weights));
    return w;
}

// Stops at the loans; the total lines are cleared by CalculateYear itself.
void ResetCompany(CCompany &company)
{
    for (int k = 0; k < company.years.Count(); ++k) {
        CYear &year = *company.years.At(k);
        year.incomeExpected = 0;
        year.incomeActual = 0;
        for (int kind = 0; kind <= Item::kLoan; ++kind) {
            for (const auto &item : year.items[size_t(kind)])
                item->ResetForRecalculation(k == 0, false);
        }
    }
}

// Clears a single part of what ClearTarget clears as a whole: the income figures for kIncomePart,
// otherwise the item list whose kind is the part's number.
void ClearPart(CYear &year, int part, int k)
{
    if (part == kIncomePart)
        ClearIncome(year);
    else
        ClearItems(year, part, k);
}

} // namespace RecalcSteps

namespace {

// The serial path: each company is reset, its years are calculated in order, and each year is
// added to its targets right away. A ModelError on the way leaves the targets partly summed and
// not yet scaled.
void Recalculate(CTabView &tab)
{
    const std::vector<double> weights = ScenarioWeights(tab);
    const bool taxExclusive = tab.taxMode == 1;
    CScenario *consolidated = tab.FindScenario(-1);

    for (int s = 0; s < tab.ScenarioCount(); ++s) {
        CScenario &scenario = *tab.FindScenario(s);
        const double w = weights[size_t(s)];
        for (int c = 0; c < scenario.CompanyCount(); ++c) {
            CCompany &company = *scenario.FindCompany(c);
            const double f = company.share;
            // All years are reset before the first is calculated, because calculating a year also
            // gets write access to the next one.
            ResetCompany(company);
            for (int k = 0; k < company.years.Count(); ++k) {
                CYear &year = *company.years.At(k);
                CalculateYear(taxExclusive, company, year, company.years.At(k - 1),
                              company.years.At(k + 1));

                // The three targets of a year: d is the consolidated company of the consolidated
                // scenario, b the consolidated company of this scenario, and cc company c of the
                // consolidated scenario.
                CYear &d = YearAt(consolidated ? consolidated->FindCompany(-1) : nullptr, k);
                CYear &b = YearAt(scenario.FindCompany(-1), k);
                CYear &cc = YearAt(consolidated ? consolidated->FindCompany(c) : nullptr, k);
                // Each target is cleared only with its first contributor: d with the very first
                // company, b with the first company of each scenario, cc during the first
                // scenario. Clearing later would wipe out what earlier companies have added.
                if (s == 0 && c == 0)
                    ClearTarget(d, k);
                if (c == 0)
                    ClearTarget(b, k);
                if (s == 0)
                    ClearTarget(cc, k);
                Consolidate(year, TargetsOf(d, b, cc, w, f, s == 0));
            }
        }
    }

    // Only now are the sums complete, since d and cc collect from all scenarios.
    for (CCompany *company : TargetCompanies(tab))
        ScaleCompany(company);
}

// Ordinary items × years a thread needs, about 0.2 ms of work, to save more than it costs to
// start.
constexpr int64_t kWorkPerThread = 1000;

// Measures the work by counting the items of every year in the ordinary scenarios; the
// consolidated targets are not counted.
int64_t OrdinaryItemYears(const CTabView &tab)
{
    int64_t work = 0;
    for (int s = 0; s < tab.ScenarioCount(); ++s) {
        const CScenario &scenario = *tab.FindScenario(s);
        for (int c = 0; c < scenario.CompanyCount(); ++c) {
            for (const auto &year : scenario.FindCompany(c)->years) {
                for (int kind = 0; kind <= Item::kLoan; ++kind)
                    work += year->items[size_t(kind)].Count();
            }
        }
    }
    return work;
}

// Tests the condition on which the Totals constructor throws, but answers instead of raising an
// error.
bool HasTotalLines(const CYear &year)
{
    for (int i = 0; i < Item::kTotalLineCount; ++i) {
        if (!year.GetTotalLine(i))
            return false;
    }
    return true;
}

// A target year can take every item of the source year.
bool Holds(const CCompany *target, int k, const CYear &source)
{
    // A missing company or year fails. Longer lists in the target are accepted, as AddItems only
    // walks the source's positions.
    const CYear *year = target ? target->years.At(k) : nullptr;
    if (!year)
        return false;
    for (int kind = 0; kind <= Item::kTotal; ++kind) {
        if (year->items[size_t(kind)].Count() < source.items[size_t(kind)].Count())
            return false;
    }
    return true;
}

} // namespace

// s and c must be valid positions, as the lookups of the scenario and the company are not tested.
// The targets are the same three that Recalculate adds to; any of them may be null, which Holds
// reports as unsound once the company has a year.
bool RecalcSteps::CompanyIsSound(const CTabView &tab, int s, int c)
{
    const CScenario *consolidated = tab.FindScenario(-1);
    const CScenario &scenario = *tab.FindScenario(s);
    const CCompany *targets[] = {
        consolidated ? consolidated->FindCompany(-1) : nullptr,
        scenario.FindCompany(-1),
        consolidated ? consolidated->FindCompany(c) : nullptr,
    };
    const CCompany &company = *scenario.FindCompany(c);
    for (int k = 0; k < company.years.Count(); ++k) {
        if (!HasTotalLines(*company.years.At(k)))
            return false;
        for (const CCompany *target : targets) {
            if (!Holds(target, k, *company.years.At(k)))
                return false;
        }
    }
    return true;
}

// Checked before any figure is touched, so that the parallel path is not begun on a structure
// where a lookup would fail halfway.
bool RecalculationIsSound(const CTabView &tab)
{
    bool sound = true;
    tab.ForEachYear([&](const CYear &year) { sound = sound && HasTotalLines(year); });
    if (!sound)
        return false;
    for (int s = 0; s < tab.ScenarioCount(); ++s) {
        for (int c = 0; c < tab.FindScenario(s)->CompanyCount(); ++c) {
            if (!CompanyIsSound(tab, s, c))
                return false;
        }
    }
    return true;
}

void RecalculateTabView(CTabView &tab, int threads)
{
    // Figures computed for the whole tab view are no longer those the digests describe, and
    // the shape may have changed since it was last looked at.
    ForgetDigests(tab);
    tab.recalcShape = CTabView::Shape::Unknown;
    // Zero or less lets the amount of work decide: 3500 item-years ask for 3 threads, limited by
    // WorkerThreads(), and 800 give 0, raised to 1, which means the serial path.
    if (threads <= 0) {
        threads =
            int(std::clamp<int64_t>(OrdinaryItemYears(tab) / kWorkPerThread, 1, WorkerThreads()));
    }
    try {
        // An unsound tab view takes the serial path whatever the thread count, since that one
        // stops at the damage in a fixed order.
        if (threads > 1 && RecalculationIsSound(tab)) {
            RecalculateInParallel(tab, threads);
        } else {
            Recalculate(tab);
            // Reached only when the serial path has run to its end; after a ModelError the digests
            // stay forgotten, so partial figures are not taken for finished ones.
            for (int s = 0; s < tab.ScenarioCount(); ++s) {
                for (int c = 0; c < tab.FindScenario(s)->CompanyCount(); ++c)
                    RememberDigests(*tab.FindScenario(s)->FindCompany(c));
            }
        }
    } catch (const ModelError &) {
        // A damaged structure ends the computation; what was computed so far stays.
    }
}

} // namespace Database

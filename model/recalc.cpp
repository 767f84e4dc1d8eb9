#include "recalc.h"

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

namespace {

using Item::CItem;

// The eighteen total lines of a year, looked up once.
struct Totals
{
    std::array<CItem *, Item::kTotalLineCount> line{};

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

void ClearItems(CYear &year, int kind, int k)
{
    for (const auto &item : year.items[size_t(kind)])
        item->ResetForRecalculation(k == 0, true);
}

void ClearTarget(CYear &year, int k)
{
    ClearIncome(year);
    for (int kind = 0; kind <= Item::kTotal; ++kind)
        ClearItems(year, kind, k);
}

void CalculateYear(bool taxExclusive, const CCompany &company, CYear &year, const CYear *previous,
                   CYear *next)
{
    const Totals totals(year);
    totals.Clear();
    const Item::YearTaxRates rates(company, year);
    CItem *income = &totals[Item::kTotalIncome];

    for (int kind = Item::kIncome; kind <= Item::kCapitalPayment; ++kind) {
        CItem *accumulation = &totals[kAccumulationLine[size_t(kind)]];
        auto &list = year.items[size_t(kind)];
        const auto *previousList = previous ? &previous->items[size_t(kind)] : nullptr;
        for (int i = 0; i < list.Count(); ++i) {
            auto *item = ItemCast<CItem>(list.At(i));
            if (!item)
                continue;
            item->Calculate(taxExclusive, company, year, income, accumulation,
                            previousList ? previousList->At(i) : nullptr, &rates);
        }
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
        const Item::LoanTotals lines = Item::CLoan::TotalsOf(year, kind);
        auto *nextList = next ? &next->items[size_t(kind)] : nullptr;
        for (int i = 0; i < list.Count(); ++i) {
            if (auto *loan = Item::ItemCast<Item::CLoan>(list.At(i)))
                loan->Calculate(year, nextList ? nextList->At(i) : nullptr, lines);
        }
    }

    totals.Subtotals();
    if (Item::CBank *bank = year.GetBank())
        bank->Calculate(year, next, Item::CBank::TotalsOf(year));
    // Again, now that the bank's interest is in the Interest and Other Income lines.
    totals.Subtotals();
}

// How a source year is added into one consolidation target: each item by
// Accumulate(item, a, b, mode), the year's income figures as trunc(income × incomeFactor).
struct Factors
{
    double a;
    double b;
    int mode;
    double incomeFactor;
};

// The consolidated scenario's consolidated company: every company by its scenario's weighting
// and its share.
Factors IntoOverallTotal(double w, double f)
{
    return {10.0 * f, w, 2, w * f};
}

// A scenario's consolidated company: its companies by their shares, actuals at full weight.
Factors IntoScenarioTotal(double f)
{
    return {10.0 * f, 1.0, 1, f};
}

// The consolidated scenario's company c: company c of every scenario by the scenario's
// weighting; the actuals are the first scenario's.
Factors IntoCompanyTotal(double w, bool firstScenario)
{
    return {10.0, w, firstScenario ? 1 : 0, w};
}

// The three consolidation targets of an ordinary company's year, with the factors of each.
struct Targets
{
    CYear *d; // the consolidated scenario's consolidated company
    CYear *b; // the scenario's consolidated company
    CYear *c; // the consolidated scenario's company
    Factors toD;
    Factors toB;
    Factors toC;
};

Targets TargetsOf(CYear &d, CYear &b, CYear &c, double w, double f, bool firstScenario)
{
    return {&d,
            &b,
            &c,
            IntoOverallTotal(w, f),
            IntoScenarioTotal(f),
            IntoCompanyTotal(w, firstScenario)};
}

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
    AddIncome(year, to);
    for (int kind = 0; kind <= Item::kTotal; ++kind)
        AddItems(year, kind, to);
}

void ScaleItems(CYear &year, int kind)
{
    for (const auto &item : year.items[size_t(kind)])
        item->Scale(0.1);
}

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
    int64_t weights = 0;
    for (int s = 0; s < tab.ScenarioCount(); ++s)
        weights += tab.FindScenario(s)->weighting;
    std::vector<double> w;
    for (int s = 0; s < tab.ScenarioCount(); ++s)
        w.push_back(weights == 0 ? 0.0 : double(tab.FindScenario(s)->weighting) / double(weights));
    return w;
}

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
            ResetCompany(company);
            for (int k = 0; k < company.years.Count(); ++k) {
                CYear &year = *company.years.At(k);
                CalculateYear(taxExclusive, company, year, company.years.At(k - 1),
                              company.years.At(k + 1));

                CYear &d = YearAt(consolidated ? consolidated->FindCompany(-1) : nullptr, k);
                CYear &b = YearAt(scenario.FindCompany(-1), k);
                CYear &cc = YearAt(consolidated ? consolidated->FindCompany(c) : nullptr, k);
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

    for (CCompany *company : TargetCompanies(tab))
        ScaleCompany(company);
}

// Ordinary items × years a thread needs, about 0.2 ms of work, to save more than it costs to
// start.
constexpr int64_t kWorkPerThread = 1000;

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
    const CYear *year = target ? target->years.At(k) : nullptr;
    if (!year)
        return false;
    for (int kind = 0; kind <= Item::kTotal; ++kind) {
        if (year->items[size_t(kind)].Count() < source.items[size_t(kind)].Count())
            return false;
    }
    return true;
}

// The parts of a year that consolidation adds into independently: each item list, and the
// income figures.
constexpr int kIncomePart = Item::kTotal + 1;
constexpr int kPartCount = Item::kTotal + 2;

void ClearPart(CYear &year, int part, int k)
{
    if (part == kIncomePart)
        ClearIncome(year);
    else
        ClearItems(year, part, k);
}

// An ordinary company's year in the consolidation of the parallel path, with what the serial
// order clears just before adding it.
struct Contribution
{
    const CYear *year;
    Targets to;
    bool clearD;
    bool clearB;
    bool clearC;
};

// The serial computation rearranged so that no two threads write the same figures. First each
// company is calculated on its own: a year's calculation writes only into that year and the
// company's next one, and reads the year before. Then the consolidation, cut by year and by
// item list, the pieces the targets' figures fall into: each piece replays the serial order
// over its sources, clearing included, so that every sum adds the same numbers in the same
// order, and scales its figures once they are complete. Only for a tab view that
// RecalculationIsSound accepts: this must not stop half way, where the serial order would not.
void RememberDigests(CCompany &company);

void RecalculateInParallel(CTabView &tab, int threads)
{
    const std::vector<double> weights = ScenarioWeights(tab);
    const bool taxExclusive = tab.taxMode == 1;
    CScenario *consolidated = tab.FindScenario(-1);

    std::vector<CCompany *> targets;
    int yearCount = 0;
    for (CCompany *company : TargetCompanies(tab)) {
        if (company) {
            targets.push_back(company);
            yearCount = std::max(yearCount, company->years.Count());
        }
    }

    std::vector<CCompany *> companies;
    std::vector<std::vector<Contribution>> byYear;
    byYear.resize(size_t(yearCount));
    for (int s = 0; s < tab.ScenarioCount(); ++s) {
        CScenario &scenario = *tab.FindScenario(s);
        for (int c = 0; c < scenario.CompanyCount(); ++c) {
            CCompany &company = *scenario.FindCompany(c);
            companies.push_back(&company);
            for (int k = 0; k < company.years.Count(); ++k) {
                const Targets to = TargetsOf(*consolidated->FindCompany(-1)->years.At(k),
                                             *scenario.FindCompany(-1)->years.At(k),
                                             *consolidated->FindCompany(c)->years.At(k),
                                             weights[size_t(s)], company.share, s == 0);
                // Cleared where the serial loop clears them.
                byYear[size_t(k)].push_back(
                    {company.years.At(k), to, s == 0 && c == 0, c == 0, s == 0});
            }
        }
    }

    ParallelFor(companies.size(), threads, [&](size_t i) {
        CCompany &company = *companies[i];
        ResetCompany(company);
        for (int k = 0; k < company.years.Count(); ++k) {
            CalculateYear(taxExclusive, company, *company.years.At(k), company.years.At(k - 1),
                          company.years.At(k + 1));
        }
        RememberDigests(company);
    });

    // Each unit is one part of the targets' years at one position, scaled once complete.
    ParallelFor(size_t(yearCount) * kPartCount, threads, [&](size_t unit) {
        const int k = int(unit / kPartCount);
        const int part = int(unit % kPartCount);
        for (const Contribution &x : byYear[size_t(k)]) {
            if (x.clearD)
                ClearPart(*x.to.d, part, k);
            if (x.clearB)
                ClearPart(*x.to.b, part, k);
            if (x.clearC)
                ClearPart(*x.to.c, part, k);
            if (part == kIncomePart)
                AddIncome(*x.year, x.to);
            else
                AddItems(*x.year, part, x.to);
        }
        if (part == kIncomePart)
            return;
        for (CCompany *company : targets) {
            if (CYear *year = company->years.At(k))
                ScaleItems(*year, part);
        }
    });
}

// The shape in which every consolidated year is cleared by its first source whenever the whole
// tab view is computed, so that its figures depend on its sources alone and one can be rebuilt
// on its own: sound, every scenario with the consolidated scenario's companies, and every
// company with the same years.
bool Regular(const CTabView &tab)
{
    const CScenario *consolidated = tab.FindScenario(-1);
    const CCompany *overall = consolidated ? consolidated->FindCompany(-1) : nullptr;
    if (!overall || tab.ScenarioCount() == 0 || consolidated->CompanyCount() == 0)
        return false;
    const int companies = consolidated->CompanyCount();
    const int years = overall->years.Count();
    for (int s = -1; s < tab.ScenarioCount(); ++s) {
        const CScenario &scenario = *tab.FindScenario(s);
        if (scenario.CompanyCount() != companies)
            return false;
        for (int c = -1; c < companies; ++c) {
            if (scenario.FindCompany(c)->years.Count() != years)
                return false;
        }
    }
    return RecalculationIsSound(tab);
}

// One consolidated year computed afresh from its sources, in the order the whole computation
// adds them: the parts that can have changed.
struct Rebuild
{
    CYear *target;
    int k;
    std::vector<std::pair<const CYear *, Factors>> sources;
    std::array<bool, kPartCount> parts{};
};

void RebuildPart(const Rebuild &r, int part)
{
    ClearPart(*r.target, part, r.k);
    for (const auto &[year, factors] : r.sources) {
        if (part == kIncomePart) {
            AddIncome(*r.target, *year, factors.incomeFactor);
            continue;
        }
        const auto &list = year->items[size_t(part)];
        for (int i = 0; i < list.Count(); ++i)
            r.target->GetItem(part, i).Accumulate(*list.At(i), factors.a, factors.b, factors.mode);
    }
    if (part != kIncomePart)
        ScaleItems(*r.target, part);
}

// What consolidation reads of each part of a year, with the share it is added by.
std::vector<uint64_t> PartDigests(const CYear &year, double share)
{
    std::vector<uint64_t> digests(kPartCount);
    for (int part = 0; part < kPartCount; ++part) {
        Item::Digest digest;
        digest.Add(std::bit_cast<uint64_t>(share));
        if (part == kIncomePart) {
            digest.Add(uint64_t(year.incomeExpected));
            digest.Add(uint64_t(year.incomeActual));
        } else {
            for (const auto &item : year.items[size_t(part)])
                item->AddToDigest(digest);
        }
        digests[size_t(part)] = digest.value;
    }
    return digests;
}

// Computes an ordinary company on its own; returns, year by year, the parts its consolidations
// read that changed (all of them where the digests of before are unknown).
std::vector<std::array<bool, kPartCount>> CalculateCompany(bool taxExclusive, CCompany &company)
{
    ResetCompany(company);
    std::vector<std::array<bool, kPartCount>> changed(size_t(company.years.Count()));
    for (int k = 0; k < company.years.Count(); ++k) {
        CalculateYear(taxExclusive, company, *company.years.At(k), company.years.At(k - 1),
                      company.years.At(k + 1));
    }
    for (int k = 0; k < company.years.Count(); ++k) {
        CYear &year = *company.years.At(k);
        std::vector<uint64_t> digests = PartDigests(year, company.share);
        for (int part = 0; part < kPartCount; ++part) {
            changed[size_t(k)][size_t(part)] = year.partDigests.size() != digests.size()
                || year.partDigests[size_t(part)] != digests[size_t(part)];
        }
        year.partDigests = std::move(digests);
    }
    return changed;
}

// What the consolidations read of each of company's years, as they are now: the next
// computation of the company alone tells from them which parts it changed.
void RememberDigests(CCompany &company)
{
    for (const auto &year : company.years)
        year->partDigests = PartDigests(*year, company.share);
}

void ForgetDigests(CTabView &tab)
{
    tab.ForEachYear([](CYear &year) { year.partDigests.clear(); });
}

} // namespace

void RecalculateCompanies(CTabView &tab, std::span<const std::array<int, 2>> changed, int threads)
{
    if (!Regular(tab)) {
        RecalculateTabView(tab, threads);
        return;
    }
    CScenario &consolidated = *tab.FindScenario(-1);
    const int scenarioCount = tab.ScenarioCount();
    const int companyCount = consolidated.CompanyCount();
    const int years = consolidated.FindCompany(-1)->years.Count();

    // The ordinary companies to compute, and the consolidated ones to rebuild whole.
    std::vector<std::array<int, 2>> companies;
    bool overallStale = false;
    std::vector<bool> scenarioStale(size_t(scenarioCount), false);
    std::vector<bool> companyStale(size_t(companyCount), false);
    for (const auto &[s, c] : changed) {
        if (s < -1 || s >= scenarioCount || c < -1 || c >= companyCount) {
            RecalculateTabView(tab, threads);
            return;
        }
        if (s >= 0 && c >= 0) {
            if (std::find(companies.begin(), companies.end(), std::array{s, c}) == companies.end())
                companies.push_back({s, c});
        } else if (s == -1 && c == -1) {
            overallStale = true;
        } else if (s == -1) {
            companyStale[size_t(c)] = true;
        } else {
            scenarioStale[size_t(s)] = true;
        }
    }
    // Past half of the companies the whole computation, spread over the companies, is faster.
    if (companies.size() * 2 > size_t(scenarioCount) * size_t(companyCount)) {
        RecalculateTabView(tab, threads);
        return;
    }
    const int requested = threads;
    // A company or two take less time than starting a thread.
    if (threads <= 0)
        threads = companies.size() <= 2 ? 1 : WorkerThreads();

    const bool taxExclusive = tab.taxMode == 1;
    std::vector<std::vector<std::array<bool, kPartCount>>> changedParts(companies.size());
    try {
        ParallelFor(companies.size(), threads, [&](size_t i) {
            const auto [s, c] = companies[i];
            changedParts[i] = CalculateCompany(taxExclusive, *tab.FindScenario(s)->FindCompany(c));
        });
    } catch (const ModelError &) {
        // Cannot happen in a regular tab view; the whole computation stops the same way.
        RecalculateTabView(tab, threads);
        return;
    }

    // The parts of each consolidated year to rebuild: those its changed sources changed.
    std::array<bool, kPartCount> all;
    all.fill(true);
    using Parts = std::vector<std::array<bool, kPartCount>>;
    const auto yearSlots = static_cast<size_t>(years);
    Parts overall(yearSlots);
    std::vector<Parts> byScenario(static_cast<size_t>(scenarioCount), Parts(yearSlots));
    std::vector<Parts> byCompany(static_cast<size_t>(companyCount), Parts(yearSlots));
    auto merge = [](std::array<bool, kPartCount> &into, const std::array<bool, kPartCount> &from) {
        for (size_t p = 0; p < into.size(); ++p)
            into[p] = into[p] || from[p];
    };
    for (int k = 0; k < years; ++k) {
        if (overallStale)
            overall[size_t(k)] = all;
        for (int s = 0; s < scenarioCount; ++s) {
            if (scenarioStale[size_t(s)])
                byScenario[size_t(s)][size_t(k)] = all;
        }
        for (int c = 0; c < companyCount; ++c) {
            if (companyStale[size_t(c)])
                byCompany[size_t(c)][size_t(k)] = all;
        }
        for (size_t i = 0; i < companies.size(); ++i) {
            const auto [s, c] = companies[i];
            const auto &parts = changedParts[i][size_t(k)];
            merge(overall[size_t(k)], parts);
            merge(byScenario[size_t(s)][size_t(k)], parts);
            merge(byCompany[size_t(c)][size_t(k)], parts);
        }
    }

    const std::vector<double> weights = ScenarioWeights(tab);
    std::vector<Rebuild> rebuilds;
    auto any = [](const std::array<bool, kPartCount> &parts) {
        return std::find(parts.begin(), parts.end(), true) != parts.end();
    };
    for (int k = 0; k < years; ++k) {
        auto source = [&](Rebuild &r, int s, int c, const Factors &factors) {
            r.sources.emplace_back(tab.FindScenario(s)->FindCompany(c)->years.At(k), factors);
        };
        if (any(overall[size_t(k)])) {
            Rebuild &r = rebuilds.emplace_back(
                Rebuild{consolidated.FindCompany(-1)->years.At(k), k, {}, overall[size_t(k)]});
            for (int s = 0; s < scenarioCount; ++s) {
                for (int c = 0; c < companyCount; ++c)
                    source(r, s, c,
                           IntoOverallTotal(weights[size_t(s)],
                                            tab.FindScenario(s)->FindCompany(c)->share));
            }
        }
        for (int s = 0; s < scenarioCount; ++s) {
            if (!any(byScenario[size_t(s)][size_t(k)]))
                continue;
            CScenario &scenario = *tab.FindScenario(s);
            Rebuild &r = rebuilds.emplace_back(Rebuild{
                scenario.FindCompany(-1)->years.At(k), k, {}, byScenario[size_t(s)][size_t(k)]});
            for (int c = 0; c < companyCount; ++c)
                source(r, s, c, IntoScenarioTotal(scenario.FindCompany(c)->share));
        }
        for (int c = 0; c < companyCount; ++c) {
            if (!any(byCompany[size_t(c)][size_t(k)]))
                continue;
            Rebuild &r = rebuilds.emplace_back(Rebuild{
                consolidated.FindCompany(c)->years.At(k), k, {}, byCompany[size_t(c)][size_t(k)]});
            for (int s = 0; s < scenarioCount; ++s)
                source(r, s, c, IntoCompanyTotal(weights[size_t(s)], s == 0));
        }
    }
    std::vector<std::pair<const Rebuild *, int>> units;
    for (const Rebuild &r : rebuilds) {
        for (int part = 0; part < kPartCount; ++part) {
            if (r.parts[size_t(part)])
                units.emplace_back(&r, part);
        }
    }
    // Each part adds up every company's: dozens of them are worth a second thread.
    const int rebuildThreads =
        requested > 0 ? requested : (units.size() < 64 ? 1 : WorkerThreads());
    ParallelFor(units.size(), rebuildThreads,
                [&](size_t u) { RebuildPart(*units[u].first, units[u].second); });
}

bool RecalculationIsSound(const CTabView &tab)
{
    bool sound = true;
    tab.ForEachYear([&](const CYear &year) { sound = sound && HasTotalLines(year); });
    if (!sound)
        return false;
    const CScenario *consolidated = tab.FindScenario(-1);
    for (int s = 0; s < tab.ScenarioCount(); ++s) {
        const CScenario &scenario = *tab.FindScenario(s);
        for (int c = 0; c < scenario.CompanyCount(); ++c) {
            const CCompany *targets[] = {
                consolidated ? consolidated->FindCompany(-1) : nullptr,
                scenario.FindCompany(-1),
                consolidated ? consolidated->FindCompany(c) : nullptr,
            };
            const CCompany &company = *scenario.FindCompany(c);
            for (int k = 0; k < company.years.Count(); ++k) {
                for (const CCompany *target : targets) {
                    if (!Holds(target, k, *company.years.At(k)))
                        return false;
                }
            }
        }
    }
    return true;
}

void RecalculateTabView(CTabView &tab, int threads)
{
    // Figures computed for the whole tab view are no longer those the digests describe.
    ForgetDigests(tab);
    if (threads <= 0) {
        threads =
            int(std::clamp<int64_t>(OrdinaryItemYears(tab) / kWorkPerThread, 1, WorkerThreads()));
    }
    try {
        if (threads > 1 && RecalculationIsSound(tab)) {
            RecalculateInParallel(tab, threads);
        } else {
            Recalculate(tab);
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

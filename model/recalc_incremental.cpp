// The recalculation after a change confined to some companies: those companies, and the parts
// of the consolidations their changes reach.
#include "recalc.h"

#include "modelerror.h"
#include "parallelfor.h"
#include "recalcsteps.h"
#include "workerthreads.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>
#include <vector>

namespace Database {

using namespace RecalcSteps;

namespace {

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

// Regular, known from the last look when only the ordinary companies named changed since:
// only they can have changed the shape. Looking at the whole tab view costs as much as
// computing a company.
bool StillRegular(CTabView &tab, std::span<const std::array<int, 2>> changed)
{
    bool whole = tab.recalcShape == CTabView::Shape::Unknown;
    for (const auto &[s, c] : changed)
        whole = whole || s < 0 || c < 0;
    if (whole) {
        const bool regular = Regular(tab);
        tab.recalcShape = regular ? CTabView::Shape::Regular : CTabView::Shape::Irregular;
        return regular;
    }
    if (tab.recalcShape != CTabView::Shape::Regular)
        return false;
    const CScenario &consolidated = *tab.FindScenario(-1);
    const int years = consolidated.FindCompany(-1)->years.Count();
    for (const auto &[s, c] : changed) {
        const CScenario *scenario = tab.FindScenario(s);
        const CCompany *company = scenario ? scenario->FindCompany(c) : nullptr;
        if (!company || company->years.Count() != years || !CompanyIsSound(tab, s, c)) {
            tab.recalcShape = CTabView::Shape::Irregular;
            return false;
        }
    }
    return true;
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

} // namespace

void RecalcSteps::RememberDigests(CCompany &company)
{
    for (const auto &year : company.years)
        year->partDigests = PartDigests(*year, company.share);
}

void RecalcSteps::ForgetDigests(CTabView &tab)
{
    tab.ForEachYear([](CYear &year) { year.partDigests.clear(); });
}

// Consolidated parts worth a thread: each adds up every company's, tens of microseconds, and on
// a busy machine a woken thread can start late enough to cost more than a few of them.
constexpr size_t kPartsPerThread = 64;

void RecalculateCompanies(CTabView &tab, std::span<const std::array<int, 2>> changed, int threads)
{
    if (!StillRegular(tab, changed)) {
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
    const int rebuildThreads = requested > 0
        ? requested
        : int(std::clamp<size_t>(units.size() / kPartsPerThread, 1, size_t(WorkerThreads())));
    ParallelFor(units.size(), rebuildThreads,
                [&](size_t u) { RebuildPart(*units[u].first, units[u].second); });
}

} // namespace Database

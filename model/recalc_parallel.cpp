// The whole recalculation spread over threads, with the figures of the serial one.
#include "recalc.h"

#include "parallelfor.h"
#include "recalcsteps.h"

#include <algorithm>
#include <vector>

namespace Database {

using namespace RecalcSteps;

namespace {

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

} // namespace

void RecalcSteps::RecalculateInParallel(CTabView &tab, int threads)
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

} // namespace Database

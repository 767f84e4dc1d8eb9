#pragma once

// The steps the whole, the parallel and the incremental recalculation share (recalc.cpp,
// recalc_parallel.cpp, recalc_incremental.cpp). Internal to the model: use recalc.h.

#include "items.h"
#include "workbook.h"

#include <vector>

namespace Database::RecalcSteps {

CYear &YearAt(CCompany *company, int k);
void ClearIncome(CYear &year);
void ClearItems(CYear &year, int kind, int k);
void ClearTarget(CYear &year, int k);
void CalculateYear(bool taxExclusive, const CCompany &company, CYear &year, const CYear *previous,
                   CYear *next);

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
inline Factors IntoOverallTotal(double w, double f)
{
    return {10.0 * f, w, 2, w * f};
}

// A scenario's consolidated company: its companies by their shares, actuals at full weight.
inline Factors IntoScenarioTotal(double f)
{
    return {10.0 * f, 1.0, 1, f};
}

// The consolidated scenario's company c: company c of every scenario by the scenario's
// weighting; the actuals are the first scenario's.
inline Factors IntoCompanyTotal(double w, bool firstScenario)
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

inline Targets TargetsOf(CYear &d, CYear &b, CYear &c, double w, double f, bool firstScenario)
{
    return {&d,
            &b,
            &c,
            IntoOverallTotal(w, f),
            IntoScenarioTotal(f),
            IntoCompanyTotal(w, firstScenario)};
}

void AddIncome(CYear &target, const CYear &year, double factor);
void AddIncome(const CYear &year, const Targets &to);
void AddItems(const CYear &year, int kind, const Targets &to);
void Consolidate(const CYear &year, const Targets &to);
void ScaleItems(CYear &year, int kind);
void ScaleCompany(CCompany *company);
std::vector<CCompany *> TargetCompanies(CTabView &tab);
std::vector<double> ScenarioWeights(const CTabView &tab);
void ResetCompany(CCompany &company);

// The parts of a year that consolidation adds into independently: each item list, and the
// income figures.
constexpr int kIncomePart = Item::kTotal + 1;
constexpr int kPartCount = Item::kTotal + 2;

void ClearPart(CYear &year, int part, int k);

// The serial computation rearranged so that no two threads write the same figures. First each
// company is calculated on its own: a year's calculation writes only into that year and the
// company's next one, and reads the year before. Then the consolidation, cut by year and by
// item list, the pieces the targets' figures fall into: each piece replays the serial order
// over its sources, clearing included, so that every sum adds the same numbers in the same
// order, and scales its figures once they are complete. Only for a tab view that
// RecalculationIsSound accepts: this must not stop half way, where the serial order would not.
void RecalculateInParallel(CTabView &tab, int threads);

// What the consolidations read of each of company's years, as they are now: the next
// computation of the company alone tells from them which parts it changed.
void RememberDigests(CCompany &company);
void ForgetDigests(CTabView &tab);

// What RecalculationIsSound asks of one ordinary company (scenario s, company c): its years
// have their total lines, and each consolidation target holds its items.
bool CompanyIsSound(const CTabView &tab, int s, int c);

} // namespace Database::RecalcSteps

/*
 * Holds a tab view's scenarios and applies structural edits to them, leaving the companies inside
 * to CScenario. Like companies, scenarios are headed by a consolidated entry at position 0, so
 * index 0 means position 1. Adding a scenario builds and fills it completely before it joins the
 * list; copying a whole tab view works in place, scenario by scenario.
 */
#include "ctabview.h"

#include "modelerror.h"

namespace Database {

void CTabView::Serialize(Archive::Archive &ar)
{
    SerializeBase(ar);
    if (ar.IsStoring()) {
        ar.WriteDouble(1.0);
        ar.WriteObjectList(scenarios.Raw());
        return;
    }
    // The base part has already been read at this point; only the scenario list depends on this
    // version.
    if (ReadVersion(ar, 1.0) < 1.0)
        return;
    ar.ReadObjectList(scenarios.Raw());
}

const CScenario &CTabView::GetScenario(int index) const
{
    const CScenario *scenario = FindScenario(index);
    if (!scenario)
        throw ModelError(kNotFound);
    return *scenario;
}

int CTabView::AddScenario(std::u16string_view scenarioName, int32_t scenarioWeighting, int copyFrom)
{
    auto scenario = std::make_unique<CScenario>();
    if (const CScenario *source = scenarios.At(copyFrom)) {
        // copyFrom counts list positions: 0 gives the consolidated scenario's structure without
        // figures, 3 gives scenario 2 with figures. Where no scenario is found, the new one starts
        // without companies.
        const bool withFigures = copyFrom >= 1;
        if (scenario->CopyScenario(*source,
                                   withFigures ? Item::kCopyForecast : Item::kCopyNoForecast,
                                   withFigures, false)
            != 0)
            return 1;
        // A copy takes each company's name and share, not whether it was hidden.
        for (CCompany *company : scenario->companies)
            company->SetHidden(false);
        // The loop above also unhid the consolidated company, so the rule for a single ordinary
        // company has to be applied again.
        scenario->HideLoneConsolidated();
    }
    scenario->name = TrimName(scenarioName);
    scenario->weighting = scenarioWeighting;
    scenarios.Append(std::move(scenario));
    return 0;
}

int CTabView::EditScenario(int index, std::u16string_view scenarioName, int32_t scenarioWeighting,
                           bool setWeighting)
{
    CScenario *scenario = FindScenario(index);
    if (!scenario)
        return 1;
    scenario->name = TrimName(scenarioName);
    // Without setWeighting the passed weighting is ignored and the stored one stays.
    if (setWeighting)
        scenario->weighting = scenarioWeighting;
    return 0;
}

int CTabView::SetScenarioHidden(int index, bool flag)
{
    CScenario *scenario = FindScenario(index);
    if (!scenario)
        return 1;
    scenario->SetHidden(flag);
    return 0;
}

int CTabView::MoveScenario(int a, int b)
{
    // The consolidated scenario stays at the head.
    if (a < 0 || !FindScenario(a) || !FindScenario(b))
        return 1;
    return scenarios.MoveAfter(HeadedPosition(a), HeadedPosition(b), false) ? 0 : 1;
}

int CTabView::RemoveScenario(int index)
{
    if (index < 0)
        return 1;
    return scenarios.Remove(HeadedPosition(index)) ? 0 : 1;
}

int CTabView::CopyTabView(const CTabView &source)
{
    int failed = 0;
    // Scenarios are matched by position and missing ones are created; surplus scenarios of this
    // tab view are not removed.
    for (int s = 0; s < source.scenarios.Count(); ++s) {
        CScenario *target = scenarios.At(s);
        if (!target)
            target = &scenarios.Append(std::make_unique<CScenario>());
        failed |= target->CopyScenario(*source.scenarios.At(s), Item::kCopyForecast, true, true);
        target->SetHidden(source.scenarios.At(s)->IsHidden());
    }
    // The copied figures were entered under the source's mode, so the mode must come with them.
    // The tab view's own name is not copied.
    taxMode = source.taxMode;
    return failed;
}

} // namespace Database

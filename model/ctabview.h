#pragma once

#include "cscenario.h"

namespace Database {

/** A tab view: a set of scenarios (position 0 consolidated) and its tax mode. */
class CTabView : public CBase
{
public:
    OwnedList<CScenario> scenarios;
    int32_t taxMode = 1; // 0 figures entered tax-inclusive, 1 tax-exclusive

    // Whether the tab view has the shape the incremental recalculation needs, as it last found
    // out: set by it, forgotten by the whole recalculation. Not stored.
    enum class Shape { Unknown, Regular, Irregular };
    Shape recalcShape = Shape::Unknown;

    std::string_view ClassName() const override { return "CTabView"; }
    void Serialize(Archive::Archive &ar) override;

    /** Index -1 is the consolidated scenario; raises "Not Found". */
    const CScenario &GetScenario(int index) const;
    CScenario &GetScenario(int index)
    {
        return const_cast<CScenario &>(std::as_const(*this).GetScenario(index));
    }
    const CScenario *FindScenario(int index) const { return scenarios.At(HeadedPosition(index)); }
    CScenario *FindScenario(int index) { return scenarios.At(HeadedPosition(index)); }
    int ScenarioCount() const { return scenarios.Empty() ? 0 : scenarios.Count() - 1; }

    /** Copy-from position 0: structure only; k >= 1: scenario k-1 with figures. */
    int AddScenario(std::u16string_view scenarioName, int32_t scenarioWeighting, int copyFrom);
    int EditScenario(int index, std::u16string_view scenarioName, int32_t scenarioWeighting,
                     bool setWeighting);
    int SetScenarioHidden(int index, bool flag);
    int MoveScenario(int a, int b);
    int RemoveScenario(int index);

    /** Copies the source's scenarios into this tab view, figures included. */
    int CopyTabView(const CTabView &source);

    /** Calls fn on every year of every company of every scenario. */
    template<class Fn>
    void ForEachYear(Fn fn)
    {
        for (CScenario *scenario : scenarios) {
            for (CCompany *company : scenario->companies) {
                for (CYear *year : company->years)
                    fn(*year);
            }
        }
    }
    template<class Fn>
    void ForEachYear(Fn fn) const
    {
        for (const CScenario *scenario : scenarios) {
            for (const CCompany *company : scenario->companies) {
                for (const CYear *year : company->years)
                    fn(*year);
            }
        }
    }
    template<class Fn>
    void ForEachCompany(Fn fn)
    {
        for (CScenario *scenario : scenarios) {
            for (CCompany *company : scenario->companies)
                fn(*company);
        }
    }
    template<class Fn>
    void ForEachCompany(Fn fn) const
    {
        for (const CScenario *scenario : scenarios) {
            for (const CCompany *company : scenario->companies)
                fn(*company);
        }
    }
};

} // namespace Database

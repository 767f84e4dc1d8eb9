#include "modeladdress.h"

#include "modelerror.h"

#include <limits>

namespace Database {

namespace {

// Steps a field down; reaching `floor` leaves it not given and fails with text.
void StepDown(int32_t &field, int32_t floor, const char *text)
{
    if (field == ModelAddress::kNotGiven)
        throw ModelError(text);
    // Compared before the step, so the lowest int32 never steps below itself.
    if (field <= floor + 1) {
        field = ModelAddress::kNotGiven;
        throw ModelError(text);
    }
    --field;
}

// One step up; the highest int32 stays where it is (no list holds that many elements).
int32_t StepUp(int32_t field)
{
    return field == std::numeric_limits<int32_t>::max() ? field : field + 1;
}

} // namespace

void ModelAddress::NextTabView()
{
    tabView = tabView == kNotGiven ? 0 : StepUp(tabView);
}

void ModelAddress::NextScenario()
{
    scenario = scenario == kNotGiven ? -1 : StepUp(scenario);
}

void ModelAddress::NextCompany()
{
    company = company == kNotGiven ? -1 : StepUp(company);
}

void ModelAddress::NextYear()
{
    year = year == kNotGiven ? 0 : StepUp(year);
}

void ModelAddress::NextGraph()
{
    graph = graph == kNotGiven ? 0 : StepUp(graph);
}

void ModelAddress::NextItem()
{
    item = item == kNotGiven ? 0 : StepUp(item);
}

void ModelAddress::NextKind()
{
    if (kind != kNotGiven && kind >= 10) {
        kind = kNotGiven;
        throw ModelError("Invalid Type");
    }
    kind = kind == kNotGiven ? 0 : kind + 1;
    if (kind >= 11) {
        kind = kNotGiven;
        throw ModelError("Invalid Type");
    }
}

void ModelAddress::PreviousTabView()
{
    StepDown(tabView, -1, "invalid tabview");
}

void ModelAddress::PreviousScenario()
{
    StepDown(scenario, -2, "invalid scenario");
}

void ModelAddress::PreviousCompany()
{
    StepDown(company, -2, "invalid company");
}

void ModelAddress::PreviousYear()
{
    StepDown(year, -1, "invalid year");
}

void ModelAddress::PreviousGraph()
{
    StepDown(graph, -1, "invalid graph");
}

void ModelAddress::PreviousItem()
{
    StepDown(item, -1, "invalid item");
}

void ModelAddress::PreviousKind()
{
    if (kind == kNotGiven) {
        kind = 10;
        return;
    }
    if (kind <= 0) {
        kind = kNotGiven;
        throw ModelError("invalid type");
    }
    --kind;
}

} // namespace Database

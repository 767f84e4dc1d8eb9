#include "modeladdress.h"

#include "modelerror.h"

namespace Database {

namespace {

// Steps a field down; reaching `floor` leaves it not given and fails with text.
void StepDown(int32_t &field, int32_t floor, const char *text)
{
    if (field == ModelAddress::kNotGiven)
        throw ModelError(text);
    --field;
    if (field <= floor) {
        field = ModelAddress::kNotGiven;
        throw ModelError(text);
    }
}

} // namespace

void ModelAddress::NextKind()
{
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
    --kind;
    if (kind <= -1) {
        kind = kNotGiven;
        throw ModelError("invalid type");
    }
}

} // namespace Database

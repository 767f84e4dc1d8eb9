// Loading the root record of the editions before tab views, and completing the structure
// they left to the program: their scenarios and companies did not all hold every year and
// item.
#include "cpert.h"

#include "modelerror.h"

namespace Database {

namespace {

// Adds to target the items of source it lacks, made as AddItem makes them and then given the
// source's names and tax entries without figures. What the target holds stays as read.
void CompleteYear(CYear &target, const CYear &source)
{
    for (int kind = 0; kind < Item::kKindCount; ++kind) {
        auto &to = target.items[size_t(kind)];
        const auto &from = source.items[size_t(kind)];
        for (int i = to.Count(); i < from.Count(); ++i) {
            to.Append(CYear::CreateItem(kind, target.ItemCount(Item::kTax)));
            to.At(i)->CopyFrom(*from.At(i), Item::kCopyNoForecast, false, true);
        }
    }
}

void CompleteCompany(CCompany &target, const CCompany &source)
{
    for (int y = 0; y < source.years.Count(); ++y) {
        if (CYear *year = target.years.At(y)) {
            CompleteYear(*year, *source.years.At(y));
        } else {
            CYear &created = target.years.Append(std::make_unique<CYear>());
            created.CopyYear(*source.years.At(y), Item::kCopyNoForecast, false, true);
        }
    }
    for (int t = target.taxSetups.Count(); t < source.taxSetups.Count(); ++t) {
        auto setup = std::make_unique<CTaxSetup>();
        setup->CopyTaxSetup(*source.taxSetups.At(t));
        target.taxSetups.Append(std::move(setup));
    }
}

CCompany &CompanyAt(CScenario &scenario, int position, const CCompany &source)
{
    if (CCompany *company = scenario.companies.At(position))
        return *company;
    auto created = std::make_unique<CCompany>();
    created->name = source.name;
    created->share = source.share;
    return scenario.companies.Append(std::move(created));
}

void CompleteScenario(CScenario &target, const CScenario &source)
{
    for (int c = 0; c < source.companies.Count(); ++c) {
        const CCompany &from = *source.companies.At(c);
        CompleteCompany(CompanyAt(target, c, from), from);
    }
    target.HideLoneConsolidated();
}

} // namespace

void CPERT::LoadOldLayout(Archive::Archive &ar, double version)
{
    const int32_t storedMode = ar.ReadInt32();
    showBrackets = ar.ReadInt32();
    showCents = ar.ReadInt32();
    showPercentage = ar.ReadInt32();
    tabViews.Clear();
    CTabView &tab = tabViews.Append(std::make_unique<CTabView>());
    tab.name = u"Default";
    tab.hidden = true;
    tab.printMark = 0;
    tab.taxMode = storedMode;
    ar.ReadObjectList(tab.scenarios.Raw());
    if (version >= 1.1) {
        marginTop = ar.ReadInt32();
        marginLeft = ar.ReadInt32();
        marginBottom = ar.ReadInt32();
        marginRight = ar.ReadInt32();
    }
    viewMode = 2;

    // The first ordinary scenario and company are the models; a step without one is skipped.
    if (CScenario *first = tab.scenarios.At(1)) {
        if (const CCompany *firstCompany = first->companies.At(1)) {
            CCompany &consolidated = CompanyAt(*first, 0, *firstCompany);
            CompleteCompany(consolidated, *firstCompany);
            first->HideLoneConsolidated();
        }
        for (int s = 0; s < tab.scenarios.Count(); ++s) {
            if (s != 1)
                CompleteScenario(*tab.scenarios.At(s), *first);
        }
    }

    // The current layout derives the mode from the years, so they must agree with it for a
    // re-saved file to keep its mode.
    tab.ForEachYear([&](CYear &year) { year.displaySettings.taxExclusive = storedMode == 1; });
}

} // namespace Database

/*
 * Reads a tax type out of the workbook for display and writes edits back, reporting the result of
 * a change as an Outcome. Lookups go through the first scenario of tab view 0, which decides what
 * tax types and companies exist, while a save also reaches the other tab views and scenarios. A
 * TaxCodeCopies is filled from one company's codes, edited apart from the workbook and then handed
 * to SaveTaxSetup, which checks the target, writes the settings and last of all calls WriteBack.
 * Tax types are addressed by position, so a position a caller holds can go stale after
 * RemoveTaxType or MoveTaxType.
 */
#include "model/edit/taxsetupedit.h"

#include <algorithm>

namespace Edit {

using namespace Database;

namespace {

// The companies the dialog lists are those of the first ordinary scenario of tab view 0.
const CScenario *ShownScenario(const CPERT &root)
{
    if (root.tabViews.Empty() || root.GetTabView(0).ScenarioCount() == 0)
        return nullptr;
    return &root.GetTabView(0).GetScenario(0);
}

// A negative company reads the first one, index 0. Null covers a missing scenario, a company index
// past the end and a tax type GetTaxSetup does not find, so callers test a single pointer.
const CTaxSetup *ShownSetup(const CPERT &root, int tax, int company)
{
    const CScenario *scenario = ShownScenario(root);
    if (!scenario || scenario->CompanyCount() == 0 || company >= scenario->CompanyCount())
        return nullptr;
    return scenario->GetCompany(std::max(company, 0)).GetTaxSetup(tax);
}

// Used before any edit is made, so modified is left at its default.
Outcome Refused(std::string why)
{
    Outcome outcome;
    outcome.status = Outcome::Status::Refused;
    outcome.message = std::move(why);
    return outcome;
}

// Add, Remove and Move mark the document modified whether or not the model took the change.
Outcome Finished(int failed)
{
    Outcome outcome;
    outcome.status = failed ? Outcome::Status::Failed : Outcome::Status::Done;
    outcome.modified = true;
    return outcome;
}

} // namespace

int TaxPeriodLengthIndex(int32_t months)
{
    // A length of 6 gives position 4; 5 is not in the list and gives -1.
    const auto *found = std::find(kTaxPeriodLengths.begin(), kTaxPeriodLengths.end(), months);
    return found == kTaxPeriodLengths.end() ? -1 : int(found - kTaxPeriodLengths.begin());
}

std::vector<std::u16string> TaxTypeNames(const CPERT &root)
{
    std::vector<std::u16string> names;
    const CScenario *scenario = ShownScenario(root);
    if (!scenario || scenario->CompanyCount() == 0)
        return names;
    for (const auto &setup : scenario->GetCompany(0).taxSetups)
        names.push_back(setup->name);
    return names;
}

std::optional<TaxSettings> ShownTaxSettings(const CPERT &root, int tax, int company)
{
    const CTaxSetup *first = ShownSetup(root, tax, company);
    if (!first)
        return std::nullopt;
    TaxSettings shown{first->name, first->periodStart, first->periodLength, first->paymentDelay,
                      first->compound};
    if (company >= 0)
        return shown;
    // A setup was found above, so the scenario exists and needs no null check.
    const CScenario &scenario = *ShownScenario(root);
    for (int c = 1; c < scenario.CompanyCount(); ++c) {
        const CTaxSetup *other = scenario.GetCompany(c).GetTaxSetup(tax);
        if (!other)
            continue;
        // A field once blanked stays blank: period lengths 1, 3, 1 become -1 at the second
        // company, and the third, comparing 1 with -1, sets -1 again.
        if (other->periodStart != shown.periodStart)
            shown.periodStart = -1;
        if (other->periodLength != shown.periodLength)
            shown.periodLength = -1;
        if (other->paymentDelay != shown.paymentDelay)
            shown.paymentDelay = -1;
    }
    return shown;
}

TaxCodeCopies::TaxCodeCopies(const CPERT &root, int tax, int company)
{
    const CTaxSetup *setup = ShownSetup(root, tax, company);
    if (!setup)
        return;
    for (int position = 0; position < setup->RateCount(); ++position) {
        auto copy = std::make_unique<CTaxRate>();
        copy->CopyRate(*setup->GetRate(position));
        m_entries.push_back({std::move(copy), position});
    }
    // Remove does not lower this count: WriteBack needs the original number to see which loaded
    // positions have no entry left.
    m_loadedCount = setup->RateCount();
}

void TaxCodeCopies::Append(std::unique_ptr<CTaxRate> code)
{
    m_entries.push_back({std::move(code), std::nullopt});
}

void TaxCodeCopies::Remove(int entry)
{
    if (entry >= 0 && entry < Count())
        m_entries.erase(m_entries.begin() + entry);
}

int TaxCodeCopies::WriteBack(CPERT &root, int tax) const
{
    // Failures are or-ed together, so one failed code does not keep the remaining steps from
    // running.
    int failed = 0;
    std::vector<bool> kept(size_t(m_loadedCount), false);
    // Replacing comes first, while each loaded position still names the code it was copied from.
    // With four codes loaded and the entries for 1 and 2 removed, kept ends as true, false, false,
    // true; the last loop then removes 2 and 1, which leaves old code 3 at position 1.
    for (const Entry &entry : m_entries) {
        if (entry.loadedPosition) {
            failed |= root.ReplaceRate(tax, *entry.loadedPosition, *entry.code);
            kept[size_t(*entry.loadedPosition)] = true;
        }
    }
    for (const Entry &entry : m_entries) {
        if (!entry.loadedPosition)
            failed |= root.AddRateCopy(tax, *entry.code);
    }
    // From the last down, so that the positions still to remove stay where they were; each
    // removal moves the later codes, and the items using them, up one place.
    for (int position = m_loadedCount - 1; position >= 0; --position) {
        if (!kept[size_t(position)])
            failed |= root.RemoveRate(tax, position);
    }
    return failed;
}

Outcome SaveTaxSetup(CPERT &root, int tax, int company, const TaxSettings &settings,
                     const TaxCodeCopies &codes)
{
    if (!ShownSetup(root, tax, std::max(company, 0)))
        return Refused("Not Found");
    const std::u16string name = TrimName(settings.name);
    int failed = 0;
    // The name and the flag are the tax type's; each company keeps its own period here.
    root.ForEachCompany([&](CCompany &c) {
        if (c.GetTaxSetup(tax))
            failed |= c.EditTax(tax, name, -1, -1, -1, settings.compound);
    });
    for (const auto &tab : root.tabViews) {
        for (const auto &scenario : tab->scenarios) {
            // Index -1 is visited too, but only when saving for all companies. A save for company
            // 2 touches just c == 2, and a scenario with fewer companies is passed over.
            for (int c = -1; c < scenario->CompanyCount(); ++c) {
                if (company >= 0 && c != company)
                    continue;
                CCompany &target = scenario->GetCompany(c);
                if (target.GetTaxSetup(tax))
                    failed |= target.EditTax(tax, name, settings.periodStart, settings.periodLength,
                                             settings.paymentDelay, settings.compound);
            }
        }
    }
    failed |= codes.WriteBack(root, tax);
    return Finished(failed);
}

Outcome AddTaxType(CPERT &root)
{
    if (!TaxTypeNames(root).empty())
        return Refused("The workbook has a tax type.");
    return Finished(root.AddTax(u"TAX", 0, 1, 1, false));
}

Outcome RemoveTaxType(CPERT &root, int tax)
{
    if (tax < 0 || tax >= int(TaxTypeNames(root).size()))
        return Refused("Not Found");
    return Finished(root.RemoveTax(tax));
}

// With three types, moving 2 up calls MoveTax(2, 0), moving 1 up calls MoveTax(1, -1) and moving 1
// down calls MoveTax(1, 2). The target check refuses to move type 0 up, so b never falls below -1.
Outcome MoveTaxType(CPERT &root, int tax, int step)
{
    const int count = int(TaxTypeNames(root).size());
    const int target = tax + step;
    if (tax < 0 || tax >= count || (step != -1 && step != 1) || target < 0 || target >= count)
        return Refused("Not Found");
    // MoveTax puts a after b; b = -1 is the head.
    return Finished(root.MoveTax(tax, step > 0 ? tax + 1 : tax - 2));
}

} // namespace Edit

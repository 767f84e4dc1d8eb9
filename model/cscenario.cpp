/*
 * Keeps one scenario's list of companies: saving and loading it, editing single entries, and
 * copying it from another scenario. The consolidated company holds position 0, so callers' company
 * index 0 is list position 1 and index -1 is the consolidated one. Lookups go through FindCompany;
 * edits report 0 for success and 1 for refusal, while GetCompany throws.
 */
#include "cscenario.h"

#include "modelerror.h"

namespace Database {

void CScenario::Serialize(Archive::Archive &ar)
{
    SerializeBase(ar);
    if (ar.IsStoring()) {
        ar.WriteDouble(1.0);
        ar.WriteInt32(weighting);
        ar.WriteObjectList(companies.Raw());
        return;
    }
    // Fields must be read in the order they were written; a record below 1.0 leaves weighting and
    // companies as they were.
    if (ReadVersion(ar, 1.0) < 1.0)
        return;
    weighting = ar.ReadInt32();
    ar.ReadObjectList(companies.Raw());
}

const CCompany &CScenario::GetCompany(int index) const
{
    const CCompany *company = FindCompany(index);
    if (!company || index < -1)
        throw ModelError(kNotFound);
    return *company;
}

int CScenario::AddCompany(std::u16string_view companyName, double companyShare, int copyFrom)
{
    auto company = std::make_unique<CCompany>();
    if (const CCompany *source = companies.At(copyFrom)) {
        // copyFrom is a list position, not a company index: 0 copies structure only, 2 copies
        // company 1 with figures.
        const bool withFigures = copyFrom >= 1;
        if (company->CopyCompany(*source, withFigures ? Item::kCopyForecast : Item::kCopyNoForecast,
                                 withFigures, false)
            != 0)
            return 1;
    }
    // Set after the copy, so the caller's name and share win over copied ones.
    company->name = TrimName(companyName);
    company->share = companyShare;
    companies.Append(std::move(company));
    return 0;
}

int CScenario::EditCompany(int index, std::u16string_view companyName, double companyShare,
                           bool setShare)
{
    CCompany *company = index >= -1 ? FindCompany(index) : nullptr;
    if (!company)
        return 1;
    company->name = TrimName(companyName);
    if (setShare)
        company->share = companyShare;
    return 0;
}

int CScenario::SetCompanyHidden(int index, bool flag)
{
    CCompany *company = index >= -1 ? FindCompany(index) : nullptr;
    if (!company)
        return 1;
    company->SetHidden(flag);
    return 0;
}

int CScenario::MoveCompany(int a, int b)
{
    // The consolidated company stays at the head.
    if (a < 0 || b < -1 || !FindCompany(a) || !FindCompany(b))
        return 1;
    return companies.MoveAfter(HeadedPosition(a), HeadedPosition(b), false) ? 0 : 1;
}

int CScenario::RemoveCompany(int index)
{
    // Refuses -1, which would name the consolidated company.
    if (index < 0)
        return 1;
    return companies.Remove(HeadedPosition(index)) ? 0 : 1;
}

int CScenario::CopyScenario(const CScenario &source, int mode, bool copyActuals, bool copyNames)
{
    if (&source == this)
        return 0;
    if (copyNames) {
        name = source.name;
        weighting = source.weighting;
    }
    int failed = 0;
    // Companies pair up by position; target companies beyond the source's count stay untouched.
    for (int c = 0; c < source.companies.Count(); ++c) {
        CCompany *target = companies.At(c);
        if (!target)
            target = &companies.Append(std::make_unique<CCompany>());
        // A failure is remembered but the remaining companies are still copied, so a nonzero
        // result can leave a partly updated scenario.
        failed |= target->CopyCompany(*source.companies.At(c), mode, copyActuals, true);
        target->SetHidden(source.companies.At(c)->IsHidden());
    }
    HideLoneConsolidated();
    return failed;
}

void CScenario::HideLoneConsolidated()
{
    if (CompanyCount() == 1)
        companies.At(0)->SetHidden(true);
}

} // namespace Database

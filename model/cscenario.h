#pragma once

#include "ccompany.h"

namespace Database {

/** A scenario of a tab view: its weighting and its companies (position 0 consolidated). */
class CScenario : public CBase
{
public:
    int32_t weighting = 0;
    OwnedList<CCompany> companies;

    std::string_view ClassName() const override { return "CScenario"; }
    void Serialize(Archive::Archive &ar) override;

    /** Index -1 is the consolidated company; raises "Not Found". */
    const CCompany &GetCompany(int index) const;
    CCompany &GetCompany(int index)
    {
        return const_cast<CCompany &>(std::as_const(*this).GetCompany(index));
    }
    const CCompany *FindCompany(int index) const { return companies.At(HeadedPosition(index)); }
    CCompany *FindCompany(int index) { return companies.At(HeadedPosition(index)); }
    int CompanyCount() const { return companies.Empty() ? 0 : companies.Count() - 1; }

    /** Copy-from position 0: structure only; k >= 1: company k-1 with figures. */
    int AddCompany(std::u16string_view companyName, double companyShare, int copyFrom);
    int EditCompany(int index, std::u16string_view companyName, double companyShare, bool setShare);
    int SetCompanyHidden(int index, bool flag);
    /** Moves company a after b (b = -1: first ordinary company). */
    int MoveCompany(int a, int b);
    int RemoveCompany(int index);

    /** Copies another scenario's companies (and, with copyNames, name and weighting). */
    int CopyScenario(const CScenario &source, int mode, bool copyActuals, bool copyNames);
    /** Hides the consolidated company when there is exactly one ordinary company. */
    void HideLoneConsolidated();
};

} // namespace Database

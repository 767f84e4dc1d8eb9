#pragma once

#include "ctabview.h"
#include "modeladdress.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Database {

/**
 * The workbook's root: its tab views and the workbook-wide display settings. Structural
 * operations are applied to every tab view, scenario, company and year alike so that all keep
 * the same shape; queries are answered from tab view 0 (scenario -1, company -1).
 */
class CPERT : public CBase
{
public:
    OwnedList<CTabView> tabViews;
    int32_t showBrackets = 1;
    int32_t showCents = 1;
    int32_t showPercentage = 1;
    int32_t marginTop = 0;
    int32_t marginLeft = 0;
    int32_t marginBottom = 0;
    int32_t marginRight = 0;
    int32_t viewMode = 2;

    std::string_view ClassName() const override { return "CPERT"; }
    void Serialize(Archive::Archive &ar) override;

    // Tab views.
    const CTabView &GetTabView(int index) const; // raises "Not Found"
    CTabView &GetTabView(int index)
    {
        return const_cast<CTabView &>(std::as_const(*this).GetTabView(index));
    }
    int TabViewCount() const { return tabViews.Count(); }
    int AddTabView(std::u16string_view tabName, int copyFrom);
    int RenameTabView(int index, std::u16string_view tabName);
    /** Moves tab view a after b; b = -1 moves it to the head. */
    int MoveTabView(int a, int b);
    int RemoveTabView(int index);
    int SetTabViewHidden(int index, bool flag);
    int GetTaxMode(int tabView) const;
    /**
     * The company whose taxes are the workbook's: the consolidated company of tab view 0's
     * consolidated scenario; null when there is none.
     */
    const CCompany *TaxCompany() const;
    /** The workbook's tax: the first tax setup of TaxCompany(); null when it has none. */
    const CTaxSetup *WorkbookTax() const;

    // Scenarios, companies, years and items of every tab view.
    int AddScenario(std::u16string_view scenarioName, int32_t weighting, int copyFrom);
    int EditScenario(int index, std::u16string_view scenarioName, int32_t weighting,
                     bool setWeighting);
    int SetScenarioHidden(int index, bool flag);
    int MoveScenario(int a, int b);
    int RemoveScenario(int index);
    int AddCompany(std::u16string_view companyName, double share, int copyFrom);
    int EditCompany(int index, std::u16string_view companyName, double share, bool setShare);
    int SetCompanyHidden(int index, bool flag);
    int MoveCompany(int a, int b);
    int RemoveCompany(int index);
    int AddYear(int32_t label, int32_t start, int32_t count, int copyMode);
    int RemoveYear(int index);
    int AddItem(std::u16string_view itemName, int kind);
    int RemoveItem(int kind, int index);
    int EditItem(int kind, int index, std::u16string_view itemName, int taxIndex, int rateIndex,
                 int newKind);
    int MoveItem(int kind, int a, int b);
    int MergeItems(int kind, int from, int into);
    int ClearInputMonthAll(int month, bool actualSide);
    /** In every company: month of year `year` takes sourceMonth of year sourceYear. */
    int CopyMonthAll(int year, int month, int sourceYear, int sourceMonth);
    int RemoveGraph(int index);

    // Taxes of every company (CCompany has the single-company forms).
    int AddTax(std::u16string_view taxName, int32_t periodStart, int32_t periodLength,
               int32_t paymentDelay, bool compound);
    int EditTax(int index, std::u16string_view taxName, int32_t periodStart, int32_t periodLength,
                int32_t paymentDelay, bool compound);
    int RemoveTax(int index);
    int MoveTax(int a, int b);
    int AddRate(int taxIndex, std::u16string_view code);
    int RemoveRate(int taxIndex, int rateIndex);
    int AddSubRate(int taxIndex, int rateIndex, int32_t year, int32_t month, int64_t rate);
    int ReplaceRate(int taxIndex, int rateIndex, const CTaxRate &source);
    int AddRateCopy(int taxIndex, const CTaxRate &source);
    int CopyTaxSetup(int taxIndex, const CTaxSetup &source);
    /**
     * Mode 1: figures are entered tax-exclusive, 0: tax-inclusive. Every tab view of another
     * mode has its items' figures converted and takes the mode.
     */
    int SetTaxMode(int mode);

    // Counts shown by the application: tab view 0, consolidated scenario and company.
    int ScenarioCount() const;
    int CompanyCount() const;
    int YearCount() const;
    int ItemCount(int kind) const;

    /** The deepest object the address names; raises "Not Found". */
    const CBase &ResolveAddress(const ModelAddress &address) const;
    CBase &ResolveAddress(const ModelAddress &address)
    {
        return const_cast<CBase &>(std::as_const(*this).ResolveAddress(address));
    }
    /** Removes what the address names, level by level; raises "Remove failed". */
    void Remove(const ModelAddress &address);
    /** Recomputes every derived figure of every tab view. */
    void Recalculate();

    // What changed since the last recalculation, so that the next one computes only that. A
    // workbook starts (new or loaded) with everything to compute.
    /** Anything may have changed: the next recalculation is a full one. */
    void MarkChanged();
    /**
     * Only company's own contents changed (figures, openings, rates, hides, its items' order),
     * not the shape of the workbook nor a scenario's weighting. A company that is not part of
     * this workbook marks everything.
     */
    void MarkChanged(const CCompany &company);
    /**
     * Recomputes what changed since the last recalculation, with exactly the figures Recalculate
     * gives; false when nothing had changed. threads as for RecalculateTabView.
     */
    bool RecalculateChanges(int threads = 0);
    /**
     * Something shown changed that no figure depends on (a display option, a name): the serial
     * moves on, so that nothing kept for the old state is shown, and nothing is computed.
     */
    void MarkShownChanged() { m_changeSerial = NewSerial(); }
    /** True when a change waits for the recalculation. */
    bool ChangesPending() const { return m_pending.everything || !m_pending.companies.empty(); }
    /**
     * Names the workbook's current state: a new number after every change and recalculation,
     * never the same for two workbooks of one process.
     */
    uint64_t ChangeSerial() const { return m_changeSerial; }
    /** Sets every print mark of the tree to 0. */
    void ResetPrintMarks();

    // Walk every scenario, company or year of every tab view; a const workbook hands out
    // const children.
    template<class Fn>
    void ForEachScenario(Fn fn)
    {
        for (CTabView *tab : tabViews) {
            for (CScenario *scenario : tab->scenarios)
                fn(*scenario);
        }
    }
    template<class Fn>
    void ForEachScenario(Fn fn) const
    {
        for (const CTabView *tab : tabViews) {
            for (const CScenario *scenario : tab->scenarios)
                fn(*scenario);
        }
    }
    template<class Fn>
    void ForEachCompany(Fn fn)
    {
        ForEachScenario([&](CScenario &s) {
            for (CCompany *company : s.companies)
                fn(*company);
        });
    }
    template<class Fn>
    void ForEachCompany(Fn fn) const
    {
        ForEachScenario([&](const CScenario &s) {
            for (const CCompany *company : s.companies)
                fn(*company);
        });
    }
    template<class Fn>
    void ForEachYear(Fn fn)
    {
        ForEachCompany([&](CCompany &c) {
            for (CYear *year : c.years)
                fn(*year);
        });
    }
    template<class Fn>
    void ForEachYear(Fn fn) const
    {
        ForEachCompany([&](const CCompany &c) {
            for (const CYear *year : c.years)
                fn(*year);
        });
    }

private:
    struct Pending
    {
        bool everything = true;
        // tab view, scenario and company (-1: a consolidated one) of each changed company
        std::vector<std::array<int, 3>> companies;
    };
    Pending m_pending;
    static uint64_t NewSerial();
    uint64_t m_changeSerial = NewSerial();

    /** Records before tab views: one scenario list, completed to the current shape. */
    void LoadOldLayout(Archive::Archive &ar, double version);
};

} // namespace Database

/*
 * Works on the closing bank balances that Statement::ClosingBankBalances gives for a company, and
 * builds workbook copies that can be recalculated apart from the original. FindCompany is the
 * shared lookup. ScenariosAtAGlance calls it for each scenario, reads the balances through
 * CompanyBalances and reduces them with FindFundingNeed. CompanyWorkbook and CopyWorkbook leave
 * their source as it was and hand the caller a new workbook already marked changed.
 */
#include "balances.h"

#include "archive/archive.h"
#include "model/classtable.h"
#include "model/money.h"
#include "model/workbook.h"
#include "statement/statement.h"

namespace Analysis {

namespace {

// The amount starts at 0, so a month without a shortfall, which comes in as zero or negative, is
// never recorded and the month stays unset.
void Widen(Shortfall &shortfall, int64_t amount, CalendarMonth month)
{
    // The earliest month of the largest shortfall is the one to plan for.
    if (amount > shortfall.amount) {
        shortfall.amount = amount;
        shortfall.month = month;
    }
}

} // namespace

FundingNeed FindFundingNeed(const std::vector<MonthBalance> &balances)
{
    FundingNeed need;
    for (const MonthBalance &balance : balances) {
        Widen(need.belowZero, Money::SaturateNeg(balance.closing), balance.month);
        // With a limit of 1000 and a closing balance of -1500 this is -1000 - (-1500) = 500; a
        // closing balance of -800 gives -200, which Widen ignores.
        Widen(need.beyondLimit,
              Money::SaturateSub(Money::SaturateNeg(balance.limit), balance.closing),
              balance.month);
    }
    return need;
}

const Database::CCompany *FindCompany(const Database::CPERT &root, int scenario, int company)
{
    const Database::CTabView *tab = root.tabViews.At(0);
    const Database::CScenario *s = tab ? tab->FindScenario(scenario) : nullptr;
    return s && company >= -1 ? s->FindCompany(company) : nullptr;
}

std::vector<MonthBalance> CompanyBalances(const Database::CPERT &root,
                                          const Database::CCompany &company)
{
    return Statement::ClosingBankBalances(company, Statement::ReadStatementOptions(root, company));
}

std::vector<ScenarioGlance> ScenariosAtAGlance(const Database::CPERT &root, int company)
{
    std::vector<ScenarioGlance> glance;
    const Database::CTabView *tab = root.tabViews.At(0);
    if (!tab || tab->ScenarioCount() < 2)
        return glance;
    for (int s = 0; s <= tab->ScenarioCount(); ++s) {
        // The loop runs one step past the ordinary scenarios and turns that step into -1: three
        // scenarios are visited as 0, 1, 2, -1.
        const int scenario = s == tab->ScenarioCount() ? -1 : s;
        const Database::CScenario *found = tab->FindScenario(scenario);
        const Database::CCompany *c = FindCompany(root, scenario, company);
        // A scenario without the company gets no line, so a line's place in the result need not
        // equal its scenario number; use line.scenario.
        if (!found || !c)
            continue;
        const std::vector<MonthBalance> balances = CompanyBalances(root, *c);
        ScenarioGlance &line = glance.emplace_back();
        line.scenario = scenario;
        line.name = found->GetName();
        line.weighting = found->weighting;
        line.lowest = Statement::FindLowestBalance(balances);
        line.need = FindFundingNeed(balances);
        line.lastClosing = balances.empty() ? 0 : balances.back().closing;
    }
    return glance;
}

namespace {

template<class T>
std::unique_ptr<T> CopyOf(const T &object)
{
    // The stored form is the one deep copy every class already knows how to make; storing
    // changes nothing in the object.
    Archive::Archive out;
    // The same Serialize both writes and reads, so it cannot be const, hence the cast.
    const_cast<T &>(object).Serialize(out);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    Archive::Archive in(bytes, Database::ModelClassTable());
    auto copy = std::make_unique<T>();
    copy->Serialize(in);
    return copy;
}

} // namespace

std::unique_ptr<Database::CPERT> CompanyWorkbook(const Database::CPERT &root, int scenario,
                                                 int company)
{
    const Database::CTabView *tab = root.tabViews.At(0);
    const Database::CScenario *consolidated = tab ? tab->FindScenario(-1) : nullptr;
    // Without the check on scenario, -1 would pick the consolidated scenario a second time as the
    // company's own.
    const Database::CScenario *own = tab && scenario >= 0 ? tab->FindScenario(scenario) : nullptr;
    if (!consolidated || !own || company < 0 || !own->FindCompany(company) || !own->FindCompany(-1)
        || !consolidated->FindCompany(-1) || !consolidated->FindCompany(company))
        return nullptr;
    auto copy = std::make_unique<Database::CPERT>();
    copy->showBrackets = root.showBrackets;
    copy->showCents = root.showCents;
    copy->showPercentage = root.showPercentage;
    auto view = std::make_unique<Database::CTabView>();
    view->taxMode = tab->taxMode;
    // The consolidated scenario and company go in first, which leaves the chosen ones as scenario
    // 0 and company 0. Only companies are deep copied; a scenario or view setting that matters
    // must be assigned by hand here.
    for (const Database::CScenario *source : {consolidated, own}) {
        auto s = std::make_unique<Database::CScenario>();
        s->name = source->name;
        s->weighting = source->weighting;
        s->companies.Append(CopyOf(*source->FindCompany(-1)));
        s->companies.Append(CopyOf(*source->FindCompany(company)));
        view->scenarios.Append(std::move(s));
    }
    copy->tabViews.Append(std::move(view));
    copy->MarkChanged();
    return copy;
}

std::unique_ptr<Database::CPERT> CopyWorkbook(const Database::CPERT &root, bool recalculate)
{
    auto copy = CopyOf(root);
    // The stored form derives each tab view's tax mode from its years; keep the original's.
    for (int t = 0; t < root.TabViewCount() && t < copy->TabViewCount(); ++t)
        copy->GetTabView(t).taxMode = root.GetTabView(t).taxMode;
    // Stays marked when recalculate is false, so the caller can change more before recalculating
    // once.
    copy->MarkChanged();
    if (recalculate)
        copy->RecalculateChanges();
    return copy;
}

} // namespace Analysis

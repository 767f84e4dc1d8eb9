#include "sensitivity.h"

#include <algorithm>

#include "balances.h"
#include "model/kinds.h"
#include "model/money.h"
#include "model/workbook.h"

namespace Analysis {

namespace {

int64_t Magnitude(int64_t amount)
{
    return amount < 0 ? Money::SaturateNeg(amount) : amount;
}

struct Outcome
{
    int64_t lowest = 0;
    int64_t last = 0;
};

Outcome OutcomeOf(const std::vector<MonthBalance> &balances)
{
    if (balances.empty())
        return {};
    return {Statement::FindLowestBalance(balances).amount, balances.back().closing};
}

} // namespace

int64_t SensitivityRow::LowestEffect() const
{
    return std::max(Magnitude(lowestDown), Magnitude(lowestUp));
}

Sensitivity FindSensitivity(const Database::CPERT &root, const SensitivityRequest &request)
{
    if (request.percent <= 0)
        throw AnalysisError("the percentage must be above zero");
    // One copy serves every item: each is set in turn and put back before the next.
    LeverTrial trial(root, request.scenario, request.company, {Lever::Type::Income, 0, 0, {}},
                     request.from);
    Sensitivity result;
    result.percent = request.percent;
    const Outcome base = OutcomeOf(trial.Balances());
    result.baseLowest = base.lowest;
    result.baseLast = base.last;
    const Database::CYear &first =
        *FindCompany(root, request.scenario, request.company)->years.At(0);
    for (int kind = Item::kIncome; kind <= Item::kCapitalPayment; ++kind) {
        for (int index = 0; index < first.ItemCount(kind); ++index) {
            trial.Switch({Lever::Type::Item, kind, index, {}});
            if (!trial.MovesAnything())
                continue;
            SensitivityRow row;
            row.kind = kind;
            row.index = index;
            row.name = first.items[size_t(kind)].At(index)->GetName();
            const Outcome down = OutcomeOf(trial.Try(-request.percent));
            const Outcome up = OutcomeOf(trial.Try(request.percent));
            row.lowestDown = Money::WrapSub(down.lowest, result.baseLowest);
            row.lowestUp = Money::WrapSub(up.lowest, result.baseLowest);
            row.lastDown = Money::WrapSub(down.last, result.baseLast);
            row.lastUp = Money::WrapSub(up.last, result.baseLast);
            result.rows.push_back(row);
        }
    }
    std::stable_sort(result.rows.begin(), result.rows.end(),
                     [](const SensitivityRow &a, const SensitivityRow &b) {
                         return a.LowestEffect() > b.LowestEffect();
                     });
    return result;
}

} // namespace Analysis

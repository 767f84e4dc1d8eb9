#include "sensitivity.h"

#include <algorithm>

#include "balances.h"
#include "model/kinds.h"
#include "model/money.h"
#include "model/parallelfor.h"
#include "model/workbook.h"
#include "model/workerthreads.h"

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
    // Checks the request, and gives the base.
    LeverTrial first(root, request.scenario, request.company, {Lever::Type::Income, 0, 0, {}},
                     request.from);
    Sensitivity result;
    result.percent = request.percent;
    const Outcome base = OutcomeOf(first.Balances());
    result.baseLowest = base.lowest;
    result.baseLast = base.last;

    const Database::CYear &year =
        *FindCompany(root, request.scenario, request.company)->years.At(0);
    std::vector<std::pair<int, int>> items;
    for (int kind = Item::kIncome; kind <= Item::kCapitalPayment; ++kind) {
        for (int index = 0; index < year.ItemCount(kind); ++index)
            items.emplace_back(kind, index);
    }
    // Each thread has a working copy of its own and takes a share of the items, each set in
    // turn and put back before the next; every row is independent of the others, so the rows
    // are the same however they are shared out.
    constexpr size_t kItemsPerThread = 16;
    const size_t threads = std::clamp<size_t>(items.size() / kItemsPerThread, 1,
                                              size_t(std::min(Database::WorkerThreads(), 8)));
    std::vector<std::vector<SensitivityRow>> shares(threads);
    // The copies are made here, one after the other: only this thread reads the workbook.
    std::vector<std::unique_ptr<LeverTrial>> others;
    for (size_t t = 1; t < threads; ++t)
        others.push_back(std::make_unique<LeverTrial>(root, request.scenario, request.company,
                                                      Lever{Lever::Type::Income, 0, 0, {}},
                                                      request.from));
    Database::ParallelFor(threads, int(threads), [&](size_t t) {
        LeverTrial &trial = t > 0 ? *others[t - 1] : first;
        for (size_t i = t; i < items.size(); i += threads) {
            const auto [kind, index] = items[i];
            trial.Switch({Lever::Type::Item, kind, index, {}});
            if (!trial.MovesAnything())
                continue;
            SensitivityRow row;
            row.kind = kind;
            row.index = index;
            row.name = year.items[size_t(kind)].At(index)->GetName();
            const Outcome down = OutcomeOf(trial.Try(-request.percent));
            const Outcome up = OutcomeOf(trial.Try(request.percent));
            row.lowestDown = Money::WrapSub(down.lowest, result.baseLowest);
            row.lowestUp = Money::WrapSub(up.lowest, result.baseLowest);
            row.lastDown = Money::WrapSub(down.last, result.baseLast);
            row.lastUp = Money::WrapSub(up.last, result.baseLast);
            shares[t].push_back(row);
        }
    });
    for (const auto &share : shares)
        result.rows.insert(result.rows.end(), share.begin(), share.end());
    // Kind and item order first, so that equal effects keep it whatever the threads did.
    std::sort(result.rows.begin(), result.rows.end(),
              [](const SensitivityRow &a, const SensitivityRow &b) {
                  return std::pair(a.kind, a.index) < std::pair(b.kind, b.index);
              });
    std::stable_sort(result.rows.begin(), result.rows.end(),
                     [](const SensitivityRow &a, const SensitivityRow &b) {
                         return a.LowestEffect() > b.LowestEffect();
                     });
    return result;
}

} // namespace Analysis

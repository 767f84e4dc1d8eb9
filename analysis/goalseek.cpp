#include "goalseek.h"

#include <algorithm>

#include "model/money.h"

namespace Analysis {

int64_t Floor::At(int64_t limit) const
{
    switch (type) {
    case Type::Limit:
        return Money::SaturateNeg(limit);
    case Type::Zero:
        return 0;
    case Type::Amount:
        return amount;
    }
    return 0;
}

bool MeetsFloor(const std::vector<MonthBalance> &balances, const Floor &floor,
                std::optional<CalendarMonth> from)
{
    for (const MonthBalance &balance : balances) {
        if (from && Before(balance.month, *from))
            continue;
        if (balance.closing < floor.At(balance.limit))
            return false;
    }
    return true;
}

GoalSeekResult GoalSeek(const Database::CPERT &root, const GoalSeekRequest &request)
{
    const bool percent = request.lever.InPercent();
    LeverTrial trial(root, request.scenario, request.company, request.lever,
                     percent ? request.from : std::nullopt);
    GoalSeekResult result;
    result.lowestBefore = Statement::FindLowestBalance(trial.Balances());
    result.lowestAfter = result.lowestBefore;
    const auto meets = [&](int64_t value) {
        return MeetsFloor(trial.Try(value), request.floor, request.from);
    };
    if (MeetsFloor(trial.Balances(), request.floor, request.from)) {
        result.met = true;
        return result;
    }
    if (!trial.MovesAnything())
        return result;

    const int64_t range = percent
        ? 10000
        : Money::SaturateMul(1000, std::max<int64_t>(trial.LargestMonthlyFigure(), 1));
    // A receipt only adds money; a percentage may have to go either way (less of a cost).
    std::optional<int64_t> best;
    for (const int64_t direction : {int64_t(1), int64_t(-1)}) {
        if (direction < 0 && !percent)
            break;
        if (!meets(direction * range))
            continue;
        // The balances move one way as the lever moves: halve the steps between a size that
        // does not meet the floor and one that does.
        int64_t low = 0; // does not meet
        int64_t high = range; // meets
        while (high - low > 1) {
            const int64_t middle = low + (high - low) / 2;
            (meets(direction * middle) ? high : low) = middle;
        }
        if (!best || high < (*best < 0 ? -*best : *best))
            best = direction * high;
    }
    if (!best || !meets(*best))
        return result;
    result.met = true;
    result.change = *best;
    result.lowestAfter = Statement::FindLowestBalance(trial.Balances());
    return result;
}

} // namespace Analysis

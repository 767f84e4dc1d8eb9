#include "analysis/bridge.h"
#include "analysis/goalseek.h"
#include "analysis/sensitivity.h"
#include "model/items.h"
#include "model/workbook.h"
#include "storage/synthetic.h"

#include <benchmark/benchmark.h>

namespace {

Storage::Document &Large()
{
    static Storage::Document document = [] {
        Storage::Document made = Storage::SynthesizeWorkbook({4, 8, 5, 40, 1});
        made.root->Recalculate();
        return made;
    }();
    return document;
}

// The same workbook with one company's figures changed here and there, as a baseline.
Storage::Document &Baseline()
{
    static Storage::Document document = [] {
        Storage::Document made = Storage::SynthesizeWorkbook({4, 8, 5, 40, 1});
        Database::CCompany &company = made.root->GetTabView(0).GetScenario(1).GetCompany(3);
        for (int y = 0; y < company.YearCount(); ++y) {
            for (int kind = Item::kIncome; kind <= Item::kCapitalPayment; ++kind) {
                auto *item =
                    Item::ItemCast<Item::CItem>(company.GetYear(y).items[size_t(kind)].At(y));
                if (item)
                    item->expected[size_t((kind + y) % 12)] += 123456;
            }
        }
        made.root->Recalculate();
        return made;
    }();
    return document;
}

// A floor a little above today's lowest balance, so that the search has to find the change.
Analysis::GoalSeekRequest Request(Analysis::Lever lever)
{
    Analysis::GoalSeekRequest request;
    request.scenario = 1;
    request.company = 3;
    request.lever = lever;
    const auto lowest = Statement::FindLowestBalance(*Large().root, 1, 3);
    request.floor = {Analysis::Floor::Type::Amount, lowest.amount + 5000000};
    return request;
}

// Goal seek on the income section of one company of the large workbook: the copy, its
// recalculation, the search and the check.
void BM_GoalSeek(benchmark::State &state)
{
    const Analysis::GoalSeekRequest request = Request({Analysis::Lever::Type::Income, 0, 0, {}});
    for (auto _ : state) {
        const Analysis::GoalSeekResult result = Analysis::GoalSeek(*Large().root, request);
        benchmark::DoNotOptimize(result.change);
        state.counters["met"] = result.met ? 1 : 0;
    }
}
BENCHMARK(BM_GoalSeek)->Unit(benchmark::kMillisecond);

// The same with a one-off capital receipt, the longer search (in cents).
void BM_GoalSeekReceipt(benchmark::State &state)
{
    const Analysis::GoalSeekRequest request =
        Request({Analysis::Lever::Type::Receipt, 0, 0, {2026, 1}});
    for (auto _ : state) {
        const Analysis::GoalSeekResult result = Analysis::GoalSeek(*Large().root, request);
        benchmark::DoNotOptimize(result.change);
        state.counters["met"] = result.met ? 1 : 0;
    }
}
BENCHMARK(BM_GoalSeekReceipt)->Unit(benchmark::kMillisecond);

// Every item of one company of the large workbook moved down and up by 10 %.
void BM_Sensitivity(benchmark::State &state)
{
    for (auto _ : state) {
        const Analysis::Sensitivity result =
            Analysis::FindSensitivity(*Large().root, {1, 3, 1000, {}});
        benchmark::DoNotOptimize(result.rows.data());
        state.counters["rows"] = double(result.rows.size());
    }
}
BENCHMARK(BM_Sensitivity)->Unit(benchmark::kMillisecond);

// The bridge of the changed company's last year against the baseline.
void BM_Bridge(benchmark::State &state)
{
    for (auto _ : state) {
        const Analysis::Bridge bridge =
            Analysis::BuildBridge(*Large().root, *Baseline().root, {1, 3, 4});
        benchmark::DoNotOptimize(bridge.total);
        state.counters["bars"] = double(bridge.bars.size());
    }
}
BENCHMARK(BM_Bridge)->Unit(benchmark::kMillisecond);

} // namespace

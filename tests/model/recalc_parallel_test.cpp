// The recalculation on several threads must give the serial figures to the last bit, and a
// workbook the serial computation stops half way through must keep doing exactly that.
#include "figures.h"

#include "model/items.h"
#include "model/modelerror.h"
#include "model/parallelfor.h"
#include "model/recalc.h"
#include "model/workbook.h"
#include "storage/document.h"
#include "storage/synthetic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace Database;
using ModelFigures::UnsavedFigures;
using Storage::Document;

namespace {

// Where two sequences first differ, -1 when they do not: a failure names a place instead of
// printing both in full.
template<class T>
ptrdiff_t FirstDifference(const std::vector<T> &a, const std::vector<T> &b)
{
    if (a == b)
        return -1;
    return std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
}

CTabView &Tab(Document &document)
{
    return document.root->GetTabView(0);
}

CCompany &CompanyOf(Document &document, int scenario, int company)
{
    return Tab(document).GetScenario(scenario).GetCompany(company);
}

// Reaches the computations the generator leaves alone: hidden items, forecasts from last
// year, reconciled balances, taxes paid from actuals and months that are not admitted.
void Vary(Document &document, uint64_t seed)
{
    std::mt19937_64 random(seed);
    auto chance = [&](int percent) { return int(random() % 100) < percent; };
    CTabView &tab = Tab(document);
    for (int s = 0; s < tab.ScenarioCount(); ++s) {
        for (int c = 0; c < tab.GetScenario(s).CompanyCount(); ++c) {
            for (const auto &year : tab.GetScenario(s).GetCompany(c).years) {
                const size_t m = size_t(random() % 12);
                for (int kind = Item::kIncome; kind <= Item::kLoan; ++kind) {
                    for (const auto &entry : year->items[size_t(kind)]) {
                        if (chance(5))
                            entry->hidden = true;
                        if (auto *item = Item::ItemCast<Item::CItem>(entry); item && chance(20)) {
                            item->basis[m] = chance(50) ? 2 : 3;
                            item->percentage[m] = 9000;
                        }
                        if (auto *loan = Item::ItemCast<Item::CLoan>(entry))
                            loan->reconcile[m] = chance(30);
                    }
                }
                year->GetBank()->reconcile[m] = chance(30);
                for (const auto &summary : year->items[Item::kTax])
                    Item::ItemCast<Item::CTaxSum>(summary)->useActual[m] = chance(50);
                if (chance(30)) {
                    year->displaySettings.allMonths = false;
                    year->displaySettings.actualFlag[m] = false;
                    year->displaySettings.forecastFlag[(m + 5) % 12] = false;
                }
            }
        }
    }
}

struct Workbook
{
    const char *name;
    Storage::SyntheticShape shape;
    // Applied to the generated inputs.
    std::function<void(Document &)> prepare;
    // Applied after a first recalculation, so that the targets hold figures a missing or an
    // extra clearing would show.
    std::function<void(Document &)> reshape;
};

void PrintTo(const Workbook &w, std::ostream *os)
{
    *os << w.name;
}

std::string NameOf(const testing::TestParamInfo<Workbook> &info)
{
    return info.param.name;
}

Document Build(const Workbook &w)
{
    Document document = Storage::SynthesizeWorkbook(w.shape);
    if (w.prepare)
        w.prepare(document);
    RecalculateTabView(Tab(document), 1);
    if (w.reshape)
        w.reshape(document);
    return document;
}

// Recalculates one copy serially and one on `threads` threads: the two must agree in every
// saved byte and every figure the file does not keep.
void ExpectSameAsSerial(const Workbook &w, int threads)
{
    Document serial = Build(w);
    Document parallel = Build(w);
    RecalculateTabView(Tab(serial), 1);
    RecalculateTabView(Tab(parallel), threads);
    EXPECT_EQ(FirstDifference(Storage::StoreDocument(parallel), Storage::StoreDocument(serial)), -1)
        << "saved bytes, " << threads << " threads";
    EXPECT_EQ(FirstDifference(UnsavedFigures(*parallel.root), UnsavedFigures(*serial.root)), -1)
        << "unsaved figures, " << threads << " threads";
}

class SoundWorkbook : public testing::TestWithParam<Workbook>
{ };

TEST_P(SoundWorkbook, ThreadsGiveTheSerialFigures)
{
    {
        const Document document = Build(GetParam());
        ASSERT_TRUE(RecalculationIsSound(document.root->GetTabView(0)));
    }
    for (int threads : {2, 4})
        ExpectSameAsSerial(GetParam(), threads);
}

const Workbook kSound[] = {
    Workbook{"OneOfEach", {1, 1, 1, 3, 1}, {}, {}},
    Workbook{"OneScenario", {1, 4, 3, 4, 2}, {}, {}},
    Workbook{"OneCompany", {3, 1, 3, 4, 3}, {}, {}},
    Workbook{"Small", {2, 2, 2, 3, 7}, {}, {}},
    Workbook{"TaxInclusive", {3, 3, 4, 5, 11}, [](Document &d) { Tab(d).taxMode = 0; }, {}},
    Workbook{"FirstScenarioWeighsNothing",
             {3, 3, 3, 4, 5},
             [](Document &d) { Tab(d).GetScenario(0).weighting = 0; },
             {}},
    Workbook{"EveryScenarioWeighsNothing",
             {2, 3, 2, 4, 9},
             [](Document &d) {
                 for (int s = 0; s < Tab(d).ScenarioCount(); ++s)
                     Tab(d).GetScenario(s).weighting = 0;
             },
             {}},
    Workbook{"Varied", {3, 3, 4, 6, 21}, [](Document &d) { Vary(d, 21); }, {}},
    Workbook{"VariedTaxInclusive",
             {2, 4, 3, 5, 22},
             [](Document &d) {
                 Vary(d, 22);
                 Tab(d).taxMode = 0;
                 CompanyOf(d, 1, 2).share = 0.0;
             },
             {}},
    // The first company's missing last year means that year of the consolidated and of
    // the first scenario's consolidated company is never cleared, only added to.
    Workbook{"FirstCompanyHasAYearLess",
             {3, 3, 4, 4, 31},
             {},
             [](Document &d) { CompanyOf(d, 0, 0).years.RemoveLast(); }},
    // Likewise the consolidated scenario's last company, which the first scenario lacks.
    Workbook{"FirstScenarioHasACompanyLess",
             {3, 3, 3, 4, 32},
             {},
             [](Document &d) { Tab(d).GetScenario(0).companies.RemoveLast(); }},
    Workbook{"ASourceYearHasFewerItems",
             {2, 3, 3, 4, 33},
             {},
             [](Document &d) { CompanyOf(d, 1, 2).GetYear(1).items[Item::kExpense].RemoveLast(); }},
};

INSTANTIATE_TEST_SUITE_P(Recalculation, SoundWorkbook, testing::ValuesIn(kSound), NameOf);

// Damage that makes the serial computation stop with Not Found, at different points.
class DamagedWorkbook : public testing::TestWithParam<Workbook>
{ };

TEST_P(DamagedWorkbook, IsComputedSeriallyAndStopsWhereItAlwaysHas)
{
    {
        const Document document = Build(GetParam());
        EXPECT_FALSE(RecalculationIsSound(document.root->GetTabView(0)));
    }
    ExpectSameAsSerial(GetParam(), 4);
}

const Workbook kDamaged[] = {
    Workbook{
        "TargetYearLacksAnItem",
        {3, 3, 3, 4, 41},
        {},
        [](Document &d) { CompanyOf(d, -1, -1).GetYear(1).items[Item::kExpense].RemoveLast(); }},
    Workbook{"ScenarioTotalLacksAnItem",
             {3, 3, 3, 4, 42},
             {},
             [](Document &d) { CompanyOf(d, 2, -1).GetYear(2).items[Item::kLoan].RemoveLast(); }},
    Workbook{"YearWithoutItsTotalLines",
             {3, 3, 3, 4, 43},
             {},
             [](Document &d) { CompanyOf(d, 1, 1).GetYear(1).items[Item::kTotal].RemoveLast(); }},
    Workbook{"TargetWithoutItsTotalLines",
             {2, 2, 2, 4, 44},
             {},
             [](Document &d) { CompanyOf(d, -1, 1).GetYear(1).items[Item::kTotal].RemoveLast(); }},
    Workbook{"TargetCompanyLacksAYear",
             {3, 3, 3, 4, 45},
             {},
             [](Document &d) { CompanyOf(d, -1, 1).years.RemoveLast(); }},
    Workbook{"ConsolidatedScenarioLacksACompany",
             {3, 3, 3, 4, 46},
             {},
             [](Document &d) { Tab(d).GetScenario(-1).companies.RemoveLast(); }},
};

INSTANTIATE_TEST_SUITE_P(Recalculation, DamagedWorkbook, testing::ValuesIn(kDamaged), NameOf);

TEST(Recalculation, TheDefaultChoiceOfThreadsGivesTheSerialFigures)
{
    const Workbook large{"Large", {3, 4, 3, 20, 51}, [](Document &d) { Vary(d, 51); }, {}};
    Document serial = Build(large);
    Document byDefault = Build(large);
    RecalculateTabView(Tab(serial), 1);
    byDefault.root->Recalculate();
    EXPECT_EQ(FirstDifference(Storage::StoreDocument(byDefault), Storage::StoreDocument(serial)),
              -1);
    EXPECT_EQ(FirstDifference(UnsavedFigures(*byDefault.root), UnsavedFigures(*serial.root)), -1);
}

TEST(ParallelFor, CallsEveryIndexOnce)
{
    const std::pair<size_t, int> cases[] = {{0, 4},    {1, 4},    {3, 8}, {1000, 1},
                                            {1000, 2}, {1000, 4}, {7, 0}};
    for (auto [count, threads] : cases) {
        std::vector<std::atomic<int>> calls(count);
        ParallelFor(count, threads, [&](size_t i) { ++calls[i]; });
        for (size_t i = 0; i < count; ++i)
            ASSERT_EQ(calls[i].load(), 1) << count << " on " << threads << ", index " << i;
    }
}

TEST(ParallelFor, AnErrorReachesTheCaller)
{
    for (int threads : {1, 2, 4}) {
        std::atomic<int> calls = 0;
        EXPECT_THROW(ParallelFor(1000, threads,
                                 [&](size_t i) {
                                     ++calls;
                                     if (i == 10)
                                         throw ModelError(kNotFound);
                                     if (i > 10)
                                         std::this_thread::sleep_for(
                                             std::chrono::microseconds(200));
                                 }),
                     ModelError)
            << threads;
        // The rest is abandoned once it is known to fail.
        EXPECT_LT(calls.load(), 100) << threads;
    }
}

// The helping threads are shared: calls from several threads at once (an edit's recalculation
// beside a recovery copy's), calls within a call, and short calls whose helpers start only
// after the call has returned each get every index once.
TEST(ParallelFor, CallsAtOnceAndWithinEachOtherShareTheThreads)
{
    std::vector<std::thread> callers;
    std::atomic<int> wrong = 0;
    for (int caller = 0; caller < 4; ++caller) {
        callers.emplace_back([&wrong, caller] {
            for (int round = 0; round < 50; ++round) {
                const size_t count = size_t(1 + (round * 7 + caller) % 40);
                std::vector<std::atomic<int>> calls(count);
                ParallelFor(count, 4, [&](size_t i) {
                    ++calls[i];
                    if (i == 0 && round % 5 == 0) {
                        std::atomic<int> inner = 0;
                        ParallelFor(100, 4, [&](size_t) { ++inner; });
                        if (inner != 100)
                            ++wrong;
                    }
                });
                for (const auto &c : calls) {
                    if (c.load() != 1)
                        ++wrong;
                }
            }
        });
    }
    for (std::thread &caller : callers)
        caller.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace

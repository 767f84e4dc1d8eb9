// The engine's hot paths on the "large" workbook: 4 scenarios, 8 companies, 5 years, 40 items
// of each ordinary kind.
#include "model/items.h"
#include "model/recalc.h"
#include "model/workbook.h"
#include "storage/datafile.h"
#include "storage/document.h"
#include "storage/synthetic.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <unistd.h>

namespace {

// The workbook is synthesized on the first call and then shared by the benchmarks here, which take
// it by reference. Figures that one benchmark edits are therefore still in place for those that
// run after it.
Storage::Document &Large()
{
    static Storage::Document document = Storage::SynthesizeWorkbook({4, 8, 5, 40, 1});
    return document;
}

// Each element is widened to int64_t before it is added, so the total is not confined to the range
// of a narrower element type.
template<class Array>
int64_t Sum(const Array &values)
{
    int64_t sum = 0;
    for (auto v : values)
        sum += int64_t(v);
    return sum;
}

// Reads every stored figure once: the least any recalculation must touch.
int64_t ReadEveryStoredFigure(const Database::CPERT &root)
{
    // The sum exists to give the reads a result: the callers hand it to DoNotOptimize, which keeps
    // the compiler from dropping the whole walk.
    int64_t sum = 0;
    root.ForEachYear([&](const Database::CYear &year) {
        for (const auto &list : year.items) {
            for (const auto &item : list) {
                // The casts are tried in turn and the first that succeeds decides which fields are
                // read. An item that matches none of the four adds nothing.
                if (const auto *i = Item::ItemCast<Item::CItem>(item)) {
                    sum += Sum(i->expected) + Sum(i->actual) + Sum(i->percentage) + Sum(i->basis);
                } else if (const auto *b = Item::ItemCast<Item::CBank>(item)) {
                    // The opening balance is a single figure and is added as it is; the other
                    // fields are arrays and go through Sum.
                    sum += b->openingExpected + Sum(b->expectedAdjustment) + Sum(b->overdraftLimit)
                        + Sum(b->overdraftRate) + Sum(b->excessRate) + Sum(b->creditRate)
                        + Sum(b->actualAdjustment) + Sum(b->actualCreditInterest)
                        + Sum(b->actualDebitInterest);
                } else if (const auto *l = Item::ItemCast<Item::CLoan>(item)) {
                    sum += l->openingExpected + Sum(l->expectedAdvance) + Sum(l->interestRate)
                        + Sum(l->expectedPayment) + Sum(l->expectedAdjustment)
                        + Sum(l->actualAdvance) + Sum(l->actualInterest) + Sum(l->actualPayment)
                        + Sum(l->actualAdjustment);
                } else if (const auto *t = Item::ItemCast<Item::CTaxSum>(item)) {
                    sum += Sum(t->expectedAdjustments) + Sum(t->actualAdjustments);
                }
            }
        }
    });
    return sum;
}

// Mean wall-clock seconds of one call, from a clock that cannot be set back. The whole batch is
// timed once and divided, so rounds must be above zero: 20 rounds that take 0.5 s together give
// 0.025.
double SecondsPer(auto work, int rounds)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void BM_Floor(benchmark::State &state)
{
    const Database::CPERT &root = *Large().root;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadEveryStoredFigure(root));
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);

void BM_Recalculate(benchmark::State &state)
{
    // A mutable reference into the shared workbook: recalculating writes the results into the same
    // object that ReadEveryStoredFigure walks afterwards.
    Database::CPERT &root = *Large().root;
    for (auto _ : state)
        root.Recalculate();
    // The ratio to the floor, measured here so that one run reports both.
    const double floor =
        SecondsPer([&] { benchmark::DoNotOptimize(ReadEveryStoredFigure(root)); }, 20);
    // Both measurements run after the state loop and so stay out of the reported time. A floor of
    // 0.002 s and a recalculation of 0.01 s would show floor_ms 2 and ratio_to_floor 5.
    const double recalculation = SecondsPer([&] { root.Recalculate(); }, 5);
    state.counters["floor_ms"] = floor * 1000.0;
    state.counters["ratio_to_floor"] = recalculation / floor;
}
BENCHMARK(BM_Recalculate)->Unit(benchmark::kMillisecond);

// After one figure of one company changed: that company and the three consolidations it goes
// into, against the whole computation above.
void BM_RecalculateOneCompany(benchmark::State &state)
{
    Database::CPERT &root = *Large().root;
    // Done before the loop so that changes left over from other benchmarks are not charged to it.
    // The loop's first pass is still a first edit after a whole recalculation, the case
    // BM_RecalculateFirstEdit times alone.
    root.Recalculate();
    Database::CCompany &company = root.GetTabView(0).GetScenario(1).GetCompany(3);
    int64_t value = 1;
    for (auto _ : state) {
        // The value grows with every pass, so each pass stores a figure different from the one
        // before it.
        company.years.At(2)->GetBank()->expectedAdjustment[5] = value++;
        // The figure is written straight into the array, so the company has to be marked by hand
        // before RecalculateChanges is called.
        root.MarkChanged(company);
        root.RecalculateChanges(int(state.range(0)));
    }
}
BENCHMARK(BM_RecalculateOneCompany)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same for the first edit after a whole recalculation, which knows nothing of the company's
// parts yet and rebuilds all its consolidations' sums.
void BM_RecalculateFirstEdit(benchmark::State &state)
{
    Database::CPERT &root = *Large().root;
    Database::CCompany &company = root.GetTabView(0).GetScenario(1).GetCompany(3);
    int64_t value = 1;
    for (auto _ : state) {
        // The whole recalculation makes every pass a first edit again. It would swamp the figure
        // wanted, so it and the edit run with the clock stopped, and only RecalculateChanges is
        // timed.
        state.PauseTiming();
        root.Recalculate();
        company.years.At(2)->GetBank()->expectedAdjustment[5] = value++;
        root.MarkChanged(company);
        state.ResumeTiming();
        root.RecalculateChanges();
    }
}
BENCHMARK(BM_RecalculateFirstEdit)->Unit(benchmark::kMillisecond);

// The same on the calling thread alone, for comparison with the default above.
void BM_RecalculateSerial(benchmark::State &state)
{
    Database::CPERT &root = *Large().root;
    // One lambda serves both the timed loop and SecondsPer below, so the ratio is taken from the
    // same work as the reported time.
    auto recalculate = [&] {
        for (const auto &tab : root.tabViews)
            Database::RecalculateTabView(*tab, 1);
    };
    for (auto _ : state)
        recalculate();
    const double floor =
        SecondsPer([&] { benchmark::DoNotOptimize(ReadEveryStoredFigure(root)); }, 20);
    state.counters["floor_ms"] = floor * 1000.0;
    state.counters["ratio_to_floor"] = SecondsPer(recalculate, 5) / floor;
}
BENCHMARK(BM_RecalculateSerial)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State &state)
{
    const Storage::Document &document = Large();
    size_t bytes = 0;
    for (auto _ : state) {
        // Storing to memory only; no file is written. The vector is freed at the end of each pass,
        // within the measured time.
        const std::vector<uint8_t> data = Storage::StoreDocument(document);
        bytes = data.size();
        benchmark::DoNotOptimize(data.data());
    }
    // kIsRate divides by the elapsed seconds, so the counter holds the total over all iterations:
    // 5,000,000 bytes stored 10 times is 50, and over 2 s it shows 25 MB/s.
    state.counters["MB/s"] = benchmark::Counter(double(bytes) * double(state.iterations()) / 1e6,
                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State &state)
{
    const std::vector<uint8_t> data = Storage::StoreDocument(Large());
    for (auto _ : state) {
        // The document is local to the pass, so taking the loaded workbook down again is part of
        // the time.
        Storage::Document document = Storage::LoadDocument(data);
        benchmark::DoNotOptimize(document.root.get());
    }
    state.counters["MB/s"] = benchmark::Counter(
        double(data.size()) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

// The same workbook from its file, as the programs open it: reading included.
void BM_LoadFile(benchmark::State &state)
{
    // The process id in the name keeps two runs at the same time from sharing a file.
    const std::filesystem::path path = std::filesystem::temp_directory_path()
        / ("flowmere-bench-" + std::to_string(::getpid()) + ".cfs");
    Storage::WriteFileAtomically(path, Storage::StoreDocument(Large()));
    for (auto _ : state) {
        Storage::Document document = Storage::LoadDocumentFile(path);
        benchmark::DoNotOptimize(document.root.get());
    }
    // The size is read from the file itself, so this has to come before the remove below.
    state.counters["MB/s"] = benchmark::Counter(double(std::filesystem::file_size(path))
                                                    * double(state.iterations()) / 1e6,
                                                benchmark::Counter::kIsRate);
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond);

} // namespace

/*
 * Times storing and loading of in-memory archives, with WriteMix laying down the records for both;
 * the load loop must repeat its field order and counts, because the fixed-size reads check only
 * how many bytes remain.
 */
#include "archive/archive.h"

#include <benchmark/benchmark.h>

namespace {

// The mix a data file is made of: mostly 12-month money arrays, some names and counts.
void WriteMix(Archive::Archive &ar, int records)
{
    for (int r = 0; r < records; ++r) {
        ar.WriteString(u"Consulting income");
        ar.WriteInt32(r);
        for (int m = 0; m < 48; ++m)
            ar.WriteMoney(int64_t(r) * 1000 + m);
    }
}

void BM_ArchiveStore(benchmark::State &state)
{
    size_t bytes = 0;
    for (auto _ : state) {
        // A new archive each pass, so the growth of its buffer is part of the measured time.
        Archive::Archive ar;
        WriteMix(ar, 10000);
        bytes = ar.Buffer().size();
        benchmark::DoNotOptimize(ar.Buffer().data());
    }
    state.SetBytesProcessed(int64_t(bytes) * state.iterations());
}
BENCHMARK(BM_ArchiveStore);

void BM_ArchiveLoad(benchmark::State &state)
{
    Archive::Archive out;
    WriteMix(out, 10000);
    const std::vector<uint8_t> data = out.TakeBuffer();
    // Can stay empty: the records hold no object references, so no class is looked up.
    const Archive::ClassTable classes;
    for (auto _ : state) {
        // Reads data in place, so data must outlive it.
        Archive::Archive ar(data, classes);
        int64_t sum = 0;
        for (int r = 0; r < 10000; ++r) {
            benchmark::DoNotOptimize(ar.ReadString());
            sum += ar.ReadInt32();
            for (int m = 0; m < 48; ++m)
                sum += ar.ReadMoney();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(int64_t(data.size()) * state.iterations());
}
BENCHMARK(BM_ArchiveLoad);

} // namespace

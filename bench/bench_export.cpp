// The spreadsheet export of the "large" workbook: 4 scenarios and 8 companies with their
// consolidated ones, 5 years, 225 sheets.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "export/exporter.h"
#include "model/cpert.h"
#include "storage/synthetic.h"

namespace {

void BM_Export(benchmark::State &state)
{
    Storage::Document document = Storage::SynthesizeWorkbook({4, 8, 5, 40, 1});
    document.root->Recalculate();
    const std::filesystem::path file = std::filesystem::temp_directory_path()
        / ("flowmere-bench-" + std::to_string(::getpid()) + ".xlsx");
    const int sheets = Export::SheetCount(*document.root);
    const int threads = int(state.range(0));
    for (auto _ : state)
        Export::ExportWorkbook({document.root.get(), document.lastModified, {}, threads}, file);
    state.counters["sheets"] = sheets;
    state.counters["sheets/s"] = benchmark::Counter(double(sheets) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate);
    state.counters["MB"] = double(std::filesystem::file_size(file)) / 1e6;
    std::filesystem::remove(file);
}
// threads:1 lays out every sheet on the writing thread; threads:0 on as many as the CPUs allow.
BENCHMARK(BM_Export)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The sheets' layouts alone (values, formulas and their results, formats, widths), without
// the file: the part of the export that does not go through libxlsxwriter.
void BM_ExportLayOut(benchmark::State &state)
{
    Storage::Document document = Storage::SynthesizeWorkbook({4, 8, 5, 40, 1});
    document.root->Recalculate();
    const std::vector<Export::PlannedSheet> plan = Export::PlanSheets(*document.root);
    for (auto _ : state) {
        for (const Export::PlannedSheet &sheet : plan)
            benchmark::DoNotOptimize(Export::LayOutSheet(*document.root, sheet, -1));
    }
}
BENCHMARK(BM_ExportLayOut)->Unit(benchmark::kMillisecond);

} // namespace

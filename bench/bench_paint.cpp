// One paint of the main view on the "large" workbook, off screen: recalculation, statement or
// graphs, and drawing, as the screen gets them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "storage/synthetic.h"
#include "view/cflowmerestdview.h"

namespace {

void BM_Paint(benchmark::State &state)
{
    Storage::Document document = Storage::SynthesizeWorkbook({4, 8, 5, 40, 1});
    CFlowmereStdView view(&document);
    view.resize(1280, 900);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Paint)->Unit(benchmark::kMillisecond);

// The Graphs page of the same workbook with every line shown: all years of a company summed
// into the sixteen lines, the palette and the chart.
void BM_PaintGraphs(benchmark::State &state)
{
    Storage::Document document = Storage::SynthesizeWorkbook({4, 8, 5, 40, 1});
    document.graphShown.fill(true);
    CFlowmereStdView view(&document);
    view.SetSelectedYear(document.root->YearCount());
    view.resize(1280, 900);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintGraphs)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

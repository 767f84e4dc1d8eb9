// One paint of the main view on the "large" workbook, off screen: recalculation, statement and
// drawing, as the screen gets them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "statement/qt/cflowmerestdview.h"
#include "storage/synthetic.h"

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

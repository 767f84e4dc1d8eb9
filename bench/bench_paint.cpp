// One paint of the main view on the "large" workbook, off screen: recalculation, statement or
// graphs, and drawing, as the screen gets them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "model/workbook.h"
#include "storage/synthetic.h"
#include "view/cflowmerestdview.h"

namespace {

Storage::Document LargeWorkbook()
{
    return Storage::SynthesizeWorkbook({4, 8, 5, 40, 1});
}

// A left click at point, as the mouse delivers it.
void Click(QWidget &widget, QPoint point)
{
    QMouseEvent press(QEvent::MouseButtonPress, point, widget.mapToGlobal(point), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, widget.mapToGlobal(point),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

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

// A repaint with nothing changed since the last one: the workbook was recalculated before, so
// the paint only shows what it already knows.
void BM_PaintUnchanged(benchmark::State &state)
{
    Storage::Document document = LargeWorkbook();
    document.root->Recalculate();
    CFlowmereStdView view(&document);
    view.resize(1280, 900);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    for (auto _ : state) {
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintUnchanged)->Unit(benchmark::kMillisecond);

// The paint after an edit of the shown company: that company and the consolidations it feeds
// are computed again, and its statement and lowest balance are built anew.
void BM_PaintAfterEdit(benchmark::State &state)
{
    Storage::Document document = LargeWorkbook();
    CFlowmereStdView view(&document);
    view.resize(1280, 900);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    const Database::CCompany &shown = document.root->GetTabView(0).GetScenario(0).GetCompany(0);
    for (auto _ : state) {
        document.root->MarkChanged(shown);
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintAfterEdit)->Unit(benchmark::kMillisecond);

// A click on another company's tab and the paint that shows its statement; the clicks
// alternate between the first two companies.
void BM_TabSwitch(benchmark::State &state)
{
    Storage::Document document = LargeWorkbook();
    document.root->Recalculate();
    CFlowmereStdView view(&document);
    view.resize(1280, 900);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    QPoint centres[2];
    for (const View::Tab &tab : view.tabRows().companies) {
        if (tab.index == 0 || tab.index == 1)
            centres[tab.index] = tab.rect.center();
    }
    int next = 1;
    for (auto _ : state) {
        Click(view, centres[next]);
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
        next = 1 - next;
    }
    if (view.SelectedCompany() != 1 - next)
        state.SkipWithError("the click did not select the company");
}
BENCHMARK(BM_TabSwitch)->Unit(benchmark::kMillisecond);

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

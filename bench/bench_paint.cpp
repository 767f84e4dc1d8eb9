// Paints of the main view on the "large" workbook, off screen, as the screen gets them: the
// first one, a repaint with nothing changed, the paint after an edit or a tab click, and the
// Graphs page.
#include <benchmark/benchmark.h>

#include <vector>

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
    document.root->Recalculate(); // as the document keeps it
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

// The recalculation and paint after the shown company is marked changed with nothing in it
// changed, as the document computes a commit: the company is computed again (its consolidations'
// sums are found unchanged and kept), and its statement and lowest balance are built anew.
// BM_EditToPaint times a real edit.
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
        document.root->RecalculateChanges();
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintAfterEdit)->Unit(benchmark::kMillisecond);

// Clicks on company tabs in turn, each with the paint that shows its statement.
void SwitchTabs(benchmark::State &state, int companies)
{
    Storage::Document document = LargeWorkbook();
    document.root->Recalculate();
    CFlowmereStdView view(&document);
    view.resize(1280, 900);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    std::vector<QPoint> centres(static_cast<size_t>(companies));
    for (const View::Tab &tab : view.tabRows().companies) {
        if (tab.index >= 0 && tab.index < companies)
            centres[size_t(tab.index)] = tab.rect.center();
    }
    int next = 1;
    for (auto _ : state) {
        Click(view, centres[size_t(next)]);
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
        next = (next + 1) % companies;
    }
    if (view.SelectedCompany() != (next + companies - 1) % companies)
        state.SkipWithError("the click did not select the company");
}

// A click on another company's tab and its paint, alternating between the first two
// companies: the view has shown both statements before.
void BM_TabSwitch(benchmark::State &state)
{
    SwitchTabs(state, 2);
}
BENCHMARK(BM_TabSwitch)->Unit(benchmark::kMillisecond);

// The same through all eight companies, more than the view keeps: each click builds the
// statement and the company's lowest balance anew.
void BM_TabSwitchAll(benchmark::State &state)
{
    SwitchTabs(state, 8);
}
BENCHMARK(BM_TabSwitchAll)->Unit(benchmark::kMillisecond);

// The Graphs page of the same workbook with every line shown: all years of a company summed
// into the sixteen lines, the palette and the chart.
void BM_PaintGraphs(benchmark::State &state)
{
    Storage::Document document = Storage::SynthesizeWorkbook({4, 8, 5, 40, 1});
    document.graphShown.fill(true);
    document.root->Recalculate();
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

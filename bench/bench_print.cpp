// A whole workbook to PDF, as `flowmere --pdf OUT.pdf --all` writes it, on workbooks of 100 and
// 800 scenarios of one company and two years (three pages each: two statements and the Graphs
// page). Every sheet shows the tab rows, so a job whose sheets each laid out and drew every
// tab took time growing with the square of the scenarios.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>

#include "model/workbook.h"
#include "storage/synthetic.h"
#include "view/cflowmerestdview.h"
#include "view/pdfexport.h"

namespace {

void BM_PdfAllScenarios(benchmark::State &state)
{
    Storage::Document document = Storage::SynthesizeWorkbook({int(state.range(0)), 1, 2, 1, 1});
    document.root->Recalculate();
    CFlowmereStdView view(&document);
    view.printSettings() = {true, true, true, true, true};
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF());
    const QString path = QDir::temp().filePath(
        QStringLiteral("flowmere-bench-%1.pdf").arg(QCoreApplication::applicationPid()));
    View::PdfResult result;
    for (auto _ : state) {
        result = View::WritePdf(view, layout, path);
        if (!result.error.isEmpty())
            state.SkipWithError(qPrintable(result.error));
    }
    state.counters["pages"] = result.pages;
    state.counters["MB"] = double(QFile(path).size()) / 1e6;
    QFile::remove(path);
}
BENCHMARK(BM_PdfAllScenarios)->Arg(100)->Arg(800)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

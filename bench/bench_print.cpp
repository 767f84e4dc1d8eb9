// A whole workbook to PDF, as `flowmere --pdf OUT.pdf --all` writes it: a new workbook grown to
// 100 and 800 scenarios, and the synthetic one (longer statements, more sheets a scenario).
// Every sheet shows the tab rows, so a job whose sheets each laid out and drew every tab took
// time growing with the square of the scenarios.
#include <benchmark/benchmark.h>

#include <string>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>

#include "model/workbook.h"
#include "storage/newdocument.h"
#include "storage/synthetic.h"
#include "view/cflowmerestdview.h"
#include "view/pdfexport.h"

namespace {

Storage::Document ManyScenarios(int scenarios)
{
    Storage::Document document;
    Storage::NewDocument(document, 0, {2026, 3, 15});
    for (int s = 1; s < scenarios; ++s)
        document.root->AddScenario(u"Scenario " + std::u16string(1, char16_t(u'A' + s % 26)), 1, 0);
    return document;
}

void WriteAll(benchmark::State &state, Storage::Document &document)
{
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

void BM_PdfAllScenarios(benchmark::State &state)
{
    Storage::Document document = ManyScenarios(int(state.range(0)));
    WriteAll(state, document);
}
BENCHMARK(BM_PdfAllScenarios)->Arg(100)->Arg(800)->Unit(benchmark::kSecond)->Iterations(1);

void BM_PdfAllSynthetic(benchmark::State &state)
{
    Storage::Document document = Storage::SynthesizeWorkbook({int(state.range(0)), 1, 1, 1, 1});
    WriteAll(state, document);
}
BENCHMARK(BM_PdfAllSynthetic)->Arg(100)->Arg(400)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

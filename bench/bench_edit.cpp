// One figure typed into the large workbook through the document's one edit path (the undo step,
// the modified mark, the recovery copy, the workbook told what changed), then the repaint of
// the view showing it: what the user waits for after saving an edit.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

#include "app/document/cflowmerestddoc.h"
#include "app/document/edittransaction.h"
#include "model/edit/itemeditor.h"
#include "model/items.h"
#include "model/workbook.h"
#include "storage/datafile.h"
#include "storage/synthetic.h"
#include "view/cflowmerestdview.h"

namespace {

void BM_EditToPaint(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("large.cfs"));
    {
        Storage::Document large = Storage::SynthesizeWorkbook({4, 8, 5, 40, 1});
        Storage::SaveDocumentFile(large, Storage::ToPath(file.toStdU16String()),
                                  Storage::ToPath(folder.path().toStdU16String()));
    }
    CFlowmereStdDoc document(folder.path() + QLatin1Char('/'));
    if (document.open(file)) {
        state.SkipWithError("the large workbook could not be opened");
        return;
    }
    const Database::CPERT &root = *document.workbook()->root;
    const Edit::ItemPlace place{1, 3, 2, {Item::kExpense, 0}};
    CFlowmereStdView view(document.workbook());
    view.SetSelectedScenario(place.scenario);
    view.SetSelectedCompany(place.company);
    view.SetSelectedYear(place.year);
    view.resize(1280, 900);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&image); // the whole computation a loaded workbook needs once

    Edit::ItemFields fields = Edit::LoadItemFields(root, place);
    int64_t value = 1;
    for (auto _ : state) {
        Edit::ItemPlace at = place;
        fields.rows[0][5] = 100 * value++;
        // As the Edit Item dialog saves it.
        EditTransaction edit(document, QStringLiteral("Edit Item"));
        edit.commit(Edit::SaveItemFields(edit.root(), at, fields, place.item.kind));
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
        // What the program does once the edit is on screen (compressing the step).
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    document.settleRecovery();
}
BENCHMARK(BM_EditToPaint)->Unit(benchmark::kMillisecond);

} // namespace

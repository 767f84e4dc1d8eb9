// One figure typed into the large workbook through the document's edit transaction (the undo
// step, the modified mark, the recovery copy, the recalculation of what changed), then the
// repaint of the view showing it: what the user waits for after saving an edit.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/document/cflowmerestddoc.h"
#include "app/document/edittransaction.h"
#include "model/edit/itemeditor.h"
#include "model/items.h"
#include "model/workbook.h"
#include "storage/datafile.h"
#include "storage/synthetic.h"
#include "view/cflowmerestdview.h"

namespace {

// The large synthetic workbook saved to a folder of its own and opened in a document, as the
// program opens a file.
struct OpenedLarge
{
    OpenedLarge()
    {
        const QString file = folder.filePath(QStringLiteral("large.cfs"));
        {
            Storage::Document large = Storage::SynthesizeWorkbook({4, 8, 5, 40, 1});
            Storage::SaveDocumentFile(large, Storage::ToPath(file.toStdU16String()),
                                      Storage::ToPath(folder.path().toStdU16String()));
        }
        opened = !document.open(file);
    }

    QTemporaryDir folder;
    CFlowmereStdDoc document{folder.path() + QLatin1Char('/')};
    bool opened = false;
};

void BM_EditToPaint(benchmark::State &state)
{
    OpenedLarge large;
    if (!large.opened) {
        state.SkipWithError("the large workbook could not be opened");
        return;
    }
    CFlowmereStdDoc &document = large.document;
    const Database::CPERT &root = *document.workbook()->root;
    const Edit::ItemPlace place{1, 3, 2, {Item::kExpense, 0}};
    CFlowmereStdView view(document.workbook());
    view.SetSelectedScenario(place.scenario);
    view.SetSelectedCompany(place.company);
    view.SetSelectedYear(place.year);
    view.resize(1280, 900);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&image); // the first paint lays the view out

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

// The same edit's commit alone, without the paint: what the document's edit path costs the
// user's thread (the undo step, the recalculation, the recovery copy's posting).
void BM_EditCommit(benchmark::State &state)
{
    OpenedLarge large;
    if (!large.opened) {
        state.SkipWithError("the large workbook could not be opened");
        return;
    }
    CFlowmereStdDoc &document = large.document;
    const Edit::ItemPlace place{1, 3, 2, {Item::kExpense, 0}};
    Edit::ItemFields fields = Edit::LoadItemFields(*document.workbook()->root, place);
    int64_t value = 1;
    for (auto _ : state) {
        Edit::ItemPlace at = place;
        fields.rows[0][5] = 100 * value++;
        {
            EditTransaction edit(document, QStringLiteral("Edit Item"));
            edit.commit(Edit::SaveItemFields(edit.root(), at, fields, place.item.kind));
        }
        // The paint would follow, and the program compresses the step once it is on screen.
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    document.settleRecovery();
}
BENCHMARK(BM_EditCommit)->Unit(benchmark::kMillisecond);

// The huge synthetic workbook (160 items of each kind, about 107 MB), written once.
const QString &HugeFile()
{
    static QTemporaryDir folder;
    static const QString file = [] {
        const QString path = folder.filePath(QStringLiteral("huge.cfs"));
        Storage::Document huge = Storage::SynthesizeWorkbook({4, 8, 5, 160, 1});
        Storage::SaveDocumentFile(huge, Storage::ToPath(path.toStdU16String()));
        return path;
    }();
    return file;
}

// Reading the huge workbook as the engine does, for comparison with the document's open.
void BM_LoadFileHuge(benchmark::State &state)
{
    const std::filesystem::path path = Storage::ToPath(HugeFile().toStdU16String());
    for (auto _ : state) {
        Storage::Document document = Storage::LoadDocumentFile(path);
        benchmark::DoNotOptimize(document.root.get());
        state.PauseTiming(); // closing is not part of opening
        document = {};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadFileHuge)->Unit(benchmark::kMillisecond)->Iterations(5);

// The desktop document's open of the same file: the read, the undo history's first state and
// the recovery copy's bookkeeping.
void BM_OpenDocument(benchmark::State &state)
{
    QTemporaryDir data;
    for (auto _ : state) {
        auto document = std::make_unique<CFlowmereStdDoc>(data.path() + QLatin1Char('/'));
        if (document->open(HugeFile())) {
            state.SkipWithError("the huge workbook could not be opened");
            return;
        }
        benchmark::DoNotOptimize(document->workbook());
        state.PauseTiming(); // closing is not part of opening
        QCoreApplication::processEvents();
        document->settleRecovery();
        document.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond)->Iterations(5);

// The first figure saved after opening the huge workbook and painting it, up to the repaint
// showing it: the step the undo history records first.
void BM_FirstEditAfterLoad(benchmark::State &state)
{
    QTemporaryDir data;
    const Edit::ItemPlace place{1, 3, 2, {Item::kExpense, 0}};
    int64_t value = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<CFlowmereStdDoc>(data.path() + QLatin1Char('/'));
        if (document->open(HugeFile())) {
            state.SkipWithError("the huge workbook could not be opened");
            return;
        }
        CFlowmereStdView view(document->workbook());
        view.SetSelectedScenario(place.scenario);
        view.SetSelectedCompany(place.company);
        view.SetSelectedYear(place.year);
        view.resize(1280, 900);
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        view.render(&image);
        QCoreApplication::processEvents();
        // A user's first edit comes seconds after the window shows the workbook; by then the
        // history has built its first state in the background.
        while (!document->historyReady())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Edit::ItemFields fields = Edit::LoadItemFields(*document->workbook()->root, place);
        fields.rows[0][5] = 100 * value++;
        state.ResumeTiming();

        {
            Edit::ItemPlace at = place;
            EditTransaction edit(*document, QStringLiteral("Edit Item"));
            edit.commit(Edit::SaveItemFields(edit.root(), at, fields, place.item.kind));
        }
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
        // What the program does once the edit is on screen (compressing the step) counts too:
        // it runs on the same thread before the next event.
        QCoreApplication::processEvents();

        state.PauseTiming();
        document->settleRecovery();
        document.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstEditAfterLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

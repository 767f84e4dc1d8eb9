/*
 * Times the edit history on a large workbook: undoing a step, recording one, and the memory held
 * after a run of structural changes. Reset ties a history to the workbook's present state, after
 * which each change is followed by Record. The first two benchmarks share one workbook, while the
 * last builds its own because it adds and deletes items.
 */
#include "model/edit/editcommands.h"
#include "model/items.h"
#include "model/workbook.h"
#include "storage/edithistory.h"
#include "storage/synthetic.h"

#include <benchmark/benchmark.h>

namespace {

Storage::Document &Large()
{
    static Storage::Document document = Storage::SynthesizeWorkbook({4, 8, 5, 40, 1});
    return document;
}

// Walks down from the root on every call, so no reference into the workbook is held across an
// Undo. The history learns of the figure only at the next Record.
void TypeFigure(Storage::Document &document, int64_t value)
{
    document.root->GetTabView(0)
        .GetScenario(1)
        .GetCompany(3)
        .GetYear(2)
        .GetBank()
        ->expectedAdjustment[5] = value;
}

// One undo of a one-figure edit on the large workbook.
void BM_Undo(benchmark::State &state)
{
    Storage::Document &document = Large();
    Storage::EditHistory history;
    history.Reset(document);
    int64_t value = 1;
    for (auto _ : state) {
        // The edit and its recording run with the clock stopped, leaving Undo alone in the time.
        state.PauseTiming();
        TypeFigure(document, value++);
        history.Record(document, "Edit Item");
        state.ResumeTiming();
        history.Undo(document);
    }
    state.counters["historyMB"] = double(history.MemoryUsed()) / (1 << 20);
}
BENCHMARK(BM_Undo)->Unit(benchmark::kMillisecond);

// Recording a step: the snapshot taken after every change.
void BM_UndoRecord(benchmark::State &state)
{
    Storage::Document &document = Large();
    Storage::EditHistory history;
    history.Reset(document);
    int64_t value = 1;
    // Record comes first, so each pass records the figure typed in the pass before; the first
    // records the state Reset has just seen.
    for (auto _ : state)
        history.Record(document, "Edit Item"), TypeFigure(document, value++);
    state.counters["historyMB"] = double(history.MemoryUsed()) / (1 << 20);
}
BENCHMARK(BM_UndoRecord)->Unit(benchmark::kMillisecond);

// Twenty structural steps (each changes every company): how much the history holds.
void BM_UndoTwentyYears(benchmark::State &state)
{
    for (auto _ : state) {
        Storage::Document document = Storage::SynthesizeWorkbook({4, 8, 5, 40, 1});
        Storage::EditHistory history;
        history.Reset(document);
        for (int step = 0; step < 20; ++step) {
            // Even steps add an expense and odd ones delete the first, so the twenty steps make
            // ten of each and the number of expenses ends where it began.
            if (step % 2 == 0)
                Edit::AddItem(*document.root, u"Step", Item::kExpense);
            else
                Edit::DeleteItem(*document.root, Item::kExpense, 0);
            history.Record(document, "Step");
        }
        state.counters["steps"] = double(history.UndoCount());
        state.counters["historyMB"] = double(history.MemoryUsed()) / (1 << 20);
    }
}
BENCHMARK(BM_UndoTwentyYears)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

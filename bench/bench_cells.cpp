// Figures typed and pasted straight on the statement of the large workbook, through the view's
// keys and clipboard, the document's edit path and the repaint: what the user waits for.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>

#include "app/document/cflowmerestddoc.h"
#include "app/document/edittransaction.h"
#include "app/widgets/cnumberedit.h"
#include "model/edit/celledit.h"
#include "model/workbook.h"
#include "storage/datafile.h"
#include "storage/synthetic.h"
#include "view/cflowmerestdview.h"

namespace {

void Key(QWidget *widget, int key, const QString &text = {},
         Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
}

void Click(QWidget &widget, QPoint point)
{
    QMouseEvent press(QEvent::MouseButtonPress, point, widget.mapToGlobal(point), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, widget.mapToGlobal(point),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

// The large workbook opened in a document, its statement of scenario 1, company 3, year 2
// shown, the cells' requests made into steps as the frame makes them.
struct Desk
{
    Desk()
    {
        const QString file = folder.filePath(QStringLiteral("large.cfs"));
        {
            Storage::Document large = Storage::SynthesizeWorkbook({4, 8, 5, 40, 1});
            Storage::SaveDocumentFile(large, Storage::ToPath(file.toStdU16String()),
                                      Storage::ToPath(folder.path().toStdU16String()));
        }
        opened = !document.open(file);
        view.setCellEditing(
            [](QWidget *parent) { return new CNumberEdit(parent); },
            [](const QString &text) { return CNumberEdit::ReadHundredths(text, true); });
        QObject::connect(&view, &CFlowmereStdView::cellsEditRequested,
                         [this](const View::CellRequest &request) { Perform(request); });
        view.SetSelectedScenario(1);
        view.SetSelectedCompany(3);
        view.SetSelectedYear(2);
        view.resize(1280, 900);
        view.show();
        view.render(&image); // the whole computation a loaded workbook needs once
    }
    void Perform(const View::CellRequest &request)
    {
        // As the frame makes it.
        EditTransaction edit(document, QStringLiteral("Paste"));
        const Edit::Outcome outcome = request.action == View::CellRequest::Action::Paste
            ? Edit::PasteCells(
                edit.root(), request.block, Edit::SplitPastedText(request.text.toStdString()),
                [](std::string_view text) {
                    return CNumberEdit::ReadHundredths(
                        QString::fromUtf8(text.data(), qsizetype(text.size())), true);
                })
            : Edit::SetCell(edit.root(), request.block, request.block.rows.front(),
                            request.block.columns.front(), request.value);
        ok = outcome.Done();
        edit.commit(outcome);
    }
    // Puts the cell cursor on the first expense's first month (the line after the title).
    bool PlaceCursor()
    {
        const Database::CYear &year =
            document.workbook()->root->GetTabView(0).GetScenario(1).GetCompany(3).GetYear(2);
        const CFlowmereStdView::Cell first{view.lineOf(u"EXPENSES") + 1, year.startMonth};
        // Scrolled so that the expenses start near the top.
        view.verticalBar()->setValue(view.cellRect(first).top() - 200);
        view.render(&image);
        const QRect rect = view.cellRect(first);
        if (rect.isEmpty())
            return false;
        Click(view, rect.center());
        return view.cellCursor().valid();
    }

    QTemporaryDir folder;
    CFlowmereStdDoc document{folder.path() + QLatin1Char('/')};
    bool opened = false;
    bool ok = true;
    CFlowmereStdView view{document.workbook()};
    QImage image{1280, 900, QImage::Format_ARGB32_Premultiplied};
};

// One figure typed into a month, Enter, and the repaint.
void BM_TypeCellToPaint(benchmark::State &state)
{
    Desk d;
    if (!d.opened || !d.PlaceCursor()) {
        state.SkipWithError("the large workbook's statement could not be shown");
        return;
    }
    int value = 1;
    for (auto _ : state) {
        const QString figure = QString::number(value++ % 1000 + 1);
        Key(&d.view, figure[0].unicode(), figure.left(1)); // opens the editor
        for (qsizetype i = 1; i < figure.size(); ++i)
            Key(d.view.cellEditor(), figure[i].unicode(), figure.mid(i, 1));
        Key(d.view.cellEditor(), Qt::Key_Return);
        d.view.render(&d.image);
        benchmark::DoNotOptimize(d.image.constBits());
        state.PauseTiming();
        Key(&d.view, Qt::Key_Up); // back to the same month
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (!d.ok)
        state.SkipWithError("the figure was refused");
    d.document.settleRecovery();
}
BENCHMARK(BM_TypeCellToPaint)->Unit(benchmark::kMillisecond);

// Twelve months of all forty expenses of one company pasted from the clipboard, and the paint.
void BM_PasteToPaint(benchmark::State &state)
{
    Desk d;
    if (!d.opened || !d.PlaceCursor()) {
        state.SkipWithError("the large workbook's statement could not be shown");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QString text;
        for (int item = 0; item < 40; ++item) {
            for (int m = 0; m < 12; ++m)
                text += QString::number(round * 7 + item * 12 + m) + (m < 11 ? u'\t' : u'\n');
        }
        QApplication::clipboard()->setText(text);
        ++round;
        state.ResumeTiming();
        d.view.pasteCells();
        d.view.render(&d.image);
        benchmark::DoNotOptimize(d.image.constBits());
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (!d.ok)
        state.SkipWithError("the paste was refused");
    d.document.settleRecovery();
}
BENCHMARK(BM_PasteToPaint)->Unit(benchmark::kMillisecond);

} // namespace

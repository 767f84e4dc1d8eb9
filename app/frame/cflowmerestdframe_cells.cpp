// Typing, pasting, filling and clearing figures on the statement: the Edit menu's cell
// commands and the steps they make.
#include "app/frame/cflowmerestdframe.h"

#include "app/document/documentinterface.h"
#include "app/document/edittransaction.h"
#include "app/frame/commands.h"
#include "app/frame/editcommandtexts.h"
#include "app/widgets/cnumberedit.h"
#include "model/edit/celledit.h"
#include "storage/document.h"
#include "view/cflowmerestdview.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>

namespace {

// The number field reads it as Edit Item does once the user leaves a field: "$" goes.
std::optional<std::int64_t> ReadFigure(QString text)
{
    // Takes the text by value because remove() alters it; "$12" is read as "12". Typing and
    // pasting both come through here, so a cell accepts the same text either way.
    return CNumberEdit::ReadHundredths(text.remove(QLatin1Char('$')), true);
}

} // namespace

// The view gathers the cells and the input and sends a request; editCells() makes the change. The
// actions therefore only call the view and never touch the workbook themselves.
void CFlowmereStdFrame::createCellCommands(QMenu *editMenu)
{
    CFlowmereStdView *statement = view();
    // The view gets two functions: one that makes the field for typing in a cell, owned by the
    // parent it is given, and one that turns the typed text into a figure.
    statement->setCellEditing(
        [](QWidget *parent) {
            auto *editor = new CNumberEdit(parent);
            editor->SetExpressionsAllowed(true);
            return editor;
        },
        [](const QString &text) { return ReadFigure(text); });
    connect(statement, &CFlowmereStdView::cellsEditRequested, this,
            [this](const View::CellRequest &request) { editCells(request); });
    // An empty hint takes the message away at once; any other stays for eight seconds unless
    // something replaces it.
    connect(statement, &CFlowmereStdView::cellHint, this, [this](const QString &text) {
        if (text.isEmpty())
            statusBar()->clearMessage();
        else
            statusBar()->showMessage(text, 8000);
    });

    // Only while the statement has the keyboard: elsewhere these keys are the fields' own.
    const auto cellAction = [this, statement, editMenu](const Command::Texts &texts, auto slot) {
        QAction *action = MakeAction(this, texts);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, statement, slot);
        // With this shortcut context a key works only in the widgets that hold the action, so
        // adding it to the statement is what makes the key work there. The menu entry alone would
        // not do that.
        statement->addAction(action);
        editMenu->addAction(action);
    };
    editMenu->addSeparator();
    cellAction(Command::CopyFigures, [statement] { statement->copyCells(); });
    cellAction(Command::PasteFigures, [statement] { statement->pasteCells(); });
    cellAction(Command::ClearFigures, [statement] { statement->clearCells(); });
    cellAction(Command::FillRight, [statement] { statement->fillCells(true); });
    cellAction(Command::FillDown, [statement] { statement->fillCells(false); });
}

// Goes through the action twice: the first switch finds the step's name, which the transaction
// needs when it opens, and the second makes the change inside it. A new action needs a case in
// both.
bool CFlowmereStdFrame::editCells(const View::CellRequest &request)
{
    using Action = View::CellRequest::Action;
    // An empty block is turned away before anything else, because the Set action takes the first
    // row and column, which must exist.
    if (request.block.rows.empty() || request.block.columns.empty())
        return false;
    QString step;
    switch (request.action) {
    case Action::Set:
        step = QString::fromStdU16String(Edit::EditCellStepName(request.block.rows.front()));
        break;
    case Action::Paste:
        step = tr("Paste");
        break;
    case Action::Clear:
        step = tr("Clear");
        break;
    case Action::FillRight:
        step = tr("Fill Right");
        break;
    case Action::FillDown:
        step = tr("Fill Down");
        break;
    }
    EditTransaction edit(document(), step);
    if (!edit.isOpen())
        return false;
    Edit::Outcome outcome;
    switch (request.action) {
    case Action::Set:
        // The value goes to the block's first row and first column; the whole block is passed
        // along with them.
        outcome = Edit::SetCell(edit.root(), request.block, request.block.rows.front(),
                                request.block.columns.front(), request.value);
        break;
    case Action::Paste:
        // The clipboard text is split into cells first, and the callback then reads each cell's
        // text as a figure.
        outcome = Edit::PasteCells(
            edit.root(), request.block, Edit::SplitPastedText(request.text.toStdString()),
            [](std::string_view text) {
                // The length is passed explicitly because a string_view need not end in a null
                // character.
                return ReadFigure(QString::fromUtf8(text.data(), qsizetype(text.size())));
            });
        break;
    case Action::Clear:
        outcome = Edit::ClearCells(edit.root(), request.block);
        break;
    case Action::FillRight:
        outcome = Edit::FillRight(edit.root(), request.block);
        break;
    case Action::FillDown:
        outcome = Edit::FillDown(edit.root(), request.block);
        break;
    }
    // A refusal changed nothing; the transaction takes it back all the same.
    const bool recorded = edit.commit(outcome);
    if (!outcome.Done()) {
        const QString message = QString::fromStdString(outcome.message);
        if (request.action == Action::Paste) {
            // One message for the whole paste, naming the first cell that would not take it.
            QMessageBox box(QMessageBox::Warning, tr("Paste"), message, QMessageBox::Ok, this);
            box.exec();
        } else {
            // Refusals other than a paste's go to the status bar, so typing is not interrupted by
            // a dialog.
            statusBar()->showMessage(message, 8000);
        }
        return false;
    }
    // Reached only when the change was made; a refusal returns above without a repaint.
    view()->update();
    updateCommands();
    // The answer is whether a step was recorded, which is what commit() reported, and not merely
    // that the command was done.
    return recorded;
}

// The Analysis menu: funding need, goal seek, sensitivity, the bridge of a comparison and the
// scenarios at a glance.
#include "cflowmerestdframe.h"

#include "analysis/goalseek.h"
#include "app/dialogs/analysisdialogs.h"
#include "app/document/documentinterface.h"
#include "app/document/edittransaction.h"
#include "model/edit/editcommands.h"
#include "model/workbook.h"
#include "storage/document.h"
#include "view/cflowmerestdview.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

namespace {

void Tell(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Analysis"), text, QMessageBox::Ok,
                    parent);
    box.exec();
}

} // namespace

// Runs after createEditCommands() and inserts before Help as that does, so Analysis lands between
// the Item and Help menus.
void CFlowmereStdFrame::createAnalysisMenu()
{
    m_analysisMenu = new QMenu(QStringLiteral("&Analysis"), this);
    // Returns the action so that the Bridge entry can be kept and enabled separately; the other
    // callers drop the result.
    const auto add = [this](const QString &text, const QString &tip, auto slot) {
        QAction *action = m_analysisMenu->addAction(text);
        action->setStatusTip(tip);
        action->setWhatsThis(tip);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(QStringLiteral("&Funding Need..."),
        QStringLiteral("Show how much money the selected company needs to stay above zero and "
                       "within its overdraft limit"),
        [this] { fundingNeed(); });
    add(QStringLiteral("&Goal Seek..."),
        QStringLiteral("Find the smallest change that keeps the bank balance at or above a floor"),
        [this] { goalSeek(); });
    add(QStringLiteral("&Sensitivity..."),
        QStringLiteral("Show how much each item moves the lowest and the last bank balance"),
        [this] { sensitivity(); });
    m_bridgeAction = add(QStringLiteral("&Bridge..."),
                         QStringLiteral("Explain, line by line, why the closing bank balance "
                                        "differs from the baseline's"),
                         [this] { bridge(); });
    add(QStringLiteral("Scenarios at a &Glance..."),
        QStringLiteral("Compare the lowest balance, funding need and last balance of every "
                       "scenario"),
        [this] { scenariosAtAGlance(); });
    // These actions are not in m_commandActions, so updateCommands() leaves them alone. Bridge is
    // therefore set each time the menu opens, from whether the view is comparing at that moment.
    connect(m_analysisMenu, &QMenu::aboutToShow, this,
            [this] { m_bridgeAction->setEnabled(view()->comparing()); });
    menuBar()->insertMenu(helpMenu()->menuAction(), m_analysisMenu);
}

// Computes nothing itself. The document keeps ownership of the workbook, and callers have to
// handle null.
const Database::CPERT *CFlowmereStdFrame::analysedWorkbook()
{
    // The document recalculates where each edit is committed, so what it holds is current.
    const Storage::Document *workbook = document().workbook();
    if (!workbook || !workbook->root)
        return nullptr;
    return workbook->root.get();
}

// Passes the selected scenario and company on as they are, negative numbers included, whereas
// goalSeek() and sensitivity() turn those away.
void CFlowmereStdFrame::fundingNeed()
{
    if (const Database::CPERT *root = analysedWorkbook()) {
        FundingNeedDialog dialog(*root, view()->SelectedScenario(), view()->SelectedCompany(),
                                 this);
        dialog.exec();
    }
}

// The dialog gets the apply callback and can change the workbook while it is open. The result
// tells whether at least one such change was committed, not how the dialog was closed.
bool CFlowmereStdFrame::goalSeek()
{
    const Database::CPERT *root = analysedWorkbook();
    if (!root)
        return false;
    const int scenario = view()->SelectedScenario();
    const int company = view()->SelectedCompany();
    // A negative selection is not an ordinary scenario or company and has no figures of its own to
    // change, so the user is told before the dialog opens.
    if (scenario < 0 || company < 0) {
        Tell(this,
             QStringLiteral("Goal Seek changes the figures of one company: choose an "
                            "ordinary scenario and company."));
        return false;
    }
    bool changed = false;
    const auto apply = [&](const Analysis::GoalSeekRequest &request,
                           const Analysis::GoalSeekResult &result, bool asNewScenario) {
        // Each call opens its own transaction, so applying twice gives two undo steps. When it
        // does not open, the workbook and the result stay as they were.
        EditTransaction edit(document(), QStringLiteral("Goal Seek"));
        if (!edit.isOpen())
            return;
        Database::CPERT &workbook = edit.root();
        int target = request.scenario;
        // The source is passed counted from one: scenario 2 goes in as 3. The new name is built
        // before Edit::AddScenario runs, so the reference to the source is not needed once
        // scenarios have been added.
        if (asNewScenario) {
            const Database::CScenario &source = workbook.GetTabView(0).GetScenario(target);
            // The copy weighs nothing, so the consolidated figures stay as they were.
            const Edit::Outcome added =
                Edit::AddScenario(workbook, source.GetName() + u" (Goal Seek)", 0, target + 1);
            if (!added.Done()) {
                Tell(this, QString::fromStdString(added.message));
                return;
            }
            // The copy stands at the end: with three scenarios before, the count is now four and
            // the target becomes 3. The lever then changes the copy and leaves the source alone.
            target = workbook.ScenarioCount() - 1;
        }
        // The starting value is handed over only for a lever in percent; for the others the
        // argument stays empty. Scenario and company come from the request, not from the view's
        // selection.
        Analysis::ApplyLever(workbook, target, request.company, request.lever,
                             request.lever.InPercent() ? request.from : std::nullopt,
                             result.change);
        // A new scenario or a receipt item reaches beyond the one company's figures.
        if (!asNewScenario && request.lever.type != Analysis::Lever::Type::Receipt)
            edit.commit(Edit::Scope::Companies(
                {&workbook.GetTabView(0).GetScenario(target).GetCompany(request.company)}));
        else
            edit.commit(Edit::Scope::Everything());
        // Selected only after the commit, which is where the figures are recalculated, so the view
        // does not switch to a scenario that is still uncomputed.
        if (asNewScenario)
            view()->SetSelectedScenario(target);
        // Set only on this path; a refused copy returns earlier and leaves the result of a
        // previous successful call in place.
        changed = true;
    };
    GoalSeekDialog dialog(*root, scenario, company, apply, this);
    dialog.exec();
    view()->update();
    updateCommands();
    return changed;
}

// Takes the workbook as const and opens no transaction, so there is nothing to redraw or record
// afterwards.
void CFlowmereStdFrame::sensitivity()
{
    const Database::CPERT *root = analysedWorkbook();
    if (!root)
        return;
    if (view()->SelectedScenario() < 0 || view()->SelectedCompany() < 0) {
        Tell(this,
             QStringLiteral("Sensitivity moves the figures of one company: choose an "
                            "ordinary scenario and company."));
        return;
    }
    SensitivityDialog dialog(*root, view()->SelectedScenario(), view()->SelectedCompany(), this);
    dialog.exec();
}

void CFlowmereStdFrame::bridge()
{
    const Database::CPERT *root = analysedWorkbook();
    const Storage::Document *baseline = view()->baseline();
    if (!root || !baseline) {
        Tell(this,
             QStringLiteral("The bridge explains a comparison: choose View > Compare With... "
                            "first."));
        return;
    }
    const_cast<Database::CPERT &>(*baseline->root).RecalculateChanges();
    // The selected year can be one past the last, so it is held to the last one: with three years,
    // a selection of 3 becomes 2 while 0 to 2 stay as they are.
    BridgeDialog dialog(*root, *baseline->root,
                        {view()->SelectedScenario(), view()->SelectedCompany(),
                         std::min(view()->SelectedYear(), root->YearCount() - 1)},
                        this);
    dialog.exec();
}

// Only the company is taken from the view; the scenario and year selections play no part here.
void CFlowmereStdFrame::scenariosAtAGlance()
{
    if (const Database::CPERT *root = analysedWorkbook()) {
        ScenariosDialog dialog(*root, view()->SelectedCompany(), this);
        dialog.exec();
    }
}

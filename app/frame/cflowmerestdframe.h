#pragma once

#include "app/frame/cmainframe.h"

#include "model/edit/editcommands.h"

#include <functional>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QPoint;
class QString;
class QTimer;
class QToolBar;

namespace View {
struct CellRequest;
}

// The main window as the program shows it: adds the Cashflow and Item toolbars, the Display
// Options command, and remembers its placement and toolbar layout from one run to the next.
class EditTransaction;

class CFlowmereStdFrame : public CMainFrame
{
    Q_OBJECT
public:
    CFlowmereStdFrame(QSettings &settings, DocumentInterface &document, RecentFileList &recentFiles,
                      QWidget *parent = nullptr);

    // Shows the Display Options dialog on the document's settings; true when they were changed.
    bool displayOptions();

    // Export To Excel: asks where to save the spreadsheet, then exports to it.
    bool exportToExcel();
    // Writes the spreadsheet of the open workbook to path behind the progress dialog and hands
    // it to the user; false when it failed (the user has been told) or there is no workbook.
    bool exportWorkbook(const QString &path);
    // Opens the finished spreadsheet for the user and says whether a program took it; the
    // desktop's application by default.
    void setWorkbookOpener(std::function<bool(const QString &path)> opener)
    {
        m_openWorkbook = std::move(opener);
    }

    // The editing commands, each on the view's current position. They ask (dialogs,
    // confirmations), let the workbook change through the editing commands, record the step
    // and show the outcome; each returns whether the workbook changed.
    bool addScenario();
    bool editScenario(int scenario);
    bool removeScenario();
    bool addCompany();
    bool editCompany(int company);
    bool removeCompany();
    bool addYear();
    bool editYear(int year);
    bool removeYear();
    bool addItem();
    // Edit Item on the selected line (the bank account when the line shows no item), or on
    // the given item; returns whether the dialog was shown.
    bool editItem();
    bool editItem(int kind, int index);
    bool deleteItem();
    bool hideItem();
    bool unhideItem();
    bool mergeItem();
    // Tax Setup: the dialog changes the workbook itself, one recorded step per change; true
    // when it was closed with "&Save && Close".
    bool taxSetup();
    // Import: the importer dialog, then the chosen month posted as one step.
    bool importData();
    bool undo();
    bool redo();
    // Makes the change the statement asks of its cells one undo step; a refused paste is told
    // in a message, other refusals on the status bar. Returns whether the workbook changed.
    bool editCells(const View::CellRequest &request);
    // The Analysis menu's dialogs on the selected scenario and company. Goal Seek returns
    // whether the workbook was changed (Apply, or Apply as a New Scenario: one step each).
    void fundingNeed();
    bool goalSeek();
    void sensitivity();
    // While comparing with a baseline: why the closing bank balance moved.
    void bridge();
    void scenariosAtAGlance();
    QMenu *analysisMenu() const { return m_analysisMenu; }
    // Enables the commands for the view's position; run when a menu opens and at idle.
    void updateCommands();
    // The view's position as the editing commands take it.
    Edit::Position position() const;
    // The popup for a right-click at the view's point; null where there is none.
    QMenu *contextMenuAt(const QPoint &point);
    QAction *commandAction(Edit::Command command) const;
    QAction *undoAction() const { return m_undoAction; }
    QAction *redoAction() const { return m_redoAction; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void restorePlacement();
    void restoreBars();
    void saveBarsAndPlacement();
    void createEditCommands(QAction *displayOptions, QAction *exportToExcel);
    void createCellCommands(QMenu *editMenu);
    // Commits the edit (or takes it back), selects what the command selects and shows a
    // failure; true when a step was recorded.
    bool finish(EditTransaction &edit, const Edit::Outcome &outcome);
    bool confirmDelete(const Database::ModelAddress &address);
    void afterUndoRedo();
    void createAnalysisMenu();
    // The workbook with every figure computed; null when there is none.
    const Database::CPERT *analysedWorkbook();

    QToolBar *m_cashflowBar;
    QToolBar *m_itemBar;
    std::function<bool(const QString &path)> m_openWorkbook;
    std::vector<std::pair<Edit::Command, QAction *>> m_commandActions;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QMenu *m_cashflowMenu = nullptr;
    QMenu *m_itemMenu = nullptr;
    QMenu *m_analysisMenu = nullptr;
    QAction *m_bridgeAction = nullptr;
    QTimer *m_idleTimer = nullptr;
};

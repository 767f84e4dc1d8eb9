#pragma once

#include "app/cmainframe.h"

class QToolBar;

// The main window as the program shows it: adds the Cashflow and Item toolbars, the Display
// Options command, and remembers its placement and toolbar layout from one run to the next.
class CFlowmereStdFrame : public CMainFrame
{
    Q_OBJECT
public:
    CFlowmereStdFrame(QSettings &settings, DocumentInterface &document, RecentFileList &recentFiles,
                      QWidget *parent = nullptr);

    // Shows the Display Options dialog on the document's settings; true when they were changed.
    bool displayOptions();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void restorePlacement();
    void restoreBars();
    void saveBarsAndPlacement();

    QToolBar *m_cashflowBar;
    QToolBar *m_itemBar;
};

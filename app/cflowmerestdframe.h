#pragma once

#include "app/cmainframe.h"

#include <functional>

class QString;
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

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void restorePlacement();
    void restoreBars();
    void saveBarsAndPlacement();

    QToolBar *m_cashflowBar;
    QToolBar *m_itemBar;
    std::function<bool(const QString &path)> m_openWorkbook;
};

/*
 * Adds the Cashflow and Item toolbars and their actions to the main window, and carries the
 * toolbar layout, the status bar's visibility and the window's placement from one run to the next
 * through the settings. The constructor makes both bars first, then the commands that fill them,
 * and restores the saved state only at the end, when the bars it refers to exist. Closing stores
 * that state before deciding whether the window may go. Display options pass from the document
 * through a dialog and back to the document.
 */
#include "app/frame/cflowmerestdframe.h"

#include "app/dialogs/cdisplay_options_dlg.h"
#include "app/dialogs/cmy_preview.h"
#include "app/document/documentinterface.h"
#include "app/frame/commands.h"
#include "app/frame/placement.h"
#include "app/frame/usersettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace {

// The object name is the key by which saveState() and restoreState() recognise a bar, so a changed
// name loses the position stored for it. The frame owns the bar as its parent.
QToolBar *MakeBar(QMainWindow *frame, const QString &title, const QString &name)
{
    auto *bar = new QToolBar(title, frame);
    bar->setObjectName(name);
    frame->addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

} // namespace

CFlowmereStdFrame::CFlowmereStdFrame(QSettings &settings, DocumentInterface &document,
                                     RecentFileList &recentFiles, QWidget *parent)
    : CMainFrame(settings, document, recentFiles, parent)
    , m_cashflowBar(
          MakeBar(this, QStringLiteral("Cashflow Toolbar"), QStringLiteral("CashflowToolBar")))
    , m_itemBar(MakeBar(this, QStringLiteral("Item Toolbar"), QStringLiteral("ItemToolBar")))
{
    // The options and export actions are made here and handed on, because createEditCommands()
    // also puts them in the Cashflow menu and on the toolbar.
    QAction *options = MakeAction(this, Command::DisplayOptionsDialog);
    options->setIcon(QIcon::fromTheme(QStringLiteral("preferences-desktop"),
                                      style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
    connect(options, &QAction::triggered, this, [this] { displayOptions(); });
    m_cashflowBar->addAction(options);

    QAction *exportAction = MakeAction(this, Command::ExportToExcel);
    exportAction->setIcon(QIcon::fromTheme(QStringLiteral("x-office-spreadsheet"),
                                           style()->standardIcon(QStyle::SP_FileDialogListView)));
    connect(exportAction, &QAction::triggered, this, [this] { exportToExcel(); });
    createEditCommands(options, exportAction);
    createAnalysisMenu();

    QAction *cashflowToggle = m_cashflowBar->toggleViewAction();
    ApplyTexts(cashflowToggle, Command::ViewCashflowToolbar);
    QAction *itemToggle = m_itemBar->toggleViewAction();
    ApplyTexts(itemToggle, Command::ViewItemToolbar);
    viewMenu()->insertActions(statusBarAction(), {cashflowToggle, itemToggle});

    // restoreState() can only place bars that already exist, so this follows the creation of both
    // bars and their contents.
    restoreBars();
    restorePlacement();
}

void CFlowmereStdFrame::restorePlacement()
{
    // Without a screen the area falls back to 1024 x 768, which gives a default window of 768 x
    // 576.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Three quarters of the free screen, in its middle.
    QRect defaultRect(0, 0, available.width() * 3 / 4, available.height() * 3 / 4);
    defaultRect.moveCenter(available.center());

    const Placement placement =
        RestorePlacement(ReadPlacement(settings()), screen ? screen->size() : available.size(),
                         screen ? screen->virtualGeometry() : available, defaultRect);
    // The client rectangle, not the frame's: it is what the window manager gives back unchanged,
    // so the window does not creep by its title bar from run to run.
    setGeometry(placement.rect);
    // The normal rectangle is set before this, so leaving the maximized state has a size to go
    // back to.
    if (placement.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void CFlowmereStdFrame::restoreBars()
{
    // A layout that cannot be restored leaves the default one.
    restoreState(settings().value(SettingsKey::ToolbarState).toByteArray());
    const bool statusVisible = ReadInt(settings(), SettingsKey::StatusBarVisible, 1) != 0;
    statusBarAction()->setChecked(statusVisible);
    statusBar()->setVisible(statusVisible);
}

void CFlowmereStdFrame::saveBarsAndPlacement()
{
    settings().setValue(SettingsKey::ToolbarState, saveState());
    // isVisible() is true only while the window itself is shown too, so this has to run before the
    // window is hidden.
    settings().setValue(SettingsKey::StatusBarVisible, statusBar()->isVisible() ? 1 : 0);
    const QScreen *screen = QGuiApplication::primaryScreen();
    WritePlacement(settings(), isMaximized(), screen ? screen->size() : QSize(), geometry());
    settings().sync();
}

void CFlowmereStdFrame::closeEvent(QCloseEvent *event)
{
    // Stored first, so the layout is kept even when the close is refused further down.
    saveBarsAndPlacement();
    if (preview()) {
        // Closing the window while the preview is up leaves the preview, not the program.
        preview()->close();
        event->ignore();
        return;
    }
    if (!saveModified()) {
        event->ignore();
        return;
    }
    event->accept();
}

bool CFlowmereStdFrame::displayOptions()
{
    Dialog::CDisplay_Options_dlg dialog(document().displayOptions(), this);
    // The document is touched only after the dialog is accepted; a cancelled dialog changes
    // nothing and causes no redraw.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    document().setDisplayOptions(dialog.options()); // redraws through the change handler
    return true;
}

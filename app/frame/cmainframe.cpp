/*
 * Builds the main window around one workbook view and routes commands to the document, which the
 * frame refers to but does not own. The constructor creates the status bar, actions, toolbar and
 * menus in that order, since later steps use what earlier ones made, and only then registers
 * documentChanged as the document's change handler. Creating or opening a workbook first passes
 * through saveModified and, on success, ends in initialUpdate, which hands the workbook to the
 * view. Requests from the view come back as signals and become edit transactions, committed with a
 * scope that says what changed. A workbook opened for comparison is held by the view as a
 * baseline, apart from the document.
 */
#include "app/frame/cmainframe.h"

#include "app/dialogs/caboutdlg.h"
#include "app/dialogs/cmy_preview.h"
#include "app/dialogs/cregional_settings_dlg.h"
#include "app/dialogs/helpwindow.h"
#include "app/document/cflowmerestddoc.h"
#include "app/document/documentinterface.h"
#include "app/document/edittransaction.h"
#include "app/document/userdatafolder.h"
#include "app/frame/cautoupdate.h"
#include "app/frame/commands.h"
#include "app/frame/fonttoolbar.h"
#include "app/frame/hoverreset.h"
#include "app/frame/lockkeypanes.h"
#include "app/frame/recentfilelist.h"
#include "app/frame/usersettings.h"
#include "app/widgets/elidedlabel.h"
#include "app/widgets/messages.h"
#include "flowmere/version.h"
#include "model/workbook.h"
#include "storage/document.h"
#include "view/cflowmerestdview.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPrinter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QWhatsThis>

namespace {

const QString ProgramName = QStringLiteral("Flowmere Standard");
// A function, not a constant: the text is translated, after the translations are loaded.
QString FileFilter()
{
    return QCoreApplication::translate("CMainFrame", "Flowmere Standard Files (*.cfs)");
}

// The local ".cfs" files among dropped ones.
QStringList DroppedDataFiles(const QMimeData *data)
{
    // Links that are not local files and files with another extension are passed over silently. An
    // empty result makes the drag and drop handlers ignore the event.
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    const QList<QUrl> urls = data->urls();
    for (const QUrl &url : urls) {
        if (url.isLocalFile()
            && url.toLocalFile().endsWith(QLatin1String(".cfs"), Qt::CaseInsensitive))
            files << url.toLocalFile();
    }
    return files;
}

// True for an existing file that should not be saved over. A path that is empty or does not exist
// yet gives false, as nothing there needs protecting. With mode 0444, root passes the isWritable
// test, but no write bit is set, so the second test still reports read-only.
bool ReadOnlyFile(const QString &path)
{
    const QFileInfo file(path);
    // A file without any write permission is meant to stay as it is, even for root, as the
    // save itself holds.
    const QFile::Permissions write = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !path.isEmpty() && file.exists()
        && (!file.isWritable() || (file.permissions() & write) == 0);
}

} // namespace

CMainFrame::CMainFrame(QSettings &settings, DocumentInterface &document,
                       RecentFileList &recentFiles, QWidget *parent)
    : QMainWindow(parent)
    , m_settings(settings)
    , m_document(document)
    , m_recentFiles(recentFiles)
    , m_view(new CFlowmereStdView(document.workbook(), this))
{
    setCentralWidget(m_view);
    connect(m_view, &CFlowmereStdView::zoomStepRequested, this, &CMainFrame::stepZoom);
    // The connections are made once and serve every later workbook, because initialUpdate gives
    // the same view a new document instead of making a new view.
    connectViewEdits();

    m_fontBar = new FontToolBar(QFontDatabase::families(), this);
    addToolBar(Qt::TopToolBarArea, m_fontBar);
    // The toolbar only reports a choice. The document stores it, so it must be set before
    // applyFontChoice lays the view out again.
    connect(m_fontBar, &FontToolBar::faceChosen, this, [this](const QString &face) {
        m_document.setFontName(face);
        applyFontChoice();
    });
    connect(m_fontBar, &FontToolBar::sizeChosen, this, [this](int tenths) {
        m_document.setFontSize(tenths);
        applyFontChoice();
    });
    connect(m_fontBar, &FontToolBar::zoomChosen, this, [this](int percent) {
        m_document.setZoom(percent);
        applyFontChoice();
    });

    // The order matters: the toolbar and the menus hold actions made by createActions, and
    // createMenus also takes the toggle action of the file toolbar.
    createStatusBar();
    createActions();
    createFileToolBar();
    createMenus();
    // Registered last because documentChanged uses the save and stop-comparing actions without
    // checking them, and the latter is made only in createMenus. The direct call that follows
    // gives the window its first title and state.
    m_document.setChangeHandler([this] { documentChanged(); });
    documentChanged();
}

// The document belongs to the caller and may live longer than the frame. Its handler captures this
// frame, so it is emptied here; a later change would otherwise call into a destroyed window.
CMainFrame::~CMainFrame()
{
    delete m_preview;
    m_document.setChangeHandler({});
}

void CMainFrame::createActions()
{
    // Takes the desktop theme's icon where there is one and the style's standard picture
    // otherwise, so these commands have an icon on platforms without icon themes.
    const auto icon = [this](const char *themeName, QStyle::StandardPixmap fallback) {
        return QIcon::fromTheme(QString::fromLatin1(themeName), style()->standardIcon(fallback));
    };
    m_newAction = MakeAction(this, Command::FileNew);
    m_newAction->setIcon(icon("document-new", QStyle::SP_FileIcon));
    connect(m_newAction, &QAction::triggered, this, [this] { fileNew(); });
    m_openAction = MakeAction(this, Command::FileOpen);
    m_openAction->setIcon(icon("document-open", QStyle::SP_DialogOpenButton));
    connect(m_openAction, &QAction::triggered, this, &CMainFrame::fileOpen);
    m_saveAction = MakeAction(this, Command::FileSave);
    m_saveAction->setIcon(icon("document-save", QStyle::SP_DialogSaveButton));
    connect(m_saveAction, &QAction::triggered, this, [this] { fileSave(); });
    m_saveAsAction = MakeAction(this, Command::FileSaveAs);
    connect(m_saveAsAction, &QAction::triggered, this, [this] { fileSaveAs(); });
    createPrintActions();
    m_exitAction = MakeAction(this, Command::AppExit);
    // The program has one window, so closing it (Ctrl+W) is quitting.
    m_exitAction->setShortcuts({m_exitAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+W"))});
    connect(m_exitAction, &QAction::triggered, this, &QWidget::close);
    // A fixed set of actions is made once, each bound to its position and not to a path. The path
    // is looked up when the action is triggered, so the list can change without reconnecting
    // anything.
    for (int i = 0; i < RecentFileList::Size; ++i) {
        QAction *recent = MakeAction(this, Command::RecentFile);
        connect(recent, &QAction::triggered, this, [this, i] { openRecentFile(i); });
        m_recentActions << recent;
    }

    m_aboutAction = MakeAction(this, Command::AppAbout);
    m_aboutAction->setIcon(icon("help-about", QStyle::SP_MessageBoxInformation));
    connect(m_aboutAction, &QAction::triggered, this, [this] {
        SplashScreens::CAboutDlg about(this);
        about.exec();
    });
    // A distribution's package leaves updates to the system's package manager.
    if (Version::kUpdateCheck) {
        m_updateAction = MakeAction(this, Command::CheckForUpdates);
        // No status prompt, like Page Setup; Shift+F1 still has something to say.
        m_updateAction->setWhatsThis(
            tr("Look for a newer version of the program and offer to install it"));
        connect(m_updateAction, &QAction::triggered, this, [this] {
            // A started installer replaces the program: end it as the user would, asking to save.
            if (Dialog::RunUpdateCheck(m_settings, GetUserDataFolder(), this))
                close();
        });
    }
    // F1 and Help Topics open the user's guide; Shift+F1 explains whatever is clicked next.
    m_helpTopicsAction = MakeAction(this, Command::HelpTopics);
    connect(m_helpTopicsAction, &QAction::triggered, this, &CMainFrame::showHelp);
    QAction *help = MakeAction(this, Command::Help);
    connect(help, &QAction::triggered, this, &CMainFrame::showHelp);
    m_contextHelpAction = QWhatsThis::createAction(this);
    ApplyTexts(m_contextHelpAction, Command::ContextHelp);
    new HoverReset(this);
    // A shortcut works only while its action belongs to a widget. The F1 action is in no menu or
    // toolbar, so it is attached to the frame itself.
    addActions({m_contextHelpAction, help});
}

void CMainFrame::showHelp()
{
    // Made on first use and kept as a child of the frame, so asking for help again brings the same
    // window forward instead of opening a second one.
    if (!m_help)
        m_help = new HelpWindow(this);
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void CMainFrame::createFileToolBar()
{
    m_fileBar = new QToolBar(tr("File ToolBar"), this);
    // QMainWindow recognises toolbars by object name when it saves and restores their layout, so
    // the name must stay the same and is not translated.
    m_fileBar->setObjectName(QStringLiteral("FileToolBar"));
    m_fileBar->addActions({m_newAction, m_openAction, m_saveAction});
    m_fileBar->addSeparator();
    m_fileBar->addActions({m_printAction, m_previewAction});
    m_fileBar->addSeparator();
    m_fileBar->addActions({m_aboutAction, m_contextHelpAction});
    addToolBar(Qt::TopToolBarArea, m_fileBar);
}

void CMainFrame::createStatusBar()
{
    QStatusBar *bar = statusBar();
    // Prompts replace this text while a command is highlighted.
    auto *prompt = new QLabel(tr("For Help, press F1"), bar);
    // On a narrow or magnified window the prompt gives way first, then the balance is cut.
    prompt->setMinimumWidth(1);
    bar->addWidget(prompt);
    // The tightest month of the bank account stays in sight while the prompts come and go.
    // Cut with "…" on a narrow or magnified window; the tooltip and the line under the bank
    // block show it whole.
    m_lowestBalance = new ElidedLabel(bar);
    m_lowestBalance->setObjectName(QStringLiteral("LowestBalance"));
    m_lowestBalance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A permanent widget is not covered by temporary status messages, unlike the prompt label
    // added with addWidget. The stretch of 1 gives it the spare width.
    bar->addPermanentWidget(m_lowestBalance, 1);
    connect(m_view, &CFlowmereStdView::lowestBalanceChanged, m_lowestBalance,
            [this](const QString &line) {
                m_lowestBalance->setText(line);
                m_lowestBalance->setToolTip(line);
            });
    new LockKeyPanes(bar);
}

void CMainFrame::createMenus()
{
    m_fileMenu = menuBar()->addMenu(tr("&File"));
    m_fileMenu->addActions({m_newAction, m_openAction, m_saveAction, m_saveAsAction});
    m_fileMenu->addSeparator();
    m_fileMenu->addActions({m_printAction, m_previewAction, m_printSetupAction, m_pageSetupAction,
                            m_exportPdfAction, m_exportCsvAction});
    m_fileMenu->addSeparator();
    // All slots go into the menu at once, and updateRecentFileMenu hides the ones without a file.
    // The separator after them is kept in a member so that it can be hidden too.
    m_fileMenu->addActions(m_recentActions);
    m_recentSeparator = m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_exitAction);
    connect(m_fileMenu, &QMenu::aboutToShow, this, &CMainFrame::updateRecentFileMenu);
    // Filled now as well as on aboutToShow, so empty slots are hidden from the start and not only
    // after the menu has first been opened.
    updateRecentFileMenu();

    m_viewMenu = menuBar()->addMenu(tr("&View"));
    // The toolbar supplies this action and keeps its check mark in step with its visibility, even
    // when the bar is hidden by other means. Only the texts are replaced.
    QAction *fileBar = m_fileBar->toggleViewAction();
    ApplyTexts(fileBar, Command::ViewFileToolbar);
    QAction *fontBar = m_fontBar->toggleViewAction();
    ApplyTexts(fontBar, Command::ViewFontToolbar);
    m_statusBarAction = MakeAction(this, Command::ViewStatusBar);
    m_statusBarAction->setCheckable(true);
    m_statusBarAction->setChecked(true);
    connect(m_statusBarAction, &QAction::toggled, statusBar(), &QWidget::setVisible);
    m_viewMenu->addActions({fileBar, fontBar, m_statusBarAction});
    m_viewMenu->addSeparator();
    m_compareAction = MakeAction(this, Command::ViewCompareWith);
    // The result of compareWith is of no use to the menu; success enables the stop action inside
    // compareWithFile.
    connect(m_compareAction, &QAction::triggered, this, [this] { compareWith(); });
    m_stopCompareAction = MakeAction(this, Command::ViewStopComparing);
    connect(m_stopCompareAction, &QAction::triggered, this, &CMainFrame::stopComparing);
    m_viewMenu->addActions({m_compareAction, m_stopCompareAction});

    m_helpMenu = menuBar()->addMenu(tr("Hel&p"));
    m_helpMenu->addActions({m_helpTopicsAction, m_aboutAction});
    if (m_updateAction) {
        m_helpMenu->addSeparator();
        m_helpMenu->addAction(m_updateAction);
    }

    // F10 opens the first menu, as on other desktops; the arrows then reach every menu,
    // Edit too, whose letters all belong to accelerators.
    auto *menuKey = new QAction(this);
    menuKey->setObjectName(QStringLiteral("menuBarKey"));
    menuKey->setShortcut(QKeySequence(Qt::Key_F10));
    connect(menuKey, &QAction::triggered, this,
            [this] { menuBar()->setActiveAction(m_fileMenu->menuAction()); });
    // The action appears in no menu, so it has to be added to the window for F10 to reach it.
    addAction(menuKey);
}

void CMainFrame::updateRecentFileMenu()
{
    const QStringList &files = m_recentFiles.files();
    for (int i = 0; i < m_recentActions.size(); ++i) {
        QAction *action = m_recentActions[i];
        action->setVisible(i < files.size());
        if (i < files.size()) {
            QString name = RecentFileList::displayName(files[i]);
            // A single ampersand in a menu text marks the access key, so those in the name are
            // doubled. A third entry named "R&D.cfs" becomes "&3 R&&D.cfs" and is shown as "3
            // R&D.cfs" with the 3 as its key. The name is filled in last, so a percent sign in it
            // is not taken for a placeholder.
            name.replace(QLatin1Char('&'), QLatin1String("&&"));
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        }
    }
    m_recentSeparator->setVisible(!files.isEmpty());
}

// True means the caller may replace the current workbook. With Yes the answer is that of the save
// itself, so a cancelled Save As or a failed write also stops the caller and keeps the work.
// Cancel, or closing the box, falls to the default branch.
bool CMainFrame::saveModified()
{
    if (!m_document.isModified())
        return true;
    switch (Ui::ShowMessage(this, QMessageBox::Warning, ProgramName,
                            tr("Save changes to %1?").arg(m_document.title()),
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return fileSave();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

bool CMainFrame::fileNew()
{
    if (!saveModified())
        return false;
    const int region = Dialog::CRegional_Settings_dlg::choose(ReadRegion(m_settings), this);
    // Stored before the workbook is made, so the chosen region is remembered even if newDocument
    // fails.
    WriteRegion(m_settings, region);
    if (const auto error = m_document.newDocument(region)) {
        // After a failure the font toolbar and the title are still refreshed, so that they show
        // whatever the document now holds.
        showError(error->title, error->text);
        showDocumentSettings();
        documentChanged();
        return false;
    }
    // Cleared before initialUpdate, not after it, because initialUpdate may set the flag again for
    // a restored workbook.
    m_document.setModified(false);
    initialUpdate({});
    return true;
}

void CMainFrame::fileOpen()
{
    const QString start = QFileInfo(m_document.path()).absolutePath();
    // Starts in the folder of the current file. For a workbook without a path an empty string is
    // passed, since the absolute path of an empty file name would be the working directory.
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Open"), m_document.path().isEmpty() ? QString() : start,
        FileFilter() + QStringLiteral(";;") + tr("All Files (*)"));
    if (!path.isEmpty())
        openDocument(path);
}

// The common way in for the Open dialog, the recent files and dropped files. False covers both a
// declined save prompt and a file that could not be read; a message is shown only for the latter.
bool CMainFrame::openDocument(const QString &path)
{
    if (!saveModified())
        return false;
    if (const auto error = m_document.open(path)) {
        showError(error->title, error->text);
        showDocumentSettings();
        documentChanged();
        return false;
    }
    m_document.setModified(false);
    initialUpdate(path);
    return true;
}

void CMainFrame::openRecentFile(int index)
{
    // value() gives an empty string for a position outside the list, so a slot with no file behind
    // it does nothing.
    const QString path = m_recentFiles.files().value(index);
    if (path.isEmpty())
        return;
    // A file that has gone away leaves the list; a cancelled prompt does not.
    if (!openDocument(path) && !QFileInfo::exists(path))
        m_recentFiles.remove(index);
}

// The shared last step of a successful New or Open. New passes an empty path, which keeps an
// unsaved workbook out of the recent files.
void CMainFrame::initialUpdate(const QString &openedPath)
{
    m_hasDocument = true;
    m_readOnly = ReadOnlyFile(m_document.path());
    // A new workbook starts on its first scenario, company and year, scrolled to the top.
    m_view->setDocument(m_document.workbook());
    showDocumentSettings();
    if (const auto restored = m_document.restoreCheck()) {
        if (restored->fromDataFile)
            m_recentFiles.add(QString::fromStdU16String(restored->documentPath));
        // Refreshes the window before the message opens, so the restored workbook is already
        // visible behind it.
        documentChanged();
        Ui::ShowMessage(this, QMessageBox::NoIcon, QStringLiteral("Flowmere"),
                        QString::fromStdU16String(restored->message));
        // The restored state counts as unsaved work, so Save is available and leaving the workbook
        // prompts first. The final documentChanged shows this in the title.
        m_document.setModified(true);
    } else if (!openedPath.isEmpty()) {
        const QString path = m_document.path();
        // The document's own path is preferred. If it has none after opening, the path that was
        // asked for is listed, made absolute so it does not depend on the working directory.
        m_recentFiles.add(path.isEmpty() ? QFileInfo(openedPath).absoluteFilePath() : path);
    }
    documentChanged();
}

// A workbook without a file goes to Save As too. The result is false if that dialog is cancelled,
// which saveModified relies on.
bool CMainFrame::fileSave()
{
    const QString path = m_document.path();
    // A file the user may not write is kept as it is; the work goes to a new name instead.
    return path.isEmpty() || ReadOnlyFile(path) ? fileSaveAs() : saveTo(path);
}

bool CMainFrame::fileSaveAs()
{
    const QString current = m_document.path();
    // Suggests the current file, or the title for a workbook that has never been saved. A name
    // typed without an extension gets the default one, so "plan" is saved as "plan.cfs".
    QFileDialog dialog(this, tr("Save As"), current.isEmpty() ? m_document.title() : current,
                       FileFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("cfs"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString path = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    if (!saveTo(path))
        return false;
    // Added only after the write succeeded, so a failed save leaves no entry for a file that may
    // not exist.
    m_recentFiles.add(path);
    return true;
}

// Both save commands end here. On an error the modified flag is left alone, so the work still
// counts as unsaved and the user can try again.
bool CMainFrame::saveTo(const QString &path)
{
    if (const auto error = m_document.save(path)) {
        showError(error->title, error->text);
        return false;
    }
    m_document.setModified(false);
    // Worked out again because Save As may have moved the workbook from a read-only file to a
    // writable one, and the title shows this.
    m_readOnly = ReadOnlyFile(m_document.path());
    documentChanged();
    return true;
}

void CMainFrame::showError(const QString &title, const QString &text)
{
    Ui::ShowMessage(this, QMessageBox::Warning, title.isEmpty() ? ProgramName : title, text);
}

// Carries values from the document to the toolbar, the opposite way from the toolbar's chosen
// signals. Needed whenever the document may have been replaced.
void CMainFrame::showDocumentSettings()
{
    m_fontBar->showDocumentSettings(m_document.fontName(), m_document.fontSize(),
                                    m_document.zoom());
}

void CMainFrame::applyFontChoice()
{
    // Another font moves every column and row, and the scroll bars with them.
    m_view->Relayout();
}

void CMainFrame::connectViewEdits()
{
    // The view shows; what it asks for is an edit of the document like any command's. A move
    // the model refuses is taken back and leaves the document as it was.
    const auto move = [this](const QString &name, auto operation) {
        EditTransaction edit(m_document, name);
        if (!edit.isOpen() || operation(edit.root()) != 0)
            return;
        edit.commit(Edit::Scope::Everything());
        m_view->MoveMade();
    };
    connect(m_view, &CFlowmereStdView::moveScenarioRequested, this, [move](int from, int to) {
        move(tr("Move Scenario"),
             [=](Database::CPERT &root) { return root.MoveScenario(from, to); });
    });
    connect(m_view, &CFlowmereStdView::moveCompanyRequested, this, [move](int from, int to) {
        move(tr("Move Company"), [=](Database::CPERT &root) { return root.MoveCompany(from, to); });
    });
    connect(m_view, &CFlowmereStdView::moveItemRequested, this, [move](int kind, int from, int to) {
        move(tr("Move Item"), [=](Database::CPERT &root) { return root.MoveItem(kind, from, to); });
    });
    // The Graphs page's settings change no figure.
    const auto present = [this](const QString &name, auto change) {
        EditTransaction edit(m_document, name);
        if (!edit.isOpen())
            return;
        change(edit.document());
        edit.commit(Edit::Scope::Presentation());
    };
    connect(m_view, &CFlowmereStdView::graphLineToggled, this, [present](int entry) {
        // Only entries 0 to 15 are accepted. Without the lower bound, -1 would turn into a huge
        // index in the conversion to size_t. The check comes before the transaction, so a bad
        // entry opens no edit at all.
        if (entry < 0 || entry >= 16)
            return;
        present(tr("Graph Line"), [entry](Storage::Document &document) {
            document.graphShown[size_t(entry)] = !document.graphShown[size_t(entry)];
        });
    });
    connect(m_view, &CFlowmereStdView::graphColourChosen, this, [present](int entry, int colour) {
        // The same range check as for toggling a line. The colour value itself is stored as it
        // arrives.
        if (entry < 0 || entry >= 16)
            return;
        present(tr("Graph Colour"),
                [=](Storage::Document &document) { document.graphColour[size_t(entry)] = colour; });
    });
    connect(m_view, &CFlowmereStdView::offsetYearToggled, this, [present](bool on) {
        present(tr("Offset Year"),
                [on](Storage::Document &document) { document.offsetYear = on ? 1 : 0; });
    });
}

void CMainFrame::stepZoom(bool up)
{
    m_fontBar->stepZoom(up);
}

// Returns false when the file dialog is cancelled, as the empty path stops compareWithFile from
// being called.
bool CMainFrame::compareWith()
{
    const QString start = QFileInfo(m_document.path()).absolutePath();
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Compare With"), m_document.path().isEmpty() ? QString() : start,
        FileFilter() + QStringLiteral(";;") + tr("All Files (*)"));
    return !path.isEmpty() && compareWithFile(path);
}

bool CMainFrame::compareWithFile(const QString &path)
{
    // The baseline is a workbook of its own, read and recalculated once; nothing edits or saves
    // it, and the open workbook is not touched.
    auto baseline = std::make_shared<Storage::Document>();
    // Read into the new object first, so a file that cannot be read leaves a comparison already
    // under way as it was.
    if (const auto error = ReadDataFile(path, *baseline)) {
        showError(error->title, error->text);
        return false;
    }
    baseline->root->Recalculate();
    m_view->setBaseline(std::move(baseline), QFileInfo(path).fileName());
    // Set directly because starting a comparison does not change the document, so this function
    // cannot count on documentChanged being called.
    m_stopCompareAction->setEnabled(true);
    return true;
}

void CMainFrame::stopComparing()
{
    m_view->clearBaseline();
    m_stopCompareAction->setEnabled(false);
}

// Brings the title, the Save command and the view in line with the document. It runs as the change
// handler and is also called directly, so it must be harmless to repeat and must not edit the
// document.
void CMainFrame::documentChanged()
{
    m_stopCompareAction->setEnabled(m_view->comparing());
    const QString readOnly = m_readOnly ? tr(" (Read-Only)") : QString();
    // Qt replaces [*] with an asterisk while the window is marked modified. A changed read-only
    // workbook titled "Plan" is shown as "Plan (Read-Only)* - Flowmere Standard". All three texts
    // go in with one arg call, so a "%2" within the title is not filled in.
    setWindowTitle(QStringLiteral("%1%2[*] - %3").arg(m_document.title(), readOnly, ProgramName));
    setWindowModified(m_document.isModified());
    m_saveAction->setEnabled(m_document.isModified());

    m_view->setZoom(m_document.zoom());
    m_view->update();

    // Told once the change is on screen, not in the middle of the command that made it.
    if (const QString problem = m_document.takeRecoveryProblem(); !problem.isEmpty()) {
        // The timer is tied to this frame, so the message is dropped if the window is destroyed
        // first. The text is copied into the lambda because the local string is gone by then.
        QTimer::singleShot(0, this, [this, problem] {
            Ui::ShowMessage(this, QMessageBox::Warning, ProgramName, problem);
        });
    }
}

void CMainFrame::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt delivers the drop only if the drag was accepted here. Other content is left unaccepted,
    // so the pointer shows that it cannot be dropped.
    if (!DroppedDataFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent *event)
{
    const QStringList files = DroppedDataFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    // The drag usually starts in another program, so the window is brought forward before any save
    // prompt appears.
    activateWindow();
    // Prompts and messages must not run inside the drop itself, which holds the drag source.
    const QString file = files.constFirst();
    // The queued call runs once control is back in the event loop. It holds its own copy of the
    // path, as the event and its data are gone by then. Only the first of several dropped files is
    // opened, since the window holds one workbook.
    QMetaObject::invokeMethod(
        this, [this, file] { openDocument(file); }, Qt::QueuedConnection);
}

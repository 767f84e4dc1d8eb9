#pragma once

#include <QMainWindow>
#include <QPointer>

#include <memory>

class CFlowmereStdView;
class CMy_Preview;
class DocumentInterface;
class FontToolBar;
class HelpWindow;
class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QSettings;
class RecentFileList;

// The main window's common part: the File, View and Help menus, the File and Font toolbars, the
// status bar, and the user's side of every document operation (prompts, file dialogs, messages,
// the recent-file list, the restore check).
class CMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    CMainFrame(QSettings &settings, DocumentInterface &document, RecentFileList &recentFiles,
               QWidget *parent = nullptr);
    ~CMainFrame() override;

    // Each returns whether it was done; the user may have cancelled it or it may have failed,
    // and then the user has been told why.
    bool fileNew(); // asks for the region, then makes the new document
    bool openDocument(const QString &path);
    bool fileSave();
    bool fileSaveAs();

    // Printing. Print asks for the job's options and the printer, then prints; printDirect
    // prints on the named printer (the default one when empty) without the system's print
    // dialog. Each returns whether the job ran; the user has been told when it could not start.
    bool filePrint();
    bool printDirect(const QString &printerName = {});
    // Shows the preview; the frame stays usable for nothing else until it closes.
    void filePrintPreview();
    bool filePrintSetup(); // paper, orientation and printer for the session
    bool pageSetup(); // the document's margins; true when the dialog was confirmed
    // Printing Options, then where to save; writes the pages Print would print to a PDF file.
    bool exportPdf();
    bool exportPdfTo(const QString &path); // the PDF of the job the view's settings choose
    // File > Export Statement (CSV)...: the statement shown, as flowmere-cli statement
    // --format csv writes it.
    bool exportStatementCsv();
    bool exportStatementCsvTo(const QString &path);
    CMy_Preview *preview() const; // while the print preview is shown
    // The program's printer settings, landscape until the user chooses otherwise.
    QPrinter &printer();
    // What a printer of the program starts from: landscape, with only the border it cannot
    // print on as its margins.
    static void SetUpPrinter(QPrinter &printer);

    // After the first new document or load: the splash window waits for this.
    bool hasActiveDocument() const { return m_hasDocument; }
    // The statement view's Ctrl+wheel: one zoom entry down or up.
    void stepZoom(bool up);
    // Shows the document's title, state and contents; the document's change handler calls it.
    void documentChanged();

    FontToolBar *fontToolBar() const { return m_fontBar; }
    CFlowmereStdView *view() const { return m_view; }
    // Asks for a baseline workbook and shows the statement as its differences from it; false
    // when the user cancelled or the file could not be read (then the user has been told).
    bool compareWith();
    bool compareWithFile(const QString &path);
    void stopComparing();

protected:
    // Asks "Save changes to ...?" when the document is modified; false when the user cancelled
    // or the save failed.
    bool saveModified();

    QSettings &settings() const { return m_settings; }
    DocumentInterface &document() const { return m_document; }
    QMenu *viewMenu() const { return m_viewMenu; }
    QMenu *helpMenu() const { return m_helpMenu; }
    QAction *statusBarAction() const { return m_statusBarAction; }

    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void createActions();
    void showHelp(); // the user's guide
    void createFileToolBar();
    void createStatusBar();
    void createMenus();
    void createPrintActions();
    // Printing Options (and the system's print dialog with withPrintDialog); false when the
    // user cancelled either. The view's print settings change only when both were confirmed.
    bool preparePrinting(bool withPrintDialog);
    bool runPrintJob();
    void fileOpen();
    void openRecentFile(int index);
    bool saveTo(const QString &path);
    void showError(const QString &title, const QString &text);
    // What follows every new document and load: the restore check, the toolbar, the view.
    void initialUpdate(const QString &openedPath);
    void updateRecentFileMenu();
    void applyFontChoice();
    // The edits the statement view asks for: drags, the Graphs page's lines and Offset Year.
    void connectViewEdits();
    void showDocumentSettings();

    QSettings &m_settings;
    DocumentInterface &m_document;
    RecentFileList &m_recentFiles;
    bool m_hasDocument = false;

    CFlowmereStdView *m_view;
    FontToolBar *m_fontBar = nullptr;
    QToolBar *m_fileBar = nullptr;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_viewMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
    QAction *m_newAction = nullptr;
    QAction *m_openAction = nullptr;
    QAction *m_saveAction = nullptr;
    QAction *m_saveAsAction = nullptr;
    QAction *m_exitAction = nullptr;
    QAction *m_printAction = nullptr;
    QAction *m_previewAction = nullptr;
    QAction *m_printSetupAction = nullptr;
    QAction *m_pageSetupAction = nullptr;
    QAction *m_exportPdfAction = nullptr;
    QAction *m_exportCsvAction = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    // Printing Options has been accepted in this run, so its ticks are the user's.
    bool m_printTicksChosen = false;
    // The open file may not be written: the title says so and Save asks for a new name.
    bool m_readOnly = false;
    QPointer<CMy_Preview> m_preview;
    QPointer<HelpWindow> m_help;
    QAction *m_helpTopicsAction = nullptr;
    QAction *m_aboutAction = nullptr;
    QAction *m_updateAction = nullptr;
    QAction *m_contextHelpAction = nullptr;
    QAction *m_statusBarAction = nullptr;
    QAction *m_compareAction = nullptr;
    QAction *m_stopCompareAction = nullptr;
    QLabel *m_lowestBalance = nullptr;
    QAction *m_recentSeparator = nullptr;
    QList<QAction *> m_recentActions;
};

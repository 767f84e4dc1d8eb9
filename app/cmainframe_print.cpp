// The frame's printing commands: Print, Print Preview, Print Setup and Page Setup.
#include "app/cmainframe.h"

#include "app/cmy_preview.h"
#include "app/commands.h"
#include "app/cpage_setup_dlg.h"
#include "app/cprinting_options_dlg.h"
#include "app/documentinterface.h"
#include "app/usersettings.h"
#include "view/cflowmerestdview.h"
#include "view/cprintjob.h"

#include <QAction>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QStyle>

// Each icon comes from the desktop theme, with a picture of the current style as the fallback
// where the theme has none. The lambdas drop the bool results of the commands, which a menu click
// does not use.
void CMainFrame::createPrintActions()
{
    m_printAction = MakeAction(this, Command::FilePrint);
    m_printAction->setIcon(QIcon::fromTheme(QStringLiteral("document-print"),
                                            style()->standardIcon(QStyle::SP_DriveFDIcon)));
    connect(m_printAction, &QAction::triggered, this, [this] { filePrint(); });
    m_previewAction = MakeAction(this, Command::FilePrintPreview);
    m_previewAction->setIcon(
        QIcon::fromTheme(QStringLiteral("document-print-preview"),
                         style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    connect(m_previewAction, &QAction::triggered, this, &CMainFrame::filePrintPreview);
    m_printSetupAction = MakeAction(this, Command::FilePrintSetup);
    connect(m_printSetupAction, &QAction::triggered, this, [this] { filePrintSetup(); });
    m_pageSetupAction = MakeAction(this, Command::FilePageSetup);
    connect(m_pageSetupAction, &QAction::triggered, this, [this] { pageSetup(); });
}

// Creates the printer on first use and hands out the same one afterwards, so choices made in Print
// Setup or the print dialog still hold for later prints and previews.
QPrinter &CMainFrame::printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPageOrientation(QPageLayout::Landscape);
        // The document's margins are measured from the paper's edge; the printer keeps only
        // the border it cannot print on.
        m_printer->setPageMargins(m_printer->pageLayout().minimumMargins(),
                                  m_printer->pageLayout().units());
    }
    return *m_printer;
}

// Asks for the printing options and, when withPrintDialog is set, for the printer too; false means
// the user cancelled. Margins changed through the Page Setup callback take effect at once and stay
// changed after a later cancel.
bool CMainFrame::preparePrinting(bool withPrintDialog)
{
    CFlowmereStdView &view = *m_view;
    Dialog::CPrinting_Options_dlg options(
        view.printSettings(), view.StatementShown(), view.GraphsShown(), [this] { pageSetup(); },
        this);
    if (options.exec() != QDialog::Accepted)
        return false;
    if (withPrintDialog) {
        QPrintDialog dialog(&printer(), this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    // Stored only after the last dialog was accepted, so cancelling the print dialog drops the new
    // options as well.
    view.printSettings() = options.settings();
    return true;
}

// Only a negative result of PrintSheets counts as a failure.
bool CMainFrame::runPrintJob()
{
    if (PrintSheets(*m_view, printer()) < 0) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Flowmere Standard"),
                        QStringLiteral("Could not start print job."), QMessageBox::Ok, this);
        box.exec();
        return false;
    }
    return true;
}

bool CMainFrame::filePrint()
{
    // A cancel ends the command before the job, so false covers both a cancel and a failed start;
    // only the latter shows a message.
    return preparePrinting(true) && runPrintJob();
}

bool CMainFrame::printDirect(const QString &printerName)
{
    // An empty name keeps the printer already chosen. A given name stays set on the shared printer
    // for later commands too.
    if (!printerName.isEmpty())
        printer().setPrinterName(printerName);
    return preparePrinting(false) && runPrintJob();
}

void CMainFrame::filePrintPreview()
{
    // One preview at a time: a second request is ignored while m_preview is set, before any dialog
    // appears.
    if (m_preview || !preparePrinting(false))
        return;
    auto *preview = new CMy_Preview(&printer(), this);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    connect(preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *target) { PrintSheets(*m_view, *target); });
    // The view mode must be read here, while the dialog still exists; it deletes itself after
    // closing.
    connect(preview, &QDialog::finished, this, [this, preview] {
        m_settings.setValue(SettingsKey::PreviewPages, preview->pagesShown());
    });
    m_preview = preview;
    preview->open();
}

bool CMainFrame::filePrintSetup()
{
    QPageSetupDialog dialog(&printer(), this);
    return dialog.exec() == QDialog::Accepted;
}

// True means OK was pressed, even if the margins stayed the same; the step is recorded only for a
// real change.
bool CMainFrame::pageSetup()
{
    Dialog::CPage_Setup_dlg dialog(m_document.margins(), this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The margins are saved with the workbook, so a change must reach the file.
    if (dialog.margins() != m_document.margins()) {
        m_document.setMargins(dialog.margins());
        m_document.recordStep(QStringLiteral("Page Setup"));
    }
    return true;
}

CMy_Preview *CMainFrame::preview() const
{
    return m_preview.data();
}

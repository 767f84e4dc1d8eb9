// The frame's printing commands: Print, Print Preview, Print Setup, Page Setup, Export PDF, and
// the statement's text beside them, Export Statement (CSV).
#include "app/frame/cmainframe.h"

#include "app/dialogs/cmy_preview.h"
#include "app/dialogs/cpage_setup_dlg.h"
#include "app/dialogs/cprint_setup_dlg.h"
#include "app/dialogs/cprinting_options_dlg.h"
#include "app/document/documentinterface.h"
#include "app/frame/commands.h"
#include "app/frame/usersettings.h"
#include "app/widgets/messages.h"
#include "model/workbook.h"
#include "statement/csvwriter.h"
#include "storage/datafile.h"
#include "storage/document.h"
#include "view/cflowmerestdview.h"
#include "view/cprintjob.h"
#include "view/pdfexport.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>

#include <sstream>

namespace {

// A printer, for desktops without an icon theme: the style has none, and its floppy disk is
// Save's.
QIcon PrinterIcon()
{
    QIcon icon;
    // One pixmap per size lets the icon pick a drawn size instead of stretching one. All shapes
    // use a 16 by 16 grid that u scales: at 32 pixels u is 2, so the 13 by 6 body covers 26 by 12
    // pixels.
    for (const int size : {16, 32, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal u = size / 16.0;
        painter.scale(u, u);
        painter.setPen(QPen(QColor(40, 40, 40), 1.0));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(4.5, 1.5, 7, 5)); // the paper going in
        painter.setBrush(QColor(120, 120, 130));
        painter.drawRoundedRect(QRectF(1.5, 5.5, 13, 6), 1.5, 1.5); // the body
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(4.5, 9.5, 7, 5)); // the page coming out
        painter.setPen(QPen(QColor(90, 90, 90), 0.8));
        painter.drawLine(QPointF(6, 11.5), QPointF(10, 11.5));
        painter.drawLine(QPointF(6, 13), QPointF(10, 13));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

void CMainFrame::createPrintActions()
{
    m_printAction = MakeAction(this, Command::FilePrint);
    m_printAction->setIcon(QIcon::fromTheme(QStringLiteral("document-print"), PrinterIcon()));
    connect(m_printAction, &QAction::triggered, this, [this] { filePrint(); });
    m_previewAction = MakeAction(this, Command::FilePrintPreview);
    m_previewAction->setIcon(
        QIcon::fromTheme(QStringLiteral("document-print-preview"),
                         style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    connect(m_previewAction, &QAction::triggered, this, &CMainFrame::filePrintPreview);
    m_printSetupAction = MakeAction(this, Command::FilePrintSetup);
    connect(m_printSetupAction, &QAction::triggered, this, [this] { filePrintSetup(); });
    m_pageSetupAction = MakeAction(this, Command::FilePageSetup);
    // No status prompt, but Shift+F1 on it still says what it does.
    m_pageSetupAction->setWhatsThis(tr("Set the page margins of the document"));
    connect(m_pageSetupAction, &QAction::triggered, this, [this] { pageSetup(); });
    m_exportPdfAction = MakeAction(this, Command::FileExportPdf);
    connect(m_exportPdfAction, &QAction::triggered, this, [this] { exportPdf(); });
    m_exportCsvAction = MakeAction(this, Command::FileExportStatementCsv);
    connect(m_exportCsvAction, &QAction::triggered, this, [this] { exportStatementCsv(); });
}

void CMainFrame::SetUpPrinter(QPrinter &printer)
{
    // The orientation goes first, so that the margins below are read from the landscape layout.
    // They are passed with the layout's own units, since minimumMargins gives bare numbers in
    // those units.
    printer.setPageOrientation(QPageLayout::Landscape);
    // The document's margins are measured from the paper's edge; the printer keeps only the
    // border it cannot print on.
    printer.setPageMargins(printer.pageLayout().minimumMargins(), printer.pageLayout().units());
}

// Made on first use and then kept, so Print, the preview, Print Setup and the PDF export share one
// printer, and a choice made in one holds for the others. SetUpPrinter runs only at creation;
// running it again would undo the user's orientation.
QPrinter &CMainFrame::printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        SetUpPrinter(*m_printer);
    }
    return *m_printer;
}

bool CMainFrame::preparePrinting(bool withPrintDialog)
{
    CFlowmereStdView &view = *m_view;
    // The first job of a run ticks what is shown; later ones keep the user's last ticks.
    const View::PrintSettings &last = view.printSettings();
    // Until a job has been confirmed, the ticks come from the view: with the Graphs page shown and
    // no statement, Graphs alone is ticked. Margins confirmed through the pageSetup callback go
    // straight to the document, so cancelling the options afterwards does not take them back.
    Dialog::CPrinting_Options_dlg options(
        last, m_printTicksChosen ? last.cashflow : view.StatementShown(),
        m_printTicksChosen ? last.graphs : view.GraphsShown(), [this] { pageSetup(); }, this);
    if (options.exec() != QDialog::Accepted)
        return false;
    if (withPrintDialog) {
        QPrintDialog dialog(&printer(), this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    // Reached only when nothing was cancelled. The settings must be in the view before the job
    // starts, because PrintSheets and WritePdf are handed the view and no separate options.
    view.printSettings() = options.settings();
    m_printTicksChosen = true;
    return true;
}

bool CMainFrame::runPrintJob()
{
    // Only a negative result means the job could not start; zero counts as a job that ran.
    if (View::PrintSheets(*m_view, printer()) < 0) {
        Ui::ShowMessage(this, QMessageBox::Warning, QStringLiteral("Flowmere Standard"),
                        tr("Could not start print job."));
        return false;
    }
    return true;
}

bool CMainFrame::filePrint()
{
    return preparePrinting(true) && runPrintJob();
}

bool CMainFrame::printDirect(const QString &printerName)
{
    // The name stays on the shared printer after this job. An empty name leaves the printer's
    // present choice alone.
    if (!printerName.isEmpty())
        printer().setPrinterName(printerName);
    return preparePrinting(false) && runPrintJob();
}

void CMainFrame::filePrintPreview()
{
    // m_preview is tested first, so a second request while a preview is open does not bring up
    // Printing Options.
    if (m_preview || !preparePrinting(false))
        return;
    auto *preview =
        new CMy_Preview(&printer(), ReadInt(m_settings, SettingsKey::PreviewPages, 1), this);
    // Closing deletes the dialog, which also clears the QPointer m_preview, so the next request
    // can open a new one.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    connect(preview, &CMy_Preview::paintRequested, this,
            [this](QPrinter *target) { View::PrintSheets(*m_view, *target); });
    // Print from the preview is the Print command, Printing Options and all; it runs once the
    // preview has gone.
    connect(preview, &CMy_Preview::printRequested, this, [this] {
        // The queued call waits for the event loop, so this handler returns first. Called
        // directly, filePrint would run its modal dialogs inside the preview's own signal.
        QMetaObject::invokeMethod(
            this, [this] { filePrint(); }, Qt::QueuedConnection);
    });
    // The signal comes before the deletion, so preview can still be read here. The page count is
    // what the next preview starts with; 1 is used until one is stored.
    connect(preview, &QDialog::finished, this, [this, preview] {
        m_settings.setValue(SettingsKey::PreviewPages, preview->pagesShown());
    });
    m_preview = preview;
    // This returns at once, so code after a call to filePrintPreview runs while the preview is
    // still on screen.
    preview->open();
}

bool CMainFrame::filePrintSetup()
{
    Dialog::CPrint_Setup_dlg dialog(printer(), this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.apply(printer());
    return true;
}

bool CMainFrame::pageSetup()
{
    Dialog::CPage_Setup_dlg dialog(m_document.margins(), this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The margins are saved with the workbook, so a change must reach the file.
    if (dialog.margins() != m_document.margins())
        m_document.setMargins(dialog.margins());
    return true;
}

CMy_Preview *CMainFrame::preview() const
{
    return m_preview.data();
}

bool CMainFrame::exportPdf()
{
    if (!preparePrinting(false))
        return false;
    const QString folder = m_document.path().isEmpty()
        ? QDir::homePath()
        : QFileInfo(m_document.path()).absolutePath();
    // completeBaseName drops only the last suffix: a title of plan.v2.cfs suggests plan.v2.pdf.
    const QString name = QFileInfo(m_document.title()).completeBaseName() + QStringLiteral(".pdf");
    QFileDialog dialog(this, tr("Export PDF"), QDir(folder).filePath(name),
                       tr("PDF Files (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    return exportPdfTo(QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath());
}

bool CMainFrame::exportPdfTo(const QString &path)
{
    // The paper of the printer, so that the file holds the pages Print would print.
    const View::PdfResult result = View::WritePdf(*m_view, printer().pageLayout(), path);
    if (!result.error.isEmpty()) {
        showError(tr("Export PDF"), result.error);
        return false;
    }
    const QString pages = result.pages == 1 ? tr("1 page") : tr("%1 pages").arg(result.pages);
    // Both texts go in through one arg call, so a %1 or %2 within the path is not replaced in its
    // turn. The message disappears after 10000 ms, ten seconds.
    statusBar()->showMessage(tr("%1 written to %2").arg(pages, QDir::toNativeSeparators(path)),
                             10000);
    return true;
}

// No printing options are asked for, since the selection in the view decides what is written. The
// check that a statement is shown is left to exportStatementCsvTo, which covers callers that bring
// their own path.
bool CMainFrame::exportStatementCsv()
{
    const QString folder = m_document.path().isEmpty()
        ? QDir::homePath()
        : QFileInfo(m_document.path()).absolutePath();
    const QString name = QFileInfo(m_document.title()).completeBaseName() + QStringLiteral(".csv");
    QFileDialog dialog(this, tr("Export Statement"), QDir(folder).filePath(name),
                       tr("CSV Files (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    return exportStatementCsvTo(QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath());
}

bool CMainFrame::exportStatementCsvTo(const QString &path)
{
    const QString title = tr("Export Statement");
    // The document's workbook is recalculated whenever an edit is committed.
    const Storage::Document *workbook = m_document.workbook();
    // The order matters: root is tested only once workbook is known to be set, and it is
    // dereferenced just below.
    if (!workbook || !workbook->root || !m_view->StatementShown()) {
        showError(title, tr("Choose a year's statement to export."));
        return false;
    }
    const Database::CPERT &root = *workbook->root;
    // A negative scenario or company marks a consolidation: scenario 1 with company -1 makes the
    // last argument of WriteStatementCsv false, which leaves out the tax code column.
    const View::Selection &shown = m_view->selection();
    const Database::CCompany &company =
        root.GetTabView(0).GetScenario(shown.scenario).GetCompany(shown.company);
    const Database::CYear &year = company.GetYear(shown.year);
    const Statement::StatementOptions options = Statement::ReadStatementOptions(root, company);
    std::ostringstream text;
    // A consolidated statement has no tax code column: its lines are no one company's items.
    Statement::WriteStatementCsv(text, Statement::BuildStatement(year, options), options, year,
                                 shown.scenario >= 0 && shown.company >= 0);
    // The span below only points into this string, so it needs a name and must live until the
    // write is over. The whole statement is built before the file is touched.
    const std::string bytes = text.str();
    // The writer reports failure by throwing; caught here, it becomes a message and a false
    // result.
    try {
        Storage::WriteFileAtomically(
            Storage::ToPath(path.toStdU16String()),
            std::span(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()));
    } catch (const std::exception &error) {
        showError(title,
                  tr("%1 could not be written: %2")
                      .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(error.what())));
        return false;
    }
    statusBar()->showMessage(tr("Statement written to %1").arg(QDir::toNativeSeparators(path)),
                             10000);
    return true;
}

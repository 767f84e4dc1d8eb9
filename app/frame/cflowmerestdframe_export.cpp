// The frame's Export To Excel command: the spreadsheet of the whole workbook.
#include "app/frame/cflowmerestdframe.h"

#include "app/dialogs/cexcel_export_dlg.h"
#include "app/document/documentinterface.h"
#include "app/widgets/messages.h"
#include "model/cpert.h"
#include "storage/datafile.h"
#include "storage/document.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

namespace {

// xdg-open starts (and so "succeeds") whether or not any program takes the file, so the
// desktop's choice for the type is asked first. Where that cannot be told, the opening
// itself decides.
bool SomeProgramOpensSpreadsheets()
{
    QProcess query;
    query.start(
        QStringLiteral("xdg-mime"),
        {QStringLiteral("query"), QStringLiteral("default"),
         QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")});
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(1000);
        return true;
    }
    return query.exitStatus() != QProcess::NormalExit
        || !query.readAllStandardOutput().trimmed().isEmpty();
}

bool OpenInSpreadsheetProgram(const QString &path)
{
    return SomeProgramOpensSpreadsheets() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace

bool CFlowmereStdFrame::exportToExcel()
{
    const QString folder = document().path().isEmpty()
        ? QDir::homePath()
        : QFileInfo(document().path()).absolutePath();
    const QString name = QFileInfo(document().title()).completeBaseName() + QStringLiteral(".xlsx");
    QFileDialog dialog(this, tr("Export To Excel"), QDir(folder).filePath(name),
                       tr("Excel Workbook (*.xlsx)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    return exportWorkbook(QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath());
}

bool CFlowmereStdFrame::exportWorkbook(const QString &path)
{
    // The document keeps the derived figures the sheets show up to date; the worker only reads.
    const Storage::Document *workbook = document().workbook();
    if (!workbook || !workbook->root)
        return false;
    Dialog::CExcel_Export_Dlg dialog(*workbook->root, workbook->lastModified,
                                     Storage::ToPath(path.toStdU16String()), this);
    dialog.exec();
    if (!dialog.succeeded())
        return false;
    // The program keeps no link to the spreadsheet: it is the user's from here on.
    const bool opened = m_openWorkbook ? m_openWorkbook(path) : OpenInSpreadsheetProgram(path);
    if (!opened) {
        // The export itself succeeded; only handing the file over did not.
        Ui::ShowMessage(this, QMessageBox::Information, tr("Export To Excel"),
                        tr("The spreadsheet was saved as\n%1\n\nNo spreadsheet "
                           "program on this computer could open it.")
                            .arg(QDir::toNativeSeparators(path)));
    }
    return true;
}

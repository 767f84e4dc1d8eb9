// The frame's Export To Excel command: the spreadsheet of the whole workbook.
#include "app/frame/cflowmerestdframe.h"

#include "app/dialogs/cexcel_export_dlg.h"
#include "app/document/documentinterface.h"
#include "model/cpert.h"
#include "storage/datafile.h"
#include "storage/document.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

bool CFlowmereStdFrame::exportToExcel()
{
    const QString folder = document().path().isEmpty()
        ? QDir::homePath()
        : QFileInfo(document().path()).absolutePath();
    const QString name = QFileInfo(document().title()).completeBaseName() + QStringLiteral(".xlsx");
    QFileDialog dialog(this, QStringLiteral("Export To Excel"), QDir(folder).filePath(name),
                       QStringLiteral("Excel Workbook (*.xlsx)"));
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
    const bool opened = m_openWorkbook ? m_openWorkbook(path)
                                       : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    if (!opened) {
        // The export itself succeeded; only handing the file over did not.
        QMessageBox box(QMessageBox::Information, QStringLiteral("Export To Excel"),
                        QStringLiteral("The spreadsheet was saved as\n%1\n\nNo spreadsheet "
                                       "program on this computer could open it.")
                            .arg(QDir::toNativeSeparators(path)),
                        QMessageBox::Ok, this);
        box.exec();
    }
    return true;
}

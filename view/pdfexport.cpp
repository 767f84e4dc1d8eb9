#include "pdfexport.h"

#include <filesystem>
#include <system_error>

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include "view/cprintjob.h"

namespace View {

QMarginsF PdfBorders(const QPageLayout &layout)
{
    // A PDF itself can be printed to the edge, but its pages are meant to come out as the
    // printer's would: a workbook margin of 0 then still leaves the printer's border.
    if (QPrinterInfo::defaultPrinter().isNull())
        return {kNoPrinterBorderMm, kNoPrinterBorderMm, kNoPrinterBorderMm, kNoPrinterBorderMm};
    return layout.margins(QPageLayout::Millimeter);
}

PdfResult WritePdf(CFlowmereStdView &view, const QPageLayout &layout, const QString &path)
{
    const QFileInfo target(path);
    const QString shownPath = QDir::toNativeSeparators(target.absoluteFilePath());
    const QString cannotWrite = QStringLiteral("Cannot write %1.").arg(shownPath);
    // Beside the target, so that the rename cannot cross file systems.
    QTemporaryFile partial(
        target.absoluteDir().filePath(target.fileName() + QStringLiteral(".XXXXXX.part")));
    if (!partial.open())
        return {0, cannotWrite};
    partial.close();

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(partial.fileName());
    printer.setPageLayout(layout);
    printer.setPageMargins(PdfBorders(layout), QPageLayout::Millimeter);
    printer.setDocName(target.completeBaseName());
    printer.setCreator(QStringLiteral("Flowmere Standard"));
    const int pages = PrintSheets(view, printer);
    if (pages == 0)
        return {0,
                QStringLiteral("Nothing to print: neither a statement nor a Graphs page was "
                               "chosen.")};
    if (pages < 0 || printer.printerState() == QPrinter::Error)
        return {0, cannotWrite};

    // Readable by others like any document the user saves; the temporary file is private.
    partial.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                           | QFile::ReadOther);
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(partial.fileName().toStdU16String()),
                            std::filesystem::path(target.absoluteFilePath().toStdU16String()),
                            error);
    if (error)
        return {0, cannotWrite};
    partial.setAutoRemove(false);
    return {pages, {}};
}

} // namespace View

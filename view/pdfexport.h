#pragma once

#include <QMarginsF>
#include <QString>

class CFlowmereStdView;
class QPageLayout;

namespace View {

/** What writing a PDF came to: the number of pages, or why no file was written. */
struct PdfResult
{
    int pages = 0;
    QString error; // empty on success
};

/** The border of a PDF page that nothing is drawn on, in millimetres: the default printer's
 * unprintable border (the margins of layout, which the printer set up), or a quarter of an inch
 * on each side where there is no printer. */
QMarginsF PdfBorders(const QPageLayout &layout);
inline constexpr double kNoPrinterBorderMm = 6.35;

/**
 * Writes the view's print job, as its print settings choose, to a PDF at path on paper of
 * layout: the pages a printer with that paper would print, at the printer's resolution, inside
 * PdfBorders. The
 * file appears only once it is complete (it is written under a temporary name beside path and
 * then renamed); an empty job or a failure leaves whatever stood at path as it was.
 */
PdfResult WritePdf(CFlowmereStdView &view, const QPageLayout &layout, const QString &path);

} // namespace View

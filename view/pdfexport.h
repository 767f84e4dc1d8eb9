#pragma once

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

/**
 * Writes the view's print job, as its print settings choose, to a PDF at path on paper of
 * layout: the pages a printer with that paper would print, at the printer's resolution. The
 * file appears only once it is complete (it is written under a temporary name beside path and
 * then renamed); an empty job or a failure leaves whatever stood at path as it was.
 */
PdfResult WritePdf(CFlowmereStdView &view, const QPageLayout &layout, const QString &path);

} // namespace View

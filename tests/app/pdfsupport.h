#pragma once

// Reading PDFs back with poppler's tools (poppler-utils): pages, their texts, their pictures.

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

// The number of pages, or -1 when the file is not a readable PDF.
int PdfPages(const QString &pdf);
// The text of each page, in order.
QStringList PdfPageTexts(const QString &pdf);
// Page n (from 1) at dpi dots per inch, smoothed as a viewer shows it: a line far thinner than a
// pixel fades to almost nothing instead of being drawn a pixel wide.
QImage RenderPdfPage(const QString &pdf, int n, int dpi);

// How far a line of colour runs unbroken across an image: the most columns side by side that
// each hold a pixel of it. Dots alone make short runs; a line joining them makes one long run.
int LongestRun(const QImage &image, const QColor &colour);

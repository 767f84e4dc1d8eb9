/*
 * Each PDF reader here starts a command-line tool through Output, waits for it and parses its
 * standard output or loads the picture it wrote. Output turns every failure into empty bytes,
 * which the callers pass on as -1, an empty list or a null image. LongestRun needs no tool and
 * works on an image already in memory.
 */
#include "pdfsupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

namespace {

// Blocks for at most 60 seconds. A tool that is missing, too slow, crashed or ends with a non-zero
// code leaves a warning and gives an empty result.
QByteArray Output(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
        return {};
    }
    return process.readAllStandardOutput();
}

} // namespace

int PdfPages(const QString &pdf)
{
    const QString info = QString::fromUtf8(Output(QStringLiteral("pdfinfo"), {pdf}));
    // The multiline option lets ^ and $ match at each line, since the count is one line among
    // others.
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                                             QRegularExpression::MultilineOption)
                                              .match(info);
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

QStringList PdfPageTexts(const QString &pdf)
{
    // "a\fb\f" splits into "a", "b" and "", leaving two pages. A failed tool gives one empty
    // piece, so the list ends up empty.
    QStringList pages =
        QString::fromUtf8(Output(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-layout"), pdf, QStringLiteral("-")}))
            .split(QLatin1Char('\f'));
    // Every page ends with a form feed, so the last piece is empty.
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QImage RenderPdfPage(const QString &pdf, int n, int dpi)
{
    // The directory is deleted on return, so the picture has to be loaded before then.
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    const QString page = QString::number(n);
    Output(QStringLiteral("pdftoppm"),
           {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"),
            QString::number(dpi), QStringLiteral("-f"), page, QStringLiteral("-l"), page, pdf,
            prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

int LongestRun(const QImage &image, const QColor &colour)
{
    int longest = 0;
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
        bool found = false;
        for (int y = 0; y < image.height() && !found; ++y) {
            const QColor pixel = image.pixelColor(x, y);
            found = std::abs(pixel.red() - colour.red()) < 12
                && std::abs(pixel.green() - colour.green()) < 12
                && std::abs(pixel.blue() - colour.blue()) < 12;
        }
        // Columns hit, hit, missed, hit give runs 1, 2, 0, 1 and the answer 2.
        run = found ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

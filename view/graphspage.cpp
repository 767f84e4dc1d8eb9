/*
 * Draws the Graphs page and answers where the mouse is on it. DrawGraphsPage stacks the legend,
 * palette, mouse swatch and check box place down the left, then gives the chart the width that
 * remains. Each helper records its rectangles in one GraphsPageLayout, which HitLegend and
 * PaletteColourAt later search, so hits match what was last painted. Sizes come from the painter's
 * font, which therefore has to be set before the call.
 */
#include "graphspage.h"

#include <algorithm>
#include <cstdlib>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include "statement/format.h"
#include "view/viewcolours.h"

namespace View {

namespace {

using Statement::kGraphLineCount;

QString FromU16(const std::u16string &text)
{
    return QString::fromStdU16String(text);
}

// Filled from PaletteColour pixel by pixel, so the colour picked under the mouse is the one shown
// there.
QImage PaletteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = PaletteColour(x, y, width, height).rgb();
    }
    return image;
}

// The legend, top down from page's top; on paper only the shown entries take room.
int DrawLegend(QPainter &painter, const QRect &page, const Sizes &sizes,
               const GraphsPageInput &input, GraphsPageLayout &layout)
{
    const QFontMetrics metrics = painter.fontMetrics();
    const int textHeight = metrics.height();
    const auto labels = Statement::GraphLegendLabels(input.series->taxName);
    int y = page.top();
    for (int k = 0; k < kGraphLineCount; ++k) {
        const QString label = FromU16(labels[size_t(k)]);
        const bool shown = input.shown[size_t(k)];
        // A skipped entry keeps its empty rectangle, which HitLegend cannot match.
        if (label.isEmpty() || (input.paper && !shown))
            continue;
        const QRect swatch(page.left(), y, textHeight, textHeight);
        // QRect's right() is the last column inside, hence the + 1: a 16 pixel swatch at 10 has
        // right() 25 and the gap starts at 26.
        const QRect text(swatch.right() + 1 + sizes.gap1.h, y, metrics.horizontalAdvance(label),
                         textHeight);
        layout.entries[size_t(k)] = swatch.united(text);
        painter.fillRect(swatch, GraphColour(input.colours[size_t(k)]));
        if (!input.paper)
            painter.fillRect(text, k == input.chosen ? kDarkFill : kWhite);
        painter.setPen(shown ? kAccent : kTabText);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, label);
        // Decides in DrawGraphsPage whether a chart is drawn at all.
        layout.shownCount += shown ? 1 : 0;
        y += textHeight + sizes.gap1.v;
    }
    // Just below the last entry and its gap, where the palette starts.
    return y;
}

// The palette, the colour-under-mouse swatch and the check box's place, from top down.
void DrawPalette(QPainter &painter, const QRect &page, int top, const Sizes &sizes,
                 const GraphsPageInput &input, GraphsPageLayout &layout)
{
    const QFontMetrics metrics = painter.fontMetrics();
    const int textHeight = metrics.height();
    // As wide as the longest fixed entry, "Net Surplus Before Interest" with its swatch.
    const int entryWidth = textHeight + sizes.gap1.h
        + metrics.horizontalAdvance(QStringLiteral("Net Surplus Before Interest"));
    // A multiple of 6 gives the six hue segments equal widths, and an even height gives a whole
    // middle row: an entry 200 wide makes a palette of 198 by 98.
    const int width = entryWidth / 6 * 6;
    const int height = width / 2 / 2 * 2;
    layout.palette = QRect(page.left(), top, width, height);
    if (width > 0 && height > 0)
        painter.drawImage(layout.palette.topLeft(), PaletteImage(width, height));
    painter.setPen(kBlack);
    painter.setBrush(Qt::NoBrush);
    // The frame runs one pixel outside the palette, so it hides none of its colours.
    painter.drawRect(layout.palette.adjusted(-1, -1, 0, 0));

    layout.mouseSwatch =
        QRect(page.left(), layout.palette.bottom() + 1 + sizes.gap25.v, width, 2 * textHeight);
    painter.fillRect(layout.mouseSwatch, input.underMouse.value_or(kWhite));
    painter.drawRect(layout.mouseSwatch.adjusted(-1, -1, 0, 0));

    layout.checkBox = QRect(QPoint(page.left(), layout.mouseSwatch.bottom() + 1 + sizes.gap25.v),
                            kOffsetYearBoxSize);
}

// The share part / whole of length, rounded towards zero and multiplied in 64 bits so that it
// cannot overflow: 500 wide, step 5 of 12 gives 208. A zero whole gives 0 instead of a division by
// zero.
int Scaled(int length, int64_t part, int64_t whole)
{
    return whole == 0 ? 0 : int(int64_t(length) * part / whole);
}

void DrawChart(QPainter &painter, QRect area, const Sizes &sizes, const GraphsPageInput &input,
               GraphsPageLayout &layout)
{
    const Statement::GraphSeries &series = *input.series;
    // Only the lines in plotted are drawn further down; the scale is made from the same series and
    // flags.
    const Statement::GraphFlags plotted = Statement::PlottedLines(series, input.shown);
    const Statement::GraphScale scale = Statement::MakeGraphScale(series, input.shown);
    const QFontMetrics metrics = painter.fontMetrics();
    const int textHeight = metrics.height();
    const auto amount = [&input](int64_t value) {
        return QString::fromStdString(Statement::FormatAmount(value, input.cents, input.brackets));
    };
    const QString sample = QString::fromLatin1(Statement::kTimeLabelSample);
    const int labelWidth = metrics.horizontalAdvance(sample);

    // Room for the value labels at the left, half a label above the top grid line, the time
    // labels below, and half a time label at the right so the last one is not cut.
    const int valueWidth = std::max(metrics.horizontalAdvance(amount(scale.max)),
                                    metrics.horizontalAdvance(amount(scale.min)));
    const int left = area.left() + valueWidth + sizes.gap25.h;
    const int top = area.top() + textHeight / 2;
    // With steps below zero the time labels hang from the zero line inside the plot, so only half
    // of the lowest value label needs room; otherwise zero is the bottom and a whole label height
    // is kept.
    const int bottom = area.bottom() - (scale.stepsBelow > 0 ? textHeight / 2 : textHeight);
    const int right = area.right() - labelWidth / 2;
    // Too little room leaves layout.plot empty and draws no chart.
    if (right <= left || bottom <= top)
        return;
    layout.plot = QRect(QPoint(left, top), QPoint(right, bottom));
    const int width = right - left;
    const int height = bottom - top;
    const int steps = scale.Steps();

    // A quarter of a millimetre, and at least a pixel: a one-unit pen is a pixel on screen but
    // all but vanishes on a 1200 dpi printer or in a PDF.
    const int lineWidth = std::max(1, sizes.gap05.h / 2);
    const QPen axisPen(kBlack, lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(axisPen);
    painter.drawLine(left, top, left, bottom);
    for (int i = 0; i <= steps; ++i) {
        // Counted up from the bottom: with 5 steps over 400 pixels, tick 2 lies 160 above it.
        const int y = bottom - Scaled(height, i, steps);
        painter.drawLine(left - sizes.gap1.h, y, left, y);
        const QRect text(area.left(), y - textHeight / 2, left - sizes.gap25.h - area.left(),
                         textHeight);
        painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, amount(scale.TickValue(i)));
    }
    // The same formula as the ticks, so the zero line meets the tick numbered stepsBelow exactly.
    const int zero = bottom - Scaled(height, scale.stepsBelow, steps);
    painter.drawLine(left, zero, right, zero);

    const int divisions = series.Divisions();
    const int interval = Statement::TimeLabelInterval(divisions, width, labelWidth);
    const int firstLabel = Statement::FirstLabelledDivision(interval, scale.stepsBelow > 0);
    for (int i = 0; i <= divisions; ++i) {
        const int x = left + Scaled(width, i, divisions);
        // An interval of 0 means no labels, and testing it first also keeps the remainder from
        // dividing by zero. Interval 3 from division 1 labels 1, 4, 7 and so on.
        const bool labelled = interval > 0 && i >= firstLabel && (i - firstLabel) % interval == 0;
        if (!labelled) {
            painter.drawLine(x, zero + sizes.gap05.v, x, zero - sizes.gap05.v);
            continue;
        }
        painter.drawLine(x, zero + sizes.gap1.v, x, zero - sizes.gap05.v);
        // Twice the sample's width, centred on the tick, so a label wider than the sample still
        // fits.
        const QRect text(x - labelWidth, zero + sizes.gap15.v, 2 * labelWidth, textHeight);
        painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop,
                         QString::fromStdString(Statement::TimeLabel(series, i)));
    }

    // Values above zero scale against the top, below zero against the bottom.
    const auto yOf = [&](int64_t value) {
        if (value > 0)
            return zero - double(value) / double(scale.max) * (zero - top);
        if (value < 0)
            return zero + double(value) / double(scale.min) * (bottom - zero);
        return double(zero);
    };
    const int points = series.PointCount();
    const QSizeF dot(sizes.gap1.h + 1, sizes.gap1.v + 1);
    for (int k = 0; k < kGraphLineCount; ++k) {
        if (!plotted[size_t(k)])
            continue;
        const QColor colour = GraphColour(input.colours[size_t(k)]);
        QPolygonF line;
        line.reserve(points);
        // Point j takes its x by the same rounding as division j's tick, which keeps dots and
        // ticks in line.
        for (int j = 0; j < points; ++j)
            line << QPointF(left + Scaled(width, j, divisions),
                            yOf(series.lines[size_t(k)][size_t(j)]));
        painter.setPen(QPen(colour, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(line);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        for (const QPointF &point : line)
            painter.drawEllipse(QRectF(point - QPointF(dot.width() / 2, dot.height() / 2), dot));
    }
    painter.setBrush(Qt::NoBrush);
}

} // namespace

// Red is the lowest byte, then green, then blue; the top byte is ignored. The value 33023 is 255 +
// 128 * 256, so red 255, green 128, blue 0.
QColor GraphColour(int32_t value)
{
    const auto v = uint32_t(value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// The inverse of GraphColour; alpha is dropped and the top byte is always 0.
int32_t GraphColourValue(const QColor &colour)
{
    return int32_t(uint32_t(colour.red()) | uint32_t(colour.green()) << 8
                   | uint32_t(colour.blue()) << 16);
}

// Across the columns the hue goes from magenta through red, yellow, green, cyan and blue back
// towards magenta. In each segment one channel rises or falls with f while the other two stay at 0
// or 255.
QColor PaletteColour(int column, int row, int width, int height)
{
    const int segmentLength = width / 6;
    // Fewer than 6 columns would make the divisions below divide by zero.
    if (segmentLength <= 0)
        return kWhite;
    // Capped at 5 for the columns left over when width is not a multiple of 6. With width 198,
    // column 49 is in segment 1 at offset 16, so f is 123 and the hue is 255, 123, 0.
    const int segment = std::min(column / segmentLength, 5);
    const int f = column % segmentLength * 255 / segmentLength; // f x 255
    std::array<int, 3> rgb;
    switch (segment) {
    case 0:
        rgb = {255, 0, 255 - f};
        break;
    case 1:
        rgb = {255, f, 0};
        break;
    case 2:
        rgb = {255 - f, 255, 0};
        break;
    case 3:
        rgb = {0, 255, f};
        break;
    case 4:
        rgb = {0, 255 - f, 255};
        break;
    default:
        rgb = {f, 0, 255};
        break;
    }
    // From the hue at the middle row to white at the top and black at the bottom.
    const int half = height / 2;
    if (half > 0 && row != half) {
        // The distance from the middle row sets how far each channel moves: with half 49, row 24
        // lifts 123 to 190 and row 74 lowers it to 61.
        const int n = std::abs(row - half);
        for (int &c : rgb) {
            c = row < half ? std::min(255, c + n * (255 - c) / half)
                           : std::max(0, c - n * c / half);
        }
    }
    return QColor(rgb[0], rgb[1], rgb[2]);
}

std::optional<QColor> PaletteColourAt(const GraphsPageLayout &layout, QPoint point)
{
    // Past this test column and row are inside the palette, as PaletteColour expects; a paper
    // layout has an empty palette and gives no colour.
    if (!layout.palette.contains(point))
        return std::nullopt;
    return PaletteColour(point.x() - layout.palette.left(), point.y() - layout.palette.top(),
                         layout.palette.width(), layout.palette.height());
}

// The gap between swatch and label counts as part of the entry; the space between two entries does
// not.
int HitLegend(const GraphsPageLayout &layout, QPoint point)
{
    for (int k = 0; k < kGraphLineCount; ++k) {
        if (layout.entries[size_t(k)].contains(point))
            return k;
    }
    return -1;
}

GraphsPageLayout DrawGraphsPage(QPainter &painter, const QRect &page, const Sizes &sizes,
                                const GraphsPageInput &input)
{
    GraphsPageLayout layout;
    // The helpers use series without testing it, so a null one has to stop here.
    if (!input.series || page.isEmpty())
        return layout;
    painter.save();
    const int legendBottom = DrawLegend(painter, page, sizes, input, layout);
    int legendRight = page.left();
    for (const QRect &entry : layout.entries) {
        if (!entry.isEmpty())
            legendRight = std::max(legendRight, entry.right() + 1);
    }
    if (!input.paper) {
        DrawPalette(painter, page, legendBottom, sizes, input, layout);
        // The check box has a fixed size and can reach further right than the palette when the
        // font is small.
        legendRight =
            std::max({legendRight, layout.palette.right() + 1, layout.checkBox.right() + 1});
    }
    // No chart without a shown line or without a month to show.
    const QRect area(QPoint(legendRight + sizes.gap25.h, page.top()), page.bottomRight());
    if (layout.shownCount > 0 && input.series->PointCount() > 0) {
        DrawChart(painter, area, sizes, input, layout);
    } else if (!input.paper && !area.isEmpty()) {
        // An empty chart on screen says how to fill it.
        painter.setPen(kRowText);
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, QString::fromUtf8(kGraphsHint));
    }
    painter.restore();
    return layout;
}

} // namespace View

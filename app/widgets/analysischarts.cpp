/*
 * Two chart widgets that each keep a copy of an analysis result with its number format. Setting
 * new data stores it and requests a repaint; the paint event fills the widget white and calls the
 * public paint, which needs only a painter and an area and so can draw elsewhere too. The tornado
 * chart works out its bars here, while the waterfall chart leaves its drawing to the shared bridge
 * page code.
 */
#include "analysischarts.h"

#include "statement/format.h"
#include "view/bridgepage.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QColor kDown(0xC0, 0x39, 0x2B);
const QColor kUp(0x27, 0xAE, 0x60);

QString Amount(int64_t amount, bool cents, bool brackets)
{
    // Zero gets its own text and does not reach FormatAmount. Other amounts are trimmed so that
    // outer spaces do not widen the measured labels.
    if (amount == 0)
        return cents ? QStringLiteral("0.00") : QStringLiteral("0");
    return QString::fromStdString(Statement::FormatAmount(amount, cents, brackets)).trimmed();
}

double Magnitude(int64_t amount)
{
    // Converted before taking the absolute value, since the lowest int64_t has no positive
    // counterpart in that type.
    return std::abs(double(amount));
}

} // namespace

TornadoChart::TornadoChart(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(480, 240);
}

void TornadoChart::setSensitivity(const Analysis::Sensitivity &sensitivity, bool cents,
                                  bool brackets)
{
    m_sensitivity = sensitivity;
    m_cents = cents;
    m_brackets = brackets;
    // The size hint depends on the number of rows, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize TornadoChart::sizeHint() const
{
    // Up to 7 rows stay at 240 (40 + 182 = 222); 10 rows ask for 40 + 260 = 300.
    return {720, std::max(240, 40 + 26 * int(m_sensitivity.rows.size()))};
}

void TornadoChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    paint(painter, rect());
}

void TornadoChart::paint(QPainter &painter, const QRect &area) const
{
    const auto &rows = m_sensitivity.rows;
    painter.save();
    painter.setPen(Qt::black);
    const QFontMetrics metrics(painter.font());
    const int lineHeight = metrics.height();
    // The percentage is held in hundredths: 1000 is shown as 10.00.
    painter.drawText(QRect(area.left(), area.top(), area.width(), lineHeight), Qt::AlignCenter,
                     QStringLiteral("Lowest bank balance %1; each item %2 %3 %")
                         .arg(Amount(m_sensitivity.baseLowest, m_cents, m_brackets),
                              QStringLiteral("\u00B1"),
                              QString::number(double(m_sensitivity.percent) / 100.0, 'f', 2)));
    if (rows.empty()) {
        painter.restore();
        return;
    }
    // Starting at 1 keeps the division below valid when every effect is zero.
    double largest = 1;
    for (const Analysis::SensitivityRow &row : rows)
        largest = std::max({largest, Magnitude(row.lowestDown), Magnitude(row.lowestUp)});
    const int labelWidth = std::min(area.width() / 4, 220);
    const int top = area.top() + lineHeight * 2;
    // The rows share the height left under the heading, but none gets lower than a line of text
    // plus 6 pixels.
    const int rowHeight = std::max(lineHeight + 6, (area.bottom() - top) / int(rows.size()));
    const int barHeight = std::max(4, std::min(rowHeight - 4, lineHeight + 4));
    const int chartLeft = area.left() + labelWidth;
    // The zero line stands in the middle of the space right of the labels. An area from 0 to 720
    // has labels 180 wide, the axis at 450 and bars of at most 270 - 4 = 266 pixels.
    const int axis = chartLeft + (area.right() - chartLeft) / 2;
    const double half = (area.right() - chartLeft) / 2.0 - 4;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Analysis::SensitivityRow &row = rows[i];
        const int y = top + int(i) * rowHeight;
        painter.setPen(Qt::black);
        painter.drawText(QRect(area.left(), y, labelWidth - 6, rowHeight),
                         Qt::AlignRight | Qt::AlignVCenter,
                         metrics.elidedText(QString::fromStdU16String(row.name), Qt::ElideRight,
                                            labelWidth - 6));
        // Each direction's bar goes the way its effect goes: a lower balance to the left.
        for (const auto &[amount, colour] :
             {std::pair{row.lowestDown, kDown}, std::pair{row.lowestUp, kUp}}) {
            // All bars share one scale: with largest 1000 and half 266, an amount of -500 gives
            // 133 pixels to the left of the axis.
            const int length = int(std::lround(Magnitude(amount) / largest * half));
            const QRect bar = amount < 0
                ? QRect(axis - length, y + (rowHeight - barHeight) / 2, length, barHeight)
                : QRect(axis, y + (rowHeight - barHeight) / 2, length, barHeight);
            painter.fillRect(bar, colour);
            const QString text = Amount(amount, m_cents, m_brackets);
            const int textWidth = metrics.horizontalAdvance(text) + 4;
            // The amount stands beyond the bar's outer end, but is held inside the chart: not left
            // of chartLeft, nor past the area's right edge.
            const QRect label = amount < 0
                ? QRect(std::max(chartLeft, bar.left() - textWidth), bar.top(), textWidth,
                        barHeight)
                : QRect(std::min(area.right() - textWidth, bar.right() + 2), bar.top(), textWidth,
                        barHeight);
            painter.setPen(Qt::black);
            painter.drawText(label, Qt::AlignCenter, text);
        }
    }
    // Drawn last so that no bar covers it. A pen of width 0 is cosmetic and stays one pixel wide
    // under any scaling.
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(axis, top, axis, top + int(rows.size()) * rowHeight);
    painter.restore();
}

WaterfallChart::WaterfallChart(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(480, 280);
}

void WaterfallChart::setBridge(const Analysis::Bridge &bridge, bool cents, bool brackets)
{
    m_bridge = bridge;
    m_cents = cents;
    m_brackets = brackets;
    update();
}

QSize WaterfallChart::sizeHint() const
{
    // One 90-pixel slot for each bar and one for the total: 6 bars ask for 630, while 4 or fewer
    // stay at 480.
    return {std::max(480, 90 * int(m_bridge.bars.size() + 1)), 360};
}

void WaterfallChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    paint(painter, rect());
}

void WaterfallChart::paint(QPainter &painter, const QRect &area) const
{
    View::PaintWaterfall(painter, area, m_bridge, m_cents, m_brackets);
}

// The waterfall of a bridge, and the Bridge page of a compared year on paper.
#include "bridgepage.h"

#include "model/workbook.h"
#include "statement/format.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace View {

namespace {

const QColor kDown(0xC0, 0x39, 0x2B);
const QColor kUp(0x27, 0xAE, 0x60);
const QColor kTotal(0x2C, 0x3E, 0x50);

QString Amount(int64_t amount, bool cents, bool brackets)
{
    if (amount == 0)
        return cents ? QStringLiteral("0.00") : QStringLiteral("0");
    return QString::fromStdString(Statement::FormatAmount(amount, cents, brackets)).trimmed();
}

} // namespace

// Draws each step from one running level to the next on a single scale, then the total from zero.
// Amounts stand above their bars and labels below the chart, in the three lines kept free there.
void PaintWaterfall(QPainter &painter, const QRect &area, const Analysis::Bridge &bridge,
                    bool cents, bool brackets)
{
    const auto &bars = bridge.bars;
    painter.save();
    const QFontMetrics metrics(painter.font());
    const int lineHeight = metrics.height();
    // The running level after each bar, from zero to the total.
    std::vector<int64_t> levels{0};
    // Amounts of 100, -30 and 50 give the levels 0, 100, 70 and 120. There is one level more than
    // there are bars, so bar i runs from levels[i] to levels[i + 1].
    for (const Analysis::BridgeBar &bar : bars)
        levels.push_back(levels.back() + bar.amount);
    // The range takes in zero, so the zero line and the foot of the total lie on the chart even
    // when the levels stay on one side of it.
    const double low =
        double(std::min<int64_t>(0, *std::min_element(levels.begin(), levels.end())));
    const double high =
        double(std::max<int64_t>(0, *std::max_element(levels.begin(), levels.end())));
    // At least 1, so that yOf does not divide by zero when there are no bars or all of them are
    // zero.
    const double span = std::max(1.0, high - low);
    const int top = area.top() + lineHeight * 2;
    const int bottom = area.bottom() - lineHeight * 3;
    const auto yOf = [&](double value) {
        // Painter coordinates grow downwards, so low lands on bottom and high on top. With low at
        // 0, a span of 120 and 240 pixels between them, 70 lies 140 above the bottom.
        return bottom - int(std::lround((value - low) / span * double(bottom - top)));
    };
    const int columns = int(bars.size()) + 1;
    const int width = area.width() / std::max(1, columns);
    const int barWidth = std::max(6, width * 2 / 3);
    painter.setPen(QPen(Qt::gray, 0));
    painter.drawLine(area.left(), yOf(0), area.right(), yOf(0));
    for (int i = 0; i < columns; ++i) {
        const bool total = i == columns - 1;
        // The total comes from the bridge, while the scale comes from the levels alone. It stays
        // on the chart as long as it lies within their range, as it does when it equals the sum of
        // the bars.
        const int64_t from = total ? 0 : levels[size_t(i)];
        const int64_t to = total ? bridge.total : levels[size_t(i) + 1];
        const int x = area.left() + i * width + (width - barWidth) / 2;
        const int y1 = yOf(double(std::max(from, to)));
        const int y2 = yOf(double(std::min(from, to)));
        const QColor colour = total ? kTotal : (to >= from ? kUp : kDown);
        // A step of zero still shows, as a line one pixel high.
        painter.fillRect(QRect(x, y1, barWidth, std::max(1, y2 - y1)), colour);
        painter.setPen(Qt::black);
        const QString amount = Amount(to - from, cents, brackets);
        painter.drawText(QRect(x - width / 6, y1 - lineHeight, barWidth + width / 3, lineHeight),
                         Qt::AlignCenter, amount);
        const QString label =
            total ? QStringLiteral("Total") : QString::fromStdU16String(bars[size_t(i)].label);
        painter.drawText(QRect(area.left() + i * width, bottom + 4, width, lineHeight * 3),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, label);
    }
    painter.restore();
}

void PaintBridgePage(QPainter &painter, const QRect &content, const Database::CPERT &current,
                     const Database::CPERT &baseline, const Compare::Selection &selection)
{
    painter.save();
    QFont font = painter.font();
    font.setPointSizeF(10);
    painter.setFont(font);
    const int line = painter.fontMetrics().height();
    // The names come from the current workbook and are read before the try block, so the selection
    // must already be valid there.
    const Database::CTabView &tab = current.GetTabView(0);
    const Database::CScenario &scenario = tab.GetScenario(selection.scenario);
    const Database::CCompany &company = scenario.GetCompany(selection.company);
    const QString where =
        QStringLiteral("%1 / %2 / %3")
            .arg(QString::fromStdU16String(scenario.GetName()),
                 QString::fromStdU16String(company.GetName()),
                 QString::fromStdU16String(company.GetYear(selection.year).GetName()));
    QString title = QStringLiteral("Bridge: ") + where;
    try {
        // The month is known only once the bridge is built, so the title gains it here. If
        // building throws CompareError, the shorter title is drawn with the reason two lines below
        // its top.
        const Analysis::Bridge bridge = Analysis::BuildBridge(current, baseline, selection);
        title += QStringLiteral(", closing bank balance of %1")
                     .arg(QString::fromStdString(Statement::CalendarMonthText(bridge.month)));
        painter.drawText(QRect(content.left(), content.top(), content.width(), line), Qt::AlignLeft,
                         title);
        PaintWaterfall(painter, content.adjusted(0, line * 2, 0, 0), bridge, current.showCents != 0,
                       current.showBrackets != 0);
    } catch (const Compare::CompareError &error) {
        painter.drawText(QRect(content.left(), content.top(), content.width(), line), Qt::AlignLeft,
                         title);
        painter.drawText(QRect(content.left(), content.top() + line * 2, content.width(), line),
                         Qt::AlignLeft, QString::fromUtf8(error.what()));
    }
    painter.restore();
}

} // namespace View

// The tornado of a sensitivity, and the analysis pages a print job can add after a company's
// statements: its Scenarios at a Glance and its Sensitivity.
#include "analysispages.h"

#include "model/workbook.h"
#include "statement/format.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace View {

namespace {

// The colours tell which way the item was moved, not whether the balance gained: raising a cost
// can give a green bar on the losing side.
const QColor kDown(0xC0, 0x39, 0x2B);
const QColor kUp(0x27, 0xAE, 0x60);

QString Amount(int64_t amount, bool cents, bool brackets)
{
    // Zero never reaches FormatAmount: it reads "0.00" with cents and "0" without. Other amounts
    // are trimmed, so that blanks around the digits don't count in the widths measured from this
    // text.
    if (amount == 0)
        return cents ? QStringLiteral("0.00") : QStringLiteral("0");
    return QString::fromStdString(Statement::FormatAmount(amount, cents, brackets)).trimmed();
}

QString Amount(const Database::CPERT &root, int64_t amount)
{
    return Amount(amount, root.showCents != 0, root.showBrackets != 0);
}

QString MonthText(Statement::CalendarMonth month)
{
    return QString::fromStdString(Statement::CalendarMonthText(month));
}

QString ShortfallText(const Database::CPERT &root, const Analysis::Shortfall &shortfall)
{
    if (!shortfall.Any())
        return QCoreApplication::translate("View", "none");
    return QCoreApplication::translate("View", "%1 in %2")
        .arg(Amount(root, shortfall.amount), MonthText(shortfall.month));
}

double Magnitude(int64_t amount)
{
    // Converted before taking the absolute value, because that of the smallest int64_t does not
    // fit in an int64_t.
    return std::abs(double(amount));
}

// The paper's font and its line height, as the Bridge page uses them.
int UsePaperFont(QPainter &painter)
{
    // The font stays set on the painter, so both page functions call this after their save() and
    // undo it with restore().
    QFont font = painter.font();
    font.setPointSizeF(10);
    painter.setFont(font);
    return painter.fontMetrics().height();
}

void DrawTitle(QPainter &painter, const QRect &content, int line, const QString &title)
{
    QFont bold = painter.font();
    bold.setBold(true);
    painter.save();
    painter.setFont(bold);
    painter.drawText(QRect(content.left(), content.top(), content.width(), line), Qt::AlignLeft,
                     title);
    painter.restore();
}

} // namespace

// Works down the area: a heading line, a blank line, then one row per item with its name on the
// left and two bars growing from a shared vertical axis. All bars use one scale, so lengths
// compare across rows. Rows keep the order they come in, and the painter's state is restored on
// both ways out.
void PaintTornado(QPainter &painter, const QRect &area, const Analysis::Sensitivity &sensitivity,
                  bool cents, bool brackets)
{
    const auto &rows = sensitivity.rows;
    painter.save();
    painter.setPen(Qt::black);
    const QFontMetrics metrics(painter.font());
    const int lineHeight = metrics.height();
    // The percentage is held in hundredths: 1000 is shown as "10.00".
    painter.drawText(
        QRect(area.left(), area.top(), area.width(), lineHeight), Qt::AlignCenter,
        QCoreApplication::translate("View", "Lowest bank balance %1; each item %2 %3 %")
            .arg(Amount(sensitivity.baseLowest, cents, brackets), QStringLiteral("\u00B1"),
                 QString::number(double(sensitivity.percent) / 100.0, 'f', 2)));
    if (rows.empty()) {
        painter.restore();
        return;
    }
    // Starts at 1, not 0, so that effects that are all zero don't lead to a division by zero
    // below.
    double largest = 1;
    int widestAmount = 0;
    for (const Analysis::SensitivityRow &row : rows) {
        largest = std::max({largest, Magnitude(row.lowestDown), Magnitude(row.lowestUp)});
        for (const int64_t amount : {row.lowestDown, row.lowestUp})
            widestAmount = std::max(widestAmount,
                                    metrics.horizontalAdvance(Amount(amount, cents, brackets)) + 4);
    }
    const int labelWidth = std::min(area.width() / 4, metrics.averageCharWidth() * 30);
    const int top = area.top() + lineHeight * 2;
    // An empty list has already returned, so the divisor is at least 1. Rows share the height that
    // is left but never shrink below a text line plus 6, so a long list runs past the bottom of
    // the area unless the caller shortens it, as PaintSensitivityPage does.
    const int rowHeight = std::max(lineHeight + 6, (area.bottom() - top) / int(rows.size()));
    const int barHeight = std::max(4, std::min(rowHeight - 4, lineHeight + 4));
    const int chartLeft = area.left() + labelWidth;
    const int axis = chartLeft + (area.right() - chartLeft) / 2;
    // The longest bar leaves room for its amount beside it.
    const double half = std::max(1.0, (area.right() - chartLeft) / 2.0 - 4 - double(widestAmount));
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
            // The largest effect fills half and the others follow in proportion: with half at 200
            // and largest at 5000, an amount of -2500 gives a length of 100, from axis - 100 up to
            // the axis.
            const int length = int(std::lround(Magnitude(amount) / largest * half));
            const QRect bar = amount < 0
                ? QRect(axis - length, y + (rowHeight - barHeight) / 2, length, barHeight)
                : QRect(axis, y + (rowHeight - barHeight) / 2, length, barHeight);
            painter.fillRect(bar, colour);
            const QString text = Amount(amount, cents, brackets);
            const int textWidth = metrics.horizontalAdvance(text) + 4;
            // The amount stands beyond the bar's outer end but is held inside the chart: on the
            // left it may not enter the name column, on the right it may not pass the edge of the
            // area.
            const QRect label = amount < 0
                ? QRect(std::max(chartLeft, bar.left() - textWidth), bar.top(), textWidth,
                        barHeight)
                : QRect(std::min(area.right() - textWidth, bar.right() + 2), bar.top(), textWidth,
                        barHeight);
            painter.setPen(Qt::black);
            painter.drawText(label, Qt::AlignCenter, text);
        }
    }
    // Drawn after the bars so that they can't cover it. A pen of width 0 is one pixel wide
    // whatever the painter's scale.
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(axis, top, axis, top + int(rows.size()) * rowHeight);
    painter.restore();
}

void PaintSensitivityPage(QPainter &painter, const QRect &content, const Database::CPERT &root,
                          int scenario, int company)
{
    painter.save();
    const int line = UsePaperFont(painter);
    const Database::CScenario &shown = root.GetTabView(0).GetScenario(scenario);
    DrawTitle(painter, content, line,
              QCoreApplication::translate("View", "Sensitivity: %1 / %2")
                  .arg(QString::fromStdU16String(shown.GetName()),
                       QString::fromStdU16String(shown.GetCompany(company).GetName())));
    Analysis::SensitivityRequest request;
    request.scenario = scenario;
    request.company = company;
    // The title is already drawn, so an exception from the analysis leaves a titled page with its
    // message where the chart would be.
    try {
        Analysis::Sensitivity sensitivity = Analysis::FindSensitivity(root, request);
        // The largest effects come first, so those that do not fit matter least.
        const QRect chart = content.adjusted(0, line * 2, 0, -line * 2);
        // Uses PaintTornado's own measures, two lines above the rows and line + 6 as the smallest
        // row: a chart 500 high with a line of 15 fits (500 - 30) / 21 = 22 rows. At least one is
        // kept, however small the page.
        const size_t fit = size_t(std::max(1, (chart.height() - line * 2) / (line + 6)));
        const size_t left = sensitivity.rows.size() > fit ? sensitivity.rows.size() - fit : 0;
        sensitivity.rows.resize(sensitivity.rows.size() - left);
        PaintTornado(painter, chart, sensitivity, root.showCents != 0, root.showBrackets != 0);
        // The note goes into the two lines kept free under the chart.
        if (left > 0)
            painter.drawText(
                QRect(content.left(), content.bottom() - line, content.width(), line),
                Qt::AlignLeft,
                left == 1
                    ? QCoreApplication::translate("View", "1 more item moves the balance less.")
                    : QCoreApplication::translate("View", "%1 more items move the balance less.")
                          .arg(left));
    } catch (const std::exception &error) {
        painter.drawText(QRect(content.left(), content.top() + line * 2, content.width(), line),
                         Qt::AlignLeft, QString::fromUtf8(error.what()));
    }
    painter.restore();
}

QStringList ScenarioGlanceHeaders()
{
    return {QCoreApplication::translate("View", "Scenario"),
            QCoreApplication::translate("View", "Weighting"),
            QCoreApplication::translate("View", "Lowest Balance"),
            QCoreApplication::translate("View", "Needed Above Zero"),
            QCoreApplication::translate("View", "Needed Within Limit"),
            QCoreApplication::translate("View", "Last Closing Balance")};
}

QStringList ScenarioGlanceCells(const Database::CPERT &root, const Analysis::ScenarioGlance &line)
{
    // When no lowest balance was found the cell stays empty, so it can't be read as a balance of
    // zero.
    const QString lowest = line.lowest.found
        ? QCoreApplication::translate("View", "%1 in %2")
              .arg(Amount(root, line.lowest.amount), MonthText(line.lowest.month))
        : QString();
    // The cells must stay in the order of ScenarioGlanceHeaders, since PaintScenariosPage pairs
    // them by position. A negative scenario index marks the line that reads "weighted" instead of
    // a number.
    return {QString::fromStdU16String(line.name),
            line.scenario < 0 ? QCoreApplication::translate("View", "weighted")
                              : QString::number(line.weighting),
            lowest,
            ShortfallText(root, line.need.belowZero),
            ShortfallText(root, line.need.beyondLimit),
            Amount(root, line.lastClosing)};
}

void PaintScenariosPage(QPainter &painter, const QRect &content, const Database::CPERT &root,
                        int company)
{
    painter.save();
    const int line = UsePaperFont(painter);
    DrawTitle(painter, content, line,
              QCoreApplication::translate("View", "Scenarios at a Glance: %1")
                  .arg(QString::fromStdU16String(
                      root.GetTabView(0).GetScenario(0).GetCompany(company).GetName())));
    const QStringList headers = ScenarioGlanceHeaders();
    std::vector<QStringList> rows;
    for (const Analysis::ScenarioGlance &glance : Analysis::ScenariosAtAGlance(root, company))
        rows.push_back(ScenarioGlanceCells(root, glance));

    // Each column as wide as its widest cell, the spare width shared out evenly.
    const QFontMetrics metrics(painter.font());
    const int gap = metrics.averageCharWidth() * 2;
    std::vector<int> widths;
    for (int c = 0; c < int(headers.size()); ++c) {
        int width = metrics.horizontalAdvance(headers[c]);
        for (const QStringList &row : rows)
            width = std::max(width, metrics.horizontalAdvance(row[c]));
        widths.push_back(width + gap);
    }
    int total = 0;
    for (const int width : widths)
        total += width;
    // Negative when the texts are wider than the page, and then it narrows the columns instead:
    // with six columns, 660 of text on a width of 600 takes 10 from each. No column goes below
    // gap, which keeps its cells wider than nothing, and drawRow shortens texts that no longer
    // fit.
    const int spare = (content.width() - total) / int(widths.size());
    for (int &width : widths)
        width = std::max(gap, width + spare);

    const int rowHeight = line * 3 / 2;
    int y = content.top() + line * 2;
    // Draws one row at y and moves y down for the next, so calls must come in reading order. The
    // pen is put back to black after the grey rule because the next row's text uses it.
    const auto drawRow = [&](const QStringList &cells, bool bold) {
        QFont font = painter.font();
        font.setBold(bold);
        painter.save();
        painter.setFont(font);
        int x = content.left();
        for (int c = 0; c < int(cells.size()); ++c) {
            const QRect cell(x, y, widths[size_t(c)] - gap / 2, rowHeight);
            // The names read from the left, the figures line up on the right.
            painter.drawText(
                cell, Qt::AlignVCenter | (c == 0 ? Qt::AlignLeft : Qt::AlignRight),
                painter.fontMetrics().elidedText(cells[c], Qt::ElideRight, cell.width()));
            x += widths[size_t(c)];
        }
        painter.restore();
        y += rowHeight;
        painter.setPen(QPen(Qt::gray, 0));
        painter.drawLine(content.left(), y, content.right(), y);
        painter.setPen(Qt::black);
    };
    drawRow(headers, true);
    for (const QStringList &row : rows) {
        // A row is drawn only if it fits whole above the bottom edge; the first that does not ends
        // the table.
        if (y + rowHeight > content.bottom())
            break;
        drawRow(row, false);
    }
    painter.restore();
}

} // namespace View

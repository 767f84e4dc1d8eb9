// The view's comparison with a baseline workbook: turning it on and off, and the tooltips that
// give each difference's figures.
#include "cflowmerestdview.h"

#include <QHelpEvent>
#include <QToolTip>

#include "statement/format.h"
#include "storage/document.h"

namespace {

// The blanks that line figures up in a column would only leave gaps in a tooltip, so they are
// trimmed.
QString Amount(int64_t cents, bool withCents, bool brackets)
{
    return QString::fromStdString(Statement::FormatAmount(cents, withCents, brackets)).trimmed();
}

} // namespace

// The view shares ownership, so the baseline lives as long as it is compared with. Statements made
// so far were built without it and are forgotten. While it is set, CellRefusal turns down typing,
// and pasting, clearing and filling stop as well.
void CFlowmereStdView::setBaseline(std::shared_ptr<const Storage::Document> baseline,
                                   const QString &name)
{
    m_baseline = std::move(baseline);
    m_baselineName = name;
    ForgetStatements();
    update();
}

void CFlowmereStdView::clearBaseline()
{
    m_baseline.reset();
    ForgetStatements();
    // The shown statement still carries compared lines, which copyCells would go on reading, so it
    // goes at once.
    m_shown.reset();
    update();
}

bool CFlowmereStdView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = CompareTip(help->pos());
        if (tip.isEmpty()) {
            // Moving from a figure to an empty spot has to take the old tip away.
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, this);
        }
        return true;
    }
    return CMainView::event(event);
}

// Finds the line by height, then the column by width, and words the tip by the state of that cell.
// An empty string means no tip.
QString CFlowmereStdView::CompareTip(QPoint point) const
{
    if (!m_baseline || !m_document || !m_area.contains(point) || point.y() < m_statementTop)
        return {};
    if (!m_shown)
        return {};
    const std::vector<const Compare::ComparedLine *> &lines = m_shown->compared;
    const int rowHeight = m_sizes.rowHeight;
    // The size of the list stands for "no line found" and is caught below, together with lines
    // that have no comparison.
    size_t line = lines.size();
    for (size_t i = 0; i < lines.size() && i < m_rows.lineTop.size(); ++i) {
        if (point.y() >= m_rows.lineTop[i] && point.y() < m_rows.lineTop[i] + rowHeight)
            line = i;
    }
    if (line >= lines.size() || !lines[line])
        return {};
    const Compare::ComparedLine &compared = *lines[line];
    const Compare::Cell *cell = nullptr;
    for (size_t m = 0; m < 12; ++m) {
        const QRect &column = m_columns.months[m];
        // QRect::right() is the last pixel inside, hence the <=: a column at 200 with width 60
        // takes x from 200 to 259. Months of no width are not on screen.
        if (column.width() > 0 && point.x() >= column.left() && point.x() <= column.right())
            cell = &compared.months[m];
    }
    const QRect &total = m_columns.total;
    if (total.width() > 0 && point.x() >= total.left() && point.x() <= total.right())
        cell = &compared.total;
    if (!cell)
        return {};

    // Both figures follow the current workbook's settings, so they can be compared at a glance.
    const bool cents = m_document->root->showCents != 0;
    const bool brackets = m_document->root->showBrackets != 0;
    const QString current = tr("Current: ") + Amount(cell->current, cents, brackets);
    const QString baseline = tr("Baseline: ") + Amount(cell->baseline, cents, brackets);
    // Only a cell present on both sides goes on to a difference; the others name the one figure
    // that exists.
    switch (cell->state) {
    case Compare::CellState::Missing:
        return current + tr("\nThe baseline has no figures for this month");
    case Compare::CellState::Added:
        return current + tr("\nNot in the baseline");
    case Compare::CellState::Removed:
        return baseline + tr("\nNot in this workbook");
    case Compare::CellState::Compared:
        break;
    }
    QString difference = tr("Difference: ")
        + QString::fromStdString(Compare::DifferenceText(*cell, cents, brackets));
    const std::string percent = Compare::PercentText(*cell);
    if (!percent.empty())
        difference += QStringLiteral(" (%1)").arg(QString::fromStdString(percent));
    return current + QLatin1Char('\n') + baseline + QLatin1Char('\n') + difference;
}

// The statement grid of the view: headings and rows, scrolled on screen, broken into strips
// across and sheets down on paper.
#include "cflowmerestdview.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>

#include "compare/comparison.h"
#include "model/months.h"
#include "model/workbook.h"
#include "statement/format.h"
#include "statement/lowestbalance.h"
#include "statement/statement.h"
#include "storage/document.h"
#include "view/monthtexts.h"
#include "view/viewcolours.h"

namespace {

using View::kAccent;
using View::kBlack;
using View::kDarkFill;
using View::kFavourable;
using View::kMiddleFill;
using View::kRowText;
using View::kSubtotalText;
using View::kUnfavourable;

// Which month, Total and percentage columns go on this strip; the others become empty so they
// are neither headed nor filled.
View::Placement PlaceColumnsOnStrip(View::Columns &columns, const Database::CYear &year,
                                    int areaEnd, int xOffset)
{
    // Holds pointers into the caller's columns, so setting a width to 0 below changes the layout
    // that is painted. The order is reading order: the year's months from its first one, then
    // Total, then the percentage column if there is one.
    std::vector<QRect *> order;
    // The second modulo brings a negative start month into 0..11: -1 gives -1 + 12 = 11. With
    // start 3 and 12 months, the loop takes months[3] first and months[0] tenth, since (3 + 9) %
    // 12 is 0.
    const int start = ((year.startMonth % 12) + 12) % 12;
    const int count = std::clamp(int(year.monthCount), 1, 12);
    for (int i = 0; i < count; ++i)
        order.push_back(&columns.months[size_t((start + i) % 12)]);
    order.push_back(&columns.total);
    if (!columns.percentage.isNull())
        order.push_back(&columns.percentage);
    std::vector<View::Span> spans;
    for (const QRect *column : order)
        spans.push_back({column->left(), column->width(), 0});
    const View::Placement placed = View::PlaceStrip(spans, columns.monthAreaLeft, areaEnd, xOffset);
    // placed.first and placed.end form a half-open range of positions in order, not month numbers.
    // A width of 0 is what the heading and cell tests in PaintStatement look for when they leave a
    // column out.
    for (int i = 0; i < int(order.size()); ++i) {
        if (i < placed.first || i >= placed.end)
            order[size_t(i)]->setWidth(0);
    }
    return placed;
}

} // namespace

namespace {

// Upper bound on m_statements, so switching between a few selections does not rebuild the
// statement, while older ones are dropped.
constexpr size_t kKeptStatements = 4;

} // namespace

// Fills shown.lines, shown.compared and the summary fields. The options and comparison must
// already be set. Lines and compared run in parallel: entry i of one belongs to entry i of the
// other, and PaintStatement indexes both with the same number.
void CFlowmereStdView::PlaceLines(ShownStatement &shown,
                                  const Statement::CashFlowStatement &statement,
                                  const Statement::LowestBalance &lowest)
{
    const Statement::StatementOptions &options = shown.options;
    // With a comparison the rows come from it and the statement argument goes unused. When
    // CompareStatements threw, comparison is still unset, so the plain statement appears under the
    // header that reports the failure.
    if (shown.comparison) {
        for (const Compare::ComparedLine &line : shown.comparison->lines) {
            Statement::StatementLine &copy = shown.lines.lines.emplace_back(line.line);
            // A line only the baseline has belongs to no item of this workbook.
            if (line.status == Compare::LineStatus::Removed)
                copy.slot = -1;
            // Points into shown.comparison's own lines, so that vector must not grow or be
            // replaced while this statement is in use.
            shown.compared.push_back(&line);
        }
    } else {
        shown.lines.lines = statement.lines;
        // A null entry tells PaintStatement to draw the line's own figures instead of differences.
        shown.compared.assign(statement.lines.size(), nullptr);
    }
    shown.summary = QString::fromStdString(
        Statement::LowestBalanceText(lowest, options.cents, options.brackets));
    shown.beyondLimit = !lowest.beyondLimit.empty();
    if (shown.summary.isEmpty())
        return;
    auto &lines = shown.lines.lines;
    size_t after = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].section == Statement::kBankSection)
            after = i + 1;
    }
    // Carries no text of its own; PaintStatement recognises it by summaryLine and draws
    // shown.summary. Being an ItemRow, it gets no rule above it.
    Statement::StatementLine summary;
    summary.kind = Statement::LineKind::ItemRow;
    summary.section = Statement::kBankSection;
    lines.insert(lines.begin() + std::ptrdiff_t(after), summary);
    // The same insertion as in lines. Without it, the lines below the summary would be paired with
    // their neighbour's comparison.
    shown.compared.insert(shown.compared.begin() + std::ptrdiff_t(after), nullptr);
    shown.summaryLine = int(after);
}

namespace {

// Picks the colour of a difference; an even one keeps the colour its line would have anyway.
QColor VerdictColour(const Compare::Cell &cell, const QColor &otherwise)
{
    switch (cell.verdict) {
    case Compare::Verdict::Favourable:
        return kFavourable;
    case Compare::Verdict::Unfavourable:
        return kUnfavourable;
    case Compare::Verdict::Even:
        break;
    }
    return otherwise;
}

} // namespace

// Keeps the result of one search, for the last company asked about. The year is not part of the
// key because the search is given the whole company, so switching years reuses the result. The
// returned reference points into m_lowestKept and must not be used after the next call or
// ForgetStatements.
const Statement::LowestBalance &
CFlowmereStdView::LowestBalanceOf(const Database::CPERT &root, uint64_t serial, int scenario,
                                  int company, const Statement::StatementOptions &options)
{
    KeptLowestBalance *kept = m_lowestKept.get();
    if (!kept || kept->root != &root || kept->serial != serial || kept->scenario != scenario
        || kept->company != company) {
        m_lowestKept = std::make_shared<KeptLowestBalance>();
        kept = m_lowestKept.get();
        kept->root = &root;
        kept->serial = serial;
        kept->scenario = scenario;
        kept->company = company;
        kept->lowest = Statement::FindLowestBalance(
            root.GetTabView(0).GetScenario(scenario).GetCompany(company), options);
    }
    return kept->lowest;
}

// Finds or builds the statement for a selection. On screen, a kept one is reused while the
// workbook, its change serial, the selection and the baseline all match. Paper neither looks in
// the kept statements nor adds to them, so printing does not push out what the screen uses. The
// shared pointer keeps a result alive for its holder even after it has been dropped here.
std::shared_ptr<const CFlowmereStdView::ShownStatement>
CFlowmereStdView::StatementOf(const View::Selection &selection, const Database::CYear &year,
                              bool paper)
{
    const Database::CPERT &root = *m_document->root;
    // On paper the serial is not compared with anything, so 0 will do.
    const uint64_t serial = paper ? 0 : root.ChangeSerial();
    const Storage::Document *baseline = m_baseline.get();
    if (!paper) {
        for (auto kept = m_statements.begin(); kept != m_statements.end(); ++kept) {
            const ShownStatement &shown = **kept;
            if (shown.root == &root && shown.serial == serial
                && shown.scenario == selection.scenario && shown.company == selection.company
                && shown.year == selection.year && shown.baseline == baseline) {
                // The most recent first.
                std::rotate(m_statements.begin(), kept, kept + 1);
                // After the rotation kept refers to a position that may hold another statement, so
                // the hit is taken from the front. With A, B, C kept and a hit on C, the order
                // becomes C, A, B.
                return m_statements.front();
            }
        }
    }

    auto shown = std::make_shared<ShownStatement>();
    shown->root = &root;
    shown->serial = serial;
    shown->scenario = selection.scenario;
    shown->company = selection.company;
    shown->year = selection.year;
    shown->baseline = baseline;
    const Database::CCompany &company =
        root.GetTabView(0).GetScenario(selection.scenario).GetCompany(selection.company);
    // Read before anything is built: BuildStatement, the search for the lowest balance and the
    // later formatting of figures all work from these same options.
    shown->options = Statement::ReadStatementOptions(root, company);
    const Statement::CashFlowStatement built = Statement::BuildStatement(year, shown->options);

    // With a baseline the statement shows its differences under a header that names it.
    if (m_baseline) {
        shown->header = tr("Compared with %1 (%2): differences, this workbook less the baseline")
                            .arg(m_baselineName, View::LastModifiedText(m_baseline->lastModified));
        // A failed comparison does not stop the paint: the header is replaced by the reason and
        // the statement is still shown.
        try {
            shown->comparison = Compare::CompareStatements(
                root, *m_baseline->root, {selection.scenario, selection.company, selection.year});
            const std::string coverage = Compare::CoverageText(*shown->comparison);
            if (!coverage.empty())
                shown->header += QStringLiteral(". ") + QString::fromStdString(coverage);
        } catch (const Compare::CompareError &error) {
            shown->header = tr("Cannot compare with %1: %2")
                                .arg(m_baselineName, QString::fromUtf8(error.what()));
        }
    }
    // Paper searches directly instead of through LowestBalanceOf, leaving the screen's kept result
    // as it is.
    if (paper)
        PlaceLines(*shown, built, Statement::FindLowestBalance(company, shown->options));
    else
        PlaceLines(
            *shown, built,
            LowestBalanceOf(root, serial, selection.scenario, selection.company, shown->options));
    if (paper)
        return shown;
    // The list runs from most to least recently used, so the last entry is the one to give up.
    // Making room before the insertion keeps the size at kKeptStatements or below.
    if (m_statements.size() >= kKeptStatements)
        m_statements.pop_back();
    m_statements.insert(m_statements.begin(), shown);
    return shown;
}

// Formats a line's figures the first time they are asked for and keeps them with the statement, so
// repainting or scrolling does not format them again. Entries 0 to 11 are the months, 12 is the
// total and 13 the percentage.
const CFlowmereStdView::ShownStatement::Figures &
CFlowmereStdView::FiguresOf(const ShownStatement &shown, size_t line)
{
    if (shown.figures.size() != shown.lines.lines.size())
        shown.figures.resize(shown.lines.lines.size());
    // Each set of figures is a separate heap object, so a reference handed out stays good while
    // other lines are filled in.
    std::unique_ptr<const ShownStatement::Figures> &kept = shown.figures[line];
    if (!kept) {
        const Statement::StatementOptions &options = shown.options;
        const Statement::LineTexts texts = Statement::FormatLine(
            shown.lines.lines[line], options.cents, options.brackets, options.percentage);
        auto figures = std::make_unique<ShownStatement::Figures>();
        for (size_t m = 0; m < 12; ++m)
            (*figures)[m] = QString::fromStdString(texts.monthly[m]);
        (*figures)[12] = QString::fromStdString(texts.total);
        (*figures)[13] = QString::fromStdString(texts.percentage);
        kept = std::move(figures);
    }
    return *kept;
}

// Drops both caches together. Their keys compare addresses, and a new workbook or baseline could
// be allocated where an old one was, so a match on the address alone does not prove it is the same
// object.
void CFlowmereStdView::ForgetStatements()
{
    m_statements.clear();
    m_lowestKept.reset();
}

// Lays out and draws the grid for screen and paper alike. On paper, pass.sheet supplies the
// offsets of this strip and sheet and receives where the next ones start. With pass.draw false the
// function stops once the layout is known, which lets page breaks be worked out without drawing.
void CFlowmereStdView::PaintStatement(QPainter &painter, const QRect &content, const Pass &pass,
                                      const View::Sizes &sizes, const View::TabRows &tabs)
{
    const View::Selection &selection = pass.selection;
    const Database::CYear *year = YearObject(selection);
    if (!year)
        return;
    const bool paper = pass.paper();
    // This local pointer must live as long as the function, since laid, options, header and
    // statement all refer into it. On paper it is the sole owner.
    const std::shared_ptr<const ShownStatement> made = StatementOf(selection, *year, paper);
    const ShownStatement &laid = *made;
    const Statement::StatementOptions &options = laid.options;
    const QString &header = laid.header;
    const Statement::CashFlowStatement &statement = laid.lines;
    const QFontMetrics &metrics = painter.fontMetrics();
    if (!paper) {
        // Signalled only when the text changes, not on each repaint. The member is set first, so a
        // slot that reads it sees the new text.
        if (laid.summary != m_lowestBalance) {
            m_lowestBalance = laid.summary;
            Q_EMIT lowestBalanceChanged(m_lowestBalance);
        }
        m_shown = made;
    }

    // QRect::bottom() is the last row inside the rectangle, hence the 1 to get just below the
    // tabs.
    const int yearRowBottom =
        tabs.years.empty() ? content.top() : tabs.years.front().rect.bottom() + 1;
    const int room = paper ? 0 : kScrollBarRoom;
    const QRect area(QPoint(content.left() + sizes.gap25.h, yearRowBottom + sizes.gap25.v),
                     QPoint(content.right() - room, content.bottom() - room));

    View::ColumnWidths widths;
    widths.description = metrics.horizontalAdvance(QStringLiteral("NET SURPLUS BEFORE INTEREST"));
    const QString taxName =
        options.taxName ? QString::fromStdU16String(*options.taxName) : QString();
    if (options.taxName) {
        widths.description =
            std::max(widths.description,
                     metrics.horizontalAdvance(QStringLiteral("NET MOVEMENT BEFORE ") + taxName));
        // Without a tax name, or without both a scenario and a company, the tax code width is left
        // unset and the column is not drawn.
        if (selection.scenario >= 0 && selection.company >= 0)
            widths.taxCode = metrics.horizontalAdvance(taxName);
    }
    // Month columns are sized from a sample ten-digit negative amount. It goes through the same
    // cents and brackets options as the real figures, so the width follows them.
    widths.month = metrics.horizontalAdvance(QString::fromStdString(
        Statement::FormatAmount(-9999999999, options.cents, options.brackets)));
    const int hRange = View::HorizontalRange(widths, std::clamp(int(year->monthCount), 1, 12),
                                             options.percentage, sizes);
    const int hscroll = paper ? -pass.sheet->xOffset : horizontalBar()->value();
    View::Columns columns =
        View::LayoutColumns(*year, area, widths, options.percentage, sizes, hscroll);
    // Later strips repeat the description column but not the tax codes.
    const bool taxCodes = widths.taxCode > 0 && (!paper || pass.sheet->xOffset == 0);

    const int headingHeight = metrics.height();
    // The comparison header takes a text line of its own above the headings and pushes both
    // headings and rows down; without one, no space is lost.
    const int headerHeight = header.isEmpty() ? 0 : headingHeight;
    const int headingTop = area.top() + headerHeight;
    const int statementTop = headingTop + headingHeight + sizes.gap25.v;
    // Sheet offsets have the opposite sign to scroll positions. With statementTop 100 and a
    // yOffset of -300, vscroll is 300, the rows start at -200, and the line that stood at 400 now
    // stands at 100.
    const int vscroll = paper ? -pass.sheet->yOffset : verticalBar()->value();
    const int right = columns.total.left() + columns.total.width();
    const View::Rows rows = View::LayoutRows(
        statement, View::SlotCounts(*year, options.taxName.has_value()), statementTop - vscroll,
        columns.description.left(), right, sizes.rowHeight);
    // Taken before PlaceColumnsOnStrip sets widths to 0, so the rules still reach for the full
    // table's right edge on a strip that lacks the last columns. The drawing code cuts them at the
    // area's edge.
    const int lineRight =
        options.percentage ? columns.percentage.left() + columns.percentage.width() : right;

    // The statement lines on this sheet: all of them on screen.
    int firstLine = 0;
    int endLine = int(statement.lines.size());
    if (paper) {
        View::Sheet &sheet = *pass.sheet;
        const View::Placement strip =
            PlaceColumnsOnStrip(columns, *year, area.right() + 1, sheet.xOffset);
        sheet.moreAcross = strip.more;
        sheet.nextXOffset = strip.nextOffset;
        const std::vector<int> keep = View::KeepTogetherRows(
            statement, View::SlotCounts(*year, options.taxName.has_value()), *year);
        std::vector<View::Span> spans;
        spans.reserve(rows.lineTop.size());
        for (size_t i = 0; i < rows.lineTop.size(); ++i)
            spans.push_back({rows.lineTop[i], sizes.rowHeight, keep[i]});
        // The spans already include this sheet's offset through rows. The result gives the
        // half-open range of lines drawn here and the offset at which the next sheet goes on.
        const View::Placement down =
            View::PlaceSheet(spans, statementTop, area.bottom() + 1, sheet.yOffset);
        sheet.moreDown = down.more;
        sheet.nextYOffset = down.nextOffset;
        firstLine = down.first;
        endLine = down.end;
    } else {
        // Stored ahead of the draw test, so a screen pass that only measures refreshes them too.
        m_area = area;
        m_columns = columns;
        m_statementTop = statementTop;
        m_rows = rows;
    }
    if (!pass.draw)
        return;

    const QRect monthClip(QPoint(columns.monthAreaLeft, area.top()), area.bottomRight());

    // A month, Total or percentage column scrolled partly under the frozen columns is left
    // out: its right-aligned text would show only its last characters ("2)" of "(1,234.52)"),
    // which read as figures of their own.
    const auto shown = [&columns, &area](const QRect &column) {
        // A column cut off at the right edge still passes, as clipping then leaves its left part.
        // One whose left edge lies even a pixel under the frozen columns does not, nor does one of
        // width 0.
        return column.width() > 0 && column.left() >= columns.monthAreaLeft
            && column.left() <= area.right();
    };

    // Headings.
    painter.setPen(kAccent);
    const auto heading = [&](const QRect &column, int align, const QString &text) {
        if (column.width() > 0)
            DrawText(painter, pass, QRect(column.left(), headingTop, column.width(), headingHeight),
                     align | Qt::AlignTop, text);
    };
    const auto monthHeading = [&](const QRect &column, const QString &text) {
        if (shown(column))
            heading(column, Qt::AlignRight, text);
    };
    painter.setClipRect(area);
    if (!header.isEmpty())
        DrawText(painter, pass, QRect(area.left(), area.top(), area.width(), headingHeight),
                 Qt::AlignLeft | Qt::AlignTop, header);
    heading(columns.description, Qt::AlignLeft, tr("Description"));
    if (taxCodes)
        heading(columns.taxCode, Qt::AlignHCenter, taxName);
    // Setting a clip replaces the previous one, so the month headings are confined to their own
    // area and cannot run over the description.
    painter.setClipRect(monthClip);
    for (int m = 0; m < 12; ++m)
        monthHeading(columns.months[size_t(m)], View::MonthAbbreviation(m));
    monthHeading(columns.total, tr("Total"));
    if (options.percentage)
        monthHeading(columns.percentage, QStringLiteral("%"));

    // Rows.
    const QRect rowArea(QPoint(area.left(), statementTop), area.bottomRight());
    const QRect rowMonthClip(QPoint(columns.monthAreaLeft, statementTop), area.bottomRight());
    const int rowHeight = sizes.rowHeight;

    painter.setClipRect(rowArea);
    if (selection.focus >= 0 && selection.focus < Statement::kSectionCount
        && selection.focusRow >= 0) {
        // The focused row is an index into the section's slots. One beyond the end, as when the
        // year has fewer items than the selection supposes, highlights nothing.
        const auto &slots = rows.slots[size_t(selection.focus)];
        if (size_t(selection.focusRow) < slots.size())
            painter.fillRect(slots[size_t(selection.focusRow)], kDarkFill);
    }
    // Cells are painted twice on screen: this call puts its part beneath the row text, and the one
    // after the loop puts its part on top.
    if (!paper)
        PaintCells(painter, rowMonthClip, columns, rows, false);

    for (int i = firstLine; i < endLine; ++i) {
        const Statement::StatementLine &line = statement.lines[size_t(i)];
        const int y = rows.lineTop[size_t(i)];
        // Rows only partly inside are drawn and clipped. With rows 20 high and the area starting
        // at 100, a line at 79 is skipped and one at 80 is not.
        if (y + rowHeight < rowArea.top() || y > rowArea.bottom())
            continue;
        QColor colour = kRowText;
        switch (line.kind) {
        case Statement::LineKind::SectionTitle:
        case Statement::LineKind::BlockTitle:
        case Statement::LineKind::SectionTotal:
            colour = kBlack;
            break;
        case Statement::LineKind::Subtotal:
            colour = kSubtotalText;
            break;
        case Statement::LineKind::ItemRow:
            break;
        }
        const bool ruled = line.kind == Statement::LineKind::SectionTotal
            || line.kind == Statement::LineKind::Subtotal;
        if (ruled) {
            painter.setClipRect(rowArea);
            painter.setPen(kBlack);
            painter.drawLine(columns.description.left(), y, std::min(lineRight, rowArea.right()),
                             y);
        }
        const auto cell = [&](const QRect &column) {
            return QRect(column.left(), y, column.width(), rowHeight);
        };
        // The figures of the line before left the clip on the month area, which would cut off this
        // line's description.
        painter.setClipRect(rowArea);
        // The summary runs across the columns as one text instead of being confined to the
        // description column, and has no figures.
        if (i == laid.summaryLine) {
            painter.setPen(laid.beyondLimit ? kAccent : kRowText);
            DrawText(painter, pass,
                     QRect(columns.description.left(), y,
                           std::max(lineRight, area.right()) - columns.description.left(),
                           rowHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, laid.summary);
            continue;
        }
        const Compare::ComparedLine *compared = laid.compared[size_t(i)];
        painter.setPen(colour);
        DrawText(painter, pass, cell(columns.description), Qt::AlignLeft | Qt::AlignVCenter,
                 QString::fromStdU16String(compared ? Compare::LabelOf(*compared) : line.label));
        if (taxCodes && !line.taxCode.empty())
            DrawText(painter, pass, cell(columns.taxCode), Qt::AlignHCenter | Qt::AlignVCenter,
                     QString::fromStdU16String(line.taxCode));
        if (line.IsTitle())
            continue;
        if (compared) {
            const auto difference = [&](const QRect &column, const Compare::Cell &figures) {
                painter.setPen(VerdictColour(figures, colour));
                DrawText(painter, pass, cell(column), Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromStdString(
                             Compare::DifferenceText(figures, options.cents, options.brackets)));
            };
            painter.setClipRect(rowMonthClip);
            for (size_t m = 0; m < 12; ++m) {
                if (shown(columns.months[m]))
                    difference(columns.months[m], compared->months[m]);
            }
            if (shown(columns.total))
                difference(columns.total, compared->total);
            // The percentage has no verdict of its own here and takes the colour of the total's.
            painter.setPen(VerdictColour(compared->total, colour));
            if (options.percentage && shown(columns.percentage))
                DrawText(painter, pass, cell(columns.percentage), Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromStdString(Compare::PercentText(compared->total)));
            continue;
        }
        const ShownStatement::Figures &texts = FiguresOf(laid, size_t(i));
        painter.setClipRect(rowMonthClip);
        for (int m = 0; m < 12; ++m) {
            const QRect column = columns.months[size_t(m)];
            if (!shown(column))
                continue;
            const bool warning = line.warningMonths[size_t(m)];
            painter.setPen(warning ? kAccent : colour);
            DrawText(painter, pass, cell(column), Qt::AlignRight | Qt::AlignVCenter,
                     texts[size_t(m)]);
        }
        // This pen also serves the percentage, so a warning on the total colours both.
        painter.setPen(line.warningTotal ? kAccent : colour);
        if (shown(columns.total))
            DrawText(painter, pass, cell(columns.total), Qt::AlignRight | Qt::AlignVCenter,
                     texts[12]);
        if (options.percentage && shown(columns.percentage))
            DrawText(painter, pass, cell(columns.percentage), Qt::AlignRight | Qt::AlignVCenter,
                     texts[13]);
    }
    // The second cell pass and the drag label are not confined to the last row's clip.
    painter.setClipping(false);
    if (paper)
        return;
    PaintCells(painter, rowMonthClip, columns, rows, true);

    if (m_dragging && m_drag == Drag::Row) {
        const QRect label = DragLabelRect();
        painter.fillRect(label, kMiddleFill);
        painter.setPen(kAccent);
        // The year is looked up again and the dragged index checked against its present item
        // count; if the item is not there, the label stays blank.
        const Database::CYear *shown = SelectedYearObject();
        if (shown && m_dragIndex < shown->ItemCount(m_dragKind))
            painter.drawText(
                label.adjusted(sizes.gap15.h, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                QString::fromStdU16String(shown->GetItem(m_dragKind, m_dragIndex).GetName()));
    }

    // Uses the full extent of the table, not the visible part. This paint read its scroll
    // positions earlier, so a position changed here takes effect with the next one.
    PlaceScrollBars(area, hRange, rows.height);
}

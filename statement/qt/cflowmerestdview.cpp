/*
 * Paints a workbook as three rows of tabs with either the cash flow statement of the selected year
 * or the graphs page below them, and keeps the selection, zoom and scroll bars that decide what is
 * shown. The setters only change fields and call update(); the work happens in Paint, which
 * recalculates the model, corrects the selection, lays out the tabs and then hands over to
 * PaintStatement or m_graphs. Sizes, tabs, columns and rows are stored in members by each paint,
 * and later steps of the same paint read them, so their order matters.
 */
#include "cflowmerestdview.h"

#include <algorithm>
#include <ctime>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QWheelEvent>

#include "model/workbook.h"
#include "statement/format.h"
#include "statement/qt/viewcolours.h"
#include "statement/statement.h"
#include "storage/document.h"

namespace {

using View::kAccent;
using View::kBlack;
using View::kDarkFill;
using View::kLightFill;
using View::kMiddleFill;
using View::kRowText;
using View::kSubtotalText;
using View::kTabText;
using View::kWhite;

// One pixel more than the bar itself. With a content right edge of 799 the statement area ends at
// 778 and the vertical bar covers 779 to 798.
constexpr int kScrollBarRoom = 21;
constexpr int kScrollBarSize = 20;

const char *const kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// textBack fills only the rectangle behind the label, while fill covers the whole tab.
struct TabColours
{
    QColor fill, text, textBack;
};

// Fill and label colours of a tab by row (0 scenarios, 1 companies, 2 years).
TabColours ColoursOf(int row, bool selected, bool focused)
{
    // The selected and focused tables differ only in textBack, so focus shows as a patch behind
    // the label and the tab keeps its fill.
    static const TabColours kSelected[3] = {{kDarkFill, kAccent, kDarkFill},
                                            {kMiddleFill, kAccent, kMiddleFill},
                                            {kWhite, kAccent, kWhite}};
    static const TabColours kFocused[3] = {{kDarkFill, kAccent, kTabText},
                                           {kMiddleFill, kAccent, kDarkFill},
                                           {kWhite, kAccent, kDarkFill}};
    static const TabColours kOther[3] = {{kMiddleFill, kTabText, kMiddleFill},
                                         {kLightFill, kTabText, kLightFill},
                                         {kWhite, kTabText, kWhite}};
    if (!selected)
        return kOther[row];
    return focused ? kFocused[row] : kSelected[row];
}

} // namespace

// A null document is accepted; Paint then leaves the page blank below the background fill. The
// base class is constructed before m_graphs, so its check box can already be passed on.
CFlowmereStdView::CFlowmereStdView(Storage::Document *document, QWidget *parent)
    : CMainView(parent)
    , m_document(document)
    , m_graphs(offsetYearBox())
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background with this attribute, so paintEvent has to fill the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The Graphs page follows the mouse over its palette without a button held.
    setMouseTracking(true);
    // Painting reads the scroll positions directly from the bars, so a moved bar needs nothing but
    // a repaint.
    const auto redraw = [this] { update(); };
    connect(horizontalBar(), &QScrollBar::valueChanged, this, redraw);
    connect(verticalBar(), &QScrollBar::valueChanged, this, redraw);
    // clicked is emitted for a user's click but not for setChecked, so setting the box from code
    // does not mark the document as modified.
    connect(offsetYearBox(), &QCheckBox::clicked, this, [this](bool checked) {
        if (!m_document)
            return;
        m_document->offsetYear = checked ? 1 : 0;
        update();
        Q_EMIT documentModified();
    });
}

// Selection and drag hold indices into the previous document, so both are dropped before the new
// one is painted. The relayout flag makes the next statement paint place the scroll bars again.
void CFlowmereStdView::setDocument(Storage::Document *document)
{
    m_document = document;
    m_selection = {};
    m_drag = Drag::None;
    m_dragging = false;
    m_relayout = true;
    ResetScroll();
    update();
}

// Percentages below 1 count as 1, so a zoom of 0 is stored as 1. An unchanged value returns early
// and causes no repaint.
void CFlowmereStdView::setZoom(int percent)
{
    if (std::max(1, percent) == m_zoom)
        return;
    m_zoom = std::max(1, percent);
    m_relayout = true;
    update();
}

// Besides the base class's own reset this drops the focus, with -1 meaning that nothing is
// focused.
void CFlowmereStdView::ResetScroll()
{
    CMainView::ResetScroll();
    m_selection.focus = -1;
    m_selection.focusRow = -1;
}

// Focus and row are resolved against the year on display; without such a year, as on the graphs
// page, the answer is kNone.
int CFlowmereStdView::SelectedItemKind() const
{
    const Database::CYear *year = SelectedYearObject();
    return year ? View::SelectedItem(m_selection.focus, m_selection.focusRow, *year).kind : kNone;
}

int CFlowmereStdView::SelectedItemIndex() const
{
    const Database::CYear *year = SelectedYearObject();
    return year ? View::SelectedItem(m_selection.focus, m_selection.focusRow, *year).index : kNone;
}

// An address uses kNone for an absent part where the selection uses -1, so the two are translated
// here. The row is not checked against the year; PaintStatement tests it before drawing the
// highlight.
void CFlowmereStdView::SelectItem(const Database::ModelAddress &address)
{
    m_selection.focus = address.kind == kNone ? -1 : address.kind;
    m_selection.focusRow = address.item == kNone ? -1 : address.item;
    update();
}

void CFlowmereStdView::SelectItem()
{
    m_selection.focus = -1;
    m_selection.focusRow = -1;
    update();
}

// The index is stored unchecked, -1 being the consolidated scenario. The next Paint passes it
// through ResetOutOfRange, and SelectedYearObject does its own bounds tests until then.
void CFlowmereStdView::SetSelectedScenario(int index)
{
    m_selection.scenario = index;
    update();
}

void CFlowmereStdView::SetSelectedCompany(int index)
{
    m_selection.company = index;
    update();
}

// An index equal to the workbook's year count selects the graphs page instead of a year. Unlike a
// change of scenario or company, this one also has the scroll bars placed again.
void CFlowmereStdView::SetSelectedYear(int index)
{
    m_selection.year = index;
    m_relayout = true;
    update();
}

// False as soon as either choice is the consolidated one at -1. PaintStatement gives the tax code
// column a width only when this is true.
bool CFlowmereStdView::SpecificSelection() const
{
    return m_selection.scenario >= 0 && m_selection.company >= 0;
}

// Checks each level itself, since it can be called before a paint has corrected the selection. The
// pointer leads into the document's model and is not owned by the caller.
const Database::CYear *CFlowmereStdView::SelectedYearObject() const
{
    if (!m_document || !m_document->root || m_document->root->TabViewCount() == 0)
        return nullptr;
    const Database::CTabView &view = m_document->root->GetTabView(0);
    const Database::CScenario *scenario = view.FindScenario(m_selection.scenario);
    // The list includes the consolidated company, whose index is -1, so indices are one less than
    // list places: with a count of 3, the values -1, 0 and 1 pass.
    if (!scenario || m_selection.company < -1
        || m_selection.company + 1 >= scenario->companies.Count())
        return nullptr;
    const Database::CCompany &company = scenario->GetCompany(m_selection.company);
    // The graphs page index equals the year count and fails here, which is why StatementShown is
    // false on that page.
    if (m_selection.year < 0 || m_selection.year >= company.YearCount())
        return nullptr;
    return &company.GetYear(m_selection.year);
}

bool CFlowmereStdView::StatementShown() const
{
    return SelectedYearObject() != nullptr;
}

// The page belongs to the index just past the last year, and it needs at least one scenario, as
// Paint does.
bool CFlowmereStdView::GraphsShown() const
{
    return m_document && m_document->root && m_document->root->TabViewCount() > 0
        && m_document->root->ScenarioCount() > 0
        && m_selection.year == m_document->root->YearCount();
}

void CFlowmereStdView::resizeEvent(QResizeEvent *event)
{
    // PlaceScrollBars moves visible bars only when this flag is set, so without it they would stay
    // at their places for the old size.
    m_relayout = true;
    CMainView::resizeEvent(event);
}

void CFlowmereStdView::paintEvent(QPaintEvent *)
{
    // The backing store already draws off screen, so the window never flickers.
    QPainter painter(this);
    painter.fillRect(rect(), kWhite);
    Paint(painter, rect());
}

void CFlowmereStdView::Paint(QPainter &painter, const QRect &content)
{
    // Cleared first so that the early return below leaves no rectangles of an earlier paint
    // behind.
    m_tabs = {};
    m_rows = {};
    if (!m_document || !m_document->root || m_document->root->TabViewCount() == 0
        || m_document->root->ScenarioCount() == 0) {
        m_graphs.Hide();
        return;
    }
    Database::CPERT &root = *m_document->root;

    QFont font = m_document->fontName.empty()
        ? painter.font()
        : QFont(QString::fromStdU16String(m_document->fontName));
    // fontSize is in tenths of a point: 90 at a zoom of 150 gives 13.5 points. The floor of 1.0 is
    // needed because Qt rejects point sizes of zero or less.
    font.setPointSizeF(std::max(1.0, m_document->fontSize / 10.0 * m_zoom / 100.0));
    painter.setFont(font);
    // Measuring against the painter's device keeps text widths in step with the resolution
    // actually drawn on.
    const QFontMetrics metrics(font, painter.device());
    const int textHeight = metrics.height();
    // Must come before the statement options, tabs and figures are read, because the statements
    // are built from recalculated years.
    root.Recalculate();

    const QPaintDevice *device = painter.device();
    m_sizes = View::MakeSizes(m_zoom, device->logicalDpiX(), device->logicalDpiY(), textHeight);

    // The caption names the tax of the consolidated company of the consolidated scenario.
    const Database::CCompany &consolidated = root.GetTabView(0).GetScenario(-1).GetCompany(-1);
    const Statement::StatementOptions captionOptions =
        Statement::ReadStatementOptions(root, consolidated);
    const QRect caption(content.left(), content.top(), content.width(), textHeight);
    painter.setPen(kAccent);
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignTop,
                     QString::fromStdU16String(Statement::StatementCaption(captionOptions)));
    painter.drawText(caption, Qt::AlignRight | Qt::AlignTop,
                     View::LastModifiedText(m_document->lastModified));

    // The model may have shrunk since the selection was made, so the indices are corrected before
    // the layout and the GetScenario and GetCompany calls further down use them.
    View::ResetOutOfRange(m_selection, root.ScenarioCount(), root.CompanyCount(), root.YearCount());
    // Lets the layout measure text without knowing about the painter. It holds metrics by
    // reference and so must not be kept beyond this call.
    const View::Measure measure = [&metrics](const QString &text) {
        return QSize(metrics.horizontalAdvance(text), metrics.height());
    };
    // QRect::bottom() is the last row inside the rectangle, so a caption 16 high from 0 ends at 15
    // and the tabs start at 16.
    m_tabs = View::LayoutTabs(root, content, caption.bottom() + 1, m_sizes, measure);
    PaintTabs(painter, content);

    // The graphs page does not scroll, so both bars are hidden; PlaceScrollBars notices that and
    // places them again when a statement returns.
    if (m_selection.year >= root.YearCount()) {
        horizontalBar()->hide();
        verticalBar()->hide();
        // The page starts below the year tabs; with no year tabs it starts from the top of the
        // content.
        const int yearRowBottom =
            m_tabs.years.empty() ? content.top() : m_tabs.years.front().rect.bottom() + 1;
        const QRect page(
            QPoint(content.left() + m_sizes.gap25.h, yearRowBottom + m_sizes.gap25.v),
            QPoint(content.right() - m_sizes.gap25.h, content.bottom() - m_sizes.gap25.v));
        m_graphs.Paint(painter, page, m_sizes, *m_document, m_selection.scenario,
                       m_selection.company);
        return;
    }
    m_graphs.Hide();
    PaintStatement(painter, content);
}

// Each row is painted as tabs, then panel, then the opening between the panel and its selected
// tab. Rows go from scenarios to years, so a later row covers an earlier panel where they overlap.
// Paint must have filled m_tabs and m_sizes first.
void CFlowmereStdView::PaintTabs(QPainter &painter, const QRect &content)
{
    const std::vector<View::Tab> *rows[3] = {&m_tabs.scenarios, &m_tabs.companies, &m_tabs.years};
    const QRect panels[3] = {m_tabs.scenarioPanel, m_tabs.companyPanel, m_tabs.yearPanel};
    const QColor panelFill[3] = {kDarkFill, kMiddleFill, kWhite};
    const int selected[3] = {m_selection.scenario, m_selection.company, m_selection.year};
    const int radiusX = m_sizes.gap25.h;
    const int radiusY = m_sizes.gap25.v;
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int row = 0; row < 3; ++row) {
        // Negative focus values from -2 down stand for the tab rows: -2 scenarios, -3 companies,
        // -4 years. Values from 0 up are statement sections.
        const bool focused = m_selection.focus == -2 - row;
        const View::Tab *chosen = nullptr;
        for (const View::Tab &tab : *rows[row]) {
            const bool isSelected = tab.index == selected[row];
            if (isSelected)
                chosen = &tab;
            const TabColours colours = ColoursOf(row, isSelected, focused && isSelected);
            painter.setPen(kBlack);
            painter.setBrush(colours.fill);
            painter.drawRoundedRect(tab.rect, radiusX, radiusY, Qt::AbsoluteSize);
            const QSize text(painter.fontMetrics().horizontalAdvance(tab.label),
                             painter.fontMetrics().height());
            const QRect label(tab.rect.left() + m_sizes.gap15.h, tab.rect.top() + m_sizes.gap1.v,
                              text.width(), text.height());
            painter.fillRect(label, colours.textBack);
            painter.setPen(colours.text);
            painter.drawText(label, Qt::AlignLeft | Qt::AlignTop, tab.label);
        }
        // Drawn after the tabs, so where the two overlap the panel hides the lower edge of the
        // tabs.
        painter.setPen(kBlack);
        painter.setBrush(panelFill[row]);
        painter.drawRoundedRect(panels[row], radiusX, radiusY, Qt::AbsoluteSize);
        if (chosen) {
            // Opens the selected tab into its panel.
            const QRect &r = chosen->rect;
            // A line in the panel's own colour erases its top border under the tab. It stays one
            // pixel inside on both sides to spare the tab's side borders: a tab from 10 to 60 is
            // opened from 11 to 59.
            painter.setPen(panelFill[row]);
            painter.drawLine(r.left() + 1, panels[row].top(), r.right() - 1, panels[row].top());
        }
    }
    painter.setBrush(Qt::NoBrush);
    // Painted last so that the dragged tab lies over all three rows.
    if (m_dragging && (m_drag == Drag::Scenario || m_drag == Drag::Company)) {
        const QRect label = DragLabelRect();
        painter.setPen(kBlack);
        painter.setBrush(kDarkFill);
        painter.drawRoundedRect(label, radiusX, radiusY, Qt::AbsoluteSize);
        painter.setBrush(Qt::NoBrush);
        const auto &tabs = m_drag == Drag::Scenario ? m_tabs.scenarios : m_tabs.companies;
        // The label text is looked up by index in the current layout; if no tab has that index,
        // the box is drawn without text.
        for (const View::Tab &tab : tabs) {
            if (tab.index == m_dragIndex) {
                painter.setPen(kAccent);
                painter.drawText(label.adjusted(m_sizes.gap15.h, m_sizes.gap1.v, 0, 0),
                                 Qt::AlignLeft | Qt::AlignTop, tab.label);
            }
        }
    }
    (void)content;
}

// Works in a fixed order: area, column widths, columns, rows, drawing, scroll bars. It relies on
// the font, m_sizes and m_tabs that Paint has just set, and it reads the bar positions before
// PlaceScrollBars updates their ranges.
void CFlowmereStdView::PaintStatement(QPainter &painter, const QRect &content)
{
    Database::CPERT &root = *m_document->root;
    const Database::CYear *year = SelectedYearObject();
    if (!year)
        return;
    // A year was found above, so both indices are known to be in range here.
    const Database::CCompany &company =
        root.GetTabView(0).GetScenario(m_selection.scenario).GetCompany(m_selection.company);
    const Statement::StatementOptions options = Statement::ReadStatementOptions(root, company);
    const Statement::CashFlowStatement statement = Statement::BuildStatement(*year, options);
    const QFontMetrics &metrics = painter.fontMetrics();

    const int yearRowBottom =
        m_tabs.years.empty() ? content.top() : m_tabs.years.front().rect.bottom() + 1;
    // Leaves room for the bars on the right and at the bottom. Both corners given to QRect are
    // inside the area.
    m_area = QRect(QPoint(content.left() + m_sizes.gap25.h, yearRowBottom + m_sizes.gap25.v),
                   QPoint(content.right() - kScrollBarRoom, content.bottom() - kScrollBarRoom));

    View::ColumnWidths widths;
    // The description column is sized by fixed labels, not by the item names, and grows below when
    // the heading with the tax name is wider.
    widths.description = metrics.horizontalAdvance(QStringLiteral("NET SURPLUS BEFORE INTEREST"));
    const QString taxName =
        options.taxName ? QString::fromStdU16String(*options.taxName) : QString();
    if (options.taxName) {
        widths.description =
            std::max(widths.description,
                     metrics.horizontalAdvance(QStringLiteral("NET MOVEMENT BEFORE ") + taxName));
        // Only a single company of a single scenario gets this width; the later tests for a width
        // above 0 then switch the heading and the cells on or off together.
        if (SpecificSelection())
            widths.taxCode = metrics.horizontalAdvance(taxName);
    }
    // All month columns share the width of one large negative sample, 99,999,999.99 below zero
    // when counted in cents, so they do not change width with the figures.
    widths.month = metrics.horizontalAdvance(QString::fromStdString(
        Statement::FormatAmount(-9999999999, options.cents, options.brackets)));
    // The month count is held to 1..12, so a year with 0 months is measured as 1 and one with 18
    // as 12.
    const int hRange = View::HorizontalRange(widths, std::clamp(int(year->monthCount), 1, 12),
                                             options.percentage, m_sizes);
    m_columns = View::LayoutColumns(*year, m_area, widths, options.percentage, m_sizes,
                                    horizontalBar()->value());

    const int headingHeight = metrics.height();
    // Headings are drawn at the top of the area without the vertical offset, and rows start below
    // them, so the headings stay put while the rows scroll.
    m_statementTop = m_area.top() + headingHeight + m_sizes.gap25.v;
    // Months moved left by the horizontal bar are cut off at this edge and cannot run over the
    // description and tax code columns.
    const QRect monthClip(QPoint(m_columns.monthAreaLeft, m_area.top()), m_area.bottomRight());

    // Headings.
    painter.setPen(kAccent);
    const auto heading = [&](const QRect &column, int align, const QString &text) {
        painter.drawText(QRect(column.left(), m_area.top(), column.width(), headingHeight),
                         align | Qt::AlignTop, text);
    };
    painter.setClipRect(m_area);
    heading(m_columns.description, Qt::AlignLeft, QStringLiteral("Description"));
    if (widths.taxCode > 0)
        heading(m_columns.taxCode, Qt::AlignHCenter, taxName);
    painter.setClipRect(monthClip);
    for (int m = 0; m < 12; ++m) {
        // A column of zero width marks a month that is not shown.
        if (m_columns.months[size_t(m)].width() > 0)
            heading(m_columns.months[size_t(m)], Qt::AlignRight,
                    QString::fromLatin1(kMonthNames[m]));
    }
    heading(m_columns.total, Qt::AlignRight, QStringLiteral("Total"));
    if (options.percentage)
        heading(m_columns.percentage, Qt::AlignRight, QStringLiteral("%"));

    // Rows.
    const int right = m_columns.total.left() + m_columns.total.width();
    // The start is moved up by the vertical bar's value, so rows scrolled away get tops above
    // rowArea. lineTop runs parallel to statement.lines, and slots hold the item rectangles by
    // section.
    m_rows = View::LayoutRows(statement, View::SlotCounts(*year, options.taxName.has_value()),
                              m_statementTop - verticalBar()->value(), m_columns.description.left(),
                              right, m_sizes.rowHeight);
    const QRect rowArea(QPoint(m_area.left(), m_statementTop), m_area.bottomRight());
    const QRect rowMonthClip(QPoint(m_columns.monthAreaLeft, m_statementTop), m_area.bottomRight());
    // The rules above totals reach to the end of the percentage column when there is one,
    // otherwise to the end of the total.
    const int lineRight =
        options.percentage ? m_columns.percentage.left() + m_columns.percentage.width() : right;
    const int rowHeight = m_sizes.rowHeight;

    painter.setClipRect(rowArea);
    // Painted before the rows so that the text lies on top of the highlight. Focus on a tab is
    // negative and is left out, and a row beyond the section's slots draws nothing.
    if (m_selection.focus >= 0 && m_selection.focus < Statement::kSectionCount
        && m_selection.focusRow >= 0) {
        const auto &slots = m_rows.slots[size_t(m_selection.focus)];
        if (size_t(m_selection.focusRow) < slots.size())
            painter.fillRect(slots[size_t(m_selection.focusRow)], kDarkFill);
    }

    for (size_t i = 0; i < statement.lines.size(); ++i) {
        const Statement::StatementLine &line = statement.lines[i];
        const int y = m_rows.lineTop[i];
        // Lines wholly above or below the visible part are skipped, while partly visible ones are
        // drawn and cut by the clip.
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
        // The rule runs along the top of the row, separating the total from the amounts above it.
        if (ruled) {
            painter.setClipRect(rowArea);
            painter.setPen(kBlack);
            painter.drawLine(m_columns.description.left(), y, std::min(lineRight, rowArea.right()),
                             y);
        }
        const auto cell = [&](const QRect &column) {
            return QRect(column.left(), y, column.width(), rowHeight);
        };
        // The previous line may have left the narrower month clip in place, which would cut off
        // this line's description.
        painter.setClipRect(rowArea);
        painter.setPen(colour);
        painter.drawText(cell(m_columns.description), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdU16String(line.label));
        if (widths.taxCode > 0 && !line.taxCode.empty())
            painter.drawText(cell(m_columns.taxCode), Qt::AlignHCenter | Qt::AlignVCenter,
                             QString::fromStdU16String(line.taxCode));
        // Titles carry no amounts, so formatting and the month cells are passed over.
        if (line.IsTitle())
            continue;
        const Statement::LineTexts texts =
            Statement::FormatLine(line, options.cents, options.brackets, options.percentage);
        painter.setClipRect(rowMonthClip);
        // Columns scrolled out of sight are skipped rather than drawn into the clip.
        const auto visible = [&rowMonthClip](const QRect &column) {
            return column.width() > 0 && column.right() >= rowMonthClip.left()
                && column.left() <= rowMonthClip.right();
        };
        for (int m = 0; m < 12; ++m) {
            const QRect column = m_columns.months[size_t(m)];
            if (!visible(column))
                continue;
            // Warnings are flagged month by month, so one row can mix accent and normal figures;
            // the total has a flag of its own.
            const bool warning = line.warningMonths[size_t(m)];
            painter.setPen(warning ? kAccent : colour);
            painter.drawText(cell(column), Qt::AlignRight | Qt::AlignVCenter,
                             QString::fromStdString(texts.monthly[size_t(m)]));
        }
        painter.setPen(line.warningTotal ? kAccent : colour);
        if (visible(m_columns.total))
            painter.drawText(cell(m_columns.total), Qt::AlignRight | Qt::AlignVCenter,
                             QString::fromStdString(texts.total));
        if (options.percentage && visible(m_columns.percentage))
            painter.drawText(cell(m_columns.percentage), Qt::AlignRight | Qt::AlignVCenter,
                             QString::fromStdString(texts.percentage));
    }
    // The drag label may reach outside the row area, so the clip is lifted before it is drawn.
    painter.setClipping(false);

    if (m_dragging && m_drag == Drag::Row) {
        const QRect label = DragLabelRect();
        painter.fillRect(label, kMiddleFill);
        painter.setPen(kAccent);
        const Database::CYear *shown = SelectedYearObject();
        // GetItem needs an existing index; when the item is no longer there, the label stays
        // blank.
        if (shown && m_dragIndex < shown->ItemCount(m_dragKind))
            painter.drawText(
                label.adjusted(m_sizes.gap15.h, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                QString::fromStdU16String(shown->GetItem(m_dragKind, m_dragIndex).GetName()));
    }

    // Comes last because the ranges depend on the columns, the statement top and the row height
    // worked out in this pass.
    PlaceScrollBars(m_area, hRange, m_rows.height);
}

// hRange and vRange are the full extents of the months and rows. Positions and sizes change only
// after a relayout request or when the bars were hidden, whereas steps and ranges are renewed on
// each call.
void CFlowmereStdView::PlaceScrollBars(const QRect &area, int hRange, int vRange)
{
    QScrollBar *h = horizontalBar();
    QScrollBar *v = verticalBar();
    // right() is inside the area, hence the + 1: from 250 to 778 there are 529 visible pixels.
    const int monthVisible = std::max(0, area.right() - m_columns.monthAreaLeft + 1);
    const int rowsVisible = std::max(0, area.bottom() - m_statementTop + 1);
    if (m_relayout || !h->isVisible()) {
        h->setGeometry(m_columns.monthAreaLeft, area.bottom() + 1, monthVisible, kScrollBarSize);
        v->setGeometry(area.right() + 1, m_statementTop, kScrollBarSize,
                       std::max(0, height() - m_statementTop));
        h->show();
        v->show();
        m_relayout = false;
    }
    // A position beyond the new range is clamped, which redraws through valueChanged.
    h->setPageStep(std::max(1, monthVisible));
    h->setSingleStep(std::max(1, (area.width()) / 20));
    // The range is the part that does not fit: 900 pixels of months with 529 visible give 0 to
    // 371, and months that fit give 0 to 0.
    h->setRange(0, std::max(0, hRange - monthVisible));
    v->setPageStep(std::max(1, rowsVisible));
    // One step of the vertical bar moves the statement by one row.
    v->setSingleStep(std::max(1, m_sizes.rowHeight));
    v->setRange(0, std::max(0, vRange - rowsVisible));
}

// The label follows the mouse along one axis only: rows move up and down, tabs move sideways. It
// starts from m_dragOrigin and adds the distance between the press point and the last point.
QRect CFlowmereStdView::DragLabelRect() const
{
    const QPoint moved = m_lastPoint - m_pressPoint;
    if (m_drag == Drag::Row) {
        // The row's description part, widened by gap1.5 and lowered by 2 x gap1.
        const QRect label(m_dragOrigin.left() - m_sizes.gap15.h, m_dragOrigin.top(),
                          m_columns.taxCode.left() - m_dragOrigin.left() + 2 * m_sizes.gap15.h,
                          m_sizes.rowHeight + 2 * m_sizes.gap1.v);
        return label.translated(0, moved.y());
    }
    return m_dragOrigin.translated(moved.x(), 0);
}

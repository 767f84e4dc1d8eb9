#include "cflowmerestdview.h"

#include <algorithm>
#include <ctime>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QWheelEvent>

#include "model/workbook.h"
#include "statement/format.h"
#include "statement/statement.h"
#include "storage/document.h"
#include "view/viewcolours.h"

namespace {

using View::kAccent;
using View::kBlack;
using View::kDarkFill;
using View::kLightFill;
using View::kMiddleFill;
using View::kTabText;
using View::kWhite;

constexpr int kScrollBarSize = 20;

struct TabColours
{
    QColor fill, text, textBack;
};

// Fill and label colours of a tab by row (0 scenarios, 1 companies, 2 years).
TabColours ColoursOf(int row, bool selected, bool focused)
{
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

CFlowmereStdView::CFlowmereStdView(const Storage::Document *document, QWidget *parent)
    : CMainView(parent)
    , m_document(document)
    , m_graphs(offsetYearBox())
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The Graphs page follows the mouse over its palette without a button held.
    setMouseTracking(true);
    const auto redraw = [this] { update(); };
    connect(horizontalBar(), &QScrollBar::valueChanged, this, redraw);
    connect(verticalBar(), &QScrollBar::valueChanged, this, redraw);
    connect(offsetYearBox(), &QCheckBox::toggled, this, [this](bool checked) {
        if (!m_document)
            return;
        Q_EMIT offsetYearToggled(checked);
        update();
    });
}

void CFlowmereStdView::setDocument(const Storage::Document *document)
{
    m_document = document;
    m_baseline.reset();
    ForgetStatements();
    m_shown.reset();
    m_selection = {};
    m_drag = Drag::None;
    m_dragging = false;
    m_relayout = true;
    ResetScroll();
    update();
}

void CFlowmereStdView::setZoom(int percent)
{
    if (std::max(1, percent) == m_zoom)
        return;
    m_zoom = std::max(1, percent);
    m_relayout = true;
    update();
}

void CFlowmereStdView::Relayout()
{
    m_relayout = true;
    update();
}

void CFlowmereStdView::ResetScroll()
{
    CMainView::ResetScroll();
    m_selection.focus = -1;
    m_selection.focusRow = -1;
}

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

void CFlowmereStdView::SetSelectedYear(int index)
{
    m_selection.year = index;
    m_relayout = true;
    SettleChildren();
    update();
}

void CFlowmereStdView::SettleChildren()
{
    if (GraphsShown()) {
        horizontalBar()->hide();
        verticalBar()->hide();
    } else {
        m_graphs.Hide();
    }
}

bool CFlowmereStdView::SpecificSelection() const
{
    return m_selection.scenario >= 0 && m_selection.company >= 0;
}

const Database::CYear *CFlowmereStdView::SelectedYearObject() const
{
    return YearObject(m_selection);
}

const Database::CYear *CFlowmereStdView::YearObject(const View::Selection &selection) const
{
    if (!m_document || !m_document->root || m_document->root->TabViewCount() == 0)
        return nullptr;
    const Database::CTabView &view = m_document->root->GetTabView(0);
    const Database::CScenario *scenario = view.FindScenario(selection.scenario);
    if (!scenario || selection.company < -1 || selection.company + 1 >= scenario->companies.Count())
        return nullptr;
    const Database::CCompany &company = scenario->GetCompany(selection.company);
    if (selection.year < 0 || selection.year >= company.YearCount())
        return nullptr;
    return &company.GetYear(selection.year);
}

bool CFlowmereStdView::StatementShown() const
{
    return SelectedYearObject() != nullptr;
}

bool CFlowmereStdView::GraphsShown() const
{
    return m_document && m_document->root && m_document->root->TabViewCount() > 0
        && m_document->root->ScenarioCount() > 0
        && m_selection.year == m_document->root->YearCount();
}

void CFlowmereStdView::resizeEvent(QResizeEvent *event)
{
    m_relayout = true;
    CMainView::resizeEvent(event);
}

void CFlowmereStdView::paintEvent(QPaintEvent *event)
{
    // The backing store already draws off screen, so the window never flickers.
    QPainter painter(this);
    // The page is white: filled with the kept backdrop where the tabs are drawn, and here
    // otherwise.
    Pass pass;
    pass.selection = m_selection;
    pass.region = event->region();
    Paint(painter, rect(), pass);
}

void CFlowmereStdView::PaintSheet(QPainter &painter, const QRect &content,
                                  const View::Selection &selection, View::Sheet &sheet, bool draw,
                                  std::optional<View::TabRows> *tabs)
{
    Pass pass;
    pass.tabs = tabs;
    pass.selection = selection;
    pass.selection.focus = -1;
    pass.selection.focusRow = -1;
    pass.sheet = &sheet;
    pass.draw = draw;
    sheet.moreAcross = sheet.moreDown = false;
    Paint(painter, content, pass);
}

void CFlowmereStdView::Paint(QPainter &painter, const QRect &content, const Pass &pass)
{
    const bool paper = pass.paper();
    if (!paper) {
        m_tabs = {};
        m_rows = {};
    }
    if (!m_document || !m_document->root || m_document->root->TabViewCount() == 0
        || m_document->root->ScenarioCount() == 0) {
        if (!paper) {
            painter.fillRect(rect(), kWhite);
            m_graphs.Hide();
        }
        return;
    }
    const Database::CPERT &root = *m_document->root;
    const int zoom = paper ? 100 : m_zoom;

    QFont font = m_document->fontName.empty()
        ? painter.font()
        : QFont(QString::fromStdU16String(m_document->fontName));
    font.setPointSizeF(std::max(1.0, m_document->fontSize / 10.0 * zoom / 100.0));
    painter.setFont(font);
    const QFontMetrics metrics(font, painter.device());
    const int textHeight = metrics.height();

    const QPaintDevice *device = painter.device();
    const View::Sizes sizes =
        View::MakeSizes(zoom, device->logicalDpiX(), device->logicalDpiY(), textHeight);
    if (!paper)
        m_sizes = sizes;

    // The caption names the tax of the consolidated company of the consolidated scenario.
    const Database::CCompany &consolidated = root.GetTabView(0).GetScenario(-1).GetCompany(-1);
    const Statement::StatementOptions captionOptions =
        Statement::ReadStatementOptions(root, consolidated);
    const QRect caption(content.left(), content.top(), content.width(), textHeight);
    const auto drawCaption = [&] {
        painter.setPen(kAccent);
        DrawText(painter, pass, caption, Qt::AlignLeft | Qt::AlignTop,
                 QString::fromStdU16String(Statement::StatementCaption(captionOptions)));
        DrawText(painter, pass, caption, Qt::AlignRight | Qt::AlignTop,
                 View::LastModifiedText(m_document->lastModified));
    };
    if (pass.draw && paper)
        drawCaption();

    View::Selection selection = pass.selection;
    if (!paper) {
        View::ResetOutOfRange(m_selection, root.ScenarioCount(), root.CompanyCount(),
                              root.YearCount());
        selection = m_selection;
    }
    const View::Measure measure = [&metrics](const QString &text) {
        return QSize(metrics.horizontalAdvance(text), metrics.height());
    };
    // Every sheet of a job has the same rows: measuring hundreds of labels on each of
    // thousands of sheets made a job's time grow with the square of the tabs.
    View::TabRows laidOut;
    if (!pass.tabs || !pass.tabs->has_value())
        laidOut = View::LayoutTabs(root, content, caption.bottom() + 1, sizes, measure);
    if (pass.tabs && !pass.tabs->has_value())
        *pass.tabs = std::move(laidOut);
    const View::TabRows &tabs = pass.tabs ? **pass.tabs : laidOut;
    if (!paper)
        m_tabs = tabs;
    Pass current = pass;
    current.selection = selection;
    if (pass.draw && paper)
        PaintTabs(painter, tabs, sizes, current);
    if (pass.draw && !paper) {
        // The caption sits above the tabs, on the backdrop.
        PaintBackdrop(painter, tabs, sizes, current);
        drawCaption();
    }

    if (selection.year >= root.YearCount()) {
        const int yearRowBottom =
            tabs.years.empty() ? content.top() : tabs.years.front().rect.bottom() + 1;
        const QRect page(QPoint(content.left() + sizes.gap25.h, yearRowBottom + sizes.gap25.v),
                         QPoint(content.right() - sizes.gap25.h, content.bottom() - sizes.gap25.v));
        if (paper) {
            if (pass.draw)
                View::CGraphsPage::PaintPaper(painter, page, sizes, *m_document, selection.scenario,
                                              selection.company);
            return;
        }
        horizontalBar()->hide();
        verticalBar()->hide();
        m_graphs.Paint(painter, page, sizes, *m_document, selection.scenario, selection.company);
        return;
    }
    if (!paper)
        m_graphs.Hide();
    PaintStatement(painter, content, current, sizes, tabs);
}

void CFlowmereStdView::PaintTabs(QPainter &painter, const View::TabRows &tabs,
                                 const View::Sizes &sizes, const Pass &pass)
{
    const std::vector<View::Tab> *rows[3] = {&tabs.scenarios, &tabs.companies, &tabs.years};
    const QRect panels[3] = {tabs.scenarioPanel, tabs.companyPanel, tabs.yearPanel};
    const QColor panelFill[3] = {kDarkFill, kMiddleFill, kWhite};
    const View::Selection &selection = pass.selection;
    const int selected[3] = {selection.scenario, selection.company, selection.year};
    const int radiusX = sizes.gap25.h;
    const int radiusY = sizes.gap25.v;
    // The rows run across the whole content; the panels bound what can be seen of them.
    const QRect visible = tabs.yearPanel.isEmpty() ? QRect(tabs.scenarioPanel) : tabs.yearPanel;
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int row = 0; row < 3; ++row) {
        const bool focused = selection.focus == -2 - row;
        const View::Tab *chosen = nullptr;
        for (const View::Tab &tab : *rows[row]) {
            const bool isSelected = tab.index == selected[row];
            if (isSelected)
                chosen = &tab;
            // Tabs beyond the sheet's or window's edge cost time and, on paper, file size.
            if (tab.rect.left() > visible.right() || tab.rect.right() < visible.left())
                continue;
            const TabColours colours = ColoursOf(row, isSelected, focused && isSelected);
            painter.setPen(kBlack);
            painter.setBrush(colours.fill);
            painter.drawRoundedRect(tab.rect, radiusX, radiusY, Qt::AbsoluteSize);
            const QSize text(painter.fontMetrics().horizontalAdvance(tab.label),
                             painter.fontMetrics().height());
            const QRect label(tab.rect.left() + sizes.gap15.h, tab.rect.top() + sizes.gap1.v,
                              text.width(), text.height());
            painter.fillRect(label, colours.textBack);
            painter.setPen(colours.text);
            DrawText(painter, pass, label, Qt::AlignLeft | Qt::AlignTop, tab.label);
        }
        painter.setPen(kBlack);
        painter.setBrush(panelFill[row]);
        painter.drawRoundedRect(panels[row], radiusX, radiusY, Qt::AbsoluteSize);
        if (chosen) {
            // Opens the selected tab into its panel.
            const QRect &r = chosen->rect;
            painter.setPen(panelFill[row]);
            painter.drawLine(r.left() + 1, panels[row].top(), r.right() - 1, panels[row].top());
        }
    }
    painter.setBrush(Qt::NoBrush);
    if (!pass.paper() && m_dragging && (m_drag == Drag::Scenario || m_drag == Drag::Company)) {
        const QRect label = DragLabelRect();
        painter.setPen(kBlack);
        painter.setBrush(kDarkFill);
        painter.drawRoundedRect(label, radiusX, radiusY, Qt::AbsoluteSize);
        painter.setBrush(Qt::NoBrush);
        const auto &dragged = m_drag == Drag::Scenario ? tabs.scenarios : tabs.companies;
        for (const View::Tab &tab : dragged) {
            if (tab.index == m_dragIndex) {
                painter.setPen(kAccent);
                painter.drawText(label.adjusted(sizes.gap15.h, sizes.gap1.v, 0, 0),
                                 Qt::AlignLeft | Qt::AlignTop, tab.label);
            }
        }
    }
}

void CFlowmereStdView::PaintBackdrop(QPainter &painter, const View::TabRows &tabs,
                                     const View::Sizes &sizes, const Pass &pass)
{
    // A tab being dragged moves its label over the tabs with the pointer; a device that is not
    // pixels (one that records what is drawn) gets the drawing itself.
    const bool pixels =
        painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
    if (!pixels || (m_dragging && (m_drag == Drag::Scenario || m_drag == Drag::Company))) {
        painter.fillRect(rect(), kWhite);
        PaintTabs(painter, tabs, sizes, pass);
        return;
    }
    const QPaintDevice *device = painter.device();
    const QPaintDevice *target = painter.paintEngine()->paintDevice();
    Backdrop::Look look;
    look.format = target && target->devType() == QInternal::Image
        ? static_cast<const QImage *>(target)->format()
        : QImage::Format_ARGB32_Premultiplied;
    look.size = size();
    look.pixelRatio = device->devicePixelRatioF();
    look.dpiX = device->logicalDpiX();
    look.dpiY = device->logicalDpiY();
    look.font = painter.font();
    look.tabs = tabs;
    look.sizes = sizes;
    look.selected = {pass.selection.scenario, pass.selection.company, pass.selection.year};
    // Only a focused tab row changes the tabs' colours.
    look.focus = pass.selection.focus <= -2 ? pass.selection.focus : -1;
    // A window and an image painted in turn (a screenshot, a grab) each keep theirs.
    auto found = std::find_if(m_backdrops.begin(), m_backdrops.end(), [&](const Backdrop &kept) {
        return !kept.image.isNull() && kept.look == look;
    });
    if (found == m_backdrops.end()) {
        // In the target's own pixel format and opaque, so that it goes onto the window as a
        // plain copy of its rows (any other way Qt blends it row by row across its thread
        // pool); at the window's resolution, so its texts are the window's. The older one's
        // pixels are drawn over when they fit: a fresh window-sized image costs its pages again.
        found = std::prev(m_backdrops.end());
        const QSize pixels = (QSizeF(look.size) * look.pixelRatio).toSize();
        if (found->image.size() != pixels || found->image.format() != look.format)
            found->image = QImage(pixels, look.format);
        QImage &image = found->image;
        image.setDevicePixelRatio(look.pixelRatio);
        image.setDotsPerMeterX(qRound(look.dpiX / 0.0254));
        image.setDotsPerMeterY(qRound(look.dpiY / 0.0254));
        QPainter drawing(&image);
        drawing.setFont(look.font);
        drawing.setRenderHints(painter.renderHints());
        drawing.setLayoutDirection(painter.layoutDirection());
        drawing.fillRect(QRect(QPoint(0, 0), look.size), kWhite);
        // The tabs' labels are drawn as they are, not through the kept layouts: those are kept
        // for the window's painter.
        m_drawingBackdrop = true;
        PaintTabs(drawing, tabs, sizes, pass);
        m_drawingBackdrop = false;
        drawing.end();
        found->look = std::move(look);
    }
    // The most recent first.
    std::rotate(m_backdrops.begin(), found, std::next(found));
    const QImage &image = m_backdrops.front().image;
    // Qt copies an image's rows straight only inside a rectangular clip, and what a window
    // paints is its region less the scroll bars over it: one copy per rectangle of it.
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    constexpr int kMostCopies = 16;
    if (pass.region.rectCount() <= 1 || pass.region.rectCount() > kMostCopies) {
        painter.drawImage(QPoint(0, 0), image);
    } else {
        for (const QRect &part : pass.region) {
            painter.setClipRect(part);
            painter.drawImage(QPoint(0, 0), image);
        }
    }
    painter.restore();
}

void CFlowmereStdView::DrawText(QPainter &painter, const Pass &pass, const QRect &rect, int flags,
                                const QString &text)
{
    if (pass.paper() || m_drawingBackdrop)
        painter.drawText(rect, flags, text);
    else
        m_texts.Draw(painter, rect, flags, text);
}

void CFlowmereStdView::PlaceScrollBars(const QRect &area, int hRange, int vRange)
{
    QScrollBar *h = horizontalBar();
    QScrollBar *v = verticalBar();
    const int monthVisible = std::max(0, area.right() - m_columns.monthAreaLeft + 1);
    const int rowsVisible = std::max(0, area.bottom() - m_statementTop + 1);
    if (m_relayout) {
        h->setGeometry(m_columns.monthAreaLeft, area.bottom() + 1, monthVisible, kScrollBarSize);
        v->setGeometry(area.right() + 1, m_statementTop, kScrollBarSize,
                       std::max(0, height() - m_statementTop));
        m_relayout = false;
    }
    // A position beyond the new range is clamped, which redraws through valueChanged.
    h->setPageStep(std::max(1, monthVisible));
    h->setSingleStep(std::max(1, (area.width()) / 20));
    h->setRange(0, std::max(0, hRange - monthVisible));
    v->setPageStep(std::max(1, rowsVisible));
    v->setSingleStep(std::max(1, m_sizes.rowHeight));
    v->setRange(0, std::max(0, vRange - rowsVisible));
    // A bar with nothing to scroll would only take room and attention.
    h->setVisible(h->maximum() > 0);
    v->setVisible(v->maximum() > 0);
}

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

// Mouse and keyboard of the statement view.
#include "cflowmerestdview.h"

#include <utility>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QWheelEvent>

#include "model/workbook.h"
#include "storage/document.h"

// The press goes to the first taker in this order: graphs page, scenario, company and year tabs,
// cells, rows. In m_selection.focus, -1 means nothing, -2 a scenario tab, -3 a company tab, -4 a
// year tab, and from 0 up a section whose slot is in focusRow. A left press arms dragging; anyRow
// marks the right button.
bool CFlowmereStdView::Press(QPoint point, bool armDrag, bool anyRow)
{
    m_selection.focus = -1;
    m_selection.focusRow = -1;
    m_drag = Drag::None;
    m_dragging = false;
    m_pressPoint = m_lastPoint = point;
    // On the Graphs page a left press off the tabs belongs to the legend and the palette; one
    // on a tab drops the entry chosen for colour editing.
    if (GraphsShown() && !anyRow) {
        const bool onTab = View::HitTab(m_tabs.scenarios, point) >= 0
            || View::HitTab(m_tabs.companies, point) >= 0 || View::HitTab(m_tabs.years, point) >= 0;
        if (!onTab) {
            if (m_graphs.Press(point, *m_document) == View::CGraphsPage::Effect::Modified)
                Q_EMIT graphLineToggled(m_graphs.chosen());
            return true;
        }
        m_graphs.ClearChoice();
    }
    if (int i = View::HitTab(m_tabs.scenarios, point); i >= 0) {
        m_selection.scenario = m_tabs.scenarios[size_t(i)].index;
        m_selection.focus = -2;
        // A tab with a negative index can be selected but not dragged.
        if (armDrag && m_selection.scenario >= 0) {
            m_drag = Drag::Scenario;
            m_dragIndex = m_selection.scenario;
            m_dragOrigin = m_tabs.scenarios[size_t(i)].rect;
        }
        return true;
    }
    if (int i = View::HitTab(m_tabs.companies, point); i >= 0) {
        m_selection.company = m_tabs.companies[size_t(i)].index;
        m_selection.focus = -3;
        if (armDrag && m_selection.company >= 0) {
            m_drag = Drag::Company;
            m_dragIndex = m_selection.company;
            m_dragOrigin = m_tabs.companies[size_t(i)].rect;
        }
        return true;
    }
    if (int i = View::HitTab(m_tabs.years, point); i >= 0) {
        const int index = m_tabs.years[size_t(i)].index;
        // The right button leaves the Graphs tab alone.
        if (!anyRow || index < int(m_tabs.years.size()) - 1) {
            m_selection.year = index;
            m_selection.focus = -4;
            // Another year can have other lines and months, so the layout has to be made anew.
            m_relayout = true;
            SettleChildren();
        }
        return true;
    }
    const Database::CYear *year = SelectedYearObject();
    // A month or Total takes the cell cursor (on any tab: figures can be copied from every
    // statement); a drag from there selects a block, not the row.
    const std::optional<Cell> cell = year && !anyRow ? HitCell(point) : std::nullopt;
    if (cell) {
        // Shift extends the block from the old anchor, and PlaceCursor starts afresh if that is no
        // longer valid.
        PlaceCursor(*cell, m_pressModifiers & Qt::ShiftModifier);
        m_cellDrag = true;
        return true;
    }
    // A left press beside the cells drops the block. The right button keeps it, so a command given
    // next can still act on it.
    if (!anyRow)
        m_cursor = m_anchor = {};
    // The left button selects a row only when SpecificSelection() holds; the right button does so
    // on any statement.
    if (!year || (!anyRow && !SpecificSelection()))
        return true;
    const auto hit = View::HitRow(m_rows, point);
    if (!hit || (anyRow && hit->first == Statement::kTaxSection))
        return true;
    m_selection.focus = hit->first;
    m_selection.focusRow = hit->second;
    if (armDrag && View::RowDraggable(hit->first, hit->second, *year)) {
        m_drag = Drag::Row;
        m_dragSection = hit->first;
        // The drag keeps the item's index within its kind, because the move request is made in
        // those terms and not in slots.
        const View::ItemRef item = View::SelectedItem(hit->first, hit->second, *year);
        m_dragKind = item.kind;
        m_dragIndex = item.index;
        m_dragOrigin = m_rows.slots[size_t(hit->first)][size_t(hit->second)];
    }
    return true;
}

void CFlowmereStdView::mousePressEvent(QMouseEvent *event)
{
    // Stored before Press runs, which gets only the point but needs to know about Shift.
    m_pressModifiers = event->modifiers();
    if (event->button() == Qt::LeftButton)
        Press(event->position().toPoint(), true, false);
    else if (event->button() == Qt::RightButton)
        Press(event->position().toPoint(), false, true);
    update();
}

void CFlowmereStdView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_cellDrag && (event->buttons() & Qt::LeftButton)) {
        // The block is touched only when the pointer enters another cell. Outside the cells it
        // keeps its last extent.
        if (const std::optional<Cell> cell = HitCell(event->position().toPoint());
            cell && *cell != m_cursor)
            PlaceCursor(*cell, true);
        return;
    }
    if (m_drag == Drag::None) {
        if (GraphsShown()
            && m_graphs.Move(event->position().toPoint(), event->buttons() & Qt::LeftButton,
                             *m_document)
                != View::CGraphsPage::Effect::None)
            update();
        return;
    }
    m_lastPoint = event->position().toPoint();
    // Once begun, the drag stays on even if the pointer returns to where it was pressed.
    if (!m_dragging && View::DragStarts(m_pressPoint, m_lastPoint))
        m_dragging = true;
    if (m_dragging)
        update();
}

void CFlowmereStdView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_cellDrag = false;
    if (const auto colour = m_graphs.Release())
        Q_EMIT graphColourChosen(m_graphs.chosen(), *colour);
    // Drop reads m_drag, so it has to run before the reset below.
    if (m_dragging)
        Drop();
    m_drag = Drag::None;
    m_dragging = false;
    update();
}

// Works out the target from the dragged label's edge, not from the pointer, and only asks for the
// move. The selection follows when the receiver calls MoveMade.
void CFlowmereStdView::Drop()
{
    const QRect label = DragLabelRect();
    std::optional<int> target;
    if (m_drag == Drag::Row) {
        const Database::CYear *year = SelectedYearObject();
        if (!year)
            return;
        // Only the slots of the dragged kind, which come first in their section.
        const int sameKind = year->ItemCount(m_dragKind);
        target = View::RowDropTarget(m_rows.slots[size_t(m_dragSection)], sameKind, label.top());
    } else {
        target = View::TabDropTarget(m_drag == Drag::Scenario ? m_tabs.scenarios : m_tabs.companies,
                                     label.left());
    }
    if (!target)
        return;
    if (!View::IndexAfterMove(m_dragIndex, *target))
        return; // onto its own place
    // Noted before the signal, because MoveMade is expected during it. Once the signal returns,
    // m_moveAsked is cleared, so a move that was not made leaves the selection alone.
    m_moveAsked = m_drag;
    m_moveFrom = m_dragIndex;
    m_moveTo = *target;
    switch (m_drag) {
    case Drag::Scenario:
        Q_EMIT moveScenarioRequested(m_dragIndex, *target);
        break;
    case Drag::Company:
        Q_EMIT moveCompanyRequested(m_dragIndex, *target);
        break;
    case Drag::Row:
        Q_EMIT moveItemRequested(m_dragKind, m_dragIndex, *target);
        break;
    case Drag::None:
        break;
    }
    m_moveAsked = Drag::None;
}

void CFlowmereStdView::MoveMade()
{
    const std::optional<int> moved = View::IndexAfterMove(m_moveFrom, m_moveTo);
    if (!moved)
        return;
    // The exchange uses up the request, so a second call cannot shift the selection again.
    switch (std::exchange(m_moveAsked, Drag::None)) {
    case Drag::Scenario:
        m_selection.scenario = *moved;
        break;
    case Drag::Company:
        m_selection.company = *moved;
        break;
    case Drag::Row:
        // The focus holds a slot and the move holds item indices, so only the distance is carried
        // over: from index 1 to 3, slot 1 becomes 1 + 2 = 3.
        m_selection.focusRow += *moved - m_moveFrom;
        break;
    case Drag::None:
        break;
    }
    update();
}

void CFlowmereStdView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    // Year tabs open on any selection, but the Graphs tab at the end has no year to edit.
    // Companies, scenarios and items further down need SpecificSelection().
    if (const int i = View::HitTab(m_tabs.years, point);
        i >= 0 && i < int(m_tabs.years.size()) - 1) {
        Q_EMIT editYearRequested(m_tabs.years[size_t(i)].index);
        return;
    }
    if (!SpecificSelection())
        return;
    if (const int i = View::HitTab(m_tabs.companies, point); i >= 0) {
        Q_EMIT editCompanyRequested(m_tabs.companies[size_t(i)].index);
        return;
    }
    if (const int i = View::HitTab(m_tabs.scenarios, point); i >= 0) {
        Q_EMIT editScenarioRequested(m_tabs.scenarios[size_t(i)].index);
        return;
    }
    // Read before SelectItem runs, so the request names the row that was clicked. A double-click
    // on a figure gets here too, since PlaceCursor put the focus on its line.
    const int kind = SelectedItemKind();
    const int index = SelectedItemIndex();
    if (m_selection.focus >= 0 && kind != kNone) {
        SelectItem();
        Q_EMIT editItemRequested(kind, index);
    }
}

void CFlowmereStdView::wheelEvent(QWheelEvent *event)
{
    // Without a vertical bar there is nothing to scroll, but Control with the wheel must still
    // zoom.
    if (!verticalBar()->isVisible() && !(event->modifiers() & Qt::ControlModifier))
        return;
    const int delta = event->angleDelta().y();
    if (event->modifiers() & Qt::ControlModifier) {
        if (delta != 0)
            Q_EMIT zoomStepRequested(delta > 0);
        return;
    }
    if (!StatementShown())
        return;
    QScrollBar *v = verticalBar();
    v->setValue(View::WheelScroll(v->value(), delta, QApplication::wheelScrollLines(),
                                  m_sizes.rowHeight, v->maximum()));
}

// The bars keep their values within range, so callers may ask for more than is left.
void CFlowmereStdView::ScrollBy(int dx, int dy)
{
    horizontalBar()->setValue(horizontalBar()->value() + dx);
    verticalBar()->setValue(verticalBar()->value() + dy);
    update();
}

// Moves within the kind of tab that has the focus and stops at either end. Scenario and company
// limits come from the first and last tab, so this counts on their indices being consecutive.
void CFlowmereStdView::StepTab(int direction)
{
    const int years = m_document && m_document->root ? m_document->root->YearCount() : 0;
    const auto step = [direction](int value, int low, int high) {
        return std::clamp(value + direction, low, high);
    };
    switch (m_selection.focus) {
    case -2:
        m_selection.scenario = step(m_selection.scenario,
                                    m_tabs.scenarios.empty() ? 0 : m_tabs.scenarios.front().index,
                                    m_tabs.scenarios.empty() ? 0 : m_tabs.scenarios.back().index);
        break;
    case -3:
        m_selection.company =
            step(m_selection.company, m_tabs.companies.empty() ? 0 : m_tabs.companies.front().index,
                 m_tabs.companies.empty() ? 0 : m_tabs.companies.back().index);
        break;
    case -4:
        // The upper limit is one past the last year, which is the Graphs tab: with three years the
        // steps run from 0 to 3.
        m_selection.year = step(m_selection.year, 0, years);
        m_relayout = true;
        SettleChildren();
        break;
    default:
        break;
    }
}

void CFlowmereStdView::StepFocusRow(int direction)
{
    // Visible rows in reading order; the tax block is never a keyboard stop.
    std::vector<std::pair<int, int>> stops;
    for (int s = 0; s < Statement::kSectionCount; ++s) {
        if (s == Statement::kTaxSection)
            continue;
        for (size_t r = 0; r < m_rows.slots[size_t(s)].size(); ++r) {
            // An empty rectangle marks a slot that is not on screen.
            if (!m_rows.slots[size_t(s)][r].isEmpty())
                stops.emplace_back(s, int(r));
        }
    }
    // Sections are not taken to be in screen order, so the stops are sorted by their top edge.
    std::stable_sort(stops.begin(), stops.end(), [this](auto a, auto b) {
        return m_rows.slots[size_t(a.first)][size_t(a.second)].top()
            < m_rows.slots[size_t(b.first)][size_t(b.second)].top();
    });
    if (stops.empty())
        return;
    const auto current =
        std::find(stops.begin(), stops.end(), std::pair{m_selection.focus, m_selection.focusRow});
    // When the focus is not on a row, the first row is taken whatever the direction. From the
    // first or last row, a step outwards changes nothing.
    std::pair<int, int> next = stops.front();
    if (current != stops.end()) {
        const auto at = current - stops.begin() + direction;
        if (at < 0 || at >= std::ssize(stops))
            return;
        next = stops[size_t(at)];
    }
    m_selection.focus = next.first;
    m_selection.focusRow = next.second;
    const QRect &rect = m_rows.slots[size_t(next.first)][size_t(next.second)];
    // Brings the row to the top of the statement: a row at 140 under a top of 80 scrolls by 60, or
    // as far as the bar allows.
    verticalBar()->setValue(verticalBar()->value() + rect.top() - m_statementTop);
}

// The cell cursor gets the key first. What it leaves goes to the tabs or the focused row, and
// failing those to scrolling.
void CFlowmereStdView::keyPressEvent(QKeyEvent *event)
{
    const int visibleWidth = m_area.width();
    const int visibleHeight = std::max(0, m_area.bottom() - m_statementTop + 1);
    const bool onTabs = m_selection.focus <= -2 && m_selection.focus >= -4;
    const bool onRow = m_selection.focus >= 0 && m_selection.focusRow >= 0;
    // Shift itself must reach the switch, or m_shiftDown would miss it.
    if (event->key() != Qt::Key_Shift && CellKey(event))
        return;
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const bool back = m_shiftDown || event->key() == Qt::Key_Backtab;
        const int first = back ? -4 : -2;
        const int last = back ? -2 : -4;
        // From a row or from nothing, Tab enters the tabs at the scenarios and Shift+Tab at the
        // years.
        if (m_selection.focus >= -1 || m_selection.focus < -4) {
            m_selection.focus = first;
            m_selection.focusRow = -1;
        } else if (m_selection.focus == last) {
            // Clearing the focus makes StepFocusRow start at the first row, in both directions.
            m_selection.focus = -1;
            StepFocusRow(1);
        } else {
            // The codes fall from -2 to -4, so forward means subtracting: from scenarios at -2 to
            // companies at -3.
            m_selection.focus += back ? 1 : -1;
        }
        break;
    }
    case Qt::Key_Left:
        onTabs ? StepTab(-1) : ScrollBy(-visibleWidth / 20, 0);
        break;
    case Qt::Key_Right:
        onTabs ? StepTab(1) : ScrollBy(visibleWidth / 20, 0);
        break;
    case Qt::Key_Up:
        // With Shift held the arrows scroll and the focused row stays.
        onRow && !m_shiftDown ? StepFocusRow(-1) : ScrollBy(0, -visibleHeight / 20);
        break;
    case Qt::Key_Down:
        onRow && !m_shiftDown ? StepFocusRow(1) : ScrollBy(0, visibleHeight / 20);
        break;
    case Qt::Key_PageUp:
        ScrollBy(0, -visibleHeight);
        break;
    case Qt::Key_PageDown:
        ScrollBy(0, visibleHeight);
        break;
    case Qt::Key_Shift:
        m_shiftDown = true;
        break;
    case Qt::Key_Escape:
        m_selection.focus = -1;
        m_selection.focusRow = -1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on an item's line opens it, as a double-click does.
        if (const int kind = SelectedItemKind(); onRow && SpecificSelection() && kind != kNone) {
            const int index = SelectedItemIndex();
            SelectItem();
            Q_EMIT editItemRequested(kind, index);
            return;
        }
        CMainView::keyPressEvent(event);
        return;
    default:
        CMainView::keyPressEvent(event);
        return;
    }
    update();
}

void CFlowmereStdView::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Shift)
        m_shiftDown = false;
    CMainView::keyReleaseEvent(event);
}

// On false, Qt passes the Tab key on to keyPressEvent, which would otherwise not see it.
bool CFlowmereStdView::focusNextPrevChild(bool)
{
    // Tab moves through the view's own tabs and rows, not to other widgets.
    return false;
}

#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "statement/statementline.h"

namespace Database {
class CPERT;
class CYear;
} // namespace Database

// The main view's geometry and hit-testing, kept apart from painting so it can be checked
// without a screen. Everything is in device pixels; text is measured through a callback.
namespace View {

/** A distance in millimetres converted for both axes (a printer's may differ). */
struct Gap
{
    int h = 0;
    int v = 0;
    bool operator==(const Gap &) const = default;
};

struct Sizes
{
    Gap gap05, gap1, gap15, gap25;
    int rowHeight = 0;
    bool operator==(const Sizes &) const = default;
};

/** The gaps of 0.5, 1, 1.5 and 2.5 mm at zoom percent; the row is textHeight + gap0.5. */
Sizes MakeSizes(int zoom, double dpiX, double dpiY, int textHeight);

/** Width and height of a text in the view's font. */
using Measure = std::function<QSize(const QString &)>;

struct Tab
{
    QRect rect;
    int index = 0; // scenario, company or year index; -1 the consolidated one
    QString label;
    bool operator==(const Tab &) const = default;
};

struct TabRows
{
    std::vector<Tab> scenarios, companies, years; // years end with the "Graphs" tab
    QRect scenarioPanel, companyPanel, yearPanel;
    bool operator==(const TabRows &) const = default;
};

/**
 * The three tab rows and their panels under a caption whose bottom is captionBottom, in a
 * content rectangle. Consolidated tabs appear exactly when there are two or more scenarios
 * (companies); hidden flags are not consulted.
 */
TabRows LayoutTabs(const Database::CPERT &root, const QRect &content, int captionBottom,
                   const Sizes &sizes, const Measure &measure);

/** Position in tabs of the tab holding point, or -1. */
int HitTab(const std::vector<Tab> &tabs, QPoint point);

struct Columns
{
    QRect description, taxCode;
    std::array<QRect, 12> months{}; // by calendar month; empty for months outside the year
    QRect total, percentage; // percentage is empty without the option
    int monthWidth = 0;
    int monthAreaLeft = 0; // where the month columns start, before scrolling
    int headingTop = 0;
};

struct ColumnWidths
{
    int description = 0;
    int taxCode = 0; // 0 without a tax or on a consolidated selection
    int month = 0;
};

/** Columns of a year in the statement area (its top is the headings' top). */
Columns LayoutColumns(const Database::CYear &year, const QRect &area, const ColumnWidths &widths,
                      bool percentage, const Sizes &sizes, int hscroll);

/** The horizontal scroll range's maximum. */
int HorizontalRange(const ColumnWidths &widths, int monthCount, bool percentage,
                    const Sizes &sizes);

/** Number of row slots per section, hidden items included. */
std::array<int, Statement::kSectionCount> SlotCounts(const Database::CYear &year, bool taxExists);

struct Rows
{
    std::vector<int> lineTop; // per statement line
    std::array<std::vector<QRect>, Statement::kSectionCount> slots; // empty rect: not shown
    int height = 0; // of the whole statement, from the first row
};

/**
 * Rows of a statement starting at firstTop; slot rectangles span left..right (the description
 * column's left to the Total column's right).
 */
Rows LayoutRows(const Statement::CashFlowStatement &statement,
                const std::array<int, Statement::kSectionCount> &slotCounts, int firstTop, int left,
                int right, int rowHeight);

/** Section and row slot holding point. */
std::optional<std::pair<int, int>> HitRow(const Rows &rows, QPoint point);

struct Selection
{
    int scenario = 0;
    int company = 0;
    int year = 0; // == year count: the Graphs tab
    int focus = -1; // -4 years, -3 companies, -2 scenarios, -1 nothing, 0..10 a section
    int focusRow = -1;
};

/** Resets all three selections to 0 when one lies beyond the counts; true when it did. */
bool ResetOutOfRange(Selection &selection, int scenarios, int companies, int years);

/** Item kind and index of a focused row; {-10, -10} when none. */
struct ItemRef
{
    int kind = -10;
    int index = -10;
};
ItemRef SelectedItem(int focus, int focusRow, const Database::CYear &year);

/** Whether a pressed row may be dragged: its own kind has more than one item. */
bool RowDraggable(int section, int row, const Database::CYear &year);

/** Dragging starts once the summed signed displacement reaches 5 pixels. */
bool DragStarts(QPoint press, QPoint now);

/** The element a dropped tab lands after; none when no tab lies left of the label. */
std::optional<int> TabDropTarget(const std::vector<Tab> &tabs, int labelLeft);

/**
 * The item a dropped row lands after: the last of the first sameKind slots whose top lies
 * above labelTop; -1 (the front) when none does.
 */
int RowDropTarget(const std::vector<QRect> &slots, int sameKind, int labelTop);

/** The dragged element's index after a move to just after target; none when nothing moves. */
std::optional<int> IndexAfterMove(int dragged, int target);

/**
 * "Last Modified: " and the local time as "%I:%M%p %a, %d %B, %Y" with the C library's English
 * names whatever the user's locale; the bare label for a document never marked modified (0).
 */
QString LastModifiedText(int64_t time);

/** Vertical position after a wheel turn of delta (120 a notch) without Ctrl. */
int WheelScroll(int position, int delta, int wheelLines, int rowHeight, int maximum);

} // namespace View

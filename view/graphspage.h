#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <QColor>
#include <QPoint>
#include <QRect>

#include "statement/graphseries.h"
#include "view/viewlayout.h"

class QPainter;

// The Graphs page: legend, colour palette and line chart, drawn on a painter for the screen or
// for paper, with the hit-testing the view's mouse needs.
namespace View {

/** The "Offset Year" check box's size in pixels. */
inline constexpr QSize kOffsetYearBoxSize(95, 20);

/** What the page shows besides the figures. */
/** Shown on screen in place of the chart while no line is shown. */
inline constexpr const char *kGraphsHint = "Click a name in the legend to show its line.";

struct GraphsPageInput
{
    const Statement::GraphSeries *series = nullptr;
    Statement::GraphFlags shown{};
    std::array<int32_t, Statement::kGraphLineCount> colours{}; // red in the lowest byte
    bool cents = true;
    bool brackets = true;
    bool paper = false; // paper: only the shown entries, no palette
    int chosen = -1; // the entry chosen for colour editing, screen only
    std::optional<QColor> underMouse; // the palette colour last under the mouse
};

/** Where the last drawing put things; empty rectangles for what was not drawn. */
struct GraphsPageLayout
{
    std::array<QRect, Statement::kGraphLineCount> entries{}; // swatch, gap and label
    QRect palette; // the colour columns, one per pixel
    QRect mouseSwatch;
    QRect checkBox; // where the "Offset Year" check box belongs
    QRect plot; // the chart's plot area; empty without a chart
    int shownCount = 0;
};

QColor GraphColour(int32_t value);
int32_t GraphColourValue(const QColor &colour);

/**
 * The palette's colour at column of width columns and row of height rows: a hue by column
 * (six segments) that fades to white at the top and to black at the bottom.
 */
QColor PaletteColour(int column, int row, int width, int height);

/** The palette colour under point, computed from the same rule; none off the palette. */
std::optional<QColor> PaletteColourAt(const GraphsPageLayout &layout, QPoint point);

/** The legend entry (swatch or label) holding point, or -1. */
int HitLegend(const GraphsPageLayout &layout, QPoint point);

/** Draws the page into page with the painter's font and returns what went where. */
GraphsPageLayout DrawGraphsPage(QPainter &painter, const QRect &page, const Sizes &sizes,
                                const GraphsPageInput &input);

} // namespace View

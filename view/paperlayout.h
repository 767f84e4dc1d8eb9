#pragma once

#include <array>
#include <vector>

#include <QRect>
#include <QSize>

#include "statement/statementline.h"

namespace Database {
class CYear;
}

// What differs on paper: the content rectangle inside the margins, and where a statement too
// wide or too long for one sheet breaks into strips across and sheets down. Pure geometry in
// device pixels, so it can be checked without a printer.
namespace View {

/** What the next print job covers; the view keeps it from one job to the next. */
struct PrintSettings
{
    bool allScenarios = false;
    bool allCompanies = false;
    bool allYears = false;
    bool cashflow = false;
    bool graphs = false;
    // The analysis pages after each company's statements and Graphs page.
    bool scenarios = false; // Scenarios at a Glance, once for each company
    bool sensitivity = false; // the tornado of an ordinary company
};

/**
 * Where one sheet stands in its statement: the shifts of the month columns (the strip) and of
 * the rows (the sheet down the strip), both 0 or negative. Laying the sheet out tells what lies
 * beyond its right and bottom edges, and the shift that brings it onto the next sheet.
 */
struct Sheet
{
    int xOffset = 0;
    int yOffset = 0;
    bool moreAcross = false;
    int nextXOffset = 0;
    bool moreDown = false;
    int nextYOffset = 0;
};

/** Distances from each edge in device pixels. */
struct Edges
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

/** Millimetres on a device of dpi dots per inch. */
int MillimetresToPixels(int mm, double dpi);

/**
 * The content rectangle in the coordinates of the printable area (origin at its top-left).
 * The margins are measured from the paper's edge, so the printer's unprintable borders count
 * towards them; a margin never reaches outside the printable area. Negative margins count as
 * 0, and margins that would leave less than a quarter of the printable width or height are
 * scaled down to leave that quarter, so the content is never empty or inverted.
 */
QRect PaperContent(QSize printable, const Edges &unprintable, const Edges &margins);

/** A column or row: where it starts (already shifted by the sheet's offset) and its extent. */
struct Span
{
    int start = 0;
    int length = 0;
    int keepRows = 0; // rows only: rows that must fit below its top, or it moves on (0: none)
};

/** Which spans go on a sheet: [first, end); the rest lie before or beyond it. */
struct Placement
{
    int first = 0;
    int end = 0;
    bool more = false; // spans remain for a further strip or sheet
    int nextOffset = 0; // the offset that starts the next strip or sheet with span end
};

/**
 * The month, Total and percentage columns (in drawing order, empty ones ignored) of one strip
 * between areaStart (where the month columns start) and areaEnd (one past the content's right
 * edge). A column whose right edge would pass the content's edge starts the next strip; the
 * strip's first column is kept even when it is wider than the strip, so every strip makes
 * progress.
 */
Placement PlaceStrip(const std::vector<Span> &columns, int areaStart, int areaEnd, int xOffset);

/**
 * The statement lines of one sheet between areaStart (the first row's top) and areaEnd (one
 * past the content's bottom). A row that would cross the bottom, or a title whose keepRows
 * rows would, starts the next sheet; the sheet's first row stays even when it does not fit,
 * so every sheet makes progress.
 */
Placement PlaceSheet(const std::vector<Span> &rows, int areaStart, int areaEnd, int yOffset);

/**
 * The rows each statement line keeps together with itself at a sheet's bottom: a section title
 * its first rows, an investment's or loan's name line its block (and the section total after
 * the last one); 0 for other lines.
 */
std::vector<int> KeepTogetherRows(const Statement::CashFlowStatement &statement,
                                  const std::array<int, Statement::kSectionCount> &slotCounts,
                                  const Database::CYear &year);

} // namespace View

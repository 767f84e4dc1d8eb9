/*
 * Works out the rectangle that content may fill on a sheet and where a statement breaks across and
 * down, in whole pixels. PlaceStrip and PlaceSheet take spans already shifted by the current
 * offset and share FirstOnSheet and Break; while their result says more, nextOffset is the shift
 * for the spans of the next call. KeepTogetherRows supplies row counts of the kind that PlaceSheet
 * reads from keepRows.
 */
#include "paperlayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/workbook.h"

namespace View {

namespace {

// The margins before and after a length, each at least 0, leaving at least a quarter of it.
std::pair<int, int> Inset(int length, int before, int after)
{
    before = std::max(0, before);
    after = std::max(0, after);
    const int room = std::max(0, length - length / 4);
    const int64_t wanted = int64_t(before) + after;
    if (wanted > room) {
        // Both margins shrink in proportion: with a length of 1000, room is 750, and margins of
        // 600 and 400 become 450 and 300. Taking after as the remainder keeps rounding from
        // pushing the sum past room.
        before = int(int64_t(room) * before / wanted);
        after = room - before;
    }
    return {before, after};
}

// Whether a span at start that is not the first of its sheet starts the next one.
Placement Break(const Placement &placed, int index, int start, int areaStart, int offset)
{
    Placement result = placed;
    result.end = index;
    result.more = true;
    // start already contains offset, so only its distance from areaStart is taken off: offset
    // -300, start 900 and areaStart 100 give -1100, which puts the span at 100 on the next sheet.
    result.nextOffset = offset - (start - areaStart);
    return result;
}

// Passes over spans before the area and empty ones. With none left it gives the number of spans,
// so the caller's loop does not run and the placement is empty.
int FirstOnSheet(const std::vector<Span> &spans, int areaStart)
{
    int i = 0;
    while (i < int(spans.size())
           && (spans[size_t(i)].start < areaStart || spans[size_t(i)].length <= 0))
        ++i;
    return i;
}

} // namespace

int MillimetresToPixels(int mm, double dpi)
{
    return int(std::lround(mm * dpi / 25.4));
}

QRect PaperContent(QSize printable, const Edges &unprintable, const Edges &margins)
{
    const auto [left, right] = Inset(printable.width(), margins.left - unprintable.left,
                                     margins.right - unprintable.right);
    const auto [top, bottom] = Inset(printable.height(), margins.top - unprintable.top,
                                     margins.bottom - unprintable.bottom);
    return QRect(left, top, std::max(0, printable.width() - left - right),
                 std::max(0, printable.height() - top - bottom));
}

Placement PlaceStrip(const std::vector<Span> &columns, int areaStart, int areaEnd, int xOffset)
{
    Placement placed;
    placed.first = FirstOnSheet(columns, areaStart);
    placed.end = int(columns.size());
    for (int i = placed.first + 1; i < int(columns.size()); ++i) {
        const Span &column = columns[size_t(i)];
        // A column at areaStart must not break: the next offset would equal this one and the same
        // strip would come again.
        if (column.length > 0 && column.start > areaStart && column.start + column.length > areaEnd)
            return Break(placed, i, column.start, areaStart, xOffset);
    }
    return placed;
}

Placement PlaceSheet(const std::vector<Span> &rows, int areaStart, int areaEnd, int yOffset)
{
    Placement placed;
    placed.first = FirstOnSheet(rows, areaStart);
    placed.end = int(rows.size());
    for (int i = placed.first + 1; i < int(rows.size()); ++i) {
        const Span &row = rows[size_t(i)];
        if (row.start <= areaStart)
            continue;
        // areaEnd is one past the last pixel, so a row ending exactly there still fits.
        const bool crosses = row.start + row.length > areaEnd;
        // A title with too few of its rows below it goes on with them.
        const bool alone = row.keepRows > 0 && row.start < areaEnd
            && int64_t(row.start) + int64_t(row.keepRows) * row.length > areaEnd;
        // With rows of 20 pixels and keepRows 7, a title at 900 needs room down to 1040, so it
        // moves on when areaEnd is 1000.
        if (crosses || alone)
            return Break(placed, i, row.start, areaStart, yOffset);
    }
    return placed;
}

std::vector<int> KeepTogetherRows(const Statement::CashFlowStatement &statement,
                                  const std::array<int, Statement::kSectionCount> &slotCounts,
                                  const Database::CYear &year)
{
    using Statement::LineKind;
    const std::vector<Statement::StatementLine> &lines = statement.lines;
    std::vector<int> keep(lines.size(), 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Statement::StatementLine &line = lines[i];
        const int section = line.section;
        if (line.kind == LineKind::SectionTitle) {
            // Three slots keep 5 rows and twenty keep 7, so a long section can still be split
            // further down.
            if (section <= Statement::kCapitalPaymentsSection)
                keep[i] = std::min(slotCounts[size_t(section)], 5) + 2;
            else if (section == Statement::kTaxSection)
                keep[i] = 7;
            else if (section == Statement::kBankSection) {
                // The whole block: title, four rows, the limit and the lowest-balance line.
                size_t end = i + 1;
                // Counting the lines themselves keeps the number right if the block gains or loses
                // one.
                while (end < lines.size() && lines[end].section == Statement::kBankSection)
                    ++end;
                keep[i] = int(end - i);
            } else
                keep[i] =
                    year.ItemCount(section == Statement::kInvestmentsSection ? Item::kInvestment
                                                                             : Item::kLoan)
                        < 2
                    ? 10
                    : 8;
        } else if (line.kind == LineKind::BlockTitle) {
            // The last block of its section brings the section total with it.
            bool last = true;
            // The search ends with the section, so a block title in a later section does not
            // count.
            for (size_t j = i + 1; j < lines.size() && lines[j].section == section; ++j) {
                if (lines[j].kind == LineKind::BlockTitle) {
                    last = false;
                    break;
                }
            }
            keep[i] = last ? 9 : 7;
        }
    }
    return keep;
}

} // namespace View

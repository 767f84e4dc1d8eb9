/*
 * Computes where the view's tabs, panels, columns and rows lie, and turns points, drags and wheel
 * turns back into indexes, without painting or keeping state between calls. MakeSizes gives the
 * zoomed gaps that the tab and column layouts use. SlotCounts sets how many slots each section
 * has, LayoutRows places them and HitRow finds one; SelectedItem then maps that section and slot
 * to an item. SlotCounts and SelectedItem must list the kinds of a section in the same order, or a
 * click selects the wrong item.
 */
#include "viewlayout.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "model/months.h"
#include "model/workbook.h"

namespace View {

namespace {

int Millimetres(double mm, int zoom, double dpi)
{
    // zoom is a percentage, and rounding comes once, at the end: 10 mm at zoom 150 and 96 dpi is
    // 56.69, so 57 pixels.
    return int(std::lround(mm * zoom / 100.0 * dpi / 25.4));
}

Gap MakeGap(double mm, int zoom, double dpiX, double dpiY)
{
    return {Millimetres(mm, zoom, dpiX), Millimetres(mm, zoom, dpiY)};
}

QString FromU16(const std::u16string &text)
{
    return QString::fromStdU16String(text);
}

// One row of tabs from left at top; each tab starts at the previous one's right edge.
std::vector<Tab> TabRow(const std::vector<std::pair<int, QString>> &labels, int left, int top,
                        const Sizes &sizes, const Measure &measure)
{
    std::vector<Tab> tabs;
    tabs.reserve(labels.size());
    int x = left;
    for (const auto &[index, label] : labels) {
        const QSize text = measure(label);
        const QRect rect(x, top, text.width() + 2 * sizes.gap15.h,
                         text.height() + 2 * sizes.gap15.v);
        tabs.push_back({rect, index, label});
        x += rect.width();
    }
    return tabs;
}

// An empty row has no height, so the next row takes its place. The sum is used because
// QRect::bottom() is one pixel less. Only the first tab is looked at, which relies on the labels
// of a row measuring equally high.
int RowBottom(const std::vector<Tab> &tabs, int top)
{
    return tabs.empty() ? top : tabs.front().rect.top() + tabs.front().rect.height();
}

int RowHeight(const std::vector<Tab> &tabs)
{
    return tabs.empty() ? 0 : tabs.front().rect.height();
}

// How many rows an item's slot spans: the tax block five, the bank block three, an
// investment or loan block from its name line to its closing balance.
int SlotRows(int section)
{
    switch (section) {
    case Statement::kTaxSection:
        return 5;
    case Statement::kBankSection:
        return 3;
    case Statement::kInvestmentsSection:
    case Statement::kLoansSection:
        return 7;
    default:
        return 1;
    }
}

} // namespace

Sizes MakeSizes(int zoom, double dpiX, double dpiY, int textHeight)
{
    Sizes sizes;
    sizes.gap05 = MakeGap(0.5, zoom, dpiX, dpiY);
    sizes.gap1 = MakeGap(1.0, zoom, dpiX, dpiY);
    sizes.gap15 = MakeGap(1.5, zoom, dpiX, dpiY);
    sizes.gap25 = MakeGap(2.5, zoom, dpiX, dpiY);
    sizes.rowHeight = textHeight + sizes.gap05.v;
    return sizes;
}

TabRows LayoutTabs(const Database::CPERT &root, const QRect &content, int captionBottom,
                   const Sizes &sizes, const Measure &measure)
{
    TabRows rows;
    const Database::CTabView &view = root.GetTabView(0);
    const int scenarioCount = view.ScenarioCount();
    std::vector<std::pair<int, QString>> labels;
    // With more than one scenario a tab of index -1 comes first, so three scenarios give -1, 0, 1,
    // 2 and a tab's position in the row is not its index. The companies below follow the same
    // rule.
    for (int s = scenarioCount > 1 ? -1 : 0; s < scenarioCount; ++s) {
        const Database::CScenario &scenario = view.GetScenario(s);
        labels.emplace_back(s,
                            QCoreApplication::translate("View", "%1 (Wt = %2)")
                                .arg(FromU16(scenario.GetName()))
                                .arg(scenario.weighting));
    }
    const int left = content.left() + sizes.gap25.h;
    int top = captionBottom + sizes.gap1.v;
    rows.scenarios = TabRow(labels, left, top, sizes, measure);

    labels.clear();
    // The company tabs come from scenario 0 and the year tabs from its company 0, whatever is
    // selected.
    const Database::CScenario &first = view.GetScenario(0);
    const int companyCount = first.CompanyCount();
    for (int c = companyCount > 1 ? -1 : 0; c < companyCount; ++c)
        labels.emplace_back(c, FromU16(first.GetCompany(c).GetName()));
    top = RowBottom(rows.scenarios, top);
    rows.companies = TabRow(labels, left, top, sizes, measure);

    labels.clear();
    int years = 0;
    if (companyCount > 0) {
        for (const auto &year : first.GetCompany(0).years)
            labels.emplace_back(years++, QString::number(year->yearNumber));
    }
    // The Graphs tab takes the index after the last year: with five years, 0 to 4, it is 5.
    // ResetOutOfRange therefore accepts a year equal to the number of years.
    labels.emplace_back(years, QCoreApplication::translate("View", "Graphs"));
    top = RowBottom(rows.companies, top);
    rows.years = TabRow(labels, left, top, sizes, measure);

    // Each panel tucks under the lowest gap1.5 of its row so the selected tab merges into it.
    const int width = content.width();
    const int scenarioBottom = RowBottom(rows.scenarios, captionBottom);
    const int companyBottom = RowBottom(rows.companies, scenarioBottom);
    const int yearBottom = RowBottom(rows.years, companyBottom);
    // The panel starts gap15 above its own row's bottom and is gap25 taller than the next row, so
    // it encloses that row and ends gap25 less gap15 below it.
    rows.scenarioPanel = QRect(content.left(), scenarioBottom - sizes.gap15.v, width,
                               RowHeight(rows.companies) + sizes.gap25.v);
    rows.companyPanel = QRect(content.left(), companyBottom - sizes.gap15.v, width,
                              RowHeight(rows.years) + sizes.gap25.v);
    const int yearPanelTop = yearBottom - sizes.gap15.v;
    // In a content area too short for the tabs the height would turn negative; it stops at 0.
    rows.yearPanel = QRect(content.left(), yearPanelTop, width,
                           std::max(0, content.top() + content.height() - yearPanelTop));
    return rows;
}

// Gives the position in tabs, not the tab's index: where the first tab has index -1, a hit on it
// gives 0. -1 means no tab was hit.
int HitTab(const std::vector<Tab> &tabs, QPoint point)
{
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (tabs[i].rect.contains(point))
            return int(i);
    }
    return -1;
}

Columns LayoutColumns(const Database::CYear &year, const QRect &area, const ColumnWidths &widths,
                      bool percentage, const Sizes &sizes, int hscroll)
{
    Columns columns;
    const int top = area.top();
    const int height = area.height();
    columns.headingTop = top;
    columns.monthWidth = widths.month;
    columns.description = QRect(area.left(), top, widths.description, height);
    const int taxLeft = area.left() + widths.description + sizes.gap25.h;
    columns.taxCode = QRect(taxLeft, top, widths.taxCode, height);
    columns.monthAreaLeft = taxLeft + widths.taxCode + sizes.gap25.h;

    const int start = ((year.startMonth % 12) + 12) % 12;
    // Twelve is the limit because a thirteenth month would wrap round and overwrite the first
    // one's rectangle.
    const int count = std::clamp(int(year.monthCount), 1, 12);
    // Months outside the year keep this rectangle of no width, so looking one up by calendar month
    // always finds an empty one.
    for (auto &month : columns.months)
        month = QRect(columns.monthAreaLeft - hscroll, top, 0, height);
    // Only the months and the columns after them move with hscroll; the description and tax code
    // stay where they are.
    int x = columns.monthAreaLeft - hscroll;
    int last = x;
    for (int i = 0; i < count; ++i) {
        // Stored by calendar month but placed in the year's order: with start 3, April is leftmost
        // at index 3 and a full year ends with March at index 2.
        columns.months[size_t((start + i) % 12)] = QRect(x, top, widths.month, height);
        last = x;
        x += widths.month + sizes.gap25.h;
    }
    // last is the left edge of the final month, not the x after it, so exactly two gaps separate
    // that month from the Total.
    const int totalLeft = last + widths.month + 2 * sizes.gap25.h;
    columns.total = QRect(totalLeft, top, widths.month, height);
    if (percentage) {
        // Two thirds of a month's width, rounded up: 100 gives 67.
        columns.percentage = QRect(totalLeft + widths.month + 2 * sizes.gap25.h, top,
                                   widths.month - widths.month / 3, height);
    }
    return columns;
}

int HorizontalRange(const ColumnWidths &widths, int monthCount, bool percentage, const Sizes &sizes)
{
    const int w = widths.month;
    // With w 100, a gap of 10 and 12 months this is 1420, and 1440 with the two gaps added.
    // LayoutColumns ends the Total 1430 pixels after the months' start, so one gap remains beyond
    // it. A change to the spacing there must be made here too.
    const int months = w + (w + sizes.gap25.h) * monthCount;
    return percentage ? months + w * 2 / 3 + 4 * sizes.gap25.h : months + 2 * sizes.gap25.h;
}

std::array<int, Statement::kSectionCount> SlotCounts(const Database::CYear &year, bool taxExists)
{
    const auto n = [&](int kind) { return year.ItemCount(kind); };
    const int holdings = n(Item::kInvestment) + n(Item::kLoan);
    // The entries stand in the order of the section numbers, since LayoutRows indexes them by
    // line.section. Investments and loans count in several sections: 3 incomes and 2 investments
    // make 5 income slots, the last two being the investments.
    return {n(Item::kIncome) + n(Item::kInvestment),
            n(Item::kDirectCost),
            n(Item::kExpense),
            1 + n(Item::kLoan),
            n(Item::kCapitalReceipt) + holdings,
            n(Item::kCapitalExpense),
            n(Item::kCapitalPayment) + holdings,
            taxExists ? 1 : 0,
            1,
            n(Item::kInvestment),
            n(Item::kLoan)};
}

Rows LayoutRows(const Statement::CashFlowStatement &statement,
                const std::array<int, Statement::kSectionCount> &slotCounts, int firstTop, int left,
                int right, int rowHeight)
{
    Rows rows;
    // A null rectangle marks a slot that no line has placed; HitRow and RowDropTarget pass over
    // it.
    for (size_t s = 0; s < rows.slots.size(); ++s)
        rows.slots[s].assign(size_t(std::max(0, slotCounts[s])), QRect());
    rows.lineTop.reserve(statement.lines.size());
    int y = firstTop;
    for (const auto &line : statement.lines) {
        rows.lineTop.push_back(y);
        // A line without a slot still has its entry in lineTop and takes up height, which keeps
        // lineTop parallel to statement.lines.
        if (line.slot >= 0 && line.section >= 0 && line.section < Statement::kSectionCount) {
            auto &slots = rows.slots[size_t(line.section)];
            // The first line of a slot places it; the block's further rows lie inside.
            if (size_t(line.slot) < slots.size() && slots[size_t(line.slot)].isNull())
                slots[size_t(line.slot)] =
                    QRect(left, y, right - left, SlotRows(line.section) * rowHeight);
        }
        y += rowHeight;
        // A blank row follows each total: with rows of 20, a total at 100 puts the next line at
        // 140. After a final total that blank row is part of the height.
        if (line.kind == Statement::LineKind::SectionTotal
            || line.kind == Statement::LineKind::Subtotal)
            y += rowHeight;
    }
    rows.height = y - firstTop;
    return rows;
}

std::optional<std::pair<int, int>> HitRow(const Rows &rows, QPoint point)
{
    for (size_t s = 0; s < rows.slots.size(); ++s) {
        for (size_t r = 0; r < rows.slots[s].size(); ++r) {
            const QRect &rect = rows.slots[s][r];
            if (!rect.isEmpty() && rect.contains(point))
                return std::pair{int(s), int(r)};
        }
    }
    return std::nullopt;
}

bool ResetOutOfRange(Selection &selection, int scenarios, int companies, int years)
{
    // Only upper bounds are tested, so an index of -1 stays valid. One index out of range resets
    // all three.
    if (selection.scenario < scenarios && selection.company < companies && selection.year <= years)
        return false;
    selection.scenario = selection.company = selection.year = 0;
    return true;
}

ItemRef SelectedItem(int focus, int focusRow, const Database::CYear &year)
{
    if (focusRow < 0)
        return {};
    const auto n = [&](int kind) { return year.ItemCount(kind); };
    // Rows of one kind, then of the next kinds in turn.
    const auto chain = [&](std::initializer_list<int> kinds) -> ItemRef {
        int row = focusRow;
        int last = Item::kLoan;
        for (int kind : kinds) {
            // With 3 incomes and 2 investments, row 4 is not below 3, becomes 1, and names
            // investment 1.
            if (row < n(kind))
                return {kind, row};
            row -= n(kind);
            last = kind;
        }
        // The loop has taken off the last kind's count too, so it is added back: row 5 in that
        // example gives investment 2, one past the last.
        return {last, row + n(last)};
    };
    switch (focus) {
    case Statement::kIncomeSection:
        return chain({Item::kIncome, Item::kInvestment});
    case Statement::kDirectCostsSection:
        return {Item::kDirectCost, focusRow};
    case Statement::kExpensesSection:
        return {Item::kExpense, focusRow};
    case Statement::kCapitalExpensesSection:
        return {Item::kCapitalExpense, focusRow};
    case Statement::kInterestSection:
        // The bank has the first row, which is why loans are shifted by one: row 2 is loan 1.
        return focusRow == 0 ? ItemRef{Item::kBank, 0} : ItemRef{Item::kLoan, focusRow - 1};
    case Statement::kCapitalReceiptsSection:
        return chain({Item::kCapitalReceipt, Item::kInvestment, Item::kLoan});
    case Statement::kCapitalPaymentsSection:
        return chain({Item::kCapitalPayment, Item::kInvestment, Item::kLoan});
    case Statement::kTaxSection:
        return {Item::kTax, 0};
    case Statement::kBankSection:
        return {Item::kBank, 0};
    case Statement::kInvestmentsSection:
        return {Item::kInvestment, focusRow};
    case Statement::kLoansSection:
        return {Item::kLoan, focusRow};
    default:
        return {};
    }
}

bool RowDraggable(int section, int row, const Database::CYear &year)
{
    int kind = -1;
    switch (section) {
    case Statement::kInterestSection:
    case Statement::kTaxSection:
    case Statement::kBankSection:
        return false;
    // This section and the two below name their own kind directly, because SelectedItem would
    // resolve their later rows to investments or loans. With 3 incomes, row 3 then fails the row
    // test at the end.
    case Statement::kIncomeSection:
        kind = Item::kIncome;
        break;
    case Statement::kCapitalReceiptsSection:
        kind = Item::kCapitalReceipt;
        break;
    case Statement::kCapitalPaymentsSection:
        kind = Item::kCapitalPayment;
        break;
    default:
        kind = SelectedItem(section, row, year).kind;
        break;
    }
    // Only the section's own items move; the investments and loans shown there do not.
    return kind >= 0 && row < year.ItemCount(kind) && year.ItemCount(kind) > 1;
}

bool DragStarts(QPoint press, QPoint now)
{
    return std::abs((now.x() - press.x()) + (now.y() - press.y())) >= 5;
}

// Searches from the right for the nearest tab that starts left of the label: with left edges 10,
// 60 and 110, a label at 70 gives the tab at 60. The result is optional because -1 can be a real
// tab index.
std::optional<int> TabDropTarget(const std::vector<Tab> &tabs, int labelLeft)
{
    for (auto it = tabs.rbegin(); it != tabs.rend(); ++it) {
        if (it->rect.left() < labelLeft)
            return it->index;
    }
    return std::nullopt;
}

int RowDropTarget(const std::vector<QRect> &slots, int sameKind, int labelTop)
{
    // The section's own items fill its first sameKind slots, so the search never ends on an
    // investment or loan listed after them. The result -1 stands for a place before the first
    // item.
    for (int i = std::min(sameKind, int(slots.size())) - 1; i >= 0; --i) {
        const QRect &rect = slots[size_t(i)];
        if (!rect.isEmpty() && rect.top() < labelTop)
            return i;
    }
    return -1;
}

std::optional<int> IndexAfterMove(int dragged, int target)
{
    // target is the item to land behind; landing behind itself or behind its predecessor changes
    // nothing.
    if (target == dragged || target == dragged - 1)
        return std::nullopt;
    // Moving up, the item lands just after target: from 3 behind 0 gives 1, and behind -1 gives 0.
    // Moving down, taking it out shifts target up by one, so from 1 behind 3 gives 3.
    return target < dragged ? target + 1 : target;
}

int WheelScroll(int position, int delta, int wheelLines, int rowHeight, int maximum)
{
    if ((delta > 0 && position <= 0) || (delta < 0 && position >= maximum))
        return position;
    // A wheel notch is 120 and positive when turned away from the user, hence the minus: delta
    // -240 with 3 lines and rows of 20 adds 120 pixels.
    const int moved = position - (delta / 120) * wheelLines * rowHeight;
    // std::clamp needs its upper bound to be no less than the lower, so a negative maximum counts
    // as 0.
    return std::clamp(moved, 0, std::max(0, maximum));
}

QString LastModifiedText(int64_t time)
{
    QString text = QCoreApplication::translate("View", "Last Modified: ");
    // Without a time the label stands alone, as it does when the conversion to local time fails.
    if (time <= 0)
        return text;
    const std::time_t t = std::time_t(time);
    std::tm local{};
#ifdef _WIN32
    if (localtime_s(&local, &t) != 0)
        return text;
#else
    if (!localtime_r(&t, &local))
        return text;
#endif
    // strftime would follow the user's locale, which Qt switches on; the label is English.
    static const char *const kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // Midnight and noon both read 12, while 13 reads 1.
    const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    // Hour, minute and day are padded to two digits, as in "03:05PM Mon, 07 March, 2022". tm_year
    // counts from 1900.
    return text
        + QStringLiteral("%1:%2%3 %4, %5 %6, %7")
              .arg(hour12, 2, 10, QLatin1Char('0'))
              .arg(local.tm_min, 2, 10, QLatin1Char('0'))
              .arg(QLatin1String(local.tm_hour < 12 ? "AM" : "PM"))
              .arg(QLatin1String(kDays[std::clamp(local.tm_wday, 0, 6)]))
              .arg(local.tm_mday, 2, 10, QLatin1Char('0'))
              .arg(QLatin1String(Database::kMonthNames[size_t(std::clamp(local.tm_mon, 0, 11))]))
              .arg(local.tm_year + 1900);
}

} // namespace View

// The texts of a comparison's cells and of its coverage.
#include "comparison.h"

#include "model/months.h"
#include "statement/format.h"

namespace Compare {

std::u16string LabelOf(const ComparedLine &line)
{
    switch (line.status) {
    case LineStatus::Added:
        return line.line.label + u" (added)";
    case LineStatus::Removed:
        return line.line.label + u" (removed)";
    case LineStatus::Matched:
        break;
    }
    return line.line.label;
}

std::string DifferenceText(const Cell &cell, bool cents, bool brackets)
{
    // Tested first, so that a cell without a counterpart reads "n/a" and not "0", which means
    // equal figures.
    if (!cell.HasDifference())
        return "n/a";
    if (cell.difference == 0)
        return "0";
    std::string text = Statement::FormatAmount(cell.difference, cents, brackets);
    // Drops any padding after the figure, so the text ends with the amount itself.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    // A difference always shows its direction, even where brackets mark the negative ones.
    return cell.difference > 0 ? "+" + text : text;
}

std::string PercentText(const Cell &cell)
{
    if (!cell.HasDifference() || !cell.percent)
        return {};
    // The percentage is held in hundredths, so it can be formatted like cents: 1250 stands for
    // 12.50 and becomes "+12.50%". A negative value brings its own sign.
    std::string text = Statement::FormatAmount(*cell.percent, true, false);
    // Set outright so that zero does not depend on how FormatAmount shows it.
    if (*cell.percent == 0)
        text = "0.00";
    return (*cell.percent > 0 ? "+" : "") + text + "%";
}

std::string CoverageText(const Comparison &comparison)
{
    if (!comparison.HasCommonMonth())
        return "The workbooks have no month in common.";
    // An empty text means full coverage: there is nothing to tell the reader.
    if (comparison.MissingMonths() == 0)
        return {};
    std::string months;
    for (int i = 0; i < comparison.monthCount; ++i) {
        // Months wrap past December and are listed in the order of the year: with startMonth 6, i
        // = 7 gives month 1.
        const int m = (comparison.startMonth + i) % 12;
        if (comparison.common[size_t(m)])
            continue;
        months +=
            (months.empty() ? "" : ", ") + std::string(Database::kMonthAbbreviations[size_t(m)]);
    }
    return "The baseline has no figures for " + months
        + "; those months are not compared and the totals cover the other months.";
}

} // namespace Compare

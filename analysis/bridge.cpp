/*
 * Splits the difference between two workbooks' closing bank balances into bars that add up to it.
 * BuildBridge compares the statements, settles which months count, then starts from the opening
 * balance's difference and adds each row with the sign EffectOf gives it. Whatever is left between
 * that running sum and the closing difference becomes the last bar.
 */
#include "bridge.h"

#include "balances.h"
#include "model/money.h"
#include "model/workbook.h"

namespace Analysis {

namespace {

using Compare::ComparedLine;
using Statement::LineKind;

// How a row of a section moves the bank balance: the sign its section total is taken with.
int EffectOf(const Statement::StatementLine &line)
{
    // Totals are left out because they would count their rows a second time.
    if (line.kind != LineKind::ItemRow)
        return 0;
    switch (line.section) {
    case Statement::kIncomeSection:
    case Statement::kCapitalReceiptsSection:
    case Statement::kTaxSection: // its rows carry their own signs
        return 1;
    case Statement::kDirectCostsSection:
    case Statement::kExpensesSection:
    case Statement::kInterestSection:
    case Statement::kCapitalExpensesSection:
    case Statement::kCapitalPaymentsSection:
        return -1;
    // The opening balance has a bar of its own, so of the bank rows only the adjustments are
    // added.
    case Statement::kBankSection:
        return line.label == u"Adjustments" ? 1 : 0;
    default:
        return 0;
    }
}

const ComparedLine *BankLine(const Compare::Comparison &comparison, LineKind kind,
                             std::u16string_view label)
{
    for (const ComparedLine &line : comparison.lines) {
        if (line.line.section == Statement::kBankSection && line.line.kind == kind
            && line.line.label == label)
            return &line;
    }
    return nullptr;
}

} // namespace

Bridge BuildBridge(const Database::CPERT &current, const Database::CPERT &baseline,
                   const Compare::Selection &selection, std::optional<int> month)
{
    const Compare::Comparison comparison = Compare::CompareStatements(current, baseline, selection);
    const Database::CCompany *company = FindCompany(current, selection.scenario, selection.company);
    // Neither the company nor the year is tested for null, so the selection must name ones that
    // the current workbook holds.
    const Database::CYear &year = *company->years.At(selection.year);

    // The year's months up to the chosen one, in year order.
    std::vector<size_t> months;
    // Positions can run past 11 into the next calendar year: 3 to 14 gives months 3 to 11, then 0
    // to 2.
    for (int p = year.FirstPosition(); p <= year.LastPosition(); ++p) {
        months.push_back(size_t(p % 12));
        if (month && p % 12 == *month)
            break;
    }
    // A month outside the year never stops the loop above, so the last month collected differs
    // from it.
    if (month && (*month < 0 || *month > 11 || int(months.back()) != *month))
        throw Compare::CompareError("the year has no month " + std::to_string(*month), false);
    Bridge bridge;
    const int lastPosition = year.FirstPosition() + int(months.size()) - 1;
    bridge.month = {year.CalendarYearOf(lastPosition), lastPosition % 12};
    for (size_t m : months) {
        if (!comparison.common[m])
            throw Compare::CompareError("the baseline does not hold every month up to "
                                            + Statement::CalendarMonthText(bridge.month),
                                        true);
    }

    const ComparedLine *opening = BankLine(comparison, LineKind::ItemRow, u"Opening Balance");
    const ComparedLine *closing =
        BankLine(comparison, LineKind::SectionTotal, u"Closing Bank Balance");
    bridge.total = closing ? closing->months[months.back()].difference : 0;
    // Only the first month's opening difference is taken; later openings already contain the rows
    // added below.
    int64_t carried = opening ? opening->months[months.front()].difference : 0;
    bridge.bars.push_back({kOpeningLabel, -1, carried});
    for (const ComparedLine &line : comparison.lines) {
        const int effect = EffectOf(line.line);
        if (effect == 0)
            continue;
        int64_t amount = 0;
        // An expense that is 200 higher in each of two months adds -400.
        for (size_t m : months)
            amount = Money::WrapAdd(amount, Money::WrapSigned(effect, line.months[m].difference));
        if (amount == 0)
            continue;
        bridge.bars.push_back({Compare::LabelOf(line), line.line.section, amount});
        carried = Money::WrapAdd(carried, amount);
    }
    // If total is -500, the opening 100 and the rows -580, carried is -480 and this bar is -20. It
    // is added even when it is zero.
    bridge.bars.push_back({kResidualLabel, -1, Money::WrapSub(bridge.total, carried)});
    return bridge;
}

} // namespace Analysis

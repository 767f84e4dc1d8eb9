/*
 * Changes one lever of a company and shows what that does to its bank balances. LeverTrial does so
 * on a small private copy: the constructor validates the request, builds the copy and records the
 * original figures, and Try sets a value, recalculates and reads the balances. Switch restores the
 * figures before it records another lever's. ApplyLever uses the same helpers to write a value
 * straight into the given workbook, without recalculating.
 */
#include "lever.h"

#include <algorithm>
#include <cassert>

#include "balances.h"
#include "model/citem.h"
#include "model/kinds.h"
#include "model/money.h"
#include "model/workbook.h"

namespace Analysis {

namespace {

using Item::CItem;

// FindCompany accepts -1 for a consolidated scenario or company, so negative numbers are refused
// before it is called. A company without years is refused too, because CheckLever reads the first
// year.
Database::CCompany &OrdinaryCompany(Database::CPERT &root, int scenario, int company)
{
    if (scenario < 0 || company < 0)
        throw AnalysisError("a consolidated scenario or company has no figures of its own: "
                            "choose an ordinary one");
    auto *found = const_cast<Database::CCompany *>(FindCompany(root, scenario, company));
    if (!found)
        throw AnalysisError("no scenario " + std::to_string(scenario) + ", company "
                            + std::to_string(company));
    if (found->years.Empty())
        throw AnalysisError("the company has no years");
    return *found;
}

// The index is checked against the first year only, which relies on every year listing the same
// items. The kind is checked first since it selects the list to count. Income and receipt levers
// ignore both fields.
void CheckLever(const Database::CCompany &company, const Lever &lever)
{
    if (lever.type != Lever::Type::Item)
        return;
    if (lever.kind < Item::kIncome || lever.kind > Item::kCapitalPayment)
        throw AnalysisError("an item lever is an ordinary item, of kind 0 to 6");
    if (lever.index < 0 || lever.index >= company.years.At(0)->ItemCount(lever.kind))
        throw AnalysisError("no item " + std::to_string(lever.index) + " of kind "
                            + std::to_string(lever.kind));
}

// The year and calendar month holding month; raises when the company has none.
std::pair<Database::CYear *, size_t> YearOf(Database::CCompany &company, CalendarMonth month)
{
    for (Database::CYear *year : company.years) {
        for (int p = year->FirstPosition(); p <= year->LastPosition(); ++p) {
            if (year->CalendarYearOf(p) == month.year && p % 12 == month.month)
                return {year, size_t(month.month)};
        }
    }
    throw AnalysisError("the company has no month " + Statement::CalendarMonthText(month));
}

// Adds the receipt item to every year of the workbook; returns its index.
int AddReceipt(Database::CPERT &root)
{
    if (root.AddItem(kReceiptName, Item::kCapitalReceipt) != 0)
        throw AnalysisError("the capital receipt could not be added");
    // Counts on the new item being the last of its kind.
    return root.ItemCount(Item::kCapitalReceipt) - 1;
}

int64_t Magnitude(int64_t figure)
{
    // Plain negation of the lowest int64 would overflow.
    return figure < 0 ? Money::SaturateNeg(figure) : figure;
}

CItem *ReceiptIn(Database::CYear &year, int index)
{
    return Item::ItemCast<CItem>(year.items[Item::kCapitalReceipt].At(index));
}

} // namespace

int64_t MovedFigure(int64_t figure, int64_t percent)
{
    // A figure of 5 moved by 1000 (+10 %) gives 5 * 11000 = 55000; adding 5000 and dividing by
    // 10000 gives 6. For -5 the half is subtracted and the result is -6. A percent of -10000 makes
    // every figure 0.
    const int64_t product = Money::SaturateMul(figure, Money::SaturateAdd(10000, percent));
    // A product stopped at a limit is returned undivided, as adding the half could overflow.
    if (product == Money::kMax || product == Money::kMin)
        return product;
    const int64_t half = product < 0 ? -5000 : 5000;
    return (product + half) / 10000;
}

// The originals of one item of one year, and the months the lever moves.
struct LeverFigures
{
    // Points at the live item, while the two arrays below are copies taken before any change. The
    // item must outlive this record.
    CItem *item = nullptr;
    Item::MonthArray expected{};
    Item::MonthArray percentage{};
    // Indexed by calendar month, 0 to 11; a month the year does not cover stays false.
    std::array<bool, 12> moved{};

    // Entered amounts move; so do the percentages of income and of last year's actuals. A
    // percentage of the item's own last forecast already follows last year's change.
    static bool Entered(const CItem &item, size_t m)
    {
        return item.basis[m] == Item::kBasisEntered;
    }
    static bool Scaled(const CItem &item, size_t m)
    {
        return item.basis[m] == Item::kBasisIncome || item.basis[m] == Item::kBasisPreviousActual;
    }
    // Starts from the recorded originals each time, so trials do not build on each other: 1000 and
    // then 2000 leaves the figures 20 % up, not 32 %. It is const because it writes only through
    // the item pointer.
    void Set(int64_t percent) const
    {
        for (size_t m = 0; m < 12; ++m) {
            if (!moved[m])
                continue;
            if (Entered(*item, m))
                item->expected[m] = MovedFigure(expected[m], percent);
            else if (Scaled(*item, m))
                item->percentage[m] = MovedFigure(percentage[m], percent);
        }
    }
    // A zero stays zero under any percentage, so zero figures do not count as movable.
    bool MovesAnything() const
    {
        for (size_t m = 0; m < 12; ++m) {
            if (moved[m]
                && ((Entered(*item, m) && expected[m] != 0)
                    || (Scaled(*item, m) && percentage[m] != 0)))
                return true;
        }
        return false;
    }
};

namespace {

template<class Figures>
std::vector<Figures> CollectFigures(Database::CCompany &company, const Lever &lever,
                                    std::optional<CalendarMonth> from)
{
    std::vector<Figures> all;
    for (Database::CYear *year : company.years) {
        auto &list = year->items[size_t(lever.kind)];
        const int first = lever.type == Lever::Type::Income ? 0 : lever.index;
        // An empty income list gives a last index of -1 and the loop does not run.
        const int last = lever.type == Lever::Type::Income ? list.Count() - 1 : lever.index;
        for (int i = first; i <= last; ++i) {
            auto *item = Item::ItemCast<CItem>(list.At(i));
            if (!item || item->IsHidden())
                continue; // a hidden item adds nothing to the forecast
            Figures figures;
            figures.item = item;
            figures.expected = item->expected;
            figures.percentage = item->percentage;
            for (int p = year->FirstPosition(); p <= year->LastPosition(); ++p) {
                const CalendarMonth month{year->CalendarYearOf(p), p % 12};
                // Without a starting month every month of the year moves; with one, that month
                // itself moves too.
                figures.moved[size_t(p % 12)] = !from || !Before(month, *from);
            }
            all.push_back(figures);
        }
    }
    return all;
}

} // namespace

LeverTrial::LeverTrial(const Database::CPERT &root, int scenario, int company, const Lever &lever,
                       std::optional<CalendarMonth> from)
{
    {
        // Checked on the caller's workbook, before the copy is paid for.
        auto &original = OrdinaryCompany(const_cast<Database::CPERT &>(root), scenario, company);
        CheckLever(original, lever);
    }
    m_from = from;
    m_copy = CompanyWorkbook(root, scenario, company);
    if (!m_copy)
        throw AnalysisError("the workbook lacks a consolidated company of the company");
    // CompanyWorkbook places the company at scenario 0, company 0, whatever its numbers were in
    // the caller's workbook.
    m_company = &OrdinaryCompany(*m_copy, 0, 0);
    if (lever.type == Lever::Type::Receipt) {
        // Finding the month comes before adding the item, so a month the company lacks raises
        // before anything is added.
        const auto [year, m] = YearOf(*m_company, lever.month);
        const int index = AddReceipt(*m_copy);
        m_receipt = ReceiptIn(*year, index);
        m_receiptMonth = m;
        m_movesAnything = m_receipt != nullptr;
    } else {
        Lever scope = lever;
        // An income lever's own kind is not used, so it is set here to pick the right list.
        if (lever.type == Lever::Type::Income)
            scope.kind = Item::kIncome;
        m_figures = CollectFigures<LeverFigures>(*m_company, scope, from);
        m_movesAnything = std::any_of(m_figures.begin(), m_figures.end(),
                                      [](const LeverFigures &f) { return f.MovesAnything(); });
    }
    m_copy->MarkChanged();
    // Gives the balances before any trial value, which GoalSeek and FindSensitivity read as their
    // base.
    m_copy->RecalculateChanges(1);
    m_balances = CompanyBalances(*m_copy, *m_company);

    // Measured once, before any trial; Try and Switch do not update it. GoalSeek multiplies it by
    // 1000 for the range of a receipt.
    for (const Database::CYear *year : m_company->years) {
        for (int kind = Item::kIncome; kind <= Item::kCapitalPayment; ++kind) {
            for (const Item::CBaseItem *base : year->items[size_t(kind)]) {
                const auto *item = Item::ItemCast<CItem>(base);
                if (!item || item->IsHidden())
                    continue;
                for (int64_t figure : item->expected)
                    m_largest = std::max(m_largest, Magnitude(figure));
            }
        }
    }
    for (const MonthBalance &balance : m_balances)
        m_largest = std::max(m_largest, Magnitude(balance.closing));
}

// Defined here because the header only declares LeverFigures and CPERT, and destroying the members
// needs their full definitions.
LeverTrial::~LeverTrial() = default;

void LeverTrial::Switch(const Lever &lever)
{
    assert(lever.type != Lever::Type::Receipt && !m_receipt);
    // Raises before any figure is touched, so a rejected lever leaves the current one in place.
    CheckLever(*m_company, lever);
    // Has to come before CollectFigures, which would otherwise record the last trial's figures as
    // the originals. Balances() keeps the old lever's result until the next Try.
    for (const LeverFigures &figures : m_figures)
        figures.Set(0); // exactly the original figures
    Lever scope = lever;
    if (lever.type == Lever::Type::Income)
        scope.kind = Item::kIncome;
    m_figures = CollectFigures<LeverFigures>(*m_company, scope, m_from);
    m_movesAnything = std::any_of(m_figures.begin(), m_figures.end(),
                                  [](const LeverFigures &f) { return f.MovesAnything(); });
}

// The reference returned is to m_balances, which the next Try overwrites; copy it to compare two
// trials. Either the receipt or m_figures is in use, never both, so only one of the two steps
// below has an effect.
const std::vector<MonthBalance> &LeverTrial::Try(int64_t value)
{
    if (m_receipt)
        m_receipt->expected[m_receiptMonth] = value;
    for (const LeverFigures &figures : m_figures)
        figures.Set(value);
    m_copy->MarkChanged(*m_company);
    m_copy->RecalculateChanges(1); // one company: no thread would pay for itself
    m_balances = CompanyBalances(*m_copy, *m_company);
    return m_balances;
}

// Takes the figures as they stand now, so applying a percentage lever twice compounds: 100 at +10
// % becomes 110, then 121. A receipt lever adds another item on each call.
void ApplyLever(Database::CPERT &root, int scenario, int company, const Lever &lever,
                std::optional<CalendarMonth> from, int64_t value)
{
    Database::CCompany &target = OrdinaryCompany(root, scenario, company);
    CheckLever(target, lever);
    if (lever.type == Lever::Type::Receipt) {
        const auto [year, m] = YearOf(target, lever.month);
        const int index = AddReceipt(root);
        if (CItem *receipt = ReceiptIn(*year, index))
            receipt->expected[m] = value;
        // The new item is in every year of the workbook, so the whole of it is marked; a
        // percentage lever below marks only its company.
        root.MarkChanged();
        return;
    }
    Lever scope = lever;
    if (lever.type == Lever::Type::Income)
        scope.kind = Item::kIncome;
    for (const LeverFigures &figures : CollectFigures<LeverFigures>(target, scope, from))
        figures.Set(value);
    root.MarkChanged(target);
}

} // namespace Analysis

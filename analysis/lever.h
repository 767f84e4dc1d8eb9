#pragma once

// What an analysis may move: one ordinary item or the whole income section by a uniform
// percentage from a month on, or a one-off capital receipt in one month.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "statement/lowestbalance.h"

namespace Database {
class CCompany;
class CPERT;
} // namespace Database

namespace Item {
class CItem;
} // namespace Item

namespace Analysis {

using Statement::CalendarMonth;
using Statement::MonthBalance;

struct LeverFigures; // the originals of one item of one year

/** A request the workbook cannot answer (an absent company, item or month); what() says why. */
class AnalysisError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct Lever
{
    enum class Type {
        Item, // one ordinary item (kinds 0..6), by percent
        Income, // every income item, by percent
        Receipt, // a new capital receipt in one month, in cents
    };
    Type type = Type::Item;
    int kind = 0;
    int index = 0;
    CalendarMonth month; // the receipt's month

    bool InPercent() const { return type != Type::Receipt; }
};

/** The name of the capital receipt a receipt lever adds. */
inline constexpr const char16_t *kReceiptName = u"Goal Seek Receipt";

/**
 * A figure moved by percent hundredths of a percent (1234 = +12.34 %), rounded half away from
 * zero to the cent (or the hundredth of a percent); stops at the int64 limits.
 */
int64_t MovedFigure(int64_t figure, int64_t percent);

/**
 * A working copy of a workbook in which one company's lever is set to trial values, each
 * answered by the workbook's incremental recalculation with the figures a whole one gives.
 * Values are hundredths of a percent of the item's figures from the month `from` on, or the
 * receipt in cents.
 */
class LeverTrial
{
public:
    /** Raises AnalysisError when the company is not an ordinary one of tab view 0 or the
     *  lever names no item of it or the receipt's month is none of its months. */
    LeverTrial(const Database::CPERT &root, int scenario, int company, const Lever &lever,
               std::optional<CalendarMonth> from);
    ~LeverTrial();

    /**
     * Puts the figures of the lever back and takes another item or income lever in its place
     * (not the receipt), for the next Try.
     */
    void Switch(const Lever &lever);
    /** The closing balances with the lever at value. */
    const std::vector<MonthBalance> &Try(int64_t value);
    /** The balances of the value last tried. */
    const std::vector<MonthBalance> &Balances() const { return m_balances; }
    /** False when the lever moves no figure: nothing it does changes the forecast. */
    bool MovesAnything() const { return m_movesAnything; }
    /** The largest absolute monthly figure of the company's items and closing balances. */
    int64_t LargestMonthlyFigure() const { return m_largest; }

private:
    std::unique_ptr<Database::CPERT> m_copy;
    Database::CCompany *m_company = nullptr;
    std::vector<LeverFigures> m_figures;
    std::optional<CalendarMonth> m_from;
    Item::CItem *m_receipt = nullptr;
    size_t m_receiptMonth = 0;
    bool m_movesAnything = false;
    int64_t m_largest = 0;
    std::vector<MonthBalance> m_balances;
};

/**
 * Sets lever at value in the workbook itself (the receipt lever adds its item to every year of
 * the workbook, as Add Item does, and fills the one month). The workbook is marked changed;
 * nothing is recalculated. Raises AnalysisError as LeverTrial does.
 */
void ApplyLever(Database::CPERT &root, int scenario, int company, const Lever &lever,
                std::optional<CalendarMonth> from, int64_t value);

/** Whether month a comes before month b. */
inline bool Before(CalendarMonth a, CalendarMonth b)
{
    return a.year != b.year ? a.year < b.year : a.month < b.month;
}

} // namespace Analysis

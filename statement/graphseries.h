#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "statement/statement.h"

namespace Database {
class CCompany;
class CPERT;
} // namespace Database

namespace Statement {

/** The sixteen lines of the Graphs page, in legend order. */
enum GraphLine : int {
    kGraphIncome = 0,
    kGraphDirectCosts = 1,
    kGraphGrossSurplus = 2,
    kGraphExpenses = 3,
    kGraphNetBeforeInterest = 4,
    kGraphInterest = 5,
    kGraphNetSurplus = 6,
    kGraphCapitalReceipts = 7,
    kGraphCapitalExpenses = 8,
    kGraphCapitalPayments = 9,
    kGraphNetMovementBeforeTax = 10,
    kGraphTax = 11,
    kGraphNetCashMovement = 12,
    kGraphBank = 13,
    kGraphInvestments = 14,
    kGraphLoans = 15,
};
inline constexpr int kGraphLineCount = 16;

using GraphFlags = std::array<bool, kGraphLineCount>;

/**
 * The sixteen lines month by month across every year of one company, with what the time axis
 * needs. Point j is calendar month (firstMonth + j) mod 12.
 */
struct GraphSeries
{
    std::array<std::vector<int64_t>, kGraphLineCount> lines; // each PointCount() long
    /** Month index of the first point (the first year's start month) and of the last
     * division. A single point still gets one division, so the axis never has zero length. */
    int firstMonth = 0;
    int lastMonth = 0;
    /** Added to (month index div 12) to give the year of a label. */
    int64_t yearBase = 0;
    std::optional<std::u16string> taxName;

    int PointCount() const { return int(lines[0].size()); }
    /** Number of divisions of the time axis (C). */
    int Divisions() const { return lastMonth - firstMonth; }
};

/**
 * The series of a company's recalculated years: each line sums, month by month, the item
 * arrays of the corresponding statement line (hidden items left out, the bank used even when
 * hidden). Without a tax lines 10 and 11 are zero and line 12 equals line 10.
 */
GraphSeries BuildGraphSeries(const Database::CCompany &company, const StatementOptions &options,
                             bool offsetYear);

/**
 * The series of scenario and company of tab view 0 (-1: the consolidated ones), with the tax
 * taken as the statement takes it. An absent scenario or company gives an empty series.
 */
GraphSeries BuildGraphSeries(const Database::CPERT &root, int scenario, int company,
                             bool offsetYear);

/** The legend's labels; entries 10 and 11 are empty (absent) without a tax. */
std::array<std::u16string, kGraphLineCount>
GraphLegendLabels(const std::optional<std::u16string> &taxName);

/** The lines drawn: the shown ones, less lines 10 and 11 when there is no tax (no entry). */
GraphFlags PlottedLines(const GraphSeries &series, const GraphFlags &shown);

/** The value axis: whole steps of a power of ten above and below zero. */
struct GraphScale
{
    int64_t max = 0; // step x stepsAbove, held at the int64 limit when that overflows
    int64_t min = 0; // -step x stepsBelow, likewise
    int64_t step = 1;
    int stepsAbove = 0;
    int stepsBelow = 0;

    int Steps() const { return stepsAbove + stepsBelow; }
    /** The value of grid position i, 0 at the bottom. */
    int64_t TickValue(int i) const;
};

/**
 * The scale around the largest and smallest values (both taken with zero included): an empty
 * range becomes 0..100 cents; the step is the power of ten below the smallest power of ten
 * that reaches the larger magnitude, and at least one cent.
 */
GraphScale MakeGraphScale(int64_t largest, int64_t smallest);

/** The scale of the shown lines of a series. */
GraphScale MakeGraphScale(const GraphSeries &series, const GraphFlags &shown);

/**
 * The label interval G: the smallest G from 1 to divisions for which width x G / divisions is
 * at least 1.5 label widths; divisions itself when none is; 0 without divisions.
 */
int TimeLabelInterval(int divisions, int width, int labelWidth);

/** The first labelled division: ceil(G / 3) when the scale goes below zero, else 0. */
int FirstLabelledDivision(int interval, bool belowZero);

/** The label of division i: "Jan 99" (month abbreviation and two-digit year). */
std::string TimeLabel(const GraphSeries &series, int division);

/** The longest label the time axis uses when measuring the interval. */
inline constexpr const char *kTimeLabelSample = "Nov 99";

} // namespace Statement

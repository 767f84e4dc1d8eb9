#pragma once

#include "import/matching.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Database {
class CPERT;
} // namespace Database

namespace Import {

/** How the figures of the export are meant: the importer's two tax buttons. */
enum class TaxChoice : int { Inclusive = 0, Exclusive = 1 };

/** What a confirmed importer hands to the posting. */
struct ImportOutcome
{
    std::u16string path;
    std::u16string package; // as shown in the format list
    TaxChoice taxChoice = TaxChoice::Exclusive;
    int year = 0; // index of the company's year
    int monthPosition = 0; // 0 = the year's first month
    std::vector<FlowmereLedger> items; // with the amounts matched to them
    std::vector<Matching> matchings;
};

/**
 * Adds an imported amount (ten-thousandths) to a figure in cents. When the workbook and the
 * import agree on tax the amount is cut to cents; otherwise it is divided by (or multiplied
 * by) 1 + rate, rate in hundredths of a percent, and truncated.
 */
void AddImportedAmount(int64_t &target, bool modelExclusive, int64_t rate, int64_t amount,
                       bool importExclusive);

/** Shown before an item hidden in the forecast receives an amount; the item is then unhidden. */
using HiddenItemWarning = std::function<void(const std::u16string &message)>;

/**
 * Posts a confirmed import into month outcome.monthPosition of year outcome.year of company
 * `company` in every scenario of tab view 0: the company's import settings and matchings are
 * written back in scenario 0, the month is cleared and receives the items' amounts, the
 * workbook is recalculated and the tax summary and bank account are adjusted so that the
 * month's tax and cash follow the import. Entries whose item is gone are skipped.
 * Returns 1, changing nothing, when the company, year or month does not exist in scenario 0;
 * kPostingBeyondLimit when a posted figure would pass the amount a data file keeps exactly
 * (Archive::kMoneyLimitMessage), the workbook then left part posted: post into a copy.
 */
inline constexpr int kPostingBeyondLimit = 2;
int ImportIntoMonth(Database::CPERT &root, int company, const ImportOutcome &outcome,
                    const HiddenItemWarning &warn);

/**
 * Where the first bank account's adjustment of the posted month comes from, in one scenario
 * (cents): the bank ledgers' amounts, less the cash that the posted items, the tax and the
 * investments and loans move in the month.
 */
struct BankAdjustmentParts
{
    int scenario = 0; // ordinary scenario index
    std::u16string scenarioName;
    int64_t fromLedgers = 0;
    int64_t items = 0;
    int64_t tax = 0;
    int64_t loans = 0;
    /** fromLedgers - items - tax - loans: the adjustment the posting leaves. */
    int64_t Adjustment() const;
};

/** ImportIntoMonth, also telling where each scenario's bank adjustment comes from. */
int ImportIntoMonth(Database::CPERT &root, int company, const ImportOutcome &outcome,
                    const HiddenItemWarning &warn, std::vector<BankAdjustmentParts> *parts);

} // namespace Import

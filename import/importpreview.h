#pragma once

#include "import/importsession.h"
#include "import/posting.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Database {
class CPERT;
} // namespace Database

namespace Import {

/** One figure of the posted month that the posting changes, in one scenario. */
struct PreviewLine
{
    int scenario = 0; // ordinary scenario index
    std::u16string scenarioName;
    int kind = 0;
    int index = 0;
    std::u16string itemName;
    /** The figure's name: the item kind for an ordinary item, else "Adjustment", "Advance", ... */
    std::u16string field;
    int64_t current = 0; // cents
    int64_t posted = 0; // cents
    int64_t Difference() const;
};

/**
 * The report's own net total against what the posting takes from it, in ten-thousandths as
 * the report gives them. What is not posted is broken down by why.
 */
struct PreviewCheck
{
    int64_t reportNet = 0; // every ledger of the report
    int64_t posted = 0; // ledgers whose amounts reach an item
    int64_t unmatched = 0;
    int64_t ignored = 0;
    int64_t missingItem = 0; // matched to an item that is no longer in the forecast
    int64_t otherIncome = 0; // matched to Other Income, which an import does not post
    int64_t Difference() const;
};

/** What a confirmed import would do to the workbook, worked out on a copy of it. */
struct ImportPreview
{
    std::u16string companyName;
    int32_t yearNumber = 0;
    int monthPosition = 0;
    int calendarMonth = 0; // 0 = January
    std::vector<PreviewLine> lines; // scenario by scenario, kind by kind, item by item
    std::vector<ImportLedger> unmatched; // non-zero ledgers without a matching
    std::vector<Matching> missingItems; // matchings of loaded ledgers whose item is gone
    std::vector<std::u16string> unhidden; // the hidden-item warnings the posting would give
    std::vector<BankAdjustmentParts> bank; // per scenario, where its bank adjustment comes from
    PreviewCheck check;
};

/**
 * The preview of posting the session's month into company `company`: the session's outcome is
 * posted into a copy of root, and every figure of the month that comes out different is listed
 * with its value now and after. root is not changed. Returns nothing when the posting would
 * refuse (no month chosen, or the company or year is gone).
 */
std::optional<ImportPreview> PreviewImport(const Database::CPERT &root, int company,
                                           const ImportSession &session);

/** Cents as the preview shows them: "-1,234.56". */
std::u16string PreviewCents(int64_t cents);
/** Ten-thousandths of the report as the preview shows them: two decimals, four when needed. */
std::u16string PreviewLedgerAmount(int64_t amount);

/** A deep copy of a workbook, through its stored form (derived figures are not copied). */
std::unique_ptr<Database::CPERT> CopyWorkbook(const Database::CPERT &root);

} // namespace Import

#pragma once

#include "model/cpert.h"
#include "model/edit/editcommands.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The workbook side of the Edit Item dialog: what it shows of an item, how a save writes it
// back, the copies, the percentage conversion and the walk from item to item. The dialog only
// reads and shows the fields; everything that decides a figure is here.
namespace Edit {

/** An item of a year by kind and index; kind -1 when there is none. */
struct ItemRef
{
    int kind = -1;
    int index = -1;
    bool operator==(const ItemRef &) const = default;
};

/** Where the editor stands: a year of tab view 0 (real scenario and company) and an item. */
struct ItemPlace
{
    int scenario = 0;
    int company = 0;
    int year = 0;
    ItemRef item;
};

/**
 * The editor's fields in hundredths (cents, or hundredths of a percent for rates). rows[r][m]
 * is row r's figure for calendar month m. For the ordinary kinds row 0 holds the amounts (or
 * percentages, by month) and row 3 is a reserve that the percentage toggle exchanges with row 0
 * when the month has no income.
 */
struct ItemFields
{
    std::u16string name;
    bool hidden = false;
    int taxCode = -1; // the item's code for the workbook's tax; -1 none
    int64_t opening = 0;
    std::array<std::array<int64_t, 12>, 4> rows{};
    std::array<bool, 12> percent{};
    // How each percentage month is worked out, as loaded; 0 for one made here (of income).
    std::array<int32_t, 12> basis{};
};

/** The kinds the item type choice offers for an ordinary item, in its order. */
inline constexpr std::array<int, 6> kOrdinaryKinds = {0, 1, 2, 4, 5, 6};
bool IsOrdinaryKind(int kind);
/** Kinds whose months can be percentages of income (the "%" boxes). */
bool HasPercentages(int kind);

/** The year of tab view 0 at the place; null when any index is out of range. */
const Database::CYear *YearAt(const Database::CPERT &root, const ItemPlace &place);
Database::CYear *YearAt(Database::CPERT &root, const ItemPlace &place);

/** The calendar months of the year in year order. */
std::vector<int> YearMonths(const Database::CYear &year);

/**
 * The items in the editor's order: kinds 0, 1, 2, 4, 5, 6, 7, 8, 9, 10, items by index, empty
 * kinds skipped. Nothing when the item is the first (last).
 */
std::optional<ItemRef> NextItem(const Database::CYear &year, ItemRef item);
std::optional<ItemRef> PreviousItem(const Database::CYear &year, ItemRef item);
/**
 * What to show once item was deleted: the same index when it still exists, else the kind's
 * last item, else the first item of the next non-empty kind, else the last of the nearest one
 * before; kind -1 when the year has no items left.
 */
ItemRef ItemAfterDelete(const Database::CYear &year, ItemRef item);

/** The item at the place as the editor shows it; a kind without fields gives empty fields. */
ItemFields LoadItemFields(const Database::CPERT &root, const ItemPlace &place);

/**
 * Copy Prev Year: the fields take the same item's figures of the year before (hidden mark, tax
 * code and percentages where the kind has them); name and opening balance stay. False when
 * there is no year before.
 */
bool CopyPreviousYear(const Database::CPERT &root, const ItemPlace &place, ItemFields &fields);

/**
 * Writes the fields into the item at the place. For an ordinary item newKind (one of
 * kOrdinaryKinds) other than its kind moves it to the end of that kind; place.item then names
 * it there. The name is trimmed (empty becomes " ") and given to the item everywhere.
 */
Outcome SaveItemFields(Database::CPERT &root, ItemPlace &place, const ItemFields &fields,
                       int newKind);

/** Copy Down: row's months from `month` to the year's end take month's figure (and "%"). */
void CopyDown(const Database::CYear &year, int kind, int row, int month, ItemFields &fields);

/**
 * Copy To Scenarios: the fields' figure of row and month is written into the same item, company
 * and year of every scenario.
 */
Outcome CopyToScenarios(Database::CPERT &root, const ItemPlace &place, const ItemFields &fields,
                        int row, int month);

/** The month's expected figures of the year's Income items that are not hidden. */
int64_t IncomeTotal(const Database::CYear &year, int month);

/**
 * The "%" box of month turned on (set) or off: with income, row 0 is converted between an
 * amount and a percentage of it; without, row 0 and the reserve (row 3) change places.
 */
void TogglePercentage(ItemFields &fields, int month, bool set, int64_t incomeTotal);

/** Dialog figure (a double as shown) to hundredths: floor(x × 100 + 0.5); nothing beyond int64. */
std::optional<int64_t> ToHundredths(double value);

/**
 * Whether a figure as shown (typed or pasted) may go into a workbook: a data file keeps it
 * exactly only within the amount limit. Saves and copies refuse what does not fit with
 * AmountLimitMessage(), which names the limit.
 */
bool FitsAmountLimit(double shown);
const char *AmountLimitMessage();

} // namespace Edit

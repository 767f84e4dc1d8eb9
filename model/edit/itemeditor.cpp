/*
 * Moves one statement item between the workbook and an ItemFields buffer, and supplies the steps
 * an editor needs around that: walking to the next or previous item, taking over last year's
 * figures, copying a month onward or to other scenarios, and switching a month between amount and
 * percentage. Places are resolved against tab view 0 by YearAt and ItemAt, which give null for
 * anything out of range. ReadFigures and the save functions share the row order set by RowsOf, so
 * the two directions have to stay in step. SaveItemFields checks the amount limit first, then
 * writes and reports in its Outcome how wide the change reaches.
 */
#include "model/edit/itemeditor.h"

#include "model/items.h"
#include "model/kinds.h"
#include "model/workbook.h"

#include "archive/archive.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

using namespace Database;
using Item::MonthArray;

namespace Edit {

namespace {

// The kinds in the editor's walking order (Other Income has no fields and is skipped).
constexpr std::array<int, 10> kOrder = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10};

// Kind 4 gives 3, because kind 3 is left out of the order; any kind not listed gives -1, which the
// callers treat as nowhere to go.
int OrderPosition(int kind)
{
    const auto at = std::find(kOrder.begin(), kOrder.end(), kind);
    return at == kOrder.end() ? -1 : int(at - kOrder.begin());
}

// Checks from the outside in, since each count is only known once the level above is resolved.
// Scenario and company may be -1, the consolidated tabs; anything lower, or at or past the count,
// gives null.
const CCompany *CompanyAt(const CPERT &root, int scenario, int company)
{
    if (root.TabViewCount() < 1)
        return nullptr;
    const CTabView &view = root.GetTabView(0);
    if (scenario < -1 || scenario >= view.ScenarioCount())
        return nullptr;
    const CScenario &s = view.GetScenario(scenario);
    if (company < -1 || company >= s.CompanyCount())
        return nullptr;
    return &s.GetCompany(company);
}

CCompany *CompanyAt(CPERT &root, int scenario, int company)
{
    // Casting const away is sound here because the caller passed a root it may change; the range
    // checks stay in one place.
    return const_cast<CCompany *>(CompanyAt(std::as_const(root), scenario, company));
}

// Kinds from kTotal upward are refused, so the total lines cannot be reached through an ItemRef.
const Item::CBaseItem *ItemAt(const CYear &year, ItemRef item)
{
    if (item.kind < 0 || item.kind >= Item::kTotal || item.index < 0
        || item.index >= year.ItemCount(item.kind))
        return nullptr;
    return &year.GetItem(item.kind, item.index);
}

Item::CBaseItem *ItemAt(CYear &year, ItemRef item)
{
    return const_cast<Item::CBaseItem *>(ItemAt(std::as_const(year), item));
}

// The monthly rows of an item of kinds 7 to 10 in the editor's order; empty for others.
template<class BaseItem>
auto RowsOf(BaseItem &item)
{
    using Month = std::conditional_t<std::is_const_v<BaseItem>, const MonthArray, MonthArray>;
    // The order of these lists is the meaning of the row index in ItemFields::rows: for a loan,
    // row 1 is the interest rate. Changing it changes reading, saving and the limit check
    // together.
    std::vector<Month *> rows;
    if (auto *tax = Item::ItemCast<Item::CTaxSum>(&item))
        rows = {&tax->expectedAdjustments};
    else if (auto *bank = Item::ItemCast<Item::CBank>(&item))
        rows = {&bank->overdraftLimit, &bank->overdraftRate, &bank->excessRate,
                &bank->expectedAdjustment};
    else if (auto *loan = Item::ItemCast<Item::CLoan>(&item))
        rows = {&loan->expectedAdvance, &loan->interestRate, &loan->expectedPayment,
                &loan->expectedAdjustment};
    return rows;
}

// The figures the editor shows of an item, without its name and opening balance.
void ReadFigures(const Item::CBaseItem &item, int kind, ItemFields &fields)
{
    // An ordinary item uses row 0 alone for its figures. The basis of a month decides what is in
    // it: 0 means the expected amount, anything else the percentage.
    if (IsOrdinaryKind(kind)) {
        const auto *ordinary = Item::ItemCast<Item::CItem>(&item);
        if (!ordinary)
            return;
        fields.taxCode = ordinary->GetTaxRate(0);
        fields.hidden = ordinary->IsHidden();
        for (size_t m = 0; m < 12; ++m) {
            fields.basis[m] = ordinary->basis[m];
            fields.percent[m] = ordinary->basis[m] != 0;
            fields.rows[0][m] = fields.percent[m] ? ordinary->percentage[m] : ordinary->expected[m];
        }
        return;
    }
    // The hidden mark is read for investments and loans only; for the other kinds here the
    // caller's value stays, and SaveItemFields likewise leaves a bank's mark alone.
    if (kind == Item::kInvestment || kind == Item::kLoan)
        fields.hidden = item.IsHidden();
    const auto rows = RowsOf(item);
    for (size_t r = 0; r < rows.size(); ++r)
        fields.rows[r] = *rows[r];
}

int64_t Saturated(long double value)
{
    // The bounds are tested before the cast because converting an out-of-range floating value to
    // an integer is undefined. Where long double is no wider than double the upper bound rounds up
    // to 2^63, which >= still catches.
    constexpr long double high = std::numeric_limits<int64_t>::max();
    constexpr long double low = std::numeric_limits<int64_t>::min();
    return value >= high ? std::numeric_limits<int64_t>::max()
        : value <= low   ? std::numeric_limits<int64_t>::min()
                         : int64_t(value);
}

// A month's figure of an ordinary item from the fields: its basis and amount or percentage.
void WriteOrdinaryMonth(Item::CItem &item, const ItemFields &fields, size_t m)
{
    if (fields.percent[m]) {
        // A percentage month keeps the way it is worked out (of income, of last year's
        // forecast, of the actuals); one that was an amount becomes a percentage of income.
        item.basis[m] = fields.basis[m] != 0 ? fields.basis[m] : 1;
        item.percentage[m] = fields.rows[0][m];
    } else {
        // The stored percentage is left as it was; with basis 0 it is simply not the figure that
        // is read.
        item.basis[m] = 0;
        item.expected[m] = fields.rows[0][m];
    }
}

} // namespace

bool IsOrdinaryKind(int kind)
{
    return std::find(kOrdinaryKinds.begin(), kOrdinaryKinds.end(), kind) != kOrdinaryKinds.end();
}

bool HasPercentages(int kind)
{
    return IsOrdinaryKind(kind) && kind != Item::kIncome;
}

// Unlike scenario and company, the year has no -1 form: it must be an existing index.
const CYear *YearAt(const CPERT &root, const ItemPlace &place)
{
    const CCompany *company = CompanyAt(root, place.scenario, place.company);
    if (!company || place.year < 0 || place.year >= company->YearCount())
        return nullptr;
    return &company->GetYear(place.year);
}

CYear *YearAt(CPERT &root, const ItemPlace &place)
{
    return const_cast<CYear *>(YearAt(std::as_const(root), place));
}

// Gives calendar months 0 to 11 in the year's own order, not sorted: start month 10 with 4 months
// gives 10, 11, 0, 1. Callers such as CopyDown depend on that order.
std::vector<int> YearMonths(const CYear &year)
{
    std::vector<int> months;
    const int count = std::clamp(int(year.monthCount), 0, 12);
    // Adding 12 after the remainder keeps a negative start month in range: -1 becomes 11.
    for (int k = 0; k < count; ++k)
        months.push_back((year.startMonth % 12 + 12 + k) % 12);
    return months;
}

std::optional<ItemRef> NextItem(const CYear &year, ItemRef item)
{
    const int position = OrderPosition(item.kind);
    if (position < 0)
        return std::nullopt;
    // Index -1 stands before the first item, so it steps to 0. With 3 items, index 1 gives 2,
    // while index 2 falls through to the first item of the next kind that has any.
    if (item.index >= -1 && item.index < year.ItemCount(item.kind) - 1)
        return ItemRef{item.kind, item.index + 1};
    for (size_t p = size_t(position) + 1; p < kOrder.size(); ++p) {
        if (year.ItemCount(kOrder[p]) > 0)
            return ItemRef{kOrder[p], 0};
    }
    return std::nullopt;
}

std::optional<ItemRef> PreviousItem(const CYear &year, ItemRef item)
{
    const int position = OrderPosition(item.kind);
    if (position < 0)
        return std::nullopt;
    // The index is first cut to the count, so one past the end lands on the last item: with 4
    // items, index 9 gives 3. Index 0 or below moves to the last item of an earlier kind.
    if (item.index > 0)
        return ItemRef{item.kind, std::min(item.index, year.ItemCount(item.kind)) - 1};
    for (int p = position - 1; p >= 0; --p) {
        const int count = year.ItemCount(kOrder[size_t(p)]);
        if (count > 0)
            return ItemRef{kOrder[size_t(p)], count - 1};
    }
    return std::nullopt;
}

// Chooses the selection once the item is gone. The same index now holds the follower, so it is
// kept while valid; otherwise the new last item of the kind is taken, then the first item of a
// later kind, then the last item of an earlier one. With no items left the result is a default
// ItemRef.
ItemRef ItemAfterDelete(const CYear &year, ItemRef item)
{
    // A negative kind must not reach ItemCount, which is asked before OrderPosition has judged the
    // kind.
    const int count = item.kind >= 0 ? year.ItemCount(item.kind) : 0;
    if (item.index >= 0 && item.index < count)
        return item;
    if (count > 0)
        return {item.kind, count - 1};
    const int position = OrderPosition(item.kind);
    if (position < 0)
        return {};
    for (size_t p = size_t(position) + 1; p < kOrder.size(); ++p) {
        if (year.ItemCount(kOrder[p]) > 0)
            return {kOrder[p], 0};
    }
    for (int p = position - 1; p >= 0; --p) {
        const int before = year.ItemCount(kOrder[size_t(p)]);
        if (before > 0)
            return {kOrder[size_t(p)], before - 1};
    }
    return {};
}

// A place that names no item, or an Other Income place, gives default fields rather than an error.
ItemFields LoadItemFields(const CPERT &root, const ItemPlace &place)
{
    ItemFields fields;
    const CYear *year = YearAt(root, place);
    const Item::CBaseItem *item = year ? ItemAt(*year, place.item) : nullptr;
    if (!item || place.item.kind == Item::kOtherIncome)
        return fields;
    fields.name = item->GetName();
    if (auto *bank = Item::ItemCast<Item::CBank>(item))
        fields.opening = bank->openingExpected;
    else if (auto *loan = Item::ItemCast<Item::CLoan>(item))
        fields.opening = loan->openingExpected;
    ReadFigures(*item, place.item.kind, fields);
    return fields;
}

// Reads the item at the same kind and index one year earlier, so it relies on an item having the
// same index in every year. False means there was nothing to copy and the fields are untouched.
bool CopyPreviousYear(const CPERT &root, const ItemPlace &place, ItemFields &fields)
{
    if (place.year <= 0)
        return false;
    ItemPlace before = place;
    --before.year;
    const CYear *year = YearAt(root, before);
    const Item::CBaseItem *item = year ? ItemAt(*year, place.item) : nullptr;
    if (place.item.kind == Item::kOtherIncome) {
        fields.name.clear();
        return true;
    }
    if (!item)
        return false;
    // Starting from the current fields keeps what ReadFigures does not set, namely the name and
    // the opening balance.
    ItemFields previous = fields;
    ReadFigures(*item, place.item.kind, previous);
    fields = previous;
    return true;
}

std::optional<int64_t> ToHundredths(double value)
{
    // Halves go upward, also below zero: 0.125 gives 13 and -0.125 gives -12.
    const double scaled = std::floor(value * 100.0 + 0.5);
    // 2^63 is exact as a double; anything at or beyond it would wrap.
    constexpr double limit = 9223372036854775808.0;
    // The condition is written as a negation so that NaN, for which both comparisons are false, is
    // refused as well.
    if (!(scaled >= -limit && scaled < limit))
        return std::nullopt;
    return int64_t(scaled);
}

namespace {

// Whether naming the item at (kind, index) name, as CPERT::EditItem does in every company,
// leaves every company as it is.
bool RenameKeepsAll(const CPERT &root, int kind, int index, const std::u16string &name)
{
    if (name.empty())
        return true; // an empty name is not applied
    bool same = true;
    root.ForEachYear([&](const CYear &year) {
        const Item::CBaseItem *item = year.items[size_t(kind)].At(index);
        if (item && item->name != name)
            same = false;
        // A bank's name also appears on the bank total line, so a difference there counts as a
        // change too.
        const Item::CBaseItem *line = year.items[Item::kTotal].At(Item::kTotalBank);
        if (kind == Item::kBank && line && line->name != name)
            same = false;
    });
    return same;
}

// Whether every figure a save writes into the item fits the amount limit. A figure the item
// already holds passes as it is, so a file that holds a larger one can still be edited.
bool SaveFits(const Item::CBaseItem &item, int kind, const ItemFields &fields)
{
    auto fits = [](int64_t value, int64_t now) {
        return value == now || Archive::MoneyWithinLimit(value);
    };
    if (const auto *ordinary = Item::ItemCast<Item::CItem>(&item); ordinary && kind != Item::kTax) {
        for (size_t m = 0; m < 12; ++m) {
            // The comparison is with the stored figure of the mode being saved, so a month just
            // switched to percentage is measured against the old percentage, not the old amount.
            const int64_t now = fields.percent[m] ? ordinary->percentage[m] : ordinary->expected[m];
            if (!fits(fields.rows[0][m], now))
                return false;
        }
        return true;
    }
    if (const auto *bank = Item::ItemCast<Item::CBank>(&item); bank && kind == Item::kBank) {
        if (!fits(fields.opening, bank->openingExpected))
            return false;
    } else if (const auto *loan = Item::ItemCast<Item::CLoan>(&item)) {
        if (!fits(fields.opening, loan->openingExpected))
            return false;
    }
    const auto rows = RowsOf(item);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t m = 0; m < 12; ++m) {
            if (!fits(fields.rows[r][m], (*rows[r])[m]))
                return false;
        }
    }
    return true;
}

Outcome LimitRefusal()
{
    Outcome out;
    out.status = Outcome::Status::Refused;
    out.message = Archive::kMoneyLimitMessage;
    return out;
}

} // namespace

// A value too large for ToHundredths counts as over the limit.
bool FitsAmountLimit(double shown)
{
    const std::optional<int64_t> hundredths = ToHundredths(shown);
    return hundredths && Archive::MoneyWithinLimit(*hundredths);
}

const char *AmountLimitMessage()
{
    return Archive::kMoneyLimitMessage;
}

// Writes the fields into the item at place, optionally moving an ordinary item to newKind, and
// updates place to follow the move. A missing item or Other Income returns Done with modified
// false. The scope starts as everything and is narrowed only where the change is known to stay
// within certain companies.
Outcome SaveItemFields(CPERT &root, ItemPlace &place, const ItemFields &fields, int newKind)
{
    CYear *year = YearAt(root, place);
    Item::CBaseItem *item = year ? ItemAt(*year, place.item) : nullptr;
    Outcome out;
    if (!item || place.item.kind == Item::kOtherIncome)
        return out;
    const int kind = place.item.kind;
    // This stands before the first write, so a limit refusal leaves the workbook untouched.
    if (!SaveFits(*item, kind, fields))
        return LimitRefusal();
    const std::u16string name = TrimName(fields.name);
    out.modified = true;

    const CCompany *company = CompanyAt(root, place.scenario, place.company);
    // For tax only the adjustments row is taken; the name and the hidden mark in the fields are
    // ignored.
    if (kind == Item::kTax) {
        if (auto *tax = Item::ItemCast<Item::CTaxSum>(item))
            tax->expectedAdjustments = fields.rows[0];
        out.scope = Scope::Companies({company});
        return out;
    }
    if (kind == Item::kBank || kind == Item::kInvestment || kind == Item::kLoan) {
        // Has to be asked before EditItem applies the name; afterwards the names would already
        // match and the scope would be narrowed wrongly.
        if (RenameKeepsAll(root, kind, place.item.index, name))
            out.scope = Scope::Companies({company});
        if (root.EditItem(kind, place.item.index, name, -1, 0, -1) != 0) {
            out.status = Outcome::Status::Refused;
            out.message = "the item could not be renamed";
            return out;
        }
        // Looked up again after EditItem, so the writes below go to what stands at the place now.
        item = ItemAt(*year, place.item);
        if (kind != Item::kBank)
            item->SetHidden(fields.hidden);
        if (auto *bank = Item::ItemCast<Item::CBank>(item))
            bank->openingExpected = fields.opening;
        else if (auto *loan = Item::ItemCast<Item::CLoan>(item))
            loan->openingExpected = fields.opening;
        const auto rows = RowsOf(*item);
        for (size_t r = 0; r < rows.size(); ++r)
            *rows[r] = fields.rows[r];
        return out;
    }

    auto *ordinary = Item::ItemCast<Item::CItem>(item);
    if (!ordinary)
        return out;
    // A newKind that is not ordinary, such as -1, or that equals the present kind means the item
    // stays where it is.
    const bool move = IsOrdinaryKind(newKind) && newKind != kind;
    std::vector<const CCompany *> touched;
    // The edited company is entered first, and only when neither a rename nor a move reaches other
    // companies. The scope decision further down tests for exactly this first entry.
    if (!move && RenameKeepsAll(root, kind, place.item.index, name))
        touched.push_back(company);
    // The tax code is the company's choice, the same in every scenario and year.
    if (root.WorkbookTax()) {
        const CTabView &view = root.GetTabView(0);
        // Starts at -1 so that the consolidated scenario gets the code as well.
        for (int s = -1; s < view.ScenarioCount(); ++s) {
            CCompany *each = CompanyAt(root, s, place.company);
            if (!each)
                continue;
            bool changed = false;
            for (const auto &year : each->years) {
                const auto *before =
                    Item::ItemCast<Item::CItem>(year->items[size_t(kind)].At(place.item.index));
                // A copy taken before the edit, because the comparison after it needs the old
                // codes.
                const Item::RateIndexList codes =
                    before ? before->taxRateIndex : Item::RateIndexList();
                year->EditItem(kind, place.item.index, u"", 0, fields.taxCode, -1);
                changed = changed || (before && before->taxRateIndex != codes);
            }
            // Another scenario's company joins the list only if a code really changed there, which
            // keeps the scope small when the tax code was left alone.
            if (changed && each != company)
                touched.push_back(each);
        }
    }
    ordinary->SetHidden(fields.hidden);
    // Written before the EditItem call below, since after a move the item is no longer found under
    // its old kind and index.
    for (size_t m = 0; m < 12; ++m)
        WriteOrdinaryMonth(*ordinary, fields, m);
    // If the edited company is not first, a rename or move affects more than the list holds, so
    // the scope stays at everything even when the tax loop added entries.
    if (!touched.empty() && touched.front() == company)
        out.scope = Scope::Companies(std::move(touched));
    if (root.EditItem(kind, place.item.index, name, -1, 0, move ? newKind : -1) != 0) {
        out.status = Outcome::Status::Refused;
        out.message = "the item could not be changed";
        return out;
    }
    // A moved item is the last one of its new kind; the caller's place is set there so the editor
    // stays on it.
    if (move)
        place.item = {newKind, year->ItemCount(newKind) - 1};
    return out;
}

// Changes the fields only, not the workbook. Copying follows the order of the year and stops at
// its end: in a full year starting in month 3, copying from month 0 fills 0, 1 and 2. A month
// outside the year copies nothing.
void CopyDown(const CYear &year, int kind, int row, int month, ItemFields &fields)
{
    if (row < 0 || row > 3 || month < 0 || month > 11)
        return;
    const std::vector<int> months = YearMonths(year);
    const auto from = std::find(months.begin(), months.end(), month);
    for (auto at = from; at != months.end(); ++at) {
        fields.rows[size_t(row)][size_t(*at)] = fields.rows[size_t(row)][size_t(month)];
        // The percentage mark and basis go along with the figure, otherwise a copied percentage
        // would be read as an amount in the later months.
        if (HasPercentages(kind)) {
            fields.percent[size_t(*at)] = fields.percent[size_t(month)];
            fields.basis[size_t(*at)] = fields.basis[size_t(month)];
        }
    }
}

Outcome CopyToScenarios(CPERT &root, const ItemPlace &place, const ItemFields &fields, int row,
                        int month)
{
    Outcome out;
    const int kind = place.item.kind;
    if (row < 0 || row > 3 || month < 0 || month > 11 || kind == Item::kOtherIncome || kind < 0)
        return out;
    const size_t m = size_t(month);
    if (!Archive::MoneyWithinLimit(fields.rows[size_t(row)][m]))
        return LimitRefusal();
    const int scenarios = root.TabViewCount() > 0 ? root.GetTabView(0).ScenarioCount() : 0;
    // Starts at 0, so the consolidated scenario is not written; the scenario of place itself is
    // included. Scenarios without this company, year or item are passed over, and modified is set
    // only once an item was found.
    for (int s = 0; s < scenarios; ++s) {
        ItemPlace there = place;
        there.scenario = s;
        CYear *year = YearAt(root, there);
        Item::CBaseItem *item = year ? ItemAt(*year, place.item) : nullptr;
        if (!item)
            continue;
        out.modified = true;
        if (auto *ordinary = Item::ItemCast<Item::CItem>(item)) {
            WriteOrdinaryMonth(*ordinary, fields, m);
            continue;
        }
        const auto rows = RowsOf(*item);
        // The row count depends on the item: tax has one row, banks and loans have four, so a
        // higher row writes nothing.
        if (size_t(row) < rows.size())
            (*rows[size_t(row)])[m] = fields.rows[size_t(row)][m];
    }
    return out;
}

int64_t IncomeTotal(const CYear &year, int month)
{
    if (month < 0 || month > 11)
        return 0;
    // Summed in long double so that large amounts cannot overflow a 64-bit integer on the way;
    // Saturated then limits the result. Hidden income items are left out.
    long double total = 0;
    for (int i = 0; i < year.ItemCount(Item::kIncome); ++i) {
        const auto *income = Item::ItemCast<Item::CItem>(&year.GetItem(Item::kIncome, i));
        if (income && !income->IsHidden())
            total += income->expected[size_t(month)];
    }
    return Saturated(total);
}

void TogglePercentage(ItemFields &fields, int month, bool set, int64_t incomeTotal)
{
    if (month < 0 || month > 11)
        return;
    const size_t m = size_t(month);
    // Setting the present state again does nothing, so a figure is not converted twice.
    if (fields.percent[m] == set)
        return;
    fields.percent[m] = set;
    // Dropping the basis means that a month turned back into a percentage is saved with basis 1 by
    // WriteOrdinaryMonth.
    if (!set)
        fields.basis[m] = 0;
    int64_t &value = fields.rows[0][m];
    // Without income there is nothing to divide by, so the figure trades places with row 3, which
    // ordinary items do not otherwise use. Toggling back under the same condition brings the
    // earlier figure back.
    if (incomeTotal == 0) {
        std::swap(value, fields.rows[3][m]);
        return;
    }
    // As the fields show them: value × 0.01 units, the total in hundredths.
    const double shown = double(value) * 0.01;
    const double total = double(incomeTotal);
    // With an income total of 20000 (200.00), an amount of 5000 (50.00) becomes 25.00 percent,
    // stored as 2500; switching back gives 25 × 0.01 × 200 = 50.00, again 5000.
    const double converted = set ? shown / (total * 0.01) * 100.0 : shown * 0.01 * total * 0.01;
    if (const std::optional<int64_t> hundredths = ToHundredths(converted))
        value = *hundredths;
}

} // namespace Edit

#include "import/posting.h"

#include "archive/archive.h"
#include "model/items.h"
#include "model/money.h"
#include "model/tax.h"
#include "model/workbook.h"

#include <array>
#include <cmath>
#include <limits>

namespace Import {

namespace {

using Money::kMax;
using Money::kMin;

// Amounts come from outside files: sums and products that do not fit stay at the limit of
// their sign instead of wrapping.
using Money::SaturateAdd;
using Money::SaturateMul;
using Money::SaturateNeg;
using Money::Truncate;

// trunc(a × b / d) with the product taken exactly where it fits.
int64_t MultiplyDivide(int64_t a, int64_t b, int64_t d)
{
    int64_t product = 0;
    if (!__builtin_mul_overflow(a, b, &product) && !(product == kMin && d == -1))
        return product / d;
    return Truncate(double(a) * double(b) / double(d));
}

// expected × 10000 / income, truncated and then raised by 1 when the part cut off is at
// least one half; 0 without income.
int64_t PercentageOfIncome(int64_t expected, int64_t income)
{
    if (income == 0)
        return 0;
    int64_t scaled = 0;
    if (__builtin_mul_overflow(expected, int64_t(10000), &scaled)
        || (scaled == kMin && income == -1)) {
        const double exact = double(expected) * 10000.0 / double(income);
        const int64_t whole = Truncate(exact);
        return exact - double(whole) >= 0.5 && whole < kMax ? whole + 1 : whole;
    }
    int64_t whole = scaled / income;
    const int64_t rest = scaled % income;
    // The part cut off is rest / income: at least one half when both have the same sign and
    // the rest is at least what remains of the divisor.
    if (rest != 0 && (rest > 0) == (income > 0)) {
        const uint64_t r = Money::Magnitude(rest);
        const uint64_t d = Money::Magnitude(income);
        if (r >= d - r)
            ++whole;
    }
    return whole;
}

bool UsableYear(const Database::CYear &year)
{
    return year.startMonth >= 0 && year.startMonth <= 11 && year.monthCount >= 1
        && year.monthCount <= 12;
}

// The imported item is shown again wherever the scenarios hold it, consolidated included.
void UnhideEverywhere(Database::CTabView &tab, int company, int year, int kind, int index)
{
    for (Database::CScenario *scenario : tab.scenarios) {
        Database::CCompany *c = scenario->FindCompany(company);
        Database::CYear *y = c ? c->years.At(year) : nullptr;
        if (Item::CBaseItem *item = y ? y->items[size_t(kind)].At(index) : nullptr)
            item->SetHidden(false);
    }
}

struct MonthPosting
{
    Database::CPERT &root;
    Database::CTabView &tab;
    int company;
    const ImportOutcome &outcome;
    bool modelExclusive;
    bool importExclusive;
    const HiddenItemWarning &warn;

    BankAdjustmentParts Post(Database::CCompany &c, Database::CYear &year) const;
};

BankAdjustmentParts MonthPosting::Post(Database::CCompany &c, Database::CYear &year) const
{
    BankAdjustmentParts parts;
    const int position = year.startMonth + outcome.monthPosition;
    const int m = position % 12;
    year.ClearInputMonthAll(m, false);

    int64_t tax = 0;
    int64_t income = 0;
    int64_t cash = 0;
    for (const FlowmereLedger &entry : outcome.items) {
        if (entry.kind < Item::kIncome || entry.kind > Item::kLoan)
            continue;
        Item::CBaseItem *item = year.items[size_t(entry.kind)].At(entry.index);
        if (!item)
            continue;
        const int64_t amount = entry.amount.Get();
        if (item->IsHidden() && amount != 0) {
            if (warn)
                warn(u"Importing into hidden item '" + item->GetName() + u"', unhiding item");
            UnhideEverywhere(tab, company, outcome.year, entry.kind, entry.index);
        }

        switch (entry.kind) {
        case Item::kOtherIncome:
            break;
        case Item::kTax: {
            const int64_t before = tax;
            AddImportedAmount(tax, modelExclusive, 0, SaturateNeg(amount), importExclusive);
            // Each summary's own part once: the running total would count earlier taxes again.
            const int64_t part = SaturateAdd(tax, SaturateNeg(before));
            cash = SaturateAdd(cash, part);
            parts.tax = SaturateAdd(parts.tax, part);
            break;
        }
        case Item::kBank:
            if (auto *bank = Item::ItemCast<Item::CBank>(item)) {
                int64_t &adjustment = bank->expectedAdjustment[size_t(m)];
                const int64_t before = adjustment;
                AddImportedAmount(adjustment, modelExclusive, 0, amount, importExclusive);
                // Only the first bank account is adjusted for the month's cash.
                if (entry.index == 0)
                    parts.fromLedgers = SaturateAdd(adjustment, SaturateNeg(before));
            }
            break;
        case Item::kInvestment:
        case Item::kLoan: {
            auto *loan = Item::ItemCast<Item::CLoan>(item);
            if (!loan)
                break;
            const int64_t s = loan->sign;
            int64_t &advance = loan->expectedAdvance[size_t(m)];
            int64_t &payment = loan->expectedPayment[size_t(m)];
            const int64_t before = SaturateMul(s, SaturateAdd(payment, SaturateNeg(advance)));
            // For an investment a debit is an advance; for a loan a credit is.
            const int64_t x = SaturateMul(s, amount);
            if (x > 0)
                AddImportedAmount(advance, modelExclusive, 0, x, importExclusive);
            else
                AddImportedAmount(payment, modelExclusive, 0, SaturateNeg(x), importExclusive);
            const int64_t part = SaturateAdd(
                SaturateMul(s, SaturateAdd(payment, SaturateNeg(advance))), SaturateNeg(before));
            cash = SaturateAdd(cash, part);
            parts.loans = SaturateAdd(parts.loans, part);
            break;
        }
        default: {
            auto *ordinary = Item::ItemCast<Item::CItem>(item);
            if (!ordinary)
                break;
            const int64_t sign = ordinary->sign;
            int64_t rate = 0;
            if (const int32_t code = ordinary->GetTaxRate(0); code != -1) {
                const Database::CTaxSetup *setup = c.GetTaxSetup(0);
                if (const Database::CTaxRate *r = setup ? setup->GetRate(code) : nullptr)
                    rate = r->GetRateAt(year.CalendarYearOf(position), m);
            }
            int64_t &expected = ordinary->expected[size_t(m)];
            AddImportedAmount(expected, modelExclusive, rate,
                              SaturateMul(SaturateNeg(sign), amount), importExclusive);
            int64_t &percentage = ordinary->percentage[size_t(m)];
            percentage = PercentageOfIncome(expected, income);
            // A month that receives a ledger becomes an amount month: a percentage (of income
            // or of last year) would be worked out again at the next recalculation and move
            // the figure off the ledger's by its rounding. A month without one keeps its kind.
            int32_t &basis = ordinary->basis[size_t(m)];
            if (amount != 0 || basis == Item::kBasisPreviousForecast
                || basis == Item::kBasisPreviousActual
                || (basis == Item::kBasisIncome && income == 0))
                basis = Item::kBasisEntered;
            // The cash the item moves is the figure the recalculation leaves in the month: an
            // entered amount stays, a percentage of income is applied to the income.
            const int64_t figure =
                basis == Item::kBasisIncome ? MultiplyDivide(percentage, income, 10000) : expected;
            cash = SaturateAdd(cash, SaturateMul(sign, figure));
            parts.items = SaturateAdd(parts.items, SaturateMul(sign, figure));
            if (entry.kind == Item::kIncome)
                income = SaturateAdd(income, SaturateMul(sign, expected));
            break;
        }
        }
    }

    root.Recalculate();

    if (Item::CTaxSum *sum = year.GetTaxSum(0)) {
        const size_t i = size_t(m);
        int64_t adjustment = SaturateAdd(tax, SaturateNeg(sum->expectedOnSales[i]));
        adjustment = SaturateAdd(adjustment, sum->expectedOnExpenses[i]);
        adjustment = SaturateAdd(adjustment, sum->expectedPayments[i]);
        sum->expectedAdjustments[i] = SaturateAdd(adjustment, SaturateNeg(sum->expectedRefunds[i]));
    }
    if (Item::CBank *bank = year.GetBank())
        bank->expectedAdjustment[size_t(m)] =
            SaturateAdd(bank->expectedAdjustment[size_t(m)], SaturateNeg(cash));
    return parts;
}

// Whether every figure the posting writes into month m of the year fits the amount limit.
bool PostedMonthFits(const Database::CYear &year, int m)
{
    const size_t i = size_t(m);
    for (int kind = Item::kIncome; kind <= Item::kLoan; ++kind) {
        for (const Item::CBaseItem *item : year.items[size_t(kind)]) {
            // Unused places stay 0.
            std::array<int64_t, 2> figures{};
            if (const auto *sum = Item::ItemCast<Item::CTaxSum>(item))
                figures = {sum->expectedAdjustments[i], 0};
            else if (const auto *ordinary = Item::ItemCast<Item::CItem>(item))
                figures = {ordinary->expected[i], ordinary->percentage[i]};
            else if (const auto *bank = Item::ItemCast<Item::CBank>(item))
                figures = {bank->expectedAdjustment[i], 0};
            else if (const auto *loan = Item::ItemCast<Item::CLoan>(item))
                figures = {loan->expectedAdvance[i], loan->expectedPayment[i]};
            for (int64_t figure : figures) {
                if (!Archive::MoneyWithinLimit(figure))
                    return false;
            }
        }
    }
    return true;
}

} // namespace

void AddImportedAmount(int64_t &target, bool modelExclusive, int64_t rate, int64_t amount,
                       bool importExclusive)
{
    int64_t change = 0;
    if (modelExclusive == importExclusive) {
        change = amount / 100;
    } else {
        const double factor = 1.0 + double(rate) / 10000.0;
        const double units = double(amount) / 100.0;
        // Inclusive figures into an exclusive workbook lose their tax, and the other way round.
        change = Truncate(modelExclusive ? units / factor : units * factor);
    }
    target = SaturateAdd(target, change);
}

int64_t BankAdjustmentParts::Adjustment() const
{
    return SaturateAdd(SaturateAdd(fromLedgers, SaturateNeg(items)),
                       SaturateNeg(SaturateAdd(tax, loans)));
}

int ImportIntoMonth(Database::CPERT &root, int company, const ImportOutcome &outcome,
                    const HiddenItemWarning &warn)
{
    return ImportIntoMonth(root, company, outcome, warn, nullptr);
}

int ImportIntoMonth(Database::CPERT &root, int company, const ImportOutcome &outcome,
                    const HiddenItemWarning &warn, std::vector<BankAdjustmentParts> *parts)
{
    Database::CTabView *tab = root.tabViews.At(0);
    Database::CScenario *scenario0 = tab ? tab->FindScenario(0) : nullptr;
    Database::CCompany *company0 =
        scenario0 && company >= 0 ? scenario0->FindCompany(company) : nullptr;
    const Database::CYear *year0 = company0 ? company0->years.At(outcome.year) : nullptr;
    if (!year0 || !UsableYear(*year0) || outcome.monthPosition < 0
        || outcome.monthPosition >= year0->monthCount)
        return 1;

    company0->importPath = outcome.path;
    company0->importPackage = outcome.package;
    company0->importTaxInclusive = outcome.taxChoice == TaxChoice::Inclusive;
    company0->matchings.matchings.clear();
    for (const Matching &matching : outcome.matchings)
        company0->matchings.matchings.push_back(matching.ToModel());

    const MonthPosting posting{root,
                               *tab,
                               company,
                               outcome,
                               root.GetTaxMode(0) == 1,
                               outcome.taxChoice == TaxChoice::Exclusive,
                               warn};
    bool fits = true;
    for (int k = 0; k < tab->ScenarioCount(); ++k) {
        Database::CCompany *c = tab->FindScenario(k)->FindCompany(company);
        Database::CYear *year = c ? c->years.At(outcome.year) : nullptr;
        // A scenario whose shape does not hold this year has nothing to receive.
        if (year && UsableYear(*year) && outcome.monthPosition < year->monthCount) {
            BankAdjustmentParts posted = posting.Post(*c, *year);
            fits = fits && PostedMonthFits(*year, (year->startMonth + outcome.monthPosition) % 12);
            posted.scenario = k;
            posted.scenarioName = tab->FindScenario(k)->GetName();
            if (parts)
                parts->push_back(posted);
        }
    }
    if (!fits)
        return kPostingBeyondLimit;
    // The adjustments of the last scenario are part of the figures the caller shows next.
    root.Recalculate();
    return 0;
}

} // namespace Import

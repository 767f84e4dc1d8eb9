/*
 * Builds a workbook full of made-up figures whose size and seed come from a SyntheticShape. It
 * starts from NewDocument with a fixed date, adds the years, items, companies and scenarios, then
 * walks through them to fill in amounts. One Random is passed by reference through the whole run,
 * so the same shape gives the same figures. Adding, removing or reordering a draw changes all the
 * figures drawn after it.
 */
#include "synthetic.h"

#include "model/items.h"
#include "model/workbook.h"
#include "storage/newdocument.h"

#include <array>

namespace Storage {

namespace {

// splitmix64: the same sequence everywhere, unlike the standard distributions.
class Random
{
public:
    explicit Random(uint64_t seed)
        : m_state(seed)
    { }
    uint64_t Next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /** A whole number in [low, high]. */
    int64_t Between(int64_t low, int64_t high)
    {
        // Needs low <= high. Between(1, 100) takes a remainder of 0 to 99 and adds 1. The span is
        // computed before the unsigned conversion, so negative bounds work too.
        return low + int64_t(Next() % uint64_t(high - low + 1));
    }
    // True for draws from 1 to percent: 0 never passes and 100 always does. One number is used up
    // either way.
    bool Chance(int percent) { return Between(1, 100) <= percent; }

private:
    uint64_t m_state;
};

// The row number is the item kind, so the rows have to follow the order of the kind constants.
const std::array<std::vector<const char16_t *>, 7> kNames = {{
    {u"Retail Sales", u"Wholesale Sales", u"Consulting Fees", u"Online Sales", u"Service Income"},
    {u"Purchases", u"Freight", u"Packaging", u"Subcontractors", u"Merchant Fees"},
    {u"Rent", u"Wages", u"Power", u"Telephone", u"Insurance", u"Advertising", u"Accountancy"},
    {u"Grants", u"Commission Received", u"Rental Income"},
    {u"Capital Introduced", u"Asset Sales", u"Share Issue"},
    {u"Vehicles", u"Plant", u"Computers", u"Fit-out"},
    {u"Drawings", u"Income Tax Paid", u"Hire Purchase", u"Dividends"},
}};

std::u16string ItemName(int kind, int index)
{
    // Past the end of a row the names repeat with a number, which keeps them distinct within a
    // kind. In a row of five, index 7 takes name 7 % 5 = 2 and number 7 / 5 + 1 = 2, as in
    // "Consulting Fees 2".
    const auto &names = kNames[size_t(kind)];
    std::u16string name = names[size_t(index) % names.size()];
    if (index >= int(names.size()))
        name += u" " + Database::FormatInt(index / int(names.size()) + 1);
    return name;
}

// Monthly amounts with a level, a trend and noise, in cents.
void FillItem(Item::CItem &item, int kind, Random &random)
{
    const int64_t level =
        kind == Item::kIncome ? random.Between(200000, 2000000) : random.Between(10000, 500000);
    // The kind tests come first, so income and the capital kinds use up no draw here.
    const bool percentOfIncome =
        kind != Item::kIncome && kind <= Item::kExpense && random.Chance(15);
    for (int m = 0; m < 12; ++m) {
        const size_t i = size_t(m);
        // Capital items occur in roughly one month out of four; the other months keep the values
        // they had.
        if (kind >= Item::kCapitalReceipt && !random.Chance(25))
            continue;
        // Within a fifth of the level either way: a level of 100000 gives 80000 to 120000.
        item.expected[i] = level + random.Between(-level / 5, level / 5);
        // About 40 % of months get an actual of 0; the rest stay within a tenth of the level from
        // the expected amount.
        item.actual[i] =
            random.Chance(60) ? item.expected[i] + random.Between(-level / 10, level / 10) : 0;
        if (percentOfIncome) {
            item.basis[i] = Item::kBasisIncome;
            item.percentage[i] = random.Between(200, 3500);
        }
    }
    // Region 0 defines four rates, so 0 to 3 are valid, and index 1 is its "S" code. That code
    // comes up in about 85 % of cases: 80 % directly plus a quarter of the other 20 %. Items
    // without tax rates are skipped.
    if (!item.taxRateIndex.empty())
        item.taxRateIndex[0] = int32_t(random.Chance(80) ? 1 : random.Between(0, 3));
}

void FillBank(Item::CBank &bank, bool firstYear, Random &random)
{
    // Only the first year is given an opening balance; the openings of later years are not touched
    // here.
    if (firstYear) {
        bank.openingExpected = random.Between(-2000000, 5000000);
        bank.openingActual = bank.openingExpected;
    }
    for (size_t m = 0; m < 12; ++m) {
        bank.overdraftLimit[m] = 1000000;
        bank.overdraftRate[m] = 1250;
        bank.excessRate[m] = 2200;
        bank.creditRate[m] = 150;
        if (random.Chance(10))
            bank.expectedAdjustment[m] = random.Between(-100000, 100000);
    }
}

void FillLoan(Item::CLoan &loan, bool firstYear, Random &random)
{
    if (firstYear) {
        loan.openingExpected = random.Between(1000000, 20000000);
        loan.openingActual = loan.openingExpected;
    }
    const int64_t rate = random.Between(300, 1100);
    const int64_t payment = random.Between(20000, 400000);
    for (size_t m = 0; m < 12; ++m) {
        loan.interestRate[m] = rate;
        loan.expectedPayment[m] = payment;
        loan.actualPayment[m] = random.Chance(60) ? payment : 0;
        // Integer division, so a payment of 100000 gives 33333, and a month without a payment
        // gives 0.
        loan.actualInterest[m] = loan.actualPayment[m] / 3;
    }
}

} // namespace

Document SynthesizeWorkbook(const SyntheticShape &shape)
{
    Random random(shape.seed);
    Document document;
    // The fixed date keeps the result independent of the day it runs. 15 March 2026 lies before
    // region 0's April start, so the first year is labelled 2026.
    NewDocument(document, 0, {2026, 3, 15});
    Database::CPERT &root = *document.root;
    const int firstLabel = root.GetTabView(0).GetScenario(0).GetCompany(0).GetYear(0).yearNumber;

    // Starts at 1 because NewDocument already made one year. The start month 3 repeats region 0's
    // and has to change with it.
    for (int y = 1; y < shape.years; ++y)
        root.AddYear(firstLabel + y, 3, 12, Item::kCopyForecast);
    for (int kind = Item::kIncome; kind <= Item::kCapitalPayment; ++kind) {
        for (int i = 0; i < shape.items; ++i)
            root.AddItem(ItemName(kind, i), kind);
    }
    root.AddItem(u"Term Deposit", Item::kInvestment);
    root.AddItem(u"Managed Fund", Item::kInvestment);
    root.AddItem(u"Mortgage", Item::kLoan);
    root.AddItem(u"Equipment Loan", Item::kLoan);
    for (int c = 1; c < shape.companies; ++c)
        root.AddCompany(u"Company " + Database::FormatInt(c + 1), 1.0, 0);
    // The consolidated company is shown only when there is more than one company to combine.
    if (shape.companies > 1)
        root.SetCompanyHidden(-1, false);
    for (int s = 1; s < shape.scenarios; ++s)
        root.AddScenario(u"Scenario " + Database::FormatInt(s + 1), int32_t(random.Between(1, 4)),
                         0);
    if (shape.scenarios > 1)
        root.SetScenarioHidden(-1, false);

    Database::CTabView &tab = root.GetTabView(0);
    for (int s = 0; s < tab.ScenarioCount(); ++s) {
        for (int c = 0; c < tab.GetScenario(s).CompanyCount(); ++c) {
            Database::CCompany &company = tab.GetScenario(s).GetCompany(c);
            // The first company keeps its full share; after it, odd indexes get half and even ones
            // the whole.
            if (c > 0)
                company.share = c % 2 ? 0.5 : 1.0;
            for (int y = 0; y < company.YearCount(); ++y) {
                Database::CYear &year = company.GetYear(y);
                for (int kind = Item::kIncome; kind <= Item::kCapitalPayment; ++kind) {
                    // A reference cast throws std::bad_cast if an item of these kinds is not a
                    // CItem, rather than skipping it.
                    for (const auto &item : year.items[size_t(kind)])
                        FillItem(dynamic_cast<Item::CItem &>(*item), kind, random);
                }
                FillBank(*year.GetBank(), y == 0, random);
                // Investments and loans share the CLoan type and so the same filling.
                for (int kind : {Item::kInvestment, Item::kLoan}) {
                    for (const auto &item : year.items[size_t(kind)])
                        FillLoan(dynamic_cast<Item::CLoan &>(*item), y == 0, random);
                }
            }
        }
    }
    return document;
}

} // namespace Storage

#include "example.h"

#include "model/items.h"
#include "model/workbook.h"
#include "storage/newdocument.h"

#include <array>

namespace Tools {

namespace {

using Months = std::array<int64_t, 12>; // by calendar month, January first, in dollars

// Rate codes of the region's GST: E exempt, S standard, N no GST, Z zero-rated.
enum Code { kExempt = 0, kStandard = 1, kNoGst = 2 };

struct Line
{
    int kind;
    const char16_t *name;
    Code code;
    Months dollars; // forecast of the first year
    double growth; // the second year's forecast against the first
};

// A café's year: busy summer (December to March), quiet winter (June to August).
const std::vector<Line> &Lines()
{
    static const std::vector<Line> lines = {
        {Item::kIncome,
         u"Café Sales",
         kStandard,
         {52000, 50000, 47000, 42000, 38000, 33000, 32000, 34000, 39000, 44000, 47000, 55000},
         1.06},
        {Item::kIncome,
         u"Catering",
         kStandard,
         {4000, 6000, 7000, 5000, 4500, 6000, 3000, 3500, 5000, 6500, 9000, 14000},
         1.10},
        {Item::kDirectCost,
         u"Food & Beverage Purchases",
         kStandard,
         {18500, 18000, 17000, 15500, 14000, 12500, 11800, 12500, 14500, 16500, 18000, 21500},
         1.05},
        {Item::kExpense,
         u"Wages",
         kNoGst,
         {21000, 20500, 20000, 19000, 18500, 17500, 17500, 17500, 18500, 19500, 20500, 23000},
         1.04},
        {Item::kExpense,
         u"Rent",
         kStandard,
         {5200, 5200, 5200, 5200, 5200, 5200, 5200, 5200, 5200, 5200, 5200, 5200},
         1.03},
        {Item::kExpense,
         u"Power & Gas",
         kStandard,
         {1400, 1350, 1450, 1650, 1900, 2200, 2350, 2300, 2000, 1700, 1500, 1400},
         1.05},
        {Item::kExpense, u"Insurance", kStandard, {0, 0, 0, 0, 0, 0, 0, 4800, 0, 0, 0, 0}, 1.05},
        {Item::kExpense, u"Accountancy", kStandard, {0, 0, 0, 0, 3200, 0, 0, 0, 0, 0, 0, 650}, 1.0},
        {Item::kCapitalExpense,
         u"Coffee Machine",
         kStandard,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 18000, 0, 0},
         0.0},
        {Item::kCapitalPayment,
         u"Drawings",
         kNoGst,
         {4000, 4000, 4000, 4000, 4000, 4000, 4000, 4000, 4000, 4000, 4000, 4000},
         1.0},
    };
    return lines;
}

// The first three months of the first year have actual figures, a little off the forecast.
constexpr std::array<double, 3> kActualAgainstForecast = {0.97, 1.04, 0.99};

Item::CItem &ItemAt(Database::CYear &year, int kind, int index)
{
    return dynamic_cast<Item::CItem &>(year.GetItem(kind, index));
}

void FillYear(Database::CYear &year, bool firstYear, double scenarioFactor)
{
    int kindIndex[Item::kKindCount] = {};
    for (const Line &line : Lines()) {
        Item::CItem &item = ItemAt(year, line.kind, kindIndex[line.kind]++);
        const bool sales = line.kind == Item::kIncome;
        for (int m = 0; m < 12; ++m) {
            double dollars = double(line.dollars[size_t(m)]);
            if (!firstYear)
                dollars *= line.growth;
            if (sales)
                dollars *= scenarioFactor;
            item.expected[size_t(m)] = int64_t(dollars) * 100;
        }
        if (firstYear) {
            for (int k = 0; k < 3; ++k) {
                const size_t m = size_t(year.startMonth + k);
                item.actual[m] =
                    int64_t(double(item.expected[m]) * kActualAgainstForecast[size_t(k)]);
            }
        }
    }

    Item::CBank &bank = *year.GetBank();
    if (firstYear) {
        bank.openingExpected = 1200000;
        bank.openingActual = 1200000;
    }
    bank.overdraftLimit.fill(3000000);
    bank.overdraftRate.fill(1150);
    bank.excessRate.fill(1950);
    bank.creditRate.fill(150);

    auto &loan = dynamic_cast<Item::CLoan &>(year.GetItem(Item::kLoan, 0));
    if (firstYear) {
        loan.openingExpected = 2500000;
        loan.openingActual = 2500000;
    }
    loan.interestRate.fill(850);
    loan.expectedPayment.fill(75000);
    if (firstYear) {
        for (int k = 0; k < 3; ++k)
            loan.actualPayment[size_t(year.startMonth + k)] = 75000;
        for (int k = 0; k < 3; ++k)
            loan.actualInterest[size_t(year.startMonth + k)] = 17700 - 100 * k;
    }
}

} // namespace

Storage::Document ExampleWorkbook()
{
    Storage::Document document;
    // Made as on 1 April 2026: the first year runs April 2026 to March 2027.
    Storage::NewDocument(document, 0, {2026, 4, 1});
    Database::CPERT &root = *document.root;
    root.EditCompany(0, u"Harbourside Café Ltd", 1.0, true);
    root.EditScenario(0, u"Expected", 3, true);

    int kindIndex[Item::kKindCount] = {};
    for (const Line &line : Lines()) {
        root.AddItem(line.name, line.kind);
        root.EditItem(line.kind, kindIndex[line.kind]++, u"", 0, line.code, line.kind);
    }
    root.AddItem(u"Equipment Loan", Item::kLoan);
    root.AddYear(2028, 3, 12, 1);

    auto &company = root.GetTabView(0).GetScenario(0).GetCompany(0);
    FillYear(company.GetYear(0), true, 1.0);
    FillYear(company.GetYear(1), false, 1.0);
    // The cautious view: the same business with sales 7 % lower, weighted one to three.
    root.AddScenario(u"Cautious", 1, 1);
    root.SetScenarioHidden(-1, false);
    auto &cautious = root.GetTabView(0).GetScenario(1).GetCompany(0);
    FillYear(cautious.GetYear(0), true, 0.93);
    FillYear(cautious.GetYear(1), false, 0.93);

    // The Graphs tab opens on lines rather than an empty chart: "Income", "Gross Surplus" and
    // "Bank A/C" (legend entries 0, 2 and 13).
    for (const size_t line : {0, 2, 13})
        document.graphShown[line] = true;
    document.lastModified = 1775001600; // 1 April 2026, 00:00 UTC
    return document;
}

} // namespace Tools

#include "recalc.h"

#include "items.h"
#include "modelerror.h"
#include "workbook.h"

#include <array>

namespace Database {

namespace {

using Item::CItem;

// The eighteen total lines of a year, looked up once.
struct Totals
{
    std::array<CItem *, Item::kTotalLineCount> line{};

    explicit Totals(const CYear &year)
    {
        for (int i = 0; i < Item::kTotalLineCount; ++i) {
            line[size_t(i)] = year.GetTotalLine(i);
            if (!line[size_t(i)])
                throw ModelError(kNotFound);
        }
    }
    CItem &operator[](int i) const { return *line[size_t(i)]; }

    void Clear() const
    {
        for (CItem *t : line) {
            t->expected.fill(0);
            t->actual.fill(0);
            t->percentage.fill(0);
        }
    }

    void Subtotals() const
    {
        using namespace Item;
        for (int m = 0; m < 12; ++m) {
            for (auto side : {&CItem::expected, &CItem::actual}) {
                auto v = [&](int i) -> int64_t & { return ((*this)[i].*side)[size_t(m)]; };
                v(kTotalGrossSurplus) = v(kTotalIncome) - v(kTotalDirectCosts);
                v(kTotalNetBeforeInterest) = v(kTotalGrossSurplus) - v(kTotalExpenses);
                v(kTotalNetBeforeOtherIncome) = v(kTotalNetBeforeInterest) - v(kTotalInterest);
                v(kTotalNetSurplus) = v(kTotalNetBeforeOtherIncome) + v(kTotalOtherIncome);
                v(kTotalNetMovementBeforeTax) = v(kTotalNetSurplus) + v(kTotalCapitalReceipts)
                    - v(kTotalCapitalExpenses) - v(kTotalCapitalPayments);
                v(kTotalNetCashMovement) = v(kTotalNetMovementBeforeTax) + v(kTotalTax);
            }
        }
    }
};

// The total line each ordinary kind accumulates into.
constexpr std::array<int, 7> kAccumulationLine = {
    Item::kTotalIncome,          Item::kTotalDirectCosts,     Item::kTotalExpenses,
    Item::kTotalOtherIncome,     Item::kTotalCapitalReceipts, Item::kTotalCapitalExpenses,
    Item::kTotalCapitalPayments,
};

CYear &YearAt(const CCompany *company, int k)
{
    CYear *year = company ? company->years.At(k) : nullptr;
    if (!year)
        throw ModelError(kNotFound);
    return *year;
}

void ClearTarget(CYear &year, int k)
{
    year.incomeExpected = 0;
    year.incomeActual = 0;
    for (int kind = 0; kind <= Item::kTotal; ++kind) {
        for (const auto &item : year.items[size_t(kind)])
            item->ResetForRecalculation(k == 0, true);
    }
}

void CalculateYear(bool taxExclusive, const CCompany &company, CYear &year, const CYear *previous,
                   CYear *next)
{
    const Totals totals(year);
    totals.Clear();
    const Item::YearTaxRates rates(company, year);
    CItem *income = &totals[Item::kTotalIncome];

    for (int kind = Item::kIncome; kind <= Item::kCapitalPayment; ++kind) {
        CItem *accumulation = &totals[kAccumulationLine[size_t(kind)]];
        const auto &list = year.items[size_t(kind)];
        const auto *previousList = previous ? &previous->items[size_t(kind)] : nullptr;
        for (int i = 0; i < list.Count(); ++i) {
            auto *item = ItemCast<CItem>(list.At(i));
            if (!item)
                continue;
            item->Calculate(taxExclusive, company, year, income, accumulation,
                            previousList ? previousList->At(i) : nullptr, &rates);
        }
        if (kind == Item::kIncome) {
            year.incomeExpected = 0;
            year.incomeActual = 0;
            for (int m = 0; m < 12; ++m) {
                if (year.displaySettings.ForecastAdmitted(m))
                    year.incomeExpected += income->expected[size_t(m)];
                if (year.displaySettings.ActualAdmitted(m))
                    year.incomeActual += income->actual[size_t(m)];
            }
        }
    }

    const auto &taxes = year.items[Item::kTax];
    for (int t = 0; t < taxes.Count(); ++t) {
        if (auto *summary = Item::ItemCast<Item::CTaxSum>(taxes.At(t)))
            summary->Calculate(taxExclusive, year, company.GetTaxSetup(t),
                               next ? next->GetTaxSum(t) : nullptr, &totals[Item::kTotalTax]);
    }

    for (int kind : {Item::kInvestment, Item::kLoan}) {
        const auto &list = year.items[size_t(kind)];
        if (list.Empty())
            continue;
        const Item::LoanTotals lines = Item::CLoan::TotalsOf(year, kind);
        const auto *nextList = next ? &next->items[size_t(kind)] : nullptr;
        for (int i = 0; i < list.Count(); ++i) {
            if (auto *loan = Item::ItemCast<Item::CLoan>(list.At(i)))
                loan->Calculate(year, nextList ? nextList->At(i) : nullptr, lines);
        }
    }

    totals.Subtotals();
    if (Item::CBank *bank = year.GetBank())
        bank->Calculate(year, next, Item::CBank::TotalsOf(year));
    // Again, now that the bank's interest is in the Interest and Other Income lines.
    totals.Subtotals();
}

// Adds one ordinary company's year into the three consolidation targets.
void Consolidate(const CYear &year, CYear &d, CYear &b, CYear &c, double w, double f,
                 bool firstScenario)
{
    d.incomeExpected += Item::Trunc(double(year.incomeExpected) * (w * f));
    d.incomeActual += Item::Trunc(double(year.incomeActual) * (w * f));
    c.incomeExpected += Item::Trunc(double(year.incomeExpected) * w);
    c.incomeActual += Item::Trunc(double(year.incomeActual) * w);
    b.incomeExpected += Item::Trunc(double(year.incomeExpected) * f);
    b.incomeActual += Item::Trunc(double(year.incomeActual) * f);
    for (int kind = 0; kind <= Item::kTotal; ++kind) {
        const auto &list = year.items[size_t(kind)];
        for (int i = 0; i < list.Count(); ++i) {
            const Item::CBaseItem &v = *list.At(i);
            d.GetItem(kind, i).Accumulate(v, 10.0 * f, w, 2);
            c.GetItem(kind, i).Accumulate(v, 10.0, w, firstScenario ? 1 : 0);
            b.GetItem(kind, i).Accumulate(v, 10.0 * f, 1.0, 1);
        }
    }
}

void ScaleCompany(CCompany *company)
{
    if (!company)
        return;
    for (const auto &year : company->years) {
        for (int kind = 0; kind <= Item::kTotal; ++kind) {
            for (const auto &item : year->items[size_t(kind)])
                item->Scale(0.1);
        }
    }
}

void Recalculate(CTabView &tab)
{
    int64_t weights = 0;
    for (int s = 0; s < tab.ScenarioCount(); ++s)
        weights += tab.FindScenario(s)->weighting;
    const bool taxExclusive = tab.taxMode == 1;
    CScenario *consolidated = tab.FindScenario(-1);

    for (int s = 0; s < tab.ScenarioCount(); ++s) {
        CScenario &scenario = *tab.FindScenario(s);
        // All weightings 0 would divide by zero: every scenario then weighs nothing.
        const double w = weights == 0 ? 0.0 : double(scenario.weighting) / double(weights);
        for (int c = 0; c < scenario.CompanyCount(); ++c) {
            CCompany &company = *scenario.FindCompany(c);
            const double f = company.share;
            for (int k = 0; k < company.years.Count(); ++k) {
                CYear &year = *company.years.At(k);
                year.incomeExpected = 0;
                year.incomeActual = 0;
                for (int kind = 0; kind <= Item::kLoan; ++kind) {
                    for (const auto &item : year.items[size_t(kind)])
                        item->ResetForRecalculation(k == 0, false);
                }
            }
            for (int k = 0; k < company.years.Count(); ++k) {
                CYear &year = *company.years.At(k);
                CalculateYear(taxExclusive, company, year, company.years.At(k - 1),
                              company.years.At(k + 1));

                CYear &d = YearAt(consolidated ? consolidated->FindCompany(-1) : nullptr, k);
                CYear &b = YearAt(scenario.FindCompany(-1), k);
                CYear &cc = YearAt(consolidated ? consolidated->FindCompany(c) : nullptr, k);
                if (s == 0 && c == 0)
                    ClearTarget(d, k);
                if (c == 0)
                    ClearTarget(b, k);
                if (s == 0)
                    ClearTarget(cc, k);
                Consolidate(year, d, b, cc, w, f, s == 0);
            }
        }
    }

    if (consolidated) {
        ScaleCompany(consolidated->FindCompany(-1));
        for (int c = 0; c < consolidated->CompanyCount(); ++c)
            ScaleCompany(consolidated->FindCompany(c));
    }
    for (int s = 0; s < tab.ScenarioCount(); ++s)
        ScaleCompany(tab.FindScenario(s)->FindCompany(-1));
}

} // namespace

void RecalculateTabView(CTabView &tab)
{
    try {
        Recalculate(tab);
    } catch (const ModelError &) {
        // A damaged structure ends the computation; what was computed so far stays.
    }
}

} // namespace Database

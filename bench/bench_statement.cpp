#include <random>

#include <benchmark/benchmark.h>

#include "model/items.h"
#include "model/tax.h"
#include "model/workbook.h"
#include "statement/format.h"
#include "statement/statement.h"

namespace {

constexpr int kScenarios = 4;
constexpr int kCompanies = 8;
constexpr int kYears = 5;
constexpr int kItemsPerKind = 40;
constexpr int kHoldings = 4; // investments and loans each

// A large workbook made with the model's own operations, with figures in every item.
std::unique_ptr<Database::CPERT> LargeWorkbook()
{
    auto root = std::make_unique<Database::CPERT>();
    root->AddTabView(u"Default", 0);
    root->AddScenario(u"Consolidated", 0, 0);
    root->AddCompany(u"Consolidated", 1.0, 0);
    for (int y = 0; y < kYears; ++y)
        root->AddYear(2020 + y, 3, 12, 1);
    root->ForEachCompany([](Database::CCompany &company) {
        auto tax = std::make_unique<Database::CTaxSetup>(u"GST");
        tax->AddRate(u"S");
        tax->AddSubRate(0, 1950, 0, 1500);
        tax->AddRate(u"E");
        company.taxSetups.Append(std::move(tax));
    });
    root->AddItem(u"GST", Item::kTax);
    for (int kind = Item::kIncome; kind <= Item::kCapitalPayment; ++kind) {
        for (int i = 0; i < kItemsPerKind; ++i)
            root->AddItem(
                Database::FromUtf8("Item " + std::to_string(kind) + "." + std::to_string(i)), kind);
    }
    for (int i = 0; i < kHoldings; ++i) {
        root->AddItem(u"Fund " + Database::FormatInt(i), Item::kInvestment);
        root->AddItem(u"Loan " + Database::FormatInt(i), Item::kLoan);
    }
    for (int c = 0; c < kCompanies; ++c)
        root->AddCompany(u"Company " + Database::FormatInt(c + 1), 1.0, 0);
    for (int s = 0; s < kScenarios; ++s)
        root->AddScenario(u"Scenario " + Database::FormatInt(s + 1), 1, 0);

    std::mt19937_64 random(42);
    std::uniform_int_distribution<int64_t> amount(-5000000, 50000000);
    const auto fill = [&](Item::MonthArray &values) {
        for (int64_t &v : values)
            v = amount(random) % 7 == 0 ? 0 : amount(random);
    };
    // What a user types; the recalculation derives the rest, as before every paint.
    root->ForEachYear([&](Database::CYear &year) {
        for (int kind = Item::kIncome; kind <= Item::kLoan; ++kind) {
            for (int i = 0; i < year.ItemCount(kind); ++i) {
                Item::CBaseItem &item = year.GetItem(kind, i);
                item.hidden = i % 13 == 5;
                if (auto *ordinary = dynamic_cast<Item::CItem *>(&item)) {
                    fill(ordinary->expected);
                    ordinary->SetTaxRate(0, i % 3 - 1);
                } else if (auto *holding = dynamic_cast<Item::CLoan *>(&item)) {
                    holding->openingExpected = amount(random);
                    holding->interestRate.fill(750);
                    fill(holding->expectedAdvance);
                    fill(holding->expectedPayment);
                } else if (auto *bank = dynamic_cast<Item::CBank *>(&item)) {
                    bank->openingExpected = amount(random);
                    bank->overdraftLimit.fill(5000000);
                    bank->overdraftRate.fill(1200);
                    bank->excessRate.fill(2400);
                    fill(bank->expectedAdjustment);
                }
            }
        }
    });
    root->Recalculate();
    return root;
}

// The statement of one year of the large workbook, as every paint of the view builds it.
void BM_BuildStatement(benchmark::State &state)
{
    const auto root = LargeWorkbook();
    const Database::CCompany &company = root->GetTabView(0).GetScenario(0).GetCompany(0);
    const Database::CYear &year = company.GetYear(kYears - 1);
    const Statement::StatementOptions options = Statement::ReadStatementOptions(*root, company);
    size_t lines = 0;
    for (auto _ : state) {
        const Statement::CashFlowStatement statement = Statement::BuildStatement(year, options);
        lines = statement.lines.size();
        benchmark::DoNotOptimize(statement.lines.data());
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_BuildStatement)->Unit(benchmark::kMicrosecond);

// The texts of every cell of that statement, which the view draws after building it.
void BM_FormatStatement(benchmark::State &state)
{
    const auto root = LargeWorkbook();
    const Database::CCompany &company = root->GetTabView(0).GetScenario(0).GetCompany(0);
    const Statement::StatementOptions options = Statement::ReadStatementOptions(*root, company);
    const auto statement = Statement::BuildStatement(company.GetYear(kYears - 1), options);
    for (auto _ : state) {
        for (const auto &line : statement.lines)
            benchmark::DoNotOptimize(Statement::FormatLine(line, true, true, true));
    }
}
BENCHMARK(BM_FormatStatement)->Unit(benchmark::kMicrosecond);

} // namespace

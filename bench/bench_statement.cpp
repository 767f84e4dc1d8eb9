// The statement of the "large" workbook's biggest year, as the view builds it after a change.
#include <benchmark/benchmark.h>

#include "model/workbook.h"
#include "statement/format.h"
#include "statement/statement.h"
#include "storage/synthetic.h"

namespace {

// Holds the workbook together with pointers into it, so that the benchmarks can build the
// statement without searching for the year again.
struct LargeStatement
{
    LargeStatement()
    {
        document.root->Recalculate();
        company = &document.root->GetTabView(0).GetScenario(0).GetCompany(0);
        // Starting below zero lets a year without items be chosen too, so year is set whenever the
        // company has a year at all.
        int most = -1;
        for (const auto &candidate : company->years) {
            int count = 0;
            for (int kind = 0; kind < Item::kKindCount; ++kind)
                count += candidate->ItemCount(kind);
            // A tie keeps the earlier year: counts of 40, 52 and 52 choose the second.
            if (count > most) {
                most = count;
                year = candidate;
            }
        }
        options = Statement::ReadStatementOptions(*document.root, *company);
    }

    // Built before the constructor's body runs. The company and year pointers lead into it and are
    // valid only as long as it lives.
    Storage::Document document = Storage::SynthesizeWorkbook({4, 8, 5, 40, 1});
    const Database::CCompany *company = nullptr;
    const Database::CYear *year = nullptr;
    Statement::StatementOptions options;
};

const LargeStatement &Large()
{
    // Built on the first call, so whichever benchmark runs first pays for it before its loop
    // starts.
    static const LargeStatement large;
    return large;
}

void BM_BuildStatement(benchmark::State &state)
{
    const LargeStatement &large = Large();
    size_t lines = 0;
    for (auto _ : state) {
        const Statement::CashFlowStatement statement =
            Statement::BuildStatement(*large.year, large.options);
        lines = statement.lines.size();
        benchmark::DoNotOptimize(statement.lines.data());
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_BuildStatement)->Unit(benchmark::kMicrosecond);

// The texts of every cell of that statement, which the view draws after building it.
void BM_FormatStatement(benchmark::State &state)
{
    const LargeStatement &large = Large();
    // Built once outside the loop, so only the formatting is timed.
    const auto statement = Statement::BuildStatement(*large.year, large.options);
    for (auto _ : state) {
        for (const auto &line : statement.lines)
            benchmark::DoNotOptimize(Statement::FormatLine(line, true, true, true));
    }
}
BENCHMARK(BM_FormatStatement)->Unit(benchmark::kMicrosecond);

} // namespace

// A workbook whose amounts leave the 64-bit range: its statements, their texts and its graphs
// are built without undefined behaviour (the sanitizer build stops at the first) and come out
// the same every time.
#include "tests/model/huge_workbook.h"

#include "model/recalc.h"
#include "statement/format.h"
#include "statement/graphseries.h"
#include "statement/statement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every text of every statement and every graph figure of the workbook, in one sequence.
std::vector<std::string> Shown(bool taxInclusive)
{
    Storage::Document document = Storage::SynthesizeWorkbook({2, 2, 2, 3, 5});
    HugeWorkbook::MakeHuge(document, taxInclusive);
    document = Storage::LoadDocument(Storage::StoreDocument(document));
    Database::CPERT &root = *document.root;
    root.Recalculate();
    std::vector<std::string> shown;
    for (int s = -1; s < 2; ++s) {
        for (int c = -1; c < 2; ++c) {
            const Database::CCompany &company = root.GetTabView(0).GetScenario(s).GetCompany(c);
            const Statement::StatementOptions options =
                Statement::ReadStatementOptions(root, company);
            for (const auto &year : company.years) {
                const Statement::CashFlowStatement statement =
                    Statement::BuildStatement(*year, options);
                for (const Statement::StatementLine &line : statement.lines) {
                    const Statement::LineTexts texts =
                        Statement::FormatLine(line, true, true, true);
                    shown.insert(shown.end(), texts.monthly.begin(), texts.monthly.end());
                    shown.push_back(texts.total);
                    shown.push_back(texts.percentage);
                }
            }
            const Statement::GraphSeries series = Statement::BuildGraphSeries(root, s, c, true);
            Statement::GraphFlags all;
            all.fill(true);
            const Statement::GraphScale scale = Statement::MakeGraphScale(series, all);
            for (int i = 0; i <= scale.Steps(); ++i)
                shown.push_back(std::to_string(scale.TickValue(i)));
            for (const auto &line : series.lines) {
                for (int64_t v : line)
                    shown.push_back(std::to_string(v));
            }
        }
    }
    return shown;
}

TEST(HugeAmounts, StatementsAndGraphsAreTheSameEveryTime)
{
    for (bool taxInclusive : {false, true}) {
        const std::vector<std::string> first = Shown(taxInclusive);
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(Shown(taxInclusive), first) << (taxInclusive ? "inclusive" : "exclusive");
    }
}

} // namespace

/*
 * Checks that a bridge between two workbooks accounts for the whole difference: its signed bars
 * must sum to the total, and its last bar must equal what the bank lines do not carry from month
 * to month. A pair is made by reloading a baseline through its stored bytes and editing the copy
 * at random; both sides are recalculated before a bridge is built. The expected last bar is worked
 * out here from the statement's own opening and closing lines, apart from the bars. The generators
 * have fixed seeds, so a failure can be repeated.
 */
#include "analysis/bridge.h"

#include "analysisfixture.h"
#include "statement/statement.h"
#include "storage/randomedits.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Storage::Document;

int64_t SumOfBars(const Analysis::Bridge &bridge)
{
    int64_t sum = 0;
    for (const Analysis::BridgeBar &bar : bridge.bars)
        sum += bar.amount;
    return sum;
}

// Types random figures into random items of one company.
void TypeFigures(Database::CPERT &root, std::mt19937 &random, int count)
{
    // Both ends are included, so callers pass a count less one, and low must not exceed high.
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int i = 0; i < count; ++i) {
        Database::CYear &year = root.GetTabView(0)
                                    .GetScenario(pick(0, root.ScenarioCount() - 1))
                                    .GetCompany(pick(0, root.CompanyCount() - 1))
                                    .GetYear(pick(0, root.YearCount() - 1));
        const int kind = pick(Item::kIncome, Item::kCapitalPayment);
        // An empty kind would ask for the range 0 to -1, which the distribution does not allow.
        // The turn is then lost, so count is an upper limit on the figures typed.
        if (year.ItemCount(kind) == 0)
            continue;
        if (auto *item = Item::ItemCast<Item::CItem>(
                year.items[size_t(kind)].At(pick(0, year.ItemCount(kind) - 1)))) {
            const size_t m = size_t(pick(0, 11));
            // The basis is set together with the figure, so the month counts as entered whatever
            // basis it had before.
            item->basis[m] = Item::kBasisEntered;
            item->expected[m] = pick(-5000000, 5000000);
        }
    }
}

// The closing balance's step from month to month that no statement line carries.
int64_t Gaps(const Database::CPERT &root, const Compare::Selection &s, size_t months)
{
    const Database::CCompany &company = *Analysis::FindCompany(root, s.scenario, s.company);
    const Database::CYear &year = *company.years.At(s.year);
    const auto statement =
        Statement::BuildStatement(year, Statement::ReadStatementOptions(root, company));
    const Statement::StatementLine *opening = nullptr;
    const Statement::StatementLine *closing = nullptr;
    for (const auto &line : statement.lines) {
        if (line.section == Statement::kBankSection && line.label == u"Opening Balance")
            opening = &line;
        if (line.section == Statement::kBankSection && line.label == u"Closing Bank Balance")
            closing = &line;
    }
    int64_t gaps = 0;
    // There is one step fewer than there are months, so a single month gives 0. Months are taken
    // in the year's own order and wrap: with startMonth 3, k = 8 sets the closing of month 11
    // against the opening of month 0.
    for (size_t k = 0; k + 1 < months; ++k) {
        const size_t m = size_t((year.startMonth + int(k)) % 12);
        const size_t next = size_t((year.startMonth + int(k) + 1) % 12);
        gaps += opening->monthly[next] - closing->monthly[m];
    }
    return gaps;
}

// Random pairs: a workbook and the same after random figures. The bars add up to the total
// at every month, and the rest is exactly what the bank carries from month to month outside
// the lines.
TEST(Bridge, BarsAddUpToTheTotalAndTheRestIsWhatNoLineCarries)
{
    std::mt19937 random(38);
    std::vector<Document> bases = RandomEdits::SampleDocuments();
    bases.push_back(Storage::SynthesizeWorkbook({2, 2, 3, 3, 5}));
    for (Document &baseline : bases) {
        for (int round = 0; round < 4; ++round) {
            Document current = AnalysisFixture::Reload(baseline);
            // The four rounds type up to 1, 7, 13 and 19 figures.
            TypeFigures(*current.root, random, 1 + round * 6);
            baseline.root->Recalculate();
            current.root->Recalculate();
            const Database::CPERT &root = *current.root;
            // Braced initialisers are evaluated left to right, so the three draws come in a fixed
            // order.
            const Compare::Selection s{
                std::uniform_int_distribution<int>(0, root.ScenarioCount() - 1)(random),
                std::uniform_int_distribution<int>(0, root.CompanyCount() - 1)(random),
                std::uniform_int_distribution<int>(0, root.YearCount() - 1)(random)};
            const Database::CYear &year =
                *Analysis::FindCompany(root, s.scenario, s.company)->years.At(s.year);
            for (int k = 0; k < year.monthCount; ++k) {
                // The bridge takes the calendar month, 0 to 11, while k counts from the start of
                // the year.
                const int month = (year.startMonth + k) % 12;
                const Analysis::Bridge bridge =
                    Analysis::BuildBridge(root, *baseline.root, s, month);
                EXPECT_EQ(SumOfBars(bridge), bridge.total);
                // The gaps run up to and including this month, k + 1 months in all. In the first
                // month both sums are 0, so the last bar must be 0 there.
                EXPECT_EQ(bridge.bars.back().amount,
                          Gaps(root, s, size_t(k + 1)) - Gaps(*baseline.root, s, size_t(k + 1)));
            }
        }
    }
}

// Pairs of different shapes: random structural edits too (years, items, companies added or
// removed), so lines are added and removed and months move between years.
TEST(Bridge, BarsAddUpToTheTotalWhateverTheEditsChanged)
{
    std::mt19937 random(3838);
    for (Document &baseline : RandomEdits::SampleDocuments()) {
        for (int round = 0; round < 12; ++round) {
            Document current = AnalysisFixture::Reload(baseline);
            // Rounds make one to five structural edits, going round again after the fifth.
            for (int step = 0; step < 1 + round % 5; ++step)
                RandomEdits::RandomCommand(*current.root, random);
            TypeFigures(*current.root, random, 5);
            baseline.root->Recalculate();
            current.root->Recalculate();
            // The first scenario, company and year are compared, whatever the edits did to the
            // rest.
            const Compare::Selection s{0, 0, 0};
            try {
                const Analysis::Bridge bridge =
                    Analysis::BuildBridge(*current.root, *baseline.root, s);
                // The sum and the labels of the two end bars must hold even when lines exist on
                // one side only.
                EXPECT_EQ(SumOfBars(bridge), bridge.total);
                EXPECT_EQ(bridge.bars.front().label, Analysis::kOpeningLabel);
                EXPECT_EQ(bridge.bars.back().label, Analysis::kResidualLabel);
            } catch (const Compare::CompareError &) {
                // The edits left nothing to compare (a month the baseline lacks): refused.
            }
        }
    }
}

TEST(Bridge, AWorkbookAgainstItselfHasNoDifference)
{
    const Database::CPERT &root = *AnalysisFixture::Example().root;
    const Analysis::Bridge bridge = Analysis::BuildBridge(root, root, {1, 0, 1});
    EXPECT_EQ(bridge.total, 0);
    ASSERT_EQ(bridge.bars.size(), 2u); // the opening and the rest, both zero
    EXPECT_EQ(bridge.bars[0].amount, 0);
    EXPECT_EQ(bridge.bars[1].amount, 0);
    // Months are numbered 0 to 11, so 13 must be refused rather than wrapped round.
    EXPECT_THROW(Analysis::BuildBridge(root, root, {0, 0, 0}, 13), Compare::CompareError);
}

} // namespace

// The money rules, and a workbook whose amounts leave the 64-bit range recalculated without
// undefined behaviour (the sanitizer build stops at the first) and always to the same figures.
#include "figures.h"
#include "huge_workbook.h"

#include "model/money.h"
#include "model/recalc.h"
#include "storage/document.h"
#include "storage/synthetic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using HugeWorkbook::kHuge;
using HugeWorkbook::kNearLimit;

constexpr int64_t kLowest = std::numeric_limits<int64_t>::min();
constexpr int64_t kHighest = std::numeric_limits<int64_t>::max();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct IntCase
{
    const char *name;
    int64_t got;
    int64_t want;
};

TEST(MoneyRules, WrapSaturateAndTruncate)
{
    const IntCase cases[] = {
        // In range every rule is plain arithmetic.
        {"wrap add", Money::WrapAdd(150, -200), -50},
        {"wrap sub", Money::WrapSub(150, 200), -50},
        {"wrap mul", Money::WrapMul(-3, 7), -21},
        {"wrap neg", Money::WrapNeg(5), -5},
        {"saturate add", Money::SaturateAdd(150, -200), -50},
        {"saturate mul", Money::SaturateMul(-3, 7), -21},
        // Wrapping goes round modulo 2^64, as the stored figures always have.
        {"wrap add over", Money::WrapAdd(kHighest, 1), kLowest},
        {"wrap add twice huge", Money::WrapAdd(kHuge, kHuge), -8'446'744'073'709'551'616},
        {"wrap sub under", Money::WrapSub(kLowest, 1), kHighest},
        {"wrap neg lowest", Money::WrapNeg(kLowest), kLowest},
        {"wrap signed", Money::WrapSigned(-1, kLowest), kLowest},
        {"wrap mul over", Money::WrapMul(kHuge, 4), 1'553'255'926'290'448'384},
        // Saturation stops at the limit of the sign the exact result has.
        {"saturate add over", Money::SaturateAdd(kHighest, 1), kHighest},
        {"saturate add under", Money::SaturateAdd(kLowest, -1), kLowest},
        {"saturate sub over", Money::SaturateSub(kHighest, -1), kHighest},
        {"saturate sub under", Money::SaturateSub(kLowest, 1), kLowest},
        {"saturate neg lowest", Money::SaturateNeg(kLowest), kHighest},
        {"saturate mul over", Money::SaturateMul(kHuge, 2), kHighest},
        {"saturate mul under", Money::SaturateMul(-kHuge, 2), kLowest},
        {"saturate mul negatives", Money::SaturateMul(kLowest, -1), kHighest},
        // Truncation goes toward zero; what no int64 holds stops at the limits, NaN is 0.
        {"truncate", Money::Truncate(-2.9), -2},
        {"truncate positive", Money::Truncate(2.9), 2},
        {"truncate NaN", Money::Truncate(kNaN), 0},
        {"truncate infinity", Money::Truncate(kInfinity), kHighest},
        {"truncate -infinity", Money::Truncate(-kInfinity), kLowest},
        {"truncate 2^63", Money::Truncate(9223372036854775808.0), kHighest},
        {"truncate -2^63", Money::Truncate(-9223372036854775808.0), kLowest},
        {"truncate beyond", Money::Truncate(-1e300), kLowest},
        {"floor", Money::Floor(-1.5 + 0.5), -1},
        {"floor fraction", Money::Floor(-0.25), -1},
        {"floor NaN", Money::Floor(kNaN), 0},
        {"floor beyond", Money::Floor(-1e300), kLowest},
        {"floor above", Money::Floor(1e300), kHighest},
    };
    for (const IntCase &c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;
    EXPECT_EQ(Money::Magnitude(kLowest), uint64_t(1) << 63);
}

std::vector<int64_t> AllFigures(const Storage::Document &document)
{
    return ModelFigures::AllFigures(*document.root);
}

Storage::Document Huge(bool taxInclusive, int threads)
{
    Storage::Document document = Storage::SynthesizeWorkbook({2, 2, 3, 3, 5});
    HugeWorkbook::MakeHuge(document, taxInclusive);
    // Through the data file: these are amounts the loader accepts.
    document = Storage::LoadDocument(Storage::StoreDocument(document));
    Database::RecalculateTabView(document.root->GetTabView(0), threads);
    return document;
}

class HugeAmounts : public testing::TestWithParam<bool>
{ };

TEST_P(HugeAmounts, RecalculateToTheSameFiguresEveryTime)
{
    const std::vector<int64_t> serial = AllFigures(Huge(GetParam(), 1));
    // Out of range everywhere, so the wrapping and the limits are really exercised.
    EXPECT_NE(std::count(serial.begin(), serial.end(), kNearLimit), 0);
    EXPECT_EQ(AllFigures(Huge(GetParam(), 1)), serial);
    EXPECT_EQ(AllFigures(Huge(GetParam(), 4)), serial);

    // Recalculating again starts from the same inputs and gives the same figures.
    Storage::Document twice = Huge(GetParam(), 1);
    Database::RecalculateTabView(twice.root->GetTabView(0), 1);
    EXPECT_EQ(AllFigures(twice), serial);
}

INSTANTIATE_TEST_SUITE_P(Money, HugeAmounts, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                             return info.param ? "TaxInclusive" : "TaxExclusive";
                         });

// Two months of 5e16 add up beyond the range: the total wraps as 64-bit arithmetic does, the
// same in every build, instead of being undefined.
TEST(HugeAmounts, IncomeTotalWraps)
{
    Storage::Document document = Storage::SynthesizeWorkbook({1, 1, 1, 2, 3});
    Database::CYear &year = document.root->GetTabView(0).GetScenario(0).GetCompany(0).GetYear(0);
    for (const auto &entry : year.items[Item::kIncome]) {
        auto *item = Item::ItemCast<Item::CItem>(entry);
        item->hidden = false;
        item->basis.fill(0);
        item->expected.fill(0);
        item->expected[5] = kHuge;
    }
    document = Storage::LoadDocument(Storage::StoreDocument(document));
    document.root->Recalculate();
    const Database::CYear &loaded =
        document.root->GetTabView(0).GetScenario(0).GetCompany(0).GetYear(0);
    EXPECT_EQ(loaded.GetTotalLine(Item::kTotalIncome)->expected[5], -8'446'744'073'709'551'616);
}

} // namespace

/*
 * Checks the example workbook from both sides: the file in the source tree must equal what the
 * generator stores, and the generated document must have the intended shape and yield real figures
 * once calculated.
 */
#include "tools/example.h"

#include "model/items.h"
#include "model/workbook.h"
#include "storage/datafile.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(ExampleWorkbook, TheShippedFileIsWhatTheGeneratorMakes)
{
    const auto shipped = std::filesystem::path(FLOWMERE_SOURCE_DIR) / "examples" / "example.cfs";
    // Compares whole byte sequences, so a change to either the generator or the storage format
    // fails here until the file is made again.
    EXPECT_EQ(Storage::ReadFileBytes(shipped), Storage::StoreDocument(Tools::ExampleWorkbook()))
        << "regenerate it: build/tools/make_example examples/example.cfs";
}

TEST(ExampleWorkbook, IsASmallBusinessWithTwoScenariosTwoYearsGstAndALoan)
{
    Storage::Document document = Tools::ExampleWorkbook();
    Database::CPERT &root = *document.root;
    EXPECT_EQ(root.ScenarioCount(), 2);
    EXPECT_EQ(root.CompanyCount(), 1);
    EXPECT_EQ(root.YearCount(), 2);
    EXPECT_EQ(root.ItemCount(Item::kTax), 1);
    EXPECT_EQ(root.ItemCount(Item::kLoan), 1);
    EXPECT_GE(root.ItemCount(Item::kIncome), 2);
    // The sums read below are results, so they are worked out first.
    root.Recalculate();
    const auto &year = root.GetTabView(0).GetScenario(0).GetCompany(0).GetYear(0);
    EXPECT_GT(year.incomeExpected, 0);
    const auto &gst = *year.GetTaxSum(0);
    int64_t collected = 0;
    for (int64_t v : gst.expectedOnSales)
        collected += v;
    EXPECT_GT(collected, 0);
}

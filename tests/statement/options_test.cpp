// The statement's caption and options read from a workbook; building leaves the model alone.
#include <gtest/gtest.h>

#include "archive/archive.h"
#include "model/workbook.h"
#include "statement/statement.h"
#include "year_fixture.h"

namespace {

using Statement::StatementOptions;

// Without a tax name the caption ignores the mode, so "No Tax" has to survive clearing
// taxExclusive; the mode shows only once taxName is set. Each check builds on the options left by
// the one before.
TEST(StatementCaption, NamesTheTaxAndItsMode)
{
    StatementOptions options;
    EXPECT_EQ(Statement::StatementCaption(options), u"No Tax");
    options.taxExclusive = false;
    EXPECT_EQ(Statement::StatementCaption(options), u"No Tax");
    options.taxName = u"GST";
    EXPECT_EQ(Statement::StatementCaption(options), u"Figures are GST INCLUSIVE");
    options.taxExclusive = true;
    EXPECT_EQ(Statement::StatementCaption(options), u"Figures are GST EXCLUSIVE");
}

// Two scenarios of two companies; every company gets the taxes named in taxNames.
std::unique_ptr<Database::CPERT> Workbook(std::vector<std::u16string> taxNames)
{
    auto root = std::make_unique<Database::CPERT>();
    root->AddTabView(u"Default", 0);
    // The first scenario and the first company serve as the consolidated ones, reached at index
    // -1, so Low is scenario 0 and High is scenario 1.
    root->AddScenario(u"Consolidated", 0, 0);
    root->AddCompany(u"Consolidated", 1.0, 0);
    root->AddYear(2000, 3, 12, 1);
    root->AddCompany(u"A", 1.0, 0);
    root->AddCompany(u"B", 1.0, 0);
    root->AddScenario(u"Low", 1, 0);
    root->AddScenario(u"High", 1, 0);
    // This runs last so that it reaches every company already made. Each company gets setup
    // objects of its own, which lets a test rename one company's tax and leave the others alone.
    root->ForEachCompany([&](Database::CCompany &company) {
        for (const auto &taxName : taxNames)
            company.taxSetups.Append(std::make_unique<Database::CTaxSetup>(taxName));
    });
    return root;
}

TEST(StatementOptions, ComeFromTheRootTabViewZeroAndTheConsolidatedTax)
{
    auto root = Workbook({u"GST", u"PST"});
    // An untouched workbook reads with all these options on, as the test without taxes shows, so
    // zeros here prove that the values really come from the root.
    root->showCents = 0;
    root->showBrackets = 2; // any value but 0 counts as on
    root->showPercentage = 0;
    root->GetTabView(0).taxMode = 0;
    // The consolidated company of the consolidated scenario names the tax.
    root->GetTabView(0).GetScenario(-1).GetCompany(-1).GetTaxSetup(0)->name = u"VAT";
    // This company's own first tax is still called GST, so the name VAT can only come from the
    // consolidated company.
    Database::CCompany &company = root->GetTabView(0).GetScenario(1).GetCompany(0);

    const StatementOptions options = Statement::ReadStatementOptions(*root, company);
    EXPECT_FALSE(options.cents);
    EXPECT_TRUE(options.brackets);
    EXPECT_FALSE(options.percentage);
    EXPECT_FALSE(options.taxExclusive);
    EXPECT_EQ(options.taxName, u"VAT");
    EXPECT_EQ(options.taxCodes, company.GetTaxSetup(0)); // codes: the company's own first tax
}

TEST(StatementOptions, NoTaxInTheWorkbook)
{
    auto root = Workbook({});
    const StatementOptions options =
        Statement::ReadStatementOptions(*root, root->GetTabView(0).GetScenario(0).GetCompany(0));
    EXPECT_TRUE(options.cents && options.brackets && options.percentage && options.taxExclusive);
    EXPECT_FALSE(options.taxName);
    EXPECT_EQ(options.taxCodes, nullptr);
}

TEST(StatementOptions, AnEmptyWorkbookHasNoTax)
{
    // With no tab view there is neither a tax mode nor a consolidated company to read, so the
    // options must fall back to exclusive figures and no tax name.
    Database::CPERT root;
    Database::CCompany company;
    const StatementOptions options = Statement::ReadStatementOptions(root, company);
    EXPECT_FALSE(options.taxName);
    EXPECT_TRUE(options.taxExclusive);
}

std::vector<uint8_t> RecordOf(Database::CYear &year)
{
    // Comparing serialized bytes covers whatever Serialize writes, without a list of fields to
    // keep up to date here.
    Archive::Archive ar;
    year.Serialize(ar);
    return ar.TakeBuffer();
}

TEST(BuildStatement, LeavesTheYearAsItWas)
{
    StatementFixture::Year y;
    y.AddItem(Item::kIncome, u"Sales").expected = StatementFixture::Months(100);
    y.AddItem(Item::kExpense, u"Hidden", true).expected = StatementFixture::Months(7);
    y.AddHolding(Item::kLoan, u"Mortgage").expectedOpeningMonth = StatementFixture::Months(-9);
    y.AddTax(u"GST", {u"S"}).expectedPayments = StatementFixture::Months(3);
    y.Bank().expectedOpening = StatementFixture::Months(-50);
    y.year.incomeExpected = 1200;
    const std::vector<uint8_t> before = RecordOf(y.year);

    const auto first = y.Build();
    EXPECT_EQ(RecordOf(y.year), before);
    EXPECT_EQ(y.year.incomeExpected, 1200);
    EXPECT_EQ(y.Bank().expectedOpening, StatementFixture::Months(-50));
    // Building again gives the same statement: nothing is kept between builds.
    const auto second = y.Build();
    // The outline holds line kinds, sections, slots and titles but no amounts, so the monthly
    // figures are compared line by line afterwards.
    EXPECT_EQ(StatementFixture::Outline(second), StatementFixture::Outline(first));
    for (size_t i = 0; i < first.lines.size(); ++i)
        EXPECT_EQ(second.lines[i].monthly, first.lines[i].monthly);
}

} // namespace

/*
 * Compares the taxes that NewDocument sets up for each region with tables written out as text,
 * then checks the fallback for unknown regions and one rate over time. TaxLine flattens all of a
 * company's tax setups into one string, so a single comparison covers names, periods, codes, dated
 * rates and their order. Months count from 0 in the tables and in GetRateAt, but from 1 in the
 * date given to NewDocument. Rates are in hundredths of a percent: 1750 is 17.5%.
 */
#include "storage/newdocument.h"

#include "model/workbook.h"

#include <gtest/gtest.h>

#include <string>

using namespace Storage;

namespace {

// Converts each UTF-16 unit to a char on its own, which keeps ASCII intact and nothing beyond it;
// the expected names and codes are all ASCII.
std::string Narrow(const std::u16string &text)
{
    return {text.begin(), text.end()};
}

// A company's taxes as one line: NAME(start,length,delay) CODE:year/month=rate,... per code.
std::string TaxLine(const Database::CCompany &company)
{
    // Stays empty for a company without tax setups, which is what the row for region 9 expects.
    std::string line;
    for (int t = 0; t < company.taxSetups.Count(); ++t) {
        const auto &tax = *company.GetTaxSetup(t);
        line += Narrow(tax.name) + "(" + std::to_string(tax.periodStart) + ","
            + std::to_string(tax.periodLength) + "," + std::to_string(tax.paymentDelay) + ")";
        for (int r = 0; r < tax.RateCount(); ++r) {
            const auto &rate = *tax.GetRate(r);
            line += " " + Narrow(rate.code) + ":";
            for (int s = 0; s < rate.subRates.Count(); ++s) {
                const auto &sub = *rate.subRates.At(s);
                // The comma goes before each sub-rate but the first, as in
                // 1973/3=1750,2008/11=1500, where month 11 is December.
                line += (s ? "," : "") + std::to_string(sub.fromYear) + "/"
                    + std::to_string(sub.fromMonth) + "=" + std::to_string(sub.rate);
            }
        }
    }
    return line;
}

// One row of the expected table; the same taxes and start month must hold for both company indices
// that the test visits.
struct RegionCase
{
    int region;
    int startMonth;
    std::string taxes;
    // A code and its rate on 19 December 2026.
    std::string code;
    // Unused when code is empty, because the rate check is then skipped.
    int64_t today;
};

// Each rate that changed after a region's table was first written is a further dated sub-rate.
const std::vector<RegionCase> kRegions = {
    {0, 3, "GST(3,2,1) E:1986/0=0 S:1986/9=1000,1989/6=1250,2010/9=1500 N:1986/0=0 Z:1986/0=0", "S",
     1500},
    {1, 6,
     "GST(6,3,1) CAF:2000/6=0 CAG:2000/6=1000 CAI:2000/6=0 EXP:2000/6=0 FRE:2000/6=0 "
     "GST:2000/6=1000 NCF:2000/6=0 NCG:2000/6=1000 NCI:2000/6=0",
     "GST", 1000},
    {2, 3, "VAT(3,3,1) S:1973/3=1750,2008/11=1500,2010/0=1750,2011/0=2000 R:1973/3=500 Z:1973/3=0",
     "S", 2000},
    {3, 3, "GST(3,3,1) GST:1950/0=600,2008/0=500 E:1950/0=0", "GST", 500},
    {4, 3, "HST(3,3,1) HST:1950/0=1400,2008/0=1300,2016/6=1500 E:1950/0=0", "HST", 1500},
    {5, 3,
     "GST(3,3,1) GST:1950/0=600,2008/0=500 PST:1950/0=700 G&P:1950/0=1300,2008/0=1200 E:1950/0=0",
     "G&P", 1200},
    {6, 3,
     "GST(3,3,1) GST:1950/0=600,2008/0=500 PST:1950/0=800 G&P:1950/0=1400,2008/0=1300 E:1950/0=0",
     "G&P", 1300},
    {7, 3,
     "GST(3,3,1) GST:1950/0=600,2008/0=500 PST:1950/0=1000,2013/3=900,2016/9=1000 "
     "G&P:1950/0=1670,2008/0=1550,2013/3=1400,2016/9=1500 E:1950/0=0",
     "G&P", 1500},
    {8, 3,
     "GST(3,3,1) TPS:1950/0=600,2008/0=500 TVQ:1950/0=750,2011/0=850,2012/0=950,2013/0=998 "
     "T&T:1950/0=1395,2008/0=1288,2011/0=1393,2012/0=1498 E:1950/0=0",
     "TVQ", 998},
    {9, 9, "", "", 0},
    {10, 3, "HST(3,3,1) HST:1950/0=1400,2008/0=1300,2010/6=1500,2025/3=1400 E:1950/0=0", "HST",
     1400},
    {11, 3,
     "GST(3,3,1) GST:1950/0=600,2008/0=500 PST:1950/0=700,2013/6=800,2019/6=700,2020/6=600 "
     "G&P:1950/0=1300,2008/0=1200,2013/6=1300,2019/6=1200,2020/6=1100 E:1950/0=0",
     "PST", 600},
    {12, 3,
     "GST(3,3,1) GST:1950/0=600,2008/0=500 PST:1950/0=700,2006/9=500,2017/2=600 "
     "G&P:1950/0=1300,2006/9=1100,2008/0=1000,2017/2=1100 E:1950/0=0",
     "G&P", 1100},
};

} // namespace

TEST(NewDocument, EveryRegionStartsWithTodaysTaxTable)
{
    // A region added without a row in the table fails here instead of going untested.
    ASSERT_EQ(int(kRegions.size()), kRegionCount);
    for (const RegionCase &c : kRegions) {
        Document document;
        NewDocument(document, c.region, {2026, 12, 19});
        const auto &scenario = document.root->GetTabView(0).GetScenario(0);
        // Index -1 is a company of its own beside the counted ones, and it must start with the
        // same taxes as company 0.
        for (int company = -1; company < 1; ++company) {
            const auto &books = scenario.GetCompany(company);
            EXPECT_EQ(TaxLine(books), c.taxes) << "region " << c.region;
            EXPECT_EQ(books.GetYear(0).startMonth, c.startMonth) << "region " << c.region;
        }
        // Without taxes there is no setup 0 to look into.
        if (c.code.empty())
            continue;
        // Setup 0 is enough, since no row lists more than one setup.
        const auto &tax = *scenario.GetCompany(0).GetTaxSetup(0);
        const Database::CTaxRate *rate = nullptr;
        for (int r = 0; r < tax.RateCount(); ++r) {
            if (Narrow(tax.GetRate(r)->code) == c.code)
                rate = tax.GetRate(r);
        }
        // Stops the test before the null pointer is used when the code is not found.
        ASSERT_NE(rate, nullptr) << "region " << c.region;
        // Month 11 is December. For region 10 the sub-rate from 2025/3 is the latest one begun by
        // then, so 1400 is expected and not the 1500 from 2010/6.
        EXPECT_EQ(rate->GetRateAt(2026, 11), c.today) << "region " << c.region;
    }
}

// Tries an index below the list, the first one past it (the table ends at 12) and one far outside;
// each must give the same tax line as region 0.
TEST(NewDocument, AStoredRegionOutsideTheListGetsNewZealandsTaxes)
{
    Document zealand;
    NewDocument(zealand, 0, {2026, 12, 19});
    for (int region : {-1, 13, 1000}) {
        Document document;
        NewDocument(document, region, {2026, 12, 19});
        EXPECT_EQ(TaxLine(document.root->GetTabView(0).GetScenario(0).GetCompany(0)),
                  TaxLine(zealand.root->GetTabView(0).GetScenario(0).GetCompany(0)))
            << region;
    }
}

TEST(NewDocument, TheUnitedKingdomsStandardRateFollowsTheDate)
{
    Document document;
    NewDocument(document, 2, {2026, 12, 19});
    // Rate 0 is code S, the first in the row for region 2. The reference points into document,
    // which has to stay alive through the loop.
    const auto &standard =
        *document.root->GetTabView(0).GetScenario(0).GetCompany(0).GetTaxSetup(0)->GetRate(0);
    struct Case
    {
        int year, month;
        int64_t rate;
    };
    // The cases sit on both sides of each change, to show that a sub-rate counts from its first
    // month on: 2008/10 still has 1750 and 2008/11 already 1500, while 2010/11 has 1750 and 2011/0
    // has 2000.
    for (const Case &c : std::vector<Case>{{2008, 10, 1750},
                                           {2008, 11, 1500},
                                           {2009, 11, 1500},
                                           {2010, 0, 1750},
                                           {2010, 11, 1750},
                                           {2011, 0, 2000},
                                           {2026, 11, 2000}})
        EXPECT_EQ(standard.GetRateAt(c.year, c.month), c.rate) << c.year << "/" << c.month;
}

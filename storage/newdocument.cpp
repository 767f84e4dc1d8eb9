/*
 * Keeps a table of regional tax codes with dated rates and fills a document's workbook from one
 * row of it. NewDocument forces the region into range, clears the tab views, then builds up the
 * root through its Add calls. Those calls address what they extend by position, so their order
 * matters. Today's date is passed in and no clock is read here.
 */
#include "newdocument.h"

#include "model/items.h"
#include "model/tax.h"
#include "model/workbook.h"

#include <vector>

namespace Storage {

namespace {

// A rate that applies from the given month on. Months count from 0 and rates are hundredths of a
// percent, so {1989, 6, 1250} means 12.5 % from July 1989.
struct SubRate
{
    int32_t year;
    int32_t month;
    int64_t rate;
};

struct RateCode
{
    const char16_t *code;
    std::vector<SubRate> subRates;
};

struct Region
{
    // Counts from 0, unlike Date::month: 3 is April, 6 is July.
    int startMonth;
    const char16_t *taxName; // nullptr: no tax
    int32_t periodStart, periodLength, paymentDelay;
    // The position in this list becomes the rate's index in the workbook, so reordering the codes
    // changes which rate an index means.
    std::vector<RateCode> rates;
};

// Canadian provinces share one layout with different provincial rates.
Region Canadian(const char16_t *tax, std::vector<RateCode> rates)
{
    return {3, tax, 3, 3, 1, std::move(rates)};
}

// The rates of their own time stay first; each later change is a further dated sub-rate, so a
// workbook of any year looks up the rate that applied then.
const std::vector<Region> &Regions()
{
    // Manitoba and Saskatchewan shared British Columbia's rates before they parted.
    const auto prairie = [](std::vector<SubRate> pst, std::vector<SubRate> combined) {
        // The opening rows are put in front here, so callers pass only the later changes, oldest
        // first. The combined figures are typed in, not computed: 600 + 700 gives the opening
        // 1300. A change to GST or PST therefore needs its own combined row too.
        std::vector<SubRate> gst{{1950, 0, 600}, {2008, 0, 500}};
        pst.insert(pst.begin(), {1950, 0, 700});
        combined.insert(combined.begin(), {1950, 0, 1300});
        return std::vector<RateCode>{
            {u"GST", gst}, {u"PST", pst}, {u"G&P", combined}, {u"E", {{1950, 0, 0}}}};
    };
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A row's position is its region index; new regions belong at the end. Some combined
    // rates charge the provincial tax on top of GST: Quebec in 2008 is 5 + 7.5 × 1.05 = 12.875,
    // stored as 1288. Its 2013 change to 9.975 % alone still totals 14.975, hence no new T&T row.
    static const std::vector<Region> regions = {
        // 0 New Zealand
        {3,
         u"GST",
         3,
         2,
         1,
         {{u"E", {{1986, 0, 0}}},
          {u"S", {{1986, 9, 1000}, {1989, 6, 1250}, {2010, 9, 1500}}},
          {u"N", {{1986, 0, 0}}},
          {u"Z", {{1986, 0, 0}}}}},
        // 1 Australia
        {6,
         u"GST",
         6,
         3,
         1,
         {{u"CAF", {{2000, 6, 0}}},
          {u"CAG", {{2000, 6, 1000}}},
          {u"CAI", {{2000, 6, 0}}},
          {u"EXP", {{2000, 6, 0}}},
          {u"FRE", {{2000, 6, 0}}},
          {u"GST", {{2000, 6, 1000}}},
          {u"NCF", {{2000, 6, 0}}},
          {u"NCG", {{2000, 6, 1000}}},
          {u"NCI", {{2000, 6, 0}}}}},
        // 2 United Kingdom
        {3,
         u"VAT",
         3,
         3,
         1,
         {{u"S", {{1973, 3, 1750}, {2008, 11, 1500}, {2010, 0, 1750}, {2011, 0, 2000}}},
          {u"R", {{1973, 3, 500}}},
          {u"Z", {{1973, 3, 0}}}}},
        // 3 Alberta, Northwest Territories, Nunavut, Yukon
        Canadian(u"GST", {{u"GST", {{1950, 0, 600}, {2008, 0, 500}}}, {u"E", {{1950, 0, 0}}}}),
        // 4 New Brunswick, Newfoundland and Labrador
        Canadian(u"HST",
                 {{u"HST", {{1950, 0, 1400}, {2008, 0, 1300}, {2016, 6, 1500}}},
                  {u"E", {{1950, 0, 0}}}}),
        // 5 British Columbia
        Canadian(u"GST",
                 {{u"GST", {{1950, 0, 600}, {2008, 0, 500}}},
                  {u"PST", {{1950, 0, 700}}},
                  {u"G&P", {{1950, 0, 1300}, {2008, 0, 1200}}},
                  {u"E", {{1950, 0, 0}}}}),
        // 6 Ontario
        Canadian(u"GST",
                 {{u"GST", {{1950, 0, 600}, {2008, 0, 500}}},
                  {u"PST", {{1950, 0, 800}}},
                  {u"G&P", {{1950, 0, 1400}, {2008, 0, 1300}}},
                  {u"E", {{1950, 0, 0}}}}),
        // 7 Prince Edward Island
        Canadian(u"GST",
                 {{u"GST", {{1950, 0, 600}, {2008, 0, 500}}},
                  {u"PST", {{1950, 0, 1000}, {2013, 3, 900}, {2016, 9, 1000}}},
                  {u"G&P", {{1950, 0, 1670}, {2008, 0, 1550}, {2013, 3, 1400}, {2016, 9, 1500}}},
                  {u"E", {{1950, 0, 0}}}}),
        // 8 Quebec: 9.975 % and the combined rates rounded half up to hundredths of a percent
        Canadian(u"GST",
                 {{u"TPS", {{1950, 0, 600}, {2008, 0, 500}}},
                  {u"TVQ", {{1950, 0, 750}, {2011, 0, 850}, {2012, 0, 950}, {2013, 0, 998}}},
                  {u"T&T", {{1950, 0, 1395}, {2008, 0, 1288}, {2011, 0, 1393}, {2012, 0, 1498}}},
                  {u"E", {{1950, 0, 0}}}}),
        // 9 Blank
        {9, nullptr, 0, 0, 0, {}},
        // 10 Nova Scotia
        Canadian(u"HST",
                 {{u"HST", {{1950, 0, 1400}, {2008, 0, 1300}, {2010, 6, 1500}, {2025, 3, 1400}}},
                  {u"E", {{1950, 0, 0}}}}),
        // 11 Manitoba
        Canadian(u"GST",
                 prairie({{2013, 6, 800}, {2019, 6, 700}, {2020, 6, 600}},
                         {{2008, 0, 1200}, {2013, 6, 1300}, {2019, 6, 1200}, {2020, 6, 1100}})),
        // 12 Saskatchewan
        Canadian(u"GST",
                 prairie({{2006, 9, 500}, {2017, 2, 600}},
                         {{2006, 9, 1100}, {2008, 0, 1000}, {2017, 2, 1100}})),
    };
    // This ties the table to the constant only by hand: a vector's size is not known at compile
    // time. Adding a region means changing both numbers, because NewDocument indexes the table up
    // to kRegionCount - 1.
    static_assert(kRegionCount == 13);
    return regions;
}

} // namespace

void NewDocument(Document &document, int region, Date today)
{
    if (region < 1 || region >= kRegionCount)
        region = 0;
    const Region &settings = Regions()[size_t(region)];
    // The document must already own a root; it is filled in place, not replaced.
    Database::CPERT &root = *document.root;

    // Must come first: the calls below refer to tab view 0 and tax 0, meaning the ones added here.
    root.tabViews.Clear();
    root.AddTabView(u"Default", 0);
    root.SetTabViewHidden(0, true);
    root.AddScenario(u"Consolidated", 0, 0);
    // Index -1 addresses the consolidated entry; ordinary scenarios and companies count from 0.
    root.SetScenarioHidden(-1, true);
    root.AddCompany(u"Consolidated", 1.0, 0);
    root.SetCompanyHidden(-1, true);

    // The financial year that contains today.
    const int label = today.month - 1 >= settings.startMonth ? today.year + 1 : today.year;
    // A year is labelled by the calendar year it ends in. With an April start (3), 15 March 2026
    // gives 2 >= 3, false, so 2026; 1 April 2026 gives 3 >= 3, so 2027.
    root.AddYear(label, settings.startMonth, 12, Item::kCopyForecast);
    // The blank region has a null tax name and gets neither a tax nor rates.
    if (settings.taxName) {
        root.AddTax(settings.taxName, settings.periodStart, settings.periodLength,
                    settings.paymentDelay, false);
        // Each code is added before its sub-rates, because AddSubRate finds the rate by r, its
        // position under tax 0.
        for (size_t r = 0; r < settings.rates.size(); ++r) {
            root.AddRate(0, settings.rates[r].code);
            for (const SubRate &sub : settings.rates[r].subRates)
                root.AddSubRate(0, int(r), sub.year, sub.month, sub.rate);
        }
    }
    root.AddCompany(u"Company 1", 1.0, 0);
    root.SetCompanyHidden(0, false);
    root.AddScenario(u"Scenario 1", 1, 0);
    root.SetScenarioHidden(0, false);

    document.fontName = u"Times New Roman";
    document.fontSize = 100;
    document.zoom = 100;
    document.lastModified = -1;
    document.offsetYear = 0;
}

} // namespace Storage

#include "newdocument.h"

#include "model/items.h"
#include "model/tax.h"
#include "model/workbook.h"

#include <vector>

namespace Storage {

namespace {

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
    int startMonth;
    const char16_t *taxName; // nullptr: no tax
    int32_t periodStart, periodLength, paymentDelay;
    std::vector<RateCode> rates;
};

// Canadian provinces share one layout with different provincial rates.
Region Canadian(const char16_t *tax, std::vector<RateCode> rates)
{
    return {3, tax, 3, 3, 1, std::move(rates)};
}

const std::vector<Region> &Regions()
{
    static const std::vector<Region> regions = {
        {3,
         u"GST",
         3,
         2,
         1,
         {{u"E", {{1986, 0, 0}}},
          {u"S", {{1986, 9, 1000}, {1989, 6, 1250}, {2010, 9, 1500}}},
          {u"N", {{1986, 0, 0}}},
          {u"Z", {{1986, 0, 0}}}}},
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
        {3,
         u"VAT",
         3,
         3,
         1,
         {{u"S", {{1973, 3, 1750}, {2008, 11, 1500}, {2010, 0, 1750}}},
          {u"R", {{1973, 3, 500}}},
          {u"Z", {{1973, 3, 0}}}}},
        Canadian(u"GST", {{u"GST", {{1950, 0, 600}}}, {u"E", {{1950, 0, 0}}}}),
        Canadian(u"HST", {{u"HST", {{1950, 0, 1400}}}, {u"E", {{1950, 0, 0}}}}),
        Canadian(u"GST",
                 {{u"GST", {{1950, 0, 600}}},
                  {u"PST", {{1950, 0, 700}}},
                  {u"G&P", {{1950, 0, 1300}}},
                  {u"E", {{1950, 0, 0}}}}),
        Canadian(u"GST",
                 {{u"GST", {{1950, 0, 600}}},
                  {u"PST", {{1950, 0, 800}}},
                  {u"G&P", {{1950, 0, 1400}}},
                  {u"E", {{1950, 0, 0}}}}),
        Canadian(u"GST",
                 {{u"GST", {{1950, 0, 600}}},
                  {u"PST", {{1950, 0, 1000}}},
                  {u"G&P", {{1950, 0, 1670}}},
                  {u"E", {{1950, 0, 0}}}}),
        Canadian(u"GST",
                 {{u"TPS", {{1950, 0, 600}}},
                  {u"TVQ", {{1950, 0, 750}}},
                  {u"T&T", {{1950, 0, 1395}}},
                  {u"E", {{1950, 0, 0}}}}),
        {9, nullptr, 0, 0, 0, {}},
    };
    return regions;
}

} // namespace

void NewDocument(Document &document, int region, Date today)
{
    if (region < 1 || region > 9)
        region = 0;
    const Region &settings = Regions()[size_t(region)];
    Database::CPERT &root = *document.root;

    root.tabViews.Clear();
    root.AddTabView(u"Default", 0);
    root.SetTabViewHidden(0, true);
    root.AddScenario(u"Consolidated", 0, 0);
    root.SetScenarioHidden(-1, true);
    root.AddCompany(u"Consolidated", 1.0, 0);
    root.SetCompanyHidden(-1, true);

    // The financial year that contains today.
    const int label = today.month - 1 >= settings.startMonth ? today.year + 1 : today.year;
    root.AddYear(label, settings.startMonth, 12, Item::kCopyForecast);
    if (settings.taxName) {
        root.AddTax(settings.taxName, settings.periodStart, settings.periodLength,
                    settings.paymentDelay, false);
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

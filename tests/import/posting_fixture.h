#pragma once

#include "import/importsession.h"
#include "import/posting.h"
#include "model/items.h"
#include "model/tax.h"
#include "model/workbook.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace PostingTest {

/** Where the fixture's items are: kind and index. */
struct Place
{
    int kind;
    int index;
};
inline constexpr Place kSales{0, 0}; // GST code "S" (15 %)
inline constexpr Place kFees{0, 1}; // GST code "Q" (25 %)
inline constexpr Place kWages{1, 0};
inline constexpr Place kRent{2, 0}; // GST code "S"
inline constexpr Place kPhone{2, 1}; // no tax code
inline constexpr Place kVan{5, 0};
inline constexpr Place kGst{7, 0};
inline constexpr Place kBank{8, 0};
inline constexpr Place kShares{9, 0};
inline constexpr Place kMortgage{10, 0};

/**
 * A workbook as the program builds one: tab view "Default", the consolidated scenario and
 * company, "Company 1" and `scenarios` scenarios, one year 2000 from April (April 1999 to
 * March 2000), a GST paid in the month it arises, and the items above. Figures are entered
 * tax-exclusive (tax mode 1) unless inclusive.
 */
inline std::unique_ptr<Database::CPERT> Workbook(int scenarios = 1, bool inclusive = false)
{
    auto root = std::make_unique<Database::CPERT>();
    root->AddTabView(u"Default", 0);
    root->AddScenario(u"Consolidated", 0, 0);
    root->AddCompany(u"Consolidated", 1.0, 0);
    root->AddYear(2000, 3, 12, 1);
    root->AddCompany(u"Company 1", 1.0, 0);
    for (int s = 0; s < scenarios; ++s)
        root->AddScenario(u"Scenario " + Database::FormatInt(s + 1), 1, 0);
    root->AddTax(u"GST", 0, 1, 0, false);
    root->AddRate(0, u"S");
    root->AddSubRate(0, 0, 1950, 0, 1500);
    root->AddRate(0, u"Q");
    root->AddSubRate(0, 1, 1950, 0, 2500);
    for (const auto &[name, kind] : std::vector<std::pair<std::u16string, int>>{{u"Sales", 0},
                                                                                {u"Fees", 0},
                                                                                {u"Wages", 1},
                                                                                {u"Rent", 2},
                                                                                {u"Phone", 2},
                                                                                {u"Van", 5},
                                                                                {u"Shares", 9},
                                                                                {u"Mortgage", 10}})
        root->AddItem(name, kind);
    root->EditItem(kSales.kind, kSales.index, u"", 0, 0, -1);
    root->EditItem(kRent.kind, kRent.index, u"", 0, 0, -1);
    root->EditItem(kFees.kind, kFees.index, u"", 0, 1, -1);
    if (inclusive)
        root->SetTaxMode(0);
    return root;
}

/** Year 0 of company 0 in ordinary scenario `scenario` (-1: consolidated). */
inline Database::CYear &YearOf(Database::CPERT &root, int scenario = 0)
{
    return root.GetTabView(0).GetScenario(scenario).GetCompany(0).GetYear(0);
}
inline const Database::CYear &YearOf(const Database::CPERT &root, int scenario = 0)
{
    return root.GetTabView(0).GetScenario(scenario).GetCompany(0).GetYear(0);
}

template<class T = Item::CItem>
T &ItemAt(Database::CPERT &root, Place place, int scenario = 0)
{
    return dynamic_cast<T &>(YearOf(root, scenario).GetItem(place.kind, place.index));
}
template<class T = Item::CItem>
const T &ItemAt(const Database::CPERT &root, Place place, int scenario = 0)
{
    return dynamic_cast<const T &>(YearOf(root, scenario).GetItem(place.kind, place.index));
}

/** An export in the generic layout: one "Ledger,Amount" line per ledger. */
inline std::string GenericExport(const std::vector<std::pair<std::string, std::string>> &ledgers)
{
    std::string text = "Ledger,Amount\n";
    for (const auto &[name, amount] : ledgers)
        text += name + "," + amount + "\n";
    return text;
}

/** The importer opened on company 0, year 0 with the generic format and the export loaded. */
inline Import::ImportSession OpenSession(const Database::CPERT &root, const std::string &exportText)
{
    Import::ImportSession session = Import::ImportSession::Open(root, 0, 0);
    session.SelectFormat(Import::ImportSession::FindFormat(u"Generic"));
    EXPECT_TRUE(session.LoadBytes(exportText));
    return session;
}

inline std::string Key(Place place)
{
    return Import::MakeKey(place.kind, place.index, 0);
}

} // namespace PostingTest

#pragma once

// Small workbooks and record helpers shared by the item and tax tests.

#include "model/classtable.h"
#include "model/items.h"
#include "model/tax.h"
#include "model/workbook.h"

#include <gtest/gtest.h>

#include <memory>

namespace ItemsFixture {

/** A company with `years` years labelled 2000, 2001, ... starting in April. */
inline std::unique_ptr<Database::CCompany> MakeCompany(int years = 1)
{
    auto company = std::make_unique<Database::CCompany>();
    for (int y = 0; y < years; ++y)
        company->AddYear(2000 + y, 3, 12, 0);
    return company;
}

/**
 * A workbook of tabViews tab views, each with a consolidated and `scenarios` ordinary
 * scenarios, each with a consolidated and `companies` ordinary companies of `years` years.
 */
inline std::unique_ptr<Database::CPERT> MakeWorkbook(int tabViews, int scenarios, int companies,
                                                     int years)
{
    auto root = std::make_unique<Database::CPERT>();
    for (int t = 0; t < tabViews; ++t) {
        auto &tab = root->tabViews.Append(std::make_unique<Database::CTabView>());
        for (int s = 0; s <= scenarios; ++s) {
            auto &scenario = tab.scenarios.Append(std::make_unique<Database::CScenario>());
            for (int c = 0; c <= companies; ++c)
                scenario.companies.Append(MakeCompany(years));
        }
    }
    return root;
}

/** Every year of the workbook, in tab view, scenario, company and year order. */
inline std::vector<Database::CYear *> AllYears(Database::CPERT &root)
{
    std::vector<Database::CYear *> years;
    root.ForEachYear([&](Database::CYear &y) { years.push_back(&y); });
    return years;
}

inline Item::CItem &ItemAt(Database::CYear &year, int kind, int index)
{
    return dynamic_cast<Item::CItem &>(year.GetItem(kind, index));
}
inline const Item::CItem &ItemAt(const Database::CYear &year, int kind, int index)
{
    return dynamic_cast<const Item::CItem &>(year.GetItem(kind, index));
}

/** Writes object's record and reads it back into a new T; the whole record must be read. */
template<class T>
std::unique_ptr<T> RoundTrip(T &object)
{
    Archive::Archive out;
    object.Serialize(out);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    Archive::Archive in(bytes, Database::ModelClassTable());
    auto copy = std::make_unique<T>();
    copy->Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    return copy;
}

/** Reads a hand-written record into a new T. */
template<class T, class Write>
std::unique_ptr<T> ReadRecord(Write write)
{
    Archive::Archive out;
    write(out);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    Archive::Archive in(bytes, Database::ModelClassTable());
    auto object = std::make_unique<T>();
    object->Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    return object;
}

/** The CBaseItem record of an item named name (CBase 1.1, CBaseItem 1.1). */
inline void WriteBaseItem(Archive::Archive &ar, std::u16string_view name, int32_t noteCount = 0)
{
    ar.WriteDouble(1.1);
    ar.WriteString(name);
    ar.WriteBool(false);
    ar.WriteInt32(0);
    ar.WriteDouble(1.1);
    ar.WriteInt32(noteCount);
}

} // namespace ItemsFixture

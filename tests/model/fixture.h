#pragma once

#include "model/classtable.h"
#include "model/items.h"
#include "model/tax.h"
#include "model/workbook.h"

#include <memory>
#include <vector>

namespace Fixture {

/**
 * A workbook built the way a new document is: one tab view "Default", the consolidated
 * scenario and company, then `companies` companies and `scenarios` scenarios copied from the
 * consolidated structure, and `years` years from the given label (start April).
 */
inline std::unique_ptr<Database::CPERT> Workbook(int scenarios = 1, int companies = 1,
                                                 int years = 1, int firstLabel = 2000)
{
    auto root = std::make_unique<Database::CPERT>();
    root->AddTabView(u"Default", 0);
    root->AddScenario(u"Consolidated", 0, 0);
    root->AddCompany(u"Consolidated", 1.0, 0);
    for (int y = 0; y < years; ++y)
        root->AddYear(firstLabel + y, 3, 12, 1);
    for (int c = 0; c < companies; ++c)
        root->AddCompany(u"Company " + Database::FormatInt(c + 1), 1.0, 0);
    for (int s = 0; s < scenarios; ++s)
        root->AddScenario(u"Scenario " + Database::FormatInt(s + 1), 1, 0);
    return root;
}

/** Stores root through an archive and loads it back into a fresh root. */
inline std::unique_ptr<Database::CPERT> RoundTrip(Database::CPERT &root,
                                                  std::vector<uint8_t> *bytes = nullptr)
{
    Archive::Archive out;
    root.Serialize(out);
    std::vector<uint8_t> data = out.TakeBuffer();
    Archive::Archive in(data, Database::ModelClassTable());
    auto loaded = std::make_unique<Database::CPERT>();
    loaded->Serialize(in);
    if (!in.AtEnd())
        throw std::runtime_error("bytes left after the record");
    if (bytes)
        *bytes = std::move(data);
    return loaded;
}

/** Bytes of root's record. */
inline std::vector<uint8_t> Bytes(Database::CPERT &root)
{
    Archive::Archive out;
    root.Serialize(out);
    return out.TakeBuffer();
}

} // namespace Fixture

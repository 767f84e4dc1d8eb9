#pragma once

#include "archive/archive.h"

#include <string>
#include <vector>

namespace Database {

/** A remembered import matching: an accounting ledger and the item it is posted to. */
struct Matching
{
    std::u16string ledgerName;
    std::u16string itemName; // empty for an ignored ledger
    int32_t kind = 0;
    int32_t index = 0;
    int32_t part = 0;

    friend bool operator==(const Matching &, const Matching &) = default;
};

/** A company's remembered import matchings, stored embedded in the company's record. */
class CMatchingList : public Archive::ArchiveObject
{
public:
    std::vector<Matching> matchings;

    std::string_view ClassName() const override { return "CMatchingList"; }
    void Serialize(Archive::Archive &ar) override;
};

} // namespace Database

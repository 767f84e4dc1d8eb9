#pragma once

#include "import/basestruct.h"

#include "model/cmatchinglist.h"

#include <cstdint>
#include <string>
#include <string_view>

/** The importer's records: loaded ledgers, the items they can go to and the matchings. */
namespace Import {

/** One ledger of the loaded export. */
struct ImportLedger
{
    BaseStruct::String name;
    BaseStruct::Currency amount; // debit positive
    int32_t position = 0; // place in the file; the ledger list is kept in this order
};

/** One line item of the forecast that ledgers can be matched to. */
struct FlowmereLedger
{
    BaseStruct::String name;
    int32_t kind = 0; // 0..10
    int32_t index = 0; // position within its kind
    int32_t part = 0;
    BaseStruct::Currency amount; // sum of the ledgers matched to it, recomputed

    std::string Key() const;
};

/** A remembered matching; an ignored ledger has an empty item name and the key 0-0-0. */
struct Matching
{
    BaseStruct::String ledgerName;
    BaseStruct::String itemName;
    int32_t kind = 0;
    int32_t index = 0;
    int32_t part = 0;
    BaseStruct::Currency amount; // of the loaded ledgers of that name, recomputed

    bool IsIgnored() const { return itemName.IsEmpty(); }
    std::string Key() const;

    /** The company's stored form: names narrowed to single-byte text on the way in. */
    static Matching FromModel(const Database::Matching &stored);
    Database::Matching ToModel() const;
};

/** The text that identifies an item: kind, index and part as "%d-%d-%d", such as 2-0-0. */
std::string MakeKey(int32_t kind, int32_t index, int32_t part);

/**
 * The "Type" column of an item or matching: the kind's name for part 0 of kinds 0..10, the
 * name of the part for parts 1..3 of a bank, investment or loan, and nothing otherwise.
 */
std::u16string TypeText(int32_t kind, int32_t part);

/** Wide text to the import's single-byte text through Windows-1252; others become "?". */
BaseStruct::String Narrow(std::u16string_view text);

} // namespace Import

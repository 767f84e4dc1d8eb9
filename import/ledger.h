#pragma once

#include "import/basestruct.h"

#include <optional>
#include <span>
#include <string_view>

namespace FlowmereImportLib {

/** One account of an export and its amount for the period: debits positive, credits negative. */
struct Ledger
{
    BaseStruct::String name;
    BaseStruct::Currency amount;
};

using LedgerList = BaseStruct::List<Ledger>;

/** Selects a reader; the numbers are what the importer stores with its format list. */
enum class ImportFormat : int32_t {
    Accredo = 0,
    QuickBooksReckon = 1,
    BankLink = 2,
    Generic = 3,
    Xero = 4,
    MYOBAccountantsOffice = 5,
    ReckonOnlineCashbook = 6,
    MoneyWorks = 7,
    XeroExcel = 8,
    QuickBooksOnline = 9,
    MYOBAccountRight = 10,
    Spreadsheet = 11,
};

/** The package's exports are .xlsx workbooks (some also write text): see ReadsWorkbooks. */
bool ReadsWorkbooks(ImportFormat format);
/** The package's exports are text; false for the formats read only from workbooks. */
bool ReadsText(ImportFormat format);

/** Every format, by number. */
std::span<const ImportFormat> AllImportFormats();

/** The package's name as the user sees it, such as "QuickBooks/Reckon". */
std::string_view PackageName(ImportFormat format);

/** The format whose package name is name, compared without regard to A-Z case. */
std::optional<ImportFormat> FormatForPackage(std::string_view name);

} // namespace FlowmereImportLib

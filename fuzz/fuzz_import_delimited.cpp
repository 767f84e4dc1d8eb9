#include "import/import.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using FlowmereImportLib::Import;
using FlowmereImportLib::ImportFormat;

// Every tab- and comma-separated reader gets the same bytes: they share the line reader, the
// splitter and the cell classifier, and differ in how they walk the rows.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    for (const ImportFormat format :
         {ImportFormat::Generic, ImportFormat::ReckonOnlineCashbook, ImportFormat::MoneyWorks,
          ImportFormat::BankLink, ImportFormat::Accredo, ImportFormat::QuickBooksReckon}) {
        Import import;
        if (import.Read(bytes, format) != import.Ledgers().has_value())
            __builtin_trap();
    }
    return 0;
}

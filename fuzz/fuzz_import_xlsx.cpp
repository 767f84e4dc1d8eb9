#include "import/import.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using FlowmereImportLib::Import;
using FlowmereImportLib::ImportFormat;

// Workbooks: the zip container, the XML parts and the readers of worksheets. A seed corpus of
// tests/import/data/*.xlsx gets past the signature at once.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string bytes("PK\x03\x04", 4);
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    bytes = input.starts_with(bytes) ? std::string(input) : bytes + std::string(input);
    for (const ImportFormat format :
         {ImportFormat::XeroExcel, ImportFormat::QuickBooksOnline, ImportFormat::Spreadsheet}) {
        Import import;
        import.Read(bytes, format);
    }
    FlowmereImportLib::DetectFormats(bytes);
    return 0;
}

/*
 * Runs the fuzzer's bytes through the MYOBAccountantsOffice reader and ignores the result, so only
 * a crash or escaping exception counts.
 */
#include "import/import.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using FlowmereImportLib::Import;
using FlowmereImportLib::ImportFormat;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Import import;
    import.Read(std::string_view(reinterpret_cast<const char *>(data), size),
                ImportFormat::MYOBAccountantsOffice);
    return 0;
}

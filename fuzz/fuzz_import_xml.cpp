#include "import/import.h"
#include "import/xmlparser.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using FlowmereImportLib::Import;
using FlowmereImportLib::ImportFormat;
using FlowmereImportLib::XmlParser;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    XmlParser parser;
    const XmlParser::Result result = parser.Parse(bytes);
    if (result != XmlParser::Ok && result != XmlParser::SyntaxError)
        __builtin_trap();
    // The Xero reader as the driver runs it: line ends taken out, the tree searched.
    Import import;
    import.Read(bytes, ImportFormat::Xero);
    return 0;
}

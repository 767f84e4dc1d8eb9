#pragma once

#include <string>
#include <string_view>

namespace FlowmereImportLib {

/**
 * An export's bytes as the readers take them: single-byte text. A UTF-8 byte-order mark is
 * dropped (the text after it is kept as it is); UTF-16 with a byte-order mark, little- or
 * big-endian, is converted to Windows-1252, the packages' own 8-bit text, with "?" for a
 * character it does not have. Anything else passes unchanged. storage holds converted text
 * when there was any; the returned view points into bytes or storage.
 */
std::string_view DecodeExport(std::string_view bytes, std::string &storage);

/**
 * UTF-8 text (as a workbook's XML holds it) as Windows-1252, the readers' text: "?" for a
 * character it does not have, the minus sign U+2212 as "-" so that amounts keep their sign.
 * A byte that starts no valid sequence passes unchanged.
 */
std::string Utf8ToWindows1252(std::string_view utf8);

} // namespace FlowmereImportLib

#pragma once

#include "import/cell.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace FlowmereImportLib {

/** One row of a worksheet, numbered as the spreadsheet shows it (1 is the first). */
struct SheetRow
{
    size_t line = 0;
    Row cells; // by column, A first; columns without a value are empty cells
};

/** The bytes begin like a zip archive, as an .xlsx workbook does. */
bool LooksLikeZip(std::string_view bytes);

/**
 * The rows of one worksheet of an .xlsx workbook: shared and inline strings as Windows-1252
 * text, numbers written out in decimals (to four places, so that a binary fraction does not
 * leave 4,700.7599999 for 4,700.76), booleans as TRUE/FALSE, error values as written. Rows
 * without any value are left out; where rows are left out between two others one empty row
 * stands for them, as a blank line would. `sheet` chooses the worksheet by its name or its
 * number (1 = first); empty means the first.
 *
 * Nothing when the bytes are not such a workbook or the sheet is not there, and when the
 * archive is damaged or out of proportion: a part that inflates past a limit, more text or
 * cells than a file of this size can honestly hold, a document type declaration.
 */
std::optional<std::vector<SheetRow>> ReadXlsxSheet(std::string_view bytes,
                                                   std::string_view sheet = {});

/** The worksheet names of a workbook, in order, or nothing when it cannot be read. */
std::optional<std::vector<BaseStruct::String>> XlsxSheetNames(std::string_view bytes);

} // namespace FlowmereImportLib

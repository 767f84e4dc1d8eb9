#pragma once

#include "storage/document.h"

#include <ostream>
#include <string>

namespace Cli {

/**
 * Loads a data file; raises CommandError with the program's own message on failure. Bytes
 * after the complete workbook are ignored with a warning on warnings.
 */
Storage::Document LoadOrFail(const std::string &path, std::ostream &warnings);
/**
 * The whole of an accounting package's export; raises CommandError naming it when it is
 * missing, no regular file, unreadable or too large for memory.
 */
std::string ReadLedgerFileOrFail(const std::string &path);
/** Saves atomically; raises CommandError on failure (the old file is left untouched). */
void SaveOrFail(Storage::Document &document, const std::string &path);

} // namespace Cli

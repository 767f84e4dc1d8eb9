#pragma once

#include "storage/document.h"

#include <string>

namespace Cli {

/** Loads a data file; raises CommandError with the program's own message on failure. */
Storage::Document LoadOrFail(const std::string &path);
/** Saves atomically; raises CommandError on failure (the old file is left untouched). */
void SaveOrFail(Storage::Document &document, const std::string &path);

} // namespace Cli

#pragma once

#include "cli.h"

namespace Cli {

/** ledgers --package NAME FILE: the ledgers an accounting package's export holds, as JSON. */
int RunLedgers(const std::vector<std::string> &args, Streams io);

} // namespace Cli

#pragma once

// Runs flowmere-cli in the test's process and keeps what it printed.

#include "cli/cli.h"

#include <sstream>
#include <string>
#include <vector>

namespace TestSupport {

struct CliResult
{
    int code;
    std::string out;
    std::string err;
};

inline CliResult RunCli(const std::vector<std::string> &args)
{
    std::ostringstream out, err;
    const int code = Cli::Run(args, {out, err});
    return {code, out.str(), err.str()};
}

} // namespace TestSupport

#include "cli.h"

#include <exception>
#include <iostream>

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return Cli::Run(args, {std::cout, std::cerr});
    } catch (const std::exception &e) {
        // A fault of ours, not of the input: still one line and a failure status.
        std::cerr << "flowmere-cli: internal error: " << e.what() << '\n';
        return Cli::ExitFailed;
    }
}

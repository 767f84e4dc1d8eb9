#include "cli.h"

#include "fileio/temporaries.h"

#include <exception>
#include <iostream>
#include <new>

int main(int argc, char **argv)
{
    // Ctrl+C or a kill during a save takes the half-written temporary file with it.
    FileIo::InstallSignalCleanup();
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return Cli::Run(args, {std::cout, std::cerr});
    } catch (const std::bad_alloc &) {
        std::cerr << "flowmere-cli: not enough memory\n";
        return Cli::ExitFailed;
    } catch (const std::exception &e) {
        // A fault of ours, not of the input: still one line and a failure status.
        std::cerr << "flowmere-cli: internal error: " << e.what() << '\n';
        return Cli::ExitFailed;
    }
}

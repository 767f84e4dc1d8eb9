#include "cli.h"
#include "fileutil.h"

#include "fileio/temporaries.h"

#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's leak check would report a workbook left at exit.
constexpr bool kLeakCheck = true;
#else
constexpr bool kLeakCheck = false;
#endif

} // namespace

int main(int argc, char **argv)
{
    // Ctrl+C or a kill during a save takes the half-written temporary file with it.
    FileIo::InstallSignalCleanup();
    Cli::LeaveWorkbooksAtExit(!kLeakCheck);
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

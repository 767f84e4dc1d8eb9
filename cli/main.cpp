#include "cli.h"
#include "fileutil.h"

#include "fileio/temporaries.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <string>

#if defined(__linux__) && defined(__GLIBC__)
#include <unistd.h>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true; // the sanitizer's allocator ignores the setting
constexpr bool kLeakCheck = true; // and its leak check would report a workbook left at exit
#else
constexpr bool kOwnAllocator = false;
constexpr bool kLeakCheck = false;
#endif

/**
 * A large workbook loads as tens of thousands of small objects; on Linux, backing the heap with
 * transparent huge pages roughly halves the time to load and recalculate it, page faults being
 * most of that time. glibc reads this choice only at start-up (no mallopt sets it), so the
 * program starts itself once more with it set. That second start costs about 4 ms, more than
 * huge pages save on a small workbook, so it is made only when the arguments name a file of
 * kHugePagesFrom bytes or more. A user's own GLIBC_TUNABLES is left alone, and any failure just
 * goes on.
 */
#if defined(__linux__) && defined(__GLIBC__)
constexpr std::uintmax_t kHugePagesFrom = std::uintmax_t(8) << 20;

bool NamesLargeFile(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_regular_file(path, error)
            && std::filesystem::file_size(path, error) >= kHugePagesFrom && !error)
            return true;
    }
    return false;
}
#endif

void StartWithHugePages([[maybe_unused]] int argc, [[maybe_unused]] char **argv)
{
#if defined(__linux__) && defined(__GLIBC__)
    if (kOwnAllocator || std::getenv("GLIBC_TUNABLES") || !NamesLargeFile(argc, argv))
        return;
    std::ifstream thp("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    if (!std::getline(thp, modes) || modes.find("[never]") != std::string::npos)
        return;
    if (setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=1", 0) != 0)
        return;
    execv("/proc/self/exe", argv);
    unsetenv("GLIBC_TUNABLES"); // not restarted: keep the environment as it was
#endif
}

} // namespace

int main(int argc, char **argv)
{
    StartWithHugePages(argc, argv);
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

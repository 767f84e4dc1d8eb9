// Files and options as a careless or hostile caller gives them: every refusal is one line.
#include "../support/runcli.h"

#include "storage/datafile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using TestSupport::RunCli;

namespace {

// Gives each test an empty folder of its own. The name joins the process id and the test name, so
// tests running side by side in separate processes do not share files.
class CliSafety : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path()
            / ("flowmere-safety-" + std::to_string(::getpid()) + "-"
               + testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left behind, since
        // several tests check exactly which files exist.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }
    std::string At(const std::string &name) const { return (m_folder / name).string(); }
    std::string Workbook(const std::string &name)
    {
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void. The fixed
        // date keeps the workbook independent of the day the test runs.
        EXPECT_EQ(RunCli({"new", At(name), "--date", "2026-03-15"}).code, 0);
        return At(name);
    }

    fs::path m_folder;
};

// Binary mode keeps the bytes exact for comparisons. A file that cannot be opened reads as an
// empty string.
std::string Read(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path &path, const std::string &text)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a command opens the file.
    std::ofstream(path, std::ios::binary) << text;
}

std::string FirstLine(const std::string &text)
{
    // Without a newline, find returns npos and the whole text is returned.
    return text.substr(0, text.find('\n'));
}

} // namespace

TEST_F(CliSafety, OptionsTakeOnlyRealValues)
{
    struct Case
    {
        std::vector<std::string> options;
        int code;
        std::string named; // the option the refusal names
    };
    // The dates cover the leap-year rule: 2024 divides by 4 and 2000 by 400, but 1900 divides by
    // 100 and not by 400, so it has no 29 February. Regions run up to 12. 4294967297 is 2^32 + 1,
    // which would pass as region 1 if it were cut to 32 bits, and the twenty-digit value does not
    // fit in 64 bits.
    const std::vector<Case> cases = {
        {{"--date", "2024-02-29"}, 0, ""},
        {{"--date", "2000-02-29"}, 0, ""},
        {{"--date", "9999-12-31"}, 0, ""},
        {{"--date", "2026-02-30"}, 2, "--date"},
        {{"--date", "2025-02-29"}, 2, "--date"},
        {{"--date", "1900-02-29"}, 2, "--date"},
        {{"--date", "2026-04-31"}, 2, "--date"},
        {{"--date", "0000-01-01"}, 2, "--date"},
        {{"--date", "2026-1-1"}, 2, "--date"},
        {{"--date", " 2026-01-01"}, 2, "--date"},
        {{"--date", "2026-01-01 "}, 2, "--date"},
        {{"--date", "+026-01-01"}, 2, "--date"},
        {{"--date", "2026-13-01"}, 2, "--date"},
        {{"--region", "0"}, 0, ""},
        {{"--region", "9"}, 0, ""},
        {{"--region", "12"}, 0, ""},
        {{"--region", "13"}, 2, "--region"},
        {{"--region", "99"}, 2, "--region"},
        {{"--region", "-1"}, 2, "--region"},
        {{"--region", "4294967297"}, 2, "--region"},
        {{"--region", "99999999999999999999"}, 2, "--region"},
        {{"--region", "1x"}, 2, "--region"},
    };
    for (const Case &c : cases) {
        // The accepted cases write the same new.cfs again and again, so --force is needed for the
        // later ones to replace it.
        std::vector<std::string> args = {"new", At("new.cfs"), "--force"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto result = RunCli(args);
        EXPECT_EQ(result.code, c.code) << c.options[1] << result.err;
        if (c.code == 2) {
            EXPECT_EQ(FirstLine(result.err).rfind("flowmere-cli: option " + c.named, 0), 0u)
                << result.err;
        }
    }
    const std::string book = Workbook("book.cfs");
    // Exit code 2 marks a refused command line, while a file that cannot be read gives 1. The
    // twenty-digit year overflows 64 bits and so is no number at all; a smaller one that merely
    // matches no year is a failure with code 1 instead.
    const std::vector<std::vector<std::string>> refused = {
        {"statement", book, "--year", "99999999999999999999"},
        {"statement", book, "--company", "-99999999999999999999"},
        {"synth", At("s.cfs"), "--scenarios", "1", "--companies", "1", "--years", "1", "--items",
         "1", "--seed", "-1"},
        {"import", book, "--month", "0", "--package", "Generic", "--ledger-file", "x", "-o", ""},
        {"import", book, "--month", "0", "--package", "Generic", "--ledger-file", ""},
        {"resave", book, ""},
        {"dump", ""},
    };
    for (const auto &args : refused) {
        const auto result = RunCli(args);
        EXPECT_EQ(result.code, 2) << args.back();
        EXPECT_EQ(FirstLine(result.err).find("flowmere-cli: "), 0u) << result.err;
    }
}

// Opening a FIFO for reading waits for a writer, and /dev/zero never ends, so the kind of file has
// to be checked before anything is opened or read. The alarm's default action kills the process,
// which turns a hang into a failure; it is cancelled after the loop so that it cannot strike a
// later test.
TEST_F(CliSafety, InputsThatAreNoFilesAreRefusedAtOnce)
{
    ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
    fs::create_directory(At("adir"));
    struct Case
    {
        std::string path;
        std::string message;
    };
    const std::vector<Case> cases = {{At("fifo"), "not a regular file"},
                                     {"/dev/zero", "not a regular file"},
                                     {At("adir"), "is a directory"}};
    ::alarm(30); // a reader that waited on the FIFO would hang here
    for (const Case &c : cases) {
        // The first list spells out its type so that the type of the outer list can be deduced.
        // The two ledgers runs cover a text package and a spreadsheet package.
        for (const std::vector<std::string> &args : {std::vector<std::string>{"dump", c.path},
                                                     {"statement", c.path},
                                                     {"resave", c.path, At("out.cfs")},
                                                     {"ledgers", "--package", "Generic", c.path},
                                                     {"ledgers", "--package", "Xero", c.path}}) {
            const auto result = RunCli(args);
            EXPECT_EQ(result.code, 1) << args[0];
            // Comparing all of stderr also proves that the message is a single line.
            EXPECT_EQ(result.err, "flowmere-cli: " + c.path + ": " + c.message + "\n") << args[0];
        }
    }
    ::alarm(0);
    // The refused resave must not have created its destination.
    EXPECT_FALSE(fs::exists(At("out.cfs")));
}

TEST_F(CliSafety, DestinationsAreWrittenThroughOrRefusedNamingThem)
{
    const std::string book = Workbook("book.cfs");
    const std::string bytes = Read(book);

    // Written through a symbolic link and to every hard link.
    Write(At("target.cfs"), "old");
    // The target is relative, so it resolves against the folder holding the link, not the working
    // directory.
    fs::create_symlink("target.cfs", At("link.cfs"));
    Write(At("one.cfs"), "old");
    fs::create_hard_link(At("one.cfs"), At("two.cfs"));
    // Resaving an unchanged workbook reproduces it byte for byte, which lets the checks below
    // compare with the original. Had the command replaced two.cfs with a new file, one.cfs would
    // still hold "old", and link.cfs would no longer be a link.
    for (const std::string name : {"link.cfs", "two.cfs"})
        EXPECT_EQ(RunCli({"resave", book, At(name)}).code, 0) << name;
    EXPECT_TRUE(fs::is_symlink(At("link.cfs")));
    EXPECT_EQ(Read(At("target.cfs")), bytes);
    EXPECT_EQ(Read(At("one.cfs")), bytes);

    // Refused with one line naming the file as given, once, and never the temporary.
    fs::create_directory(At("adir"));
    Write(At("readonly.cfs"), "keep");
    ::chmod(At("readonly.cfs").c_str(), 0444);
    ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
    struct Case
    {
        std::vector<std::string> args;
        std::string line;
    };
    // --force allows replacing an existing file but does not override its read-only mode. Export
    // puts "Could not write the file" before the reason, where resave gives the reason alone.
    const std::vector<Case> cases = {
        {{"resave", book, At("adir")}, At("adir") + ": is a directory"},
        {{"resave", book, At("readonly.cfs")}, At("readonly.cfs") + ": the file is read-only"},
        {{"resave", book, At("fifo")}, At("fifo") + ": not a regular file"},
        {{"new", At("readonly.cfs"), "--force"}, At("readonly.cfs") + ": the file is read-only"},
        {{"resave", book, At("no/such/folder.cfs")},
         At("no/such/folder.cfs") + ": No such file or directory"},
        {{"export", book, At("adir")}, At("adir") + ": Could not write the file: is a directory"},
        {{"export", book, At("fifo")},
         At("fifo") + ": Could not write the file: not a regular file"},
    };
    ::alarm(30);
    for (const Case &c : cases) {
        const auto result = RunCli(c.args);
        EXPECT_EQ(result.code, 1) << c.line;
        EXPECT_EQ(result.err, "flowmere-cli: " + c.line + "\n");
    }
    ::alarm(0);
    // The refusal must come before the file is truncated, so the old content survives.
    EXPECT_EQ(Read(At("readonly.cfs")), "keep");
    // A name starting with a dot counts as a leftover temporary file. The iterator itself skips
    // "." and "..", so these do not trip the check.
    for (const auto &entry : fs::directory_iterator(m_folder))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

TEST_F(CliSafety, BytesAfterACompleteWorkbookAreIgnoredWithAWarning)
{
    const std::string book = Workbook("book.cfs");
    const std::string bytes = Read(book);
    // The count in the warning is exactly this padding. The resaved copy must equal the original,
    // which shows that the extra bytes are not carried over.
    Write(At("padded.cfs"), bytes + std::string(4096, '\0'));
    const auto result = RunCli({"resave", At("padded.cfs"), At("out.cfs")});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.err,
              "flowmere-cli: warning: " + At("padded.cfs")
                  + ": 4096 bytes after the end of the workbook are ignored\n");
    EXPECT_EQ(Read(At("out.cfs")), bytes);
    // The control case: a workbook without padding gives no warning.
    EXPECT_EQ(RunCli({"dump", book}).err, "");
}

TEST_F(CliSafety, ImportTakesAnyFileNameAndNeverPostsAnEmptyFile)
{
    const std::string book = Workbook("book.cfs");
    const std::string before = Read(book);
    // Import changes the workbook in place, so each call acts on the same book and the tests
    // compare its bytes before and after.
    const auto import = [&](const std::string &package, const std::string &file) {
        return RunCli({"import", book, "--company", "0", "--year", "0", "--month", "0", "--package",
                       package, "--ledger-file", file});
    };
    // A name that is no UTF-8.
    const std::string odd = At("ledgers-\xff\xfe.csv");
    Write(odd, "Ledger,Amount\nSales,12.50\n");
    const auto posted = import("Generic", odd);
    EXPECT_EQ(posted.code, 0) << posted.err;
    EXPECT_NE(Read(book), before);

    // Taken after the one successful import; the failing ones below must leave exactly these
    // bytes.
    const std::string after = Read(book);
    Write(At("notes.txt"), "Just some text\nwith no ledgers\n");
    Write(At("empty.rtf"), "{\\rtf1\\ansi nothing here}\n");
    Write(At("header.csv"), "Ledger,Amount\n");
    struct Case
    {
        std::string package;
        std::string file;
        std::string message;
    };
    // Two failures are kept apart: a layout the package does not recognise, and a recognised file
    // with no ledgers. The same header.csv gives the first for MYOB and Accredo and the second for
    // Generic.
    const std::vector<Case> cases = {
        {"MYOB Accountants Office", At("notes.txt"), "Importing Error - Invalid File Format"},
        {"MYOB Accountants Office", At("header.csv"), "Importing Error - Invalid File Format"},
        {"Accredo", At("header.csv"), "Importing Error - Invalid File Format"},
        {"MYOB Accountants Office", At("empty.rtf"),
         "the file has no ledgers; nothing was imported"},
        {"Generic", At("header.csv"), "the file has no ledgers; nothing was imported"},
    };
    for (const Case &c : cases) {
        const auto result = import(c.package, c.file);
        EXPECT_EQ(result.code, 1) << c.package << " " << c.file;
        EXPECT_EQ(result.err, "flowmere-cli: " + c.file + ": " + c.message + "\n");
    }
    EXPECT_EQ(Read(book), after);
}

TEST_F(CliSafety, AFullDiskIsOneLineOfOurOwn)
{
    const std::string book = At("big.cfs");
    // The workbook has to be big enough for both outputs to pass the 16 KB limit set below; a
    // smaller one would be written successfully and fail the test.
    ASSERT_EQ(RunCli({"synth", book, "--scenarios", "2", "--companies", "2", "--years", "2",
                      "--items", "20"})
                  .code,
              0);
    // A file size limit stands in for a full disk: writes past it fail as they would.
    for (const std::string command : {"export", "resave"}) {
        const std::string out = At(command == "export" ? "out.xlsx" : "out.cfs");
        const std::string log = At(command + ".log");
        // Resource limits hold for a whole process, so the command runs in a child and the test
        // process keeps its own limits.
        const pid_t child = ::fork();
        if (child == 0) {
            // By default SIGXFSZ kills the process when a write passes the limit. Ignored, it lets
            // the write fail with EFBIG, whose text is the "File too large" expected below.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{16 * 1024, 16 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            // std::cerr shares its output with stderr, so the command's messages land in the log
            // for the parent to read. The log falls under the same limit but stays far below it.
            std::freopen(log.c_str(), "w", stderr);
            const int code = Cli::Run({command, book, out}, {std::cout, std::cerr});
            // _exit does not flush stdio buffers, so this must come first. It is used instead of
            // exit so that the child does not run the exit handlers it inherited from the test
            // program.
            std::fflush(stderr);
            ::_exit(code);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child killed by a signal has no exit code, so this is checked before WEXITSTATUS is
        // used.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1) << command;
        EXPECT_EQ(Read(log), "flowmere-cli: " + out + ": File too large\n") << command;
        // The partly written output must be gone, not left as a truncated workbook.
        EXPECT_FALSE(fs::exists(out));
    }
    for (const auto &entry : fs::directory_iterator(m_folder))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

// A workbook followed by 2 GB of zeros (a sparse file: no disk is used) under a 1 GB
// address-space limit: one line naming the file, not an internal error. The sanitizers' shadow
// memory needs more address space than the limit allows, so they skip it.
TEST_F(CliSafety, AFileTooLargeForMemoryIsAnErrorNamingIt)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "address-space limits do not suit the sanitizers";
#else
    const std::string book = Workbook("book.cfs");
    // The ull suffix matters: 2 << 30 is 2^31, which overflows a 32-bit int. The file grows by
    // 2147483648 bytes, twice the address space the child may use.
    fs::resize_file(book, fs::file_size(book) + (2ull << 30));
    const std::string log = At("dump.log");
    const pid_t child = ::fork();
    if (child == 0) {
        // Set in the child only, since an address-space limit on the test process would stay in
        // force for later tests.
        const rlimit limit{1ull << 30, 1ull << 30};
        ::setrlimit(RLIMIT_AS, &limit);
        std::freopen(log.c_str(), "w", stderr);
        // Keeps dump's output away from the test's own stdout; only the exit code and the log are
        // checked.
        std::ostringstream out;
        const int code = Cli::Run({"dump", book}, {out, std::cerr});
        std::fflush(stderr);
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(Read(log), "flowmere-cli: " + book + ": not enough memory to read the file\n");
#endif
}

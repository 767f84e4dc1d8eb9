/*
 * Checks saving and reading against real files in a folder under the temporary directory, which
 * the SafeFile fixture empties before a test and deletes afterwards. The tests set up the old
 * state with plain streams, save through Refusal, which turns a FileError into a string to
 * compare, and then check the content and the list of names, since a leftover temporary shows up
 * only in the list. Where a process must die or run under a limit, a forked child does the save
 * and the parent judges by its wait status and by the files.
 */
#include "fileio/safefile.h"
#include "fileio/temporaries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using FileIo::FileError;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Text(const std::string &text)
{
    return Bytes(text.begin(), text.end());
}

std::string Read(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The reason a write is refused with, or "" when it succeeds.
std::string Refusal(const fs::path &path, const std::string &text,
                    const FileIo::BeforeCommit &beforeCommit = {})
{
    try {
        FileIo::WriteFileSafely(path, Text(text), beforeCommit);
        return {};
    } catch (const FileError &e) {
        return e.what();
    }
}

class SafeFile : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name keep test programs running side by side, and the tests
        // within one, out of each other's folders.
        m_folder = fs::temp_directory_path()
            / ("flowmere-fileio-" + std::to_string(::getpid()) + "-"
               + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        std::error_code ignored;
        // Deleting entries needs write and search permission on the folder, so the owner's are put
        // back first.
        fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(m_folder);
    }
    fs::path At(const std::string &name) const { return m_folder / name; }
    // Every name in the folder, hidden temporaries included.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_folder;
};

// A process id that is certainly gone: a child that has ended and been reaped.
pid_t DeadPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    // Until waitpid collects it, the ended child remains as a zombie whose id still counts as an
    // existing process.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

} // namespace

TEST_F(SafeFile, DestinationsOfEveryKind)
{
    // A symbolic link chain (one link relative) is followed: the target changes, links stay.
    Write(At("target.cfs"), "old");
    fs::create_symlink("target.cfs", At("link1.cfs"));
    fs::create_symlink(At("link1.cfs"), At("link2.cfs"));
    EXPECT_EQ(Refusal(At("link2.cfs"), "new"), "");
    EXPECT_EQ(Read(At("target.cfs")), "new");
    // Renaming a temporary over the path as given would turn the link into a regular file.
    EXPECT_TRUE(fs::is_symlink(At("link1.cfs")));
    EXPECT_TRUE(fs::is_symlink(At("link2.cfs")));
    // A link to nowhere makes its target.
    fs::create_symlink("made.cfs", At("dangling.cfs"));
    EXPECT_EQ(Refusal(At("dangling.cfs"), "made"), "");
    EXPECT_EQ(Read(At("made.cfs")), "made");

    // Hard links: every name sees the new content, which is the same file still.
    Write(At("one.cfs"), "a much longer old content");
    fs::create_hard_link(At("one.cfs"), At("two.cfs"));
    EXPECT_EQ(Refusal(At("two.cfs"), "short"), "");
    // The old text is longer so that a missing truncation shows: writing five bytes over it would
    // leave "shorth longer old content".
    EXPECT_EQ(Read(At("one.cfs")), "short");
    // A rename would give two.cfs a new inode and leave one.cfs alone with the old text and a link
    // count of 1.
    EXPECT_EQ(fs::hard_link_count(At("one.cfs")), 2u);
    EXPECT_TRUE(fs::equivalent(At("one.cfs"), At("two.cfs")));

    // Refused, untouched: a folder, a FIFO, a device node, a file nobody may write.
    fs::create_directory(At("folder.cfs"));
    ASSERT_EQ(::mkfifo(At("fifo.cfs").c_str(), 0600), 0);
    Write(At("readonly.cfs"), "keep");
    // Root can open the file for writing whatever its mode, so in a run as root this case passes
    // only if the mode bits themselves are looked at.
    fs::permissions(At("readonly.cfs"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    struct Case
    {
        std::string name;
        std::string reason;
    };
    std::vector<Case> cases = {{"folder.cfs", "is a directory"},
                               {"fifo.cfs", "not a regular file"},
                               {"readonly.cfs", "the file is read-only"}};
    // A device node of our own (the null device's numbers) where the system lets us make one.
    if (::mknod(At("null.cfs").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        cases.push_back({"null.cfs", "not a regular file"});
    fs::create_symlink("fifo.cfs", At("fifo-link.cfs"));
    cases.push_back({"fifo-link.cfs", "not a regular file"});
    cases.push_back({"", "the file name is empty"});
    for (const Case &c : cases) {
        EXPECT_EQ(Refusal(c.name.empty() ? fs::path() : At(c.name), "new"), c.reason) << c.name;
    }
    EXPECT_EQ(Read(At("readonly.cfs")), "keep");
    // Either the node was made and is still a device, or mknod failed and the name does not exist;
    // a regular file in its place fails both halves.
    EXPECT_TRUE(fs::is_character_file(At("null.cfs")) || !fs::exists(At("null.cfs")));
    EXPECT_TRUE(fs::is_fifo(At("fifo.cfs")));
    // No temporary is left by any of it.
    for (const std::string &name : Names())
        EXPECT_NE(name[0], '.') << name;
}

TEST_F(SafeFile, PermissionsAndOwnerAreKept)
{
    Write(At("private.cfs"), "old");
    fs::permissions(At("private.cfs"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Giving a file to another user takes root's privilege, so the owner is checked only in such a
    // run.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(At("private.cfs").c_str(), 4321, 4322), 0);
    }
    EXPECT_EQ(Refusal(At("private.cfs"), "new"), "");
    struct stat status;
    ASSERT_EQ(::stat(At("private.cfs").c_str(), &status), 0);
    // The mask drops the file type: st_mode of this file is 0100640, and 0640 remains. A file
    // newly made with 0666 under a umask of 022 would show 0644.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(status.st_uid, 4321u);
        EXPECT_EQ(status.st_gid, 4322u);
    }
    EXPECT_EQ(Read(At("private.cfs")), "new");
    EXPECT_EQ(Names(), std::vector<std::string>{"private.cfs"});
}

TEST_F(SafeFile, AFailureLeavesTheOldContentAndNoTemporary)
{
    Write(At("plain.cfs"), "old plain");
    Write(At("linked.cfs"), "old linked");
    fs::create_hard_link(At("linked.cfs"), At("other.cfs"));
    // Throws from the hook that runs before the commit, when the destination must still hold its
    // old content.
    const auto diskFull = [](const fs::path &temporary) {
        EXPECT_LE(temporary.filename().string().size(), 40u);
        throw FileError("No space left on device");
    };
    EXPECT_EQ(Refusal(At("plain.cfs"), "new", diskFull), "No space left on device");
    EXPECT_EQ(Refusal(At("linked.cfs"), "new", diskFull), "No space left on device");
    // The hook would have thrown its own message, so this reason shows that a missing folder stops
    // the save before the hook is reached.
    EXPECT_EQ(Refusal(At("missing") / "x.cfs", "new", diskFull), "No such file or directory");
    EXPECT_EQ(Read(At("plain.cfs")), "old plain");
    EXPECT_EQ(Read(At("other.cfs")), "old linked");
    EXPECT_EQ(Names(), (std::vector<std::string>{"linked.cfs", "other.cfs", "plain.cfs"}));

    // A producer that gives up leaves nothing either.
    EXPECT_FALSE(FileIo::WriteFileThrough(At("new.xlsx"), [](const fs::path &) { return false; }));
    EXPECT_EQ(Names().size(), 3u);
}

TEST_F(SafeFile, NamesUpToTheLimitWork)
{
    // 255 bytes is the usual limit for one name on Linux, so a temporary named by adding a suffix
    // to the destination's name could not be created; 240 leaves just 15 bytes to spare.
    for (const size_t length : {size_t(240), size_t(255)}) {
        const std::string name = std::string(length - 4, 'n') + ".cfs";
        EXPECT_EQ(Refusal(At(name), "first"), "") << length;
        EXPECT_EQ(Refusal(At(name), "second"), "") << length;
        EXPECT_EQ(Read(At(name)), "second");
    }
    EXPECT_EQ(Names().size(), 2u);
}

TEST_F(SafeFile, StaleTemporariesOfEndedProcessesGoWithTheNextSave)
{
    const fs::path path = At("book.cfs");
    Write(path, "old");
    const pid_t dead = DeadPid();
    // Those of an ended run, of this and of earlier versions, go; a live process's stays, and
    // so does another file's.
    const std::string ours = FileIo::TemporaryName(path, "tmp").filename().string();
    // Keeps the name up to and including the first dash at index 4 or later. The process id comes
    // next, so the lines below can put another id in its place.
    const std::string prefix = ours.substr(0, ours.find('-', 4) + 1);
    Write(At(prefix + std::to_string(dead) + "-7.tmp"), "stale");
    Write(At(prefix + std::to_string(dead) + "-8.bak"), "stale");
    Write(At("book.cfs.saving-" + std::to_string(dead)), "stale");
    // Signalling process 1 as an ordinary user fails with EPERM, not ESRCH, so a failed kill alone
    // does not show that a process has ended.
    Write(At(prefix + "1-0.tmp"), "init is alive");
    Write(At("other.cfs.saving-" + std::to_string(dead)), "not ours");
    EXPECT_EQ(Refusal(path, "new"), "");
    EXPECT_EQ(Names(),
              (std::vector<std::string>{prefix + "1-0.tmp", "book.cfs",
                                        "other.cfs.saving-" + std::to_string(dead)}));
}

TEST_F(SafeFile, AKilledSaveLeavesTheFileWholeAndTheNextSaveTidiesUp)
{
    const fs::path path = At("large.cfs");
    Write(path, "old");
    const Bytes large(32 << 20, 'x');
    // The order matters: SIGKILL leaves a temporary, and the count of 1 after SIGTERM holds only
    // if the second child has removed that one as well as its own.
    for (const int signal : {SIGKILL, SIGTERM}) {
        // The child writes a byte from inside the hook and the parent's read waits for it, so the
        // signal cannot arrive before the temporary is complete.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            FileIo::InstallSignalCleanup();
            // Stop with the temporary complete, then wait to be killed.
            FileIo::WriteFileSafely(path, large, [&](const fs::path &) {
                const char byte = 1;
                (void)!::write(ready[1], &byte, 1);
                for (;;)
                    ::pause();
            });
            ::_exit(0);
        }
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        ::kill(child, signal);
        int status = 0;
        ::waitpid(child, &status, 0);
        // For SIGTERM this also checks that the process still dies by the signal after its
        // cleanup, instead of exiting normally.
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(Read(path), "old") << signal;
        // A kill that cannot be caught leaves the temporary; a SIGTERM takes it away.
        EXPECT_EQ(Names().size(), signal == SIGKILL ? 2u : 1u) << signal;
    }
    EXPECT_EQ(Refusal(path, "new"), "");
    EXPECT_EQ(Names(), std::vector<std::string>{"large.cfs"});
    EXPECT_EQ(Read(path), "new");
}

TEST_F(SafeFile, AFileSizeLimitFailsTheSaveWithItsReasonAndLeavesNoTemporary)
{
    const fs::path path = At("book.cfs");
    Write(path, "old");
    const pid_t child = ::fork();
    if (child == 0) {
        // The signal at its default would kill the process in the middle of the write.
        ::signal(SIGXFSZ, SIG_DFL);
        // The soft and hard limits are both 4096 bytes, and the 65,536 bytes written below exceed
        // them. Set in the child, the limit cannot disturb the other tests.
        const struct rlimit limit = {4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Failed expectations in a forked child never reach the parent, so the result travels in
        // the exit status: 1 for a save that succeeded, 2 for a wrong reason, 3 for both.
        int code = 0;
        for (const bool durably : {false, true}) {
            try {
                const Bytes large(64 << 10, 'x');
                if (durably)
                    FileIo::WriteFileDurably(At("copy.cfs-ar"), large);
                else
                    FileIo::WriteFileSafely(path, large);
                code |= 1;
            } catch (const FileError &e) {
                if (std::string(e.what()) != std::strerror(EFBIG))
                    code |= 2;
            }
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Read(path), "old");
    // copy.cfs-ar must be missing too: a durable write that fails leaves no partial file under its
    // own name.
    EXPECT_EQ(Names(), std::vector<std::string>{"book.cfs"});
}

TEST_F(SafeFile, ReadingTakesRegularFilesOnlyAndNeverWaits)
{
    Write(At("file.cfs"), "content");
    EXPECT_EQ(FileIo::ReadWholeFile(At("file.cfs")), Text("content"));
    Write(At("empty.cfs"), "");
    EXPECT_TRUE(FileIo::ReadWholeFile(At("empty.cfs")).empty());

    ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
    struct Case
    {
        fs::path path;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {At("fifo"), "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {m_folder, "is a directory"},
        {At("missing"), "No such file or directory"},
    };
    // A FIFO without a writer, or an endless device, would hang a reader that waited.
    ::alarm(20);
    // If a read hangs, SIGALRM ends the whole test program after 20 seconds; the alarm(0) after
    // the loop calls it off for the tests that follow.
    for (const Case &c : cases) {
        try {
            FileIo::ReadWholeFile(c.path);
            ADD_FAILURE() << c.path;
        } catch (const FileError &e) {
            EXPECT_EQ(e.what(), c.reason) << c.path;
        }
    }
    ::alarm(0);
}

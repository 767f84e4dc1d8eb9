#include "fileio/safefile.h"

#include "fileio/temporaries.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace FileIo {

namespace {

constexpr size_t kCopyChunk = 1 << 20;
// Buffers from this size on are mapped rather than taken from the heap.
constexpr size_t kMapFrom = 1 << 20;

std::string Reason(int error)
{
    return std::strerror(error);
}

// A descriptor closed when it goes out of scope.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    { }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    /** Closes now; a failing close is a failed write on some file systems. */
    void Close()
    {
        const int fd = m_fd;
        m_fd = -1;
        if (fd >= 0 && ::close(fd) != 0)
            throw FileError(Reason(errno));
    }

private:
    int m_fd;
};

// Holds SIGINT, SIGTERM and SIGHUP back while a file is being put in place, so that a stop
// request lands before or after it, never in the middle.
class SignalsHeld
{
public:
    SignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&held, signal);
        ::pthread_sigmask(SIG_BLOCK, &held, &m_previous);
    }
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    SignalsHeld(const SignalsHeld &) = delete;
    SignalsHeld &operator=(const SignalsHeld &) = delete;

private:
    sigset_t m_previous;
};

void WriteAll(int fd, const uint8_t *data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw FileError(Reason(errno));
        }
        done += size_t(n);
    }
}

// Copies the whole of from (from its start) over the start of to.
void CopyContent(int from, int to)
{
    std::vector<uint8_t> buffer(kCopyChunk);
    off_t offset = 0;
    for (;;) {
        const ssize_t n = ::pread(from, buffer.data(), buffer.size(), offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw FileError(Reason(errno));
        }
        if (n == 0)
            return;
        size_t done = 0;
        while (done < size_t(n)) {
            const ssize_t w =
                ::pwrite(to, buffer.data() + done, size_t(n) - done, offset + off_t(done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                throw FileError(Reason(errno));
            }
            done += size_t(w);
        }
        offset += n;
    }
}

void Sync(int fd)
{
    if (::fsync(fd) != 0)
        throw FileError(Reason(errno));
}

void SyncFolder(const std::filesystem::path &file)
{
    const Descriptor folder(::open(file.has_parent_path() ? file.parent_path().c_str() : ".",
                                   O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Valid())
        ::fsync(folder.Get());
}

// The file a path finally names, following symbolic links (relative ones from their own
// folder). A missing end of the chain is where a new file goes.
std::filesystem::path FollowLinks(const std::filesystem::path &path)
{
    std::filesystem::path current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status;
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return current;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), target, sizeof target);
        if (n < 0 || size_t(n) >= sizeof target)
            throw FileError(Reason(n < 0 ? errno : ENAMETOOLONG));
        const std::filesystem::path next(std::string(target, size_t(n)));
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    throw FileError(Reason(ELOOP));
}

struct Destination
{
    std::filesystem::path target; // after the links
    bool exists = false;
    struct stat status = {};
};

bool MayWrite(const Destination &destination)
{
    // Root may write anything, so a file with no write permission at all is taken as meant
    // to stay as it is.
    if ((destination.status.st_mode & 0222) == 0)
        return false;
    return ::geteuid() == 0
        || ::faccessat(AT_FDCWD, destination.target.c_str(), W_OK, AT_EACCESS) == 0;
}

Destination Examine(const std::filesystem::path &path)
{
    if (path.empty())
        throw FileError("the file name is empty");
    Destination destination;
    destination.target = FollowLinks(path);
    if (::stat(destination.target.c_str(), &destination.status) == 0) {
        destination.exists = true;
        if (S_ISDIR(destination.status.st_mode))
            throw FileError("is a directory");
        if (!S_ISREG(destination.status.st_mode))
            throw FileError("not a regular file");
        if (!MayWrite(destination))
            throw FileError((destination.status.st_mode & 0222) == 0 ? "the file is read-only"
                                                                     : Reason(EACCES));
    } else if (errno != ENOENT) {
        throw FileError(Reason(errno));
    }
    return destination;
}

// Writes the finished temporary's content into the existing file itself, for a file whose
// other names (hard links) or owner a rename would lose. The old content is copied aside
// first and written back if the new one cannot be completed.
void WriteInPlace(const Destination &destination, int temporary)
{
    struct stat status;
    if (::fstat(temporary, &status) != 0)
        throw FileError(Reason(errno));
    const off_t newSize = status.st_size;
    const off_t oldSize = destination.status.st_size;

    Descriptor file(::open(destination.target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY));
    if (!file.Valid())
        throw FileError(Reason(errno));
    const std::filesystem::path backupPath = TemporaryName(destination.target, "bak");
    ActiveTemporary backup(backupPath);
    Descriptor backupFile(
        ::open(backupPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!backupFile.Valid())
        throw FileError(Reason(errno));
    CopyContent(file.Get(), backupFile.Get());
    Sync(backupFile.Get());

    // Claim the space first: a full disk then fails before a byte of the file has changed.
    if (newSize > oldSize) {
        const int error = ::posix_fallocate(file.Get(), oldSize, newSize - oldSize);
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL)
            throw FileError(Reason(error));
    }
    try {
        CopyContent(temporary, file.Get());
        if (::ftruncate(file.Get(), newSize) != 0)
            throw FileError(Reason(errno));
        Sync(file.Get());
    } catch (const FileError &e) {
        try {
            CopyContent(backupFile.Get(), file.Get());
            if (::ftruncate(file.Get(), oldSize) != 0)
                throw FileError(Reason(errno));
            Sync(file.Get());
        } catch (const FileError &) {
            // The copy aside is then the only whole old content: it stays.
            backup.Release();
            throw FileError(std::string(e.what()) + "; the previous content is kept in "
                            + backupPath.filename().string());
        }
        throw;
    }
}

void Commit(const Destination &destination, const std::filesystem::path &temporary,
            ActiveTemporary &held, const BeforeCommit &beforeCommit)
{
    Descriptor file(::open(temporary.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY));
    if (!file.Valid())
        throw FileError(Reason(errno));
    Sync(file.Get());
    bool rename = true;
    if (destination.exists) {
        struct stat own;
        if (::fstat(file.Get(), &own) != 0)
            throw FileError(Reason(errno));
        // Owner first: changing it clears the set-id bits that the mode then puts back.
        if ((own.st_uid != destination.status.st_uid || own.st_gid != destination.status.st_gid)
            && ::fchown(file.Get(), destination.status.st_uid, destination.status.st_gid) != 0)
            rename = false; // a new file would change hands: write the old one instead
        if (::fchmod(file.Get(), destination.status.st_mode & 07777) != 0)
            throw FileError(Reason(errno));
        if (destination.status.st_nlink > 1)
            rename = false;
    }
    if (beforeCommit)
        beforeCommit(temporary);
    const SignalsHeld holdSignals;
    if (!rename) {
        WriteInPlace(destination, file.Get());
        file.Close();
        held.Remove();
        return;
    }
    file.Close();
    if (::rename(temporary.c_str(), destination.target.c_str()) != 0)
        throw FileError(Reason(errno));
    held.Release();
    SyncFolder(destination.target);
}

} // namespace

FileBytes::~FileBytes()
{
    Release();
}

FileBytes::FileBytes(FileBytes &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_capacity(std::exchange(other.m_capacity, 0))
    , m_discarded(std::exchange(other.m_discarded, 0))
    , m_mapped(std::exchange(other.m_mapped, false))
{ }

FileBytes &FileBytes::operator=(FileBytes &&other) noexcept
{
    if (this != &other) {
        Release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_discarded = std::exchange(other.m_discarded, 0);
        m_mapped = std::exchange(other.m_mapped, false);
    }
    return *this;
}

void FileBytes::Release()
{
    if (m_mapped)
        ::munmap(m_data, m_capacity);
    else
        delete[] m_data;
    m_data = nullptr;
    m_size = m_capacity = m_discarded = 0;
    m_mapped = false;
}

void FileBytes::Discard(size_t bytes)
{
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (!m_mapped || pageSize <= 0)
        return;
    // Only what is new: a reader calls this hundreds of times on a large file.
    const size_t whole = std::min(bytes, m_size) / size_t(pageSize) * size_t(pageSize);
    if (whole > m_discarded) {
        ::madvise(m_data + m_discarded, whole - m_discarded, MADV_DONTNEED);
        m_discarded = whole;
    }
}

// Raises std::bad_alloc; keeps what was read so far.
void FileBytes::Allocate(size_t capacity)
{
    uint8_t *data = nullptr;
    bool mapped = false;
    if (capacity >= kMapFrom) {
        void *memory =
            ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        // Large pages where the system has them: a few faults instead of thousands.
        ::madvise(memory, capacity, MADV_HUGEPAGE);
#endif
        data = static_cast<uint8_t *>(memory);
        mapped = true;
    } else {
        data = new uint8_t[std::max<size_t>(capacity, 1)];
    }
    if (m_size != 0)
        std::memcpy(data, m_data, m_size);
    const size_t size = m_size;
    Release();
    m_data = data;
    m_size = size;
    m_capacity = capacity;
    m_mapped = mapped;
}

FileBytes ReadFile(const std::filesystem::path &path)
{
    if (path.empty())
        throw FileError("the file name is empty");
    // Not blocking: opening a FIFO would otherwise wait for a writer.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.Valid())
        throw FileError(Reason(errno), errno);
    struct stat status;
    if (::fstat(file.Get(), &status) != 0)
        throw FileError(Reason(errno), errno);
    if (S_ISDIR(status.st_mode))
        throw FileError("is a directory");
    if (!S_ISREG(status.st_mode))
        throw FileError("not a regular file");

    // A file larger than the machine's memory could only end in the system killing us.
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0
        && uint64_t(status.st_size) / uint64_t(pageSize) >= uint64_t(pages))
        throw FileError("not enough memory to read the file");

    FileBytes bytes;
    try {
        // One byte more than measured shows at once whether the file has grown since.
        bytes.Allocate(size_t(status.st_size) + 1);
        for (;;) {
            if (bytes.m_size == bytes.m_capacity)
                bytes.Allocate(bytes.m_capacity + std::max<size_t>(64 * 1024, bytes.m_size / 2));
            const ssize_t n =
                ::read(file.Get(), bytes.m_data + bytes.m_size, bytes.m_capacity - bytes.m_size);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throw FileError("cannot read the file: " + Reason(errno));
            }
            if (n == 0)
                break;
            bytes.m_size += size_t(n);
        }
    } catch (const std::bad_alloc &) {
        throw FileError("not enough memory to read the file");
    } catch (const std::length_error &) {
        throw FileError("not enough memory to read the file");
    }
    return bytes;
}

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path &path)
{
    const FileBytes bytes = ReadFile(path);
    try {
        return std::vector<uint8_t>(bytes.Span().begin(), bytes.Span().end());
    } catch (const std::bad_alloc &) {
        throw FileError("not enough memory to read the file");
    }
}

void WriteFileDurably(const std::filesystem::path &path, std::span<const uint8_t> bytes)
{
    IgnoreFileSizeSignal();
    Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!file.Valid())
        throw FileError(Reason(errno));
    try {
        WriteAll(file.Get(), bytes.data(), bytes.size());
        Sync(file.Get());
        file.Close();
    } catch (...) {
        ::unlink(path.c_str());
        throw;
    }
}

void CheckDestination(const std::filesystem::path &path)
{
    Examine(path);
}

bool WriteFileThrough(const std::filesystem::path &path,
                      const std::function<bool(const std::filesystem::path &temporary)> &produce,
                      const BeforeCommit &beforeCommit)
{
    IgnoreFileSizeSignal();
    const Destination destination = Examine(path);
    RemoveStaleTemporaries(destination.target, "tmp");
    const std::filesystem::path temporary = TemporaryName(destination.target, "tmp");
    ActiveTemporary held(temporary);
    {
        // Created here, so that a folder that does not take the file is known at once. Only
        // the user can read it until it has the destination's permissions.
        Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                               destination.exists ? S_IRUSR | S_IWUSR : 0666));
        if (!file.Valid()) {
            held.Release(); // nothing was made
            throw FileError(Reason(errno));
        }
        file.Close();
    }
    if (!produce(temporary))
        return false; // held removes the temporary
    Commit(destination, temporary, held, beforeCommit);
    RemoveStaleTemporaries(destination.target, "bak");
    return true;
}

void WriteFileSafely(const std::filesystem::path &path, std::span<const uint8_t> bytes,
                     const BeforeCommit &beforeCommit)
{
    WriteFileThrough(
        path,
        [&](const std::filesystem::path &temporary) {
            Descriptor file(::open(temporary.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
            if (!file.Valid())
                throw FileError(Reason(errno));
            WriteAll(file.Get(), bytes.data(), bytes.size());
            file.Close();
            return true;
        },
        beforeCommit);
}

} // namespace FileIo

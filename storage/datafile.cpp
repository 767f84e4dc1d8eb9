#include "datafile.h"

#include "model/cbase.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Storage {

namespace {

std::string Reason(int error)
{
    return std::strerror(error);
}

// Writes everything or raises; retries short writes and interruptions.
void WriteAll(int fd, std::span<const uint8_t> bytes, const std::filesystem::path &path)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw FileError(path.string() + ": " + Reason(errno));
        }
        done += size_t(n);
    }
}

} // namespace

std::filesystem::path ToPath(std::u16string_view text)
{
    return std::filesystem::path(Database::ToUtf8(text));
}

std::u16string FromPath(const std::filesystem::path &path)
{
    return Database::FromUtf8(path.string());
}

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw LoadError(LoadError::Kind::Unreadable,
                        "Cannot open the file: " + Reason(errno ? errno : ENOENT) + ".");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad())
        throw LoadError(LoadError::Kind::Unreadable, "Cannot read the file.");
    return bytes;
}

void WriteFileDurably(const std::filesystem::path &path, std::span<const uint8_t> bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw FileError(path.string() + ": " + Reason(errno));
    try {
        WriteAll(fd, bytes, path);
        if (::fsync(fd) != 0)
            throw FileError(path.string() + ": " + Reason(errno));
    } catch (...) {
        ::close(fd);
        ::unlink(path.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(path.c_str());
        throw FileError(path.string() + ": " + Reason(error));
    }
}

void WriteFileAtomically(const std::filesystem::path &path, std::span<const uint8_t> bytes,
                         const BeforeReplace &beforeReplace)
{
    std::filesystem::path temporary = path;
    temporary += ".saving-" + std::to_string(::getpid());
    WriteFileDurably(temporary, bytes);
    try {
        // A replaced file keeps its permissions.
        struct stat existing;
        if (::stat(path.c_str(), &existing) == 0)
            ::chmod(temporary.c_str(), existing.st_mode & 07777);
        if (beforeReplace)
            beforeReplace(temporary);
        if (::rename(temporary.c_str(), path.c_str()) != 0)
            throw FileError(path.string() + ": " + Reason(errno));
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    // Make the rename itself durable.
    const int dir = ::open(path.has_parent_path() ? path.parent_path().c_str() : ".",
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

Document LoadDocumentFile(const std::filesystem::path &path)
{
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    return LoadDocument(bytes, FromPath(path.filename()));
}

void SaveDocumentFile(Document &document, const std::filesystem::path &path,
                      const std::filesystem::path &dataFolder, const BeforeReplace &beforeReplace)
{
    WriteFileAtomically(path, StoreDocument(document), beforeReplace);
    DeleteRecoveryCopy(document, dataFolder);
}

void DeleteRecoveryCopy(Document &document, const std::filesystem::path &dataFolder)
{
    if (document.recoveryFile.empty())
        return;
    std::filesystem::path copy = ToPath(document.recoveryFile);
    if (!copy.has_parent_path() && !dataFolder.empty())
        copy = dataFolder / copy;
    std::error_code ignored;
    std::filesystem::remove(copy, ignored);
    document.recoveryFile.clear();
}

} // namespace Storage

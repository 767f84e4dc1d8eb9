#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace FileIo {

/**
 * A file that could not be read or written. The text is the reason only ("is a directory",
 * "No space left on device"); whoever reports it names the file the user gave, once.
 */
class FileError : public std::runtime_error
{
public:
    explicit FileError(const std::string &reason, int code = 0)
        : std::runtime_error(reason)
        , m_code(code)
    { }
    /** The system's error number when the file could not be opened at all; 0 otherwise. */
    int OpenError() const { return m_code; }

private:
    int m_code;
};

/**
 * A file's bytes in memory. Large buffers are mapped with their pages made present in one
 * go, which is far cheaper than touching them one by one while reading.
 */
class FileBytes
{
public:
    FileBytes() = default;
    ~FileBytes();
    FileBytes(FileBytes &&other) noexcept;
    FileBytes &operator=(FileBytes &&other) noexcept;
    FileBytes(const FileBytes &) = delete;
    FileBytes &operator=(const FileBytes &) = delete;

    std::span<const uint8_t> Span() const { return {m_data, m_size}; }
    /**
     * Gives the memory of the first bytes back to the system where it can (whole pages of a
     * large buffer); they read as zeros afterwards. For a reader that goes through once.
     */
    void Discard(size_t bytes);

private:
    friend FileBytes ReadFile(const std::filesystem::path &path);
    void Allocate(size_t capacity);
    void Release();

    uint8_t *m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
    size_t m_discarded = 0; // the first bytes already given back
    bool m_mapped = false;
};

/** As ReadWholeFile, into a FileBytes: the quickest way to load a large file. */
FileBytes ReadFile(const std::filesystem::path &path);

/**
 * The whole of a regular file, read in one go after its size is known. A folder, FIFO, device
 * or socket is refused at once ("is a directory", "not a regular file") without reading from
 * it; a file too large for memory raises FileError("not enough memory to read the file").
 */
std::vector<uint8_t> ReadWholeFile(const std::filesystem::path &path);

/**
 * Writes bytes to path as it is (no link following, no temporary) and flushes them to disk, for
 * files of the program's own such as recovery copies; on error removes path and raises
 * FileError.
 */
void WriteFileDurably(const std::filesystem::path &path, std::span<const uint8_t> bytes);

/** Called with the finished temporary just before it replaces the file (tests: a failing disk). */
using BeforeCommit = std::function<void(const std::filesystem::path &temporary)>;

/**
 * Writes bytes to path so that no reader ever sees a half-written file and a failure leaves
 * the old content as it was:
 * - a symbolic link is followed and its target written;
 * - an existing file keeps its permissions and, where the system permits, its owner;
 * - a folder, device, FIFO or socket, or a file the user may not write, is refused;
 * - a file with several hard links is written through, so every name sees the new content;
 * - the bytes go first to a short temporary name in the destination's folder, which is
 *   removed on every error (and by InstallSignalCleanup's handlers on SIGINT/SIGTERM);
 *   temporaries left by killed runs (their process gone) are removed by the next save.
 * Raises FileError.
 */
void WriteFileSafely(const std::filesystem::path &path, std::span<const uint8_t> bytes,
                     const BeforeCommit &beforeCommit = {});

/**
 * The same for content that another library writes to a file name of its own: produce is
 * given the temporary's path and writes the whole file there (the temporary exists, empty).
 * When produce returns false the write is abandoned: the temporary goes, path is untouched.
 * Returns what produce returned. Exceptions from produce pass through after the clean-up.
 */
bool WriteFileThrough(const std::filesystem::path &path,
                      const std::function<bool(const std::filesystem::path &temporary)> &produce,
                      const BeforeCommit &beforeCommit = {});

/** Refuses, with FileError, a destination that WriteFileSafely would refuse. */
void CheckDestination(const std::filesystem::path &path);

} // namespace FileIo

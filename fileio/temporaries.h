#pragma once

#include <filesystem>
#include <string>

namespace FileIo {

/**
 * Temporary files this process has open, so that they can be removed when it is stopped or
 * ends. A path is held from Register until Unregister; RemoveActiveTemporaries (safe inside a
 * signal handler) removes every held one.
 */
class ActiveTemporary
{
public:
    explicit ActiveTemporary(const std::filesystem::path &path);
    ~ActiveTemporary();
    ActiveTemporary(const ActiveTemporary &) = delete;
    ActiveTemporary &operator=(const ActiveTemporary &) = delete;

    /** Removes the file now and forgets it. */
    void Remove();
    /** Forgets the file without removing it (it has been renamed into place). */
    void Release();

private:
    int m_slot = -1;
    std::filesystem::path m_path;
};

/** Removes every temporary file still held; async-signal-safe. */
void RemoveActiveTemporaries();

/**
 * Installs handlers for SIGINT, SIGTERM and SIGHUP that remove the held temporaries and then
 * end the process as the signal would have. For command-line programs.
 */
void InstallSignalCleanup();

/**
 * Ignores SIGXFSZ, so that a write beyond the file-size limit (ulimit -f) fails with EFBIG
 * ("File too large") and is reported and tidied up like a full disk, instead of killing the
 * process with a temporary left behind. Called by every write here; programs call it at start
 * too, for writes made by other libraries.
 */
void IgnoreFileSizeSignal();

/**
 * The name of a temporary for destination in its folder: short whatever the destination's
 * length, and recognisable as belonging to it ("." + a hash of the name + the process id).
 */
std::filesystem::path TemporaryName(const std::filesystem::path &destination,
                                    const std::string &kind);

/**
 * Removes the temporaries of kind (and those of earlier versions) that belong to destination
 * and whose process is gone. Errors are ignored: this is tidying, not the save.
 */
void RemoveStaleTemporaries(const std::filesystem::path &destination, const std::string &kind);

} // namespace FileIo

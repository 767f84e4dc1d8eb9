#pragma once

#include "fileio/safefile.h"
#include "storage/document.h"

#include <filesystem>
#include <functional>
#include <stdexcept>

namespace Storage {

/** A file that could not be written; the message is the reason, the caller names the file. */
using FileError = FileIo::FileError;

/**
 * The whole file; raises LoadError (Unreadable) when it cannot be read, with "is a directory"
 * or "not a regular file" for what is no file, without reading from it.
 */
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path &path);

/**
 * Called with the written temporary file just before it replaces the target. Throwing from it
 * fails the write as a failing disk would, which is how a caller shows what a failed save
 * leaves behind.
 */
using BeforeReplace = std::function<void(const std::filesystem::path &temporary)>;

/**
 * Replaces path with bytes so that a crash, a full disk or a kill never leaves a damaged
 * file (see FileIo::WriteFileSafely: links followed, permissions and owner kept, hard links
 * written through). On any error the old file is left as it was and FileError is raised.
 */
void WriteFileAtomically(const std::filesystem::path &path, std::span<const uint8_t> bytes,
                         const BeforeReplace &beforeReplace = {});

/**
 * Loads a data file or recovery copy from disk; raises LoadError (Unreadable, "not enough
 * memory to load the file" when it does not fit in memory). With discardAsRead the file's
 * bytes are let go while they are read, so that the file and the workbook it becomes are not
 * in memory together: for a caller that wants only the workbook.
 */
Document LoadDocumentFile(const std::filesystem::path &path, bool discardAsRead = false);
/** The same, handing over the bytes read too (to build the undo history's first state from). */
Document LoadDocumentFile(const std::filesystem::path &path,
                          std::shared_ptr<const FileIo::FileBytes> &bytesRead);

/**
 * Saves the document to path atomically, then deletes the recovery copy that belonged to it
 * (resolved against dataFolder when it has no folder of its own). Raises FileError.
 */
void SaveDocumentFile(Document &document, const std::filesystem::path &path,
                      const std::filesystem::path &dataFolder = {},
                      const BeforeReplace &beforeReplace = {});

/** Deletes the document's recovery copy, if any, and forgets it. Missing files are ignored. */
void DeleteRecoveryCopy(Document &document, const std::filesystem::path &dataFolder);

/** Converts between the model's text and file system paths. */
std::filesystem::path ToPath(std::u16string_view text);
std::u16string FromPath(const std::filesystem::path &path);

} // namespace Storage

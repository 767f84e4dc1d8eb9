#pragma once

#include "storage/document.h"

#include <filesystem>
#include <optional>

namespace Storage {

/** Where a document's recovery copy goes, and the temporary file it is written through. */
struct RecoveryNames
{
    std::filesystem::path temporary; // folder + title + ".tmp"
    std::filesystem::path copy; // folder + title + ".cfs-ar" (or "-ar" after an extension)
};

/**
 * The names for a document titled title ("Untitled" when never saved) whose data file is
 * path (empty when never saved), in dataFolder.
 */
RecoveryNames RecoveryNamesFor(const std::filesystem::path &dataFolder, std::u16string_view title,
                               std::u16string_view path);

/**
 * Writes the recovery copy: header, data file path, then the document as it is saved (which
 * deletes the previous copy). Written through the temporary file and renamed. Returns false
 * when the copy could not be written; the document is then left as it was.
 */
bool WriteRecoveryCopy(Document &document, const std::filesystem::path &dataFolder,
                       std::u16string_view title, std::u16string_view path);

/** What the restore check found: the document's new path and the message to show. */
struct RestoredCopy
{
    std::u16string documentPath; // the data file, or "Untitled.cfs"
    bool fromDataFile = false;
    std::u16string message; // shown with the title "Flowmere"
};

/**
 * The check after a recovery copy was loaded: deletes the copy from dataFolder, forgets it and
 * its data file path, and says what to tell the user. Nothing when the document is no copy.
 */
std::optional<RestoredCopy> RestoreCheck(Document &document,
                                         const std::filesystem::path &dataFolder);

/**
 * Recovery copies ("*.cfs-ar", the extension in any case, hidden files left out) in dataFolder,
 * ordered by name ignoring case.
 */
std::vector<std::filesystem::path> FindRecoveryCopies(const std::filesystem::path &dataFolder);

/**
 * The recovery copies to try at start-up, in order. Without a file on the command line
 * (commandLineFile empty): every copy in dataFolder (FindRecoveryCopies); with one: that file's
 * own copy (its name without folder + "-ar") when it exists, else none.
 */
std::vector<std::filesystem::path> RecoveryCandidates(const std::filesystem::path &dataFolder,
                                                      const std::filesystem::path &commandLineFile);

} // namespace Storage

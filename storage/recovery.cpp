/*
 * Names, writes, finds and clears away the recovery copies of workbooks in a data folder. A new
 * copy is first written in full to a temporary file and then renamed, so a half-written file does
 * not appear under the copy's name. The document's recoveryFile field links the steps: a
 * successful write sets it, and RestoreCheck uses it to delete the copy and then empties it.
 * RecoveryCandidates picks the files to try at start-up.
 */
#include "recovery.h"

#include "storage/datafile.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace Storage {

namespace {

// Folds ASCII letters only, whatever the locale, and leaves other bytes alone, so multi-byte
// characters in file names stay intact.
char FoldCase(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// "*.cfs-ar" as a desktop file pattern matches it: the extension in any case, no hidden files.
bool IsRecoveryCopyName(const std::string &name)
{
    // Has to stay lower case, since the comparison below folds only the characters of the name.
    static constexpr std::string_view kExtension = ".cfs-ar";
    // The length test also turns away a bare ".cfs-ar" and keeps the iterator arithmetic below
    // inside the string. "Budget.CFS-AR" passes.
    if (name.size() <= kExtension.size() || name.front() == '.')
        return false;
    return std::equal(kExtension.begin(), kExtension.end(), name.end() - kExtension.size(),
                      [](char a, char b) { return a == FoldCase(b); });
}

// By name ignoring case, then by the exact name, so that the order is total.
bool NameBefore(const std::string &a, const std::string &b)
{
    const auto folded = [](char x, char y) { return FoldCase(x) < FoldCase(y); };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded))
        return true;
    // The reverse comparison tells "b comes first" from "equal but for case". Only the latter
    // reaches the exact comparison, which puts "A.cfs-ar" before "a.cfs-ar".
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded))
        return false;
    return a < b;
}

} // namespace

// The title supplies the name, while the path only decides the suffix. Title "Budget.cfs" with
// path "/work/Budget.cfs" gives "Budget.cfs.tmp" and "Budget.cfs-ar"; "Untitled" with an empty
// path gives "Untitled.cfs-ar".
RecoveryNames RecoveryNamesFor(const std::filesystem::path &dataFolder, std::u16string_view title,
                               std::u16string_view path)
{
    // The extension starts at the last "." met (scanning back to the second character)
    // before any folder separator.
    bool hasExtension = false;
    // The index runs from the last character down to 1, and an empty path skips the loop. In
    // "old.d/plan" the scan stops at the slash, so the dot in the folder name does not count.
    for (size_t i = path.size(); i-- > 1;) {
        if (path[i] == u'\\' || path[i] == u'/')
            break;
        if (path[i] == u'.') {
            hasExtension = true;
            break;
        }
    }
    const std::u16string suffix = hasExtension ? u"-ar" : u".cfs-ar";
    const std::u16string name(title);
    return {dataFolder / ToPath(name + u".tmp"), dataFolder / ToPath(name + suffix)};
}

bool WriteRecoveryCopy(Document &document, const std::filesystem::path &dataFolder,
                       std::u16string_view title, std::u16string_view path)
{
    const RecoveryNames names = RecoveryNamesFor(dataFolder, title, path);
    Archive::Archive ar;
    // These two strings precede the document, so a reader has to take them off in the same order
    // first.
    ar.WriteString(u"Cashflow auto recovery file");
    ar.WriteString(path);
    StoreDocument(ar, document);
    // A FileError here leaves the previous copy and the document untouched, as nothing has been
    // deleted yet. Other exceptions pass to the caller.
    try {
        FileIo::WriteFileDurably(names.temporary, ar.Buffer());
    } catch (const FileError &) {
        return false;
    }
    // The new copy supersedes the previous one, as every save does. POSIX rename replaces a
    // copy of the same name.
    DeleteRecoveryCopy(document, dataFolder);
    // The rename has to follow the deletion: an unchanged title gives the same file name, and
    // deleting afterwards would remove the new copy.
    if (std::rename(names.temporary.c_str(), names.copy.c_str()) != 0) {
        std::remove(names.temporary.c_str());
        return false;
    }
    document.recoveryFile = FromPath(names.copy);
    return true;
}

std::optional<RestoredCopy> RestoreCheck(Document &document,
                                         const std::filesystem::path &dataFolder)
{
    // Either field is enough, since a workbook that was never saved has no data file path.
    if (document.dataFilePath.empty() && document.recoveryFile.empty())
        return std::nullopt;
    RestoredCopy restored;
    const std::u16string copyName = document.recoveryFile;
    restored.fromDataFile = !document.dataFilePath.empty();
    restored.documentPath = restored.fromDataFile ? document.dataFilePath : u"Untitled.cfs";
    std::error_code ignored;
    // If recoveryFile holds an absolute path, operator/ drops dataFolder and uses that path as it
    // is; a bare name is taken inside the folder. A failed removal is ignored and the restore is
    // still reported.
    std::filesystem::remove(dataFolder / ToPath(copyName), ignored);
    restored.message = u"An Auto-Recovery File:\n" + copyName + u"\n\nFor data file:\n"
        + restored.documentPath
        + u"\n\nHas been found and restored.\n\nTo keep the recovered file:\n\n1) Select "
          u"File>Save to overwrite the last saved version of the data file\nor\n2) Select "
          u"File>Save As... to save to a new location";
    // Cleared last, because the message and path above are built from these fields. A second call
    // then returns nothing.
    document.dataFilePath.clear();
    document.recoveryFile.clear();
    return restored;
}

std::vector<std::filesystem::path> FindRecoveryCopies(const std::filesystem::path &dataFolder)
{
    std::vector<std::filesystem::path> copies;
    std::error_code error;
    // A folder that cannot be opened yields no entries instead of an exception, so the result is
    // simply empty.
    for (const auto &entry : std::filesystem::directory_iterator(dataFolder, error)) {
        if (entry.is_regular_file(error) && IsRecoveryCopyName(entry.path().filename().string()))
            copies.push_back(entry.path());
    }
    // Directory iteration has no defined order.
    std::sort(copies.begin(), copies.end(),
              [](const std::filesystem::path &a, const std::filesystem::path &b) {
                  return NameBefore(a.filename().string(), b.filename().string());
              });
    return copies;
}

std::vector<std::filesystem::path> RecoveryCandidates(const std::filesystem::path &dataFolder,
                                                      const std::filesystem::path &commandLineFile)
{
    if (commandLineFile.empty())
        return FindRecoveryCopies(dataFolder);
    // Appending with += adds no separator: "/work/Budget.cfs" becomes "Budget.cfs-ar" in
    // dataFolder.
    std::filesystem::path own = dataFolder / commandLineFile.filename();
    own += "-ar";
    std::error_code error;
    if (std::filesystem::is_regular_file(own, error))
        return {own};
    return {};
}

} // namespace Storage

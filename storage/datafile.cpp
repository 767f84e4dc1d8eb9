/*
 * Moves workbooks between disk and memory: FileIo does the reading and writing of bytes, and
 * LoadDocument and StoreDocument turn those bytes into a Document and back. Read failures leave
 * here as LoadError, while write failures pass through as the FileError that FileIo raises. A save
 * ends by dropping the recovery copy whose name the Document carries, so that name links loading,
 * saving and deletion.
 */
#include "datafile.h"

#include "model/cbase.h"

#include <new>

namespace Storage {

namespace {

std::string LoadMessage(const FileError &e)
{
    return e.OpenError() ? "Cannot open the file: " + std::string(e.what()) + "."
                         : std::string(e.what());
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
    try {
        return FileIo::ReadWholeFile(path);
    } catch (const FileError &e) {
        throw LoadError(LoadError::Kind::Unreadable, LoadMessage(e));
    }
}

void WriteFileAtomically(const std::filesystem::path &path, std::span<const uint8_t> bytes,
                         const BeforeReplace &beforeReplace)
{
    FileIo::WriteFileSafely(path, bytes, beforeReplace);
}

Document LoadDocumentFile(const std::filesystem::path &path, bool discardAsRead)
{
    try {
        FileIo::FileBytes bytes;
        try {
            bytes = FileIo::ReadFile(path);
        } catch (const FileError &e) {
            throw LoadError(LoadError::Kind::Unreadable, LoadMessage(e));
        }
        // Without discarding, the bytes stay whole until the document is built. The callback below
        // captures the local buffer by reference, which works because LoadDocument calls it before
        // returning.
        if (!discardAsRead)
            return LoadDocument(bytes.Span(), FromPath(path.filename()));
        return LoadDocument(bytes.Span(), FromPath(path.filename()),
                            [&bytes](size_t read) { bytes.Discard(read); });
    } catch (const std::bad_alloc &) {
        // Covers the parsing as well as the read, since both allocate; a LoadError from either
        // passes through unchanged.
        throw LoadError(LoadError::Kind::Unreadable, "not enough memory to load the file");
    }
}

Document LoadDocumentFile(const std::filesystem::path &path,
                          std::shared_ptr<const FileIo::FileBytes> &bytesRead)
{
    try {
        auto bytes = std::make_shared<FileIo::FileBytes>();
        try {
            *bytes = FileIo::ReadFile(path);
        } catch (const FileError &e) {
            throw LoadError(LoadError::Kind::Unreadable, LoadMessage(e));
        }
        Document document = LoadDocument(bytes->Span(), FromPath(path.filename()));
        // Handed over after the load has succeeded, so a failed load leaves the caller's pointer
        // as it was.
        bytesRead = std::move(bytes);
        return document;
    } catch (const std::bad_alloc &) {
        throw LoadError(LoadError::Kind::Unreadable, "not enough memory to load the file");
    }
}

void SaveDocumentFile(Document &document, const std::filesystem::path &path,
                      const std::filesystem::path &dataFolder, const BeforeReplace &beforeReplace)
{
    WriteFileAtomically(path, StoreDocument(document), beforeReplace);
    // Must follow the write: if that throws, the recovery copy and its name survive.
    DeleteRecoveryCopy(document, dataFolder);
}

void DeleteRecoveryCopy(Document &document, const std::filesystem::path &dataFolder)
{
    if (document.recoveryFile.empty())
        return;
    std::filesystem::path copy = ToPath(document.recoveryFile);
    // A loaded recovery copy is known by its bare file name, so "copy.tmp" with the folder "data"
    // becomes "data/copy.tmp".
    if (!copy.has_parent_path() && !dataFolder.empty())
        copy = dataFolder / copy;
    std::error_code ignored;
    // The error code overload reports a missing file without throwing, so a finished save does not
    // fail here.
    std::filesystem::remove(copy, ignored);
    document.recoveryFile.clear();
}

} // namespace Storage

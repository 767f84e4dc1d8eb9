/*
 * Turns the exceptions of the file and storage layers into CommandError with the path attached, so
 * that the commands report a bad file in one way. It also holds the process-wide switch that
 * WorkbookLeftAtExit reads in its destructor: what counts is the setting when the guard goes out
 * of scope, not when it was made.
 */
#include "fileutil.h"

#include "cli.h"

#include "fileio/safefile.h"
#include "storage/datafile.h"

#include <cerrno>
#include <new>

namespace Cli {

namespace {
bool g_leaveAtExit = false;
} // namespace

void LeaveWorkbooksAtExit(bool on)
{
    g_leaveAtExit = on;
}

WorkbookLeftAtExit::~WorkbookLeftAtExit()
{
    // release() gives up ownership without deleting, so the root stays allocated until the process
    // ends. The guard holds the document by reference, so the document must outlive it.
    if (g_leaveAtExit)
        static_cast<void>(m_document.root.release());
}

Storage::Document LoadOrFail(const std::string &path, std::ostream &warnings)
{
    try {
        // The file's bytes go while they are read: a workbook's peak is then little more
        // than the workbook itself.
        Storage::Document document = Storage::LoadDocumentFile(path, true);
        if (document.trailingBytes != 0)
            warnings << "flowmere-cli: warning: " << path << ": " << document.trailingBytes
                     << " bytes after the end of the workbook are ignored\n";
        return document;
    } catch (const Storage::LoadError &e) {
        throw CommandError(path, e.what());
    }
}

std::string ReadLedgerFileOrFail(const std::string &path)
{
    try {
        const std::vector<uint8_t> bytes = FileIo::ReadWholeFile(path);
        return std::string(bytes.begin(), bytes.end());
    } catch (const FileIo::FileError &e) {
        // Only a missing file gets wording of its own; other failures keep the exception's text.
        throw CommandError(path, e.OpenError() == ENOENT ? "No such file" : e.what());
    } catch (const std::bad_alloc &) {
        throw CommandError(path, "not enough memory to read the file");
    }
}

void SaveOrFail(Storage::Document &document, const std::string &path)
{
    try {
        Storage::SaveDocumentFile(document, path);
    } catch (const Storage::FileError &e) {
        throw CommandError(path, e.what());
    } catch (const std::bad_alloc &) {
        throw CommandError(path, "not enough memory to save the file");
    }
}

} // namespace Cli

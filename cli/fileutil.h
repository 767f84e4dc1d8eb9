#pragma once

#include "storage/document.h"

#include <ostream>
#include <string>

namespace Cli {

/**
 * Loads a data file; raises CommandError with the program's own message on failure. Bytes
 * after the complete workbook are ignored with a warning on warnings.
 */
Storage::Document LoadOrFail(const std::string &path, std::ostream &warnings);
/**
 * The whole of an accounting package's export; raises CommandError naming it when it is
 * missing, no regular file, unreadable or too large for memory.
 */
std::string ReadLedgerFileOrFail(const std::string &path);
/**
 * Whether a command leaves its workbooks to the end of the process instead of taking them
 * apart: freeing a large workbook's objects one by one costs a quarter of a statement's time,
 * and the process is about to end anyway. The program turns this on; in-process callers (the
 * tests) and sanitizer builds, whose leak check would report the workbook, leave it off.
 */
void LeaveWorkbooksAtExit(bool on);

/** Lets go of document's workbook when it goes out of scope, if LeaveWorkbooksAtExit is on. */
class WorkbookLeftAtExit
{
public:
    explicit WorkbookLeftAtExit(Storage::Document &document)
        : m_document(document)
    { }
    ~WorkbookLeftAtExit();
    WorkbookLeftAtExit(const WorkbookLeftAtExit &) = delete;
    WorkbookLeftAtExit &operator=(const WorkbookLeftAtExit &) = delete;

private:
    Storage::Document &m_document;
};

/** Saves atomically; raises CommandError on failure (the old file is left untouched). */
void SaveOrFail(Storage::Document &document, const std::string &path);

} // namespace Cli

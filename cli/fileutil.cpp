#include "fileutil.h"

#include "cli.h"

#include "storage/datafile.h"

namespace Cli {

Storage::Document LoadOrFail(const std::string &path)
{
    try {
        return Storage::LoadDocumentFile(path);
    } catch (const Storage::LoadError &e) {
        throw CommandError(path, e.what());
    }
}

void SaveOrFail(Storage::Document &document, const std::string &path)
{
    try {
        Storage::SaveDocumentFile(document, path);
    } catch (const Storage::FileError &e) {
        throw CommandError(path, e.what());
    }
}

} // namespace Cli

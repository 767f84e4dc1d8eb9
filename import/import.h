#pragma once

#include "import/ledger.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace FlowmereImportLib {

class LedgerReader;

/** The reader of a line-based format; null for Xero (read as one document) or a bad number. */
std::unique_ptr<LedgerReader> MakeLineReader(ImportFormat format);

/** Reads one export with the reader of its package and keeps the ledgers. */
class Import
{
public:
    /**
     * Reads the file at path. False, with no ledgers kept, when the file cannot be read or
     * does not have the package's layout.
     */
    bool Run(const std::filesystem::path &path, ImportFormat format);
    /** The same for an export already in memory. */
    bool Read(std::string_view bytes, ImportFormat format);

    /** The ledgers of the last successful run, or nothing. */
    const std::optional<LedgerList> &Ledgers() const { return m_ledgers; }

private:
    std::optional<LedgerList> m_ledgers;
};

} // namespace FlowmereImportLib

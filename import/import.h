#pragma once

#include "import/ledger.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace FlowmereImportLib {

class LedgerReader;

/** The reader of a line-based format; null for Xero (read as one document) or a bad number. */
std::unique_ptr<LedgerReader> MakeLineReader(ImportFormat format);

/** What a refused export shows: the file is not the package's, or an amount cannot be read. */
inline constexpr std::u16string_view kInvalidFileFormat = u"Importing Error - Invalid File Format";

/** Reads one export with the reader of its package and keeps the ledgers. */
class Import
{
public:
    /**
     * Reads the file at path. False, with no ledgers kept, when the file cannot be read or
     * does not have the package's layout. A workbook is read from its worksheet `sheet` (a
     * name or a number from 1; empty for the first).
     */
    bool Run(const std::filesystem::path &path, ImportFormat format, std::string_view sheet = {});
    /** The same for an export already in memory. */
    bool Read(std::string_view bytes, ImportFormat format, std::string_view sheet = {});

    /** The ledgers of the last successful run, or nothing. */
    const std::optional<LedgerList> &Ledgers() const { return m_ledgers; }
    /**
     * Why the last run failed: kInvalidFileFormat, or that text naming the row and the text of
     * an amount that cannot be read.
     */
    const std::u16string &Error() const { return m_error; }

private:
    std::optional<LedgerList> m_ledgers;
    std::u16string m_error{kInvalidFileFormat};
};

/**
 * The packages whose readers accept the export, the one that reads the most ledgers first (in
 * format order where they read as many): a workbook is tried with the
 * readers of workbooks, an XML spreadsheet with Xero's, an RTF document with MYOB Accountants
 * Office's, anything else with every reader of text. A reader accepts a file when it finds at
 * least one ledger in it. error, when given, receives the refusal of the last reader that got
 * as far as an amount it could not read (for a file no reader accepts).
 */
std::vector<ImportFormat> DetectFormats(std::string_view bytes, std::string_view sheet = {},
                                        std::u16string *error = nullptr);

} // namespace FlowmereImportLib

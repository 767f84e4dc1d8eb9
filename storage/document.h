#pragma once

#include "archive/archive.h"
#include "model/cpert.h"

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Storage {

/** The default colours of the sixteen graph lines (red in the lowest byte). */
inline constexpr std::array<int32_t, 16> kDefaultGraphColours = {
    0x00FF00, 0x0000FF, 0xFF0000, 0x0000DC, 0xDC0000, 0x000096, 0x960000, 0x00C800,
    0x007DFF, 0x7D7DFF, 0xFF7D00, 0xFF7DFF, 0xFF7D7D, 0x000000, 0xFF00FF, 0xFF00FF,
};

/**
 * A workbook with the document's own presentation settings: what one data file holds. The
 * fields marked "presentation" only say how the figures are shown; a store without the
 * presentation leaves them out, and so must a field added later that changes no figure.
 */
struct Document
{
    std::u16string fontName = u"Times New Roman"; // presentation
    int32_t fontSize = 100; // presentation; tenths of a point
    int32_t zoom = 100; // presentation; percent
    int64_t lastModified = 0; // seconds since 1970; -1 in a new document
    std::array<bool, 16> graphShown{}; // presentation
    std::array<int32_t, 16> graphColour = kDefaultGraphColours; // presentation
    int32_t offsetYear = 0; // presentation
    std::u16string recoveryFile; // not saved: the recovery copy that belongs to the document
    std::u16string dataFilePath; // not saved: the data file a loaded recovery copy belongs to
    // Not saved: bytes that followed the complete workbook in the file it was loaded from.
    // They are ignored (the next save drops them); the CLI warns about them.
    size_t trailingBytes = 0;
    std::unique_ptr<Database::CPERT> root = std::make_unique<Database::CPERT>();
};

inline constexpr const char *kFileHeader = "Cashflow file v2.0";
inline constexpr const char *kRecoveryHeader = "Cashflow auto recovery file";
inline constexpr const char *kFormatTitle = "File Format Not Supported";
inline constexpr const char *kNewerFormatMessage =
    "This file format is not supported. Please update to the lastest version.";
inline constexpr const char *kOlderFormatMessage =
    "This file format is not longer supported. Load and save your data file in V1.3.0.0 to "
    "V1.3.8.5 of Flowmere Standard to update the file format.";

/** Why a data file could not be loaded, with the text to show the user. */
class LoadError : public std::runtime_error
{
public:
    enum class Kind {
        Unreadable, // the file cannot be opened or read
        BadFormat, // not a data file, or damaged
        NewerFormat, // written by a newer program
        OlderFormat, // an edition too old to read
    };
    LoadError(Kind kind, const std::string &message)
        : std::runtime_error(message)
        , m_kind(kind)
    { }
    Kind kind() const { return m_kind; }
    /** The message box title for the two format messages; empty otherwise. */
    std::string Title() const
    {
        return m_kind == Kind::NewerFormat || m_kind == Kind::OlderFormat ? kFormatTitle : "";
    }

private:
    Kind m_kind;
};

/** The settings of the workbook itself that only say how its figures are shown. */
inline std::array<int32_t *, 8> WorkbookPresentation(Database::CPERT &root)
{
    return {&root.showBrackets, &root.showCents,    &root.showPercentage, &root.marginTop,
            &root.marginLeft,   &root.marginBottom, &root.marginRight,    &root.viewMode};
}

/** What a store leaves out; the undo history compares and keeps documents in such parts. */
struct StoreOptions
{
    bool companies = true; // false: an empty company in every company's place
    bool timeStamp = true; // false: the modification time stored as 0
    bool presentation = true; // false: the presentation settings stored as defaults
};

/** Writes the document's data file layout into a storing archive. */
void StoreDocument(Archive::Archive &ar, const Document &document,
                   const StoreOptions &options = {});
/** The bytes of the document's data file (or of the parts options keep). */
std::vector<uint8_t> StoreDocument(const Document &document, const StoreOptions &options = {});
/** The bytes of one company as the data file holds it, and a company from such bytes. */
std::vector<uint8_t> StoreCompany(Database::CCompany &company);
std::unique_ptr<Database::CCompany> LoadCompany(std::span<const uint8_t> bytes);

/**
 * Reads a data file or a recovery copy (fileName is the file's name without its folder, kept
 * as the recovery copy's name). Builds a fresh document: nothing is half-loaded on failure.
 * Raises LoadError.
 */
Document LoadDocument(std::span<const uint8_t> bytes, std::u16string_view fileName = {});
/** The same, calling readSoFar(n) now and then with the bytes read so far (see Archive). */
Document LoadDocument(std::span<const uint8_t> bytes, std::u16string_view fileName,
                      const std::function<void(size_t)> &readSoFar);

/** The header's version: the longest decimal prefix after "Cashflow file v" (none: 0). */
double HeaderVersion(std::u16string_view header);

} // namespace Storage

/*
 * Converts a Document to and from the byte layout of a data file, and single companies likewise.
 * Storing writes the header and display settings, then lets the root serialize itself, with
 * LeftOut temporarily emptying the parts the options exclude. Loading accepts an ordinary file or
 * a recovery copy, checks the version through HeaderVersion, then reads the fields in the order
 * they were stored. Archive and model errors become LoadError on the way out.
 */
#include "document.h"

#include "model/classtable.h"
#include "model/itempool.h"
#include "model/modelerror.h"

#include <cstdlib>
#include <utility>

namespace Storage {

namespace {

constexpr std::u16string_view kHeaderPrefix = u"Cashflow file v";

// Widens char by char without decoding, which is right for the ASCII header constants it is given.
std::u16string Wide(const char *text)
{
    const std::string_view view(text);
    return std::u16string(view.begin(), view.end());
}

} // namespace

namespace {

using CompanySlot = std::unique_ptr<Database::CCompany>;

// Every company of the workbook, in tab view, scenario and company order.
std::vector<CompanySlot *> Slots(Database::CPERT &root)
{
    // Points at the owning pointers themselves, so that a company can be swapped in place. The
    // addresses hold as long as no tab view, scenario or company is added or removed.
    std::vector<CompanySlot *> slots;
    for (auto &tab : root.tabViews.Raw()) {
        for (auto &scenario : tab->scenarios.Raw()) {
            for (auto &company : scenario->companies.Raw())
                slots.push_back(&company);
        }
    }
    return slots;
}

// What a store leaves out of the workbook, set aside for it and put back afterwards: storing
// only reads the workbook, so the document is as it was once the store is over.
class LeftOut
{
public:
    LeftOut(Database::CPERT &root, const StoreOptions &options)
    {
        if (!options.companies) {
            m_slots = Slots(root);
            m_parked.reserve(m_slots.size());
            for (CompanySlot *slot : m_slots) {
                m_parked.push_back(std::make_unique<Database::CCompany>());
                // After the swap the workbook holds the empty company and m_parked the real one,
                // at the same index as its slot.
                slot->swap(m_parked.back());
            }
        }
        if (!options.presentation) {
            m_fields = WorkbookPresentation(root);
            // The field is written as 0 while its real value waits in m_kept under the same index.
            for (size_t i = 0; i < m_fields.size(); ++i)
                m_kept[i] = std::exchange(*m_fields[i], 0);
        }
    }
    ~LeftOut()
    {
        // Swapping again undoes the constructor's swap. When companies were not left out both
        // lists are empty and nothing moves.
        for (size_t i = 0; i < m_slots.size(); ++i)
            m_slots[i]->swap(m_parked[i]);
        for (size_t i = 0; i < m_fields.size(); ++i) {
            // The pointers are still null when the presentation was kept.
            if (m_fields[i])
                *m_fields[i] = m_kept[i];
        }
    }
    LeftOut(const LeftOut &) = delete;
    LeftOut &operator=(const LeftOut &) = delete;

private:
    std::vector<CompanySlot *> m_slots;
    std::vector<CompanySlot> m_parked;
    std::array<int32_t *, 8> m_fields{};
    std::array<int32_t, 8> m_kept{};
};

} // namespace

void StoreDocument(Archive::Archive &ar, const Document &document, const StoreOptions &options)
{
    // A store without the presentation writes a new document's settings in their place.
    static const Document defaults;
    const Document &shown = options.presentation ? document : defaults;
    ar.WriteString(Wide(kFileHeader));
    ar.WriteString(shown.fontName);
    ar.WriteInt32(shown.fontSize);
    ar.WriteInt32(shown.zoom);
    // Taken from the document even when the settings come from the defaults, because the time has
    // its own option.
    ar.WriteTime(options.timeStamp ? document.lastModified : 0);
    for (size_t i = 0; i < 16; ++i) {
        ar.WriteBool(shown.graphShown[i]);
        ar.WriteInt32(shown.graphColour[i]);
    }
    ar.WriteInt32(shown.offsetYear);
    // Has to exist before the root is serialized and last until the function returns; its
    // destructor restores the workbook even if Serialize throws. Although the document is const,
    // its root is changed meanwhile, so nothing else may use the workbook during a store.
    const LeftOut aside(*document.root, options);
    document.root->Serialize(ar);
}

std::vector<uint8_t> StoreDocument(const Document &document, const StoreOptions &options)
{
    Archive::Archive ar;
    StoreDocument(ar, document, options);
    return ar.TakeBuffer();
}

std::vector<uint8_t> StoreCompany(Database::CCompany &company)
{
    Archive::Archive ar;
    company.Serialize(ar);
    return ar.TakeBuffer();
}

std::unique_ptr<Database::CCompany> LoadCompany(std::span<const uint8_t> bytes)
{
    // An archive built over bytes reads, so the same Serialize call that stores a company fills
    // the empty one here.
    Archive::Archive ar(bytes, Database::ModelClassTable());
    auto company = std::make_unique<Database::CCompany>();
    company->Serialize(ar);
    return company;
}

double HeaderVersion(std::u16string_view header)
{
    std::string rest;
    // Capping the start at the header's size keeps substr from throwing on a header shorter than
    // the prefix.
    for (char16_t c : header.substr(std::min(header.size(), kHeaderPrefix.size()))) {
        if (c > 0x7F)
            break;
        rest.push_back(char(c));
    }
    // Like the C library's conversion: leading blanks, a sign, digits, a point, an exponent.
    size_t i = 0;
    while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t'))
        ++i;
    size_t end = i;
    if (end < rest.size() && (rest[end] == '+' || rest[end] == '-'))
        ++end;
    bool digits = false;
    while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9') {
        ++end;
        digits = true;
    }
    if (end < rest.size() && rest[end] == '.') {
        ++end;
        while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9') {
            ++end;
            digits = true;
        }
    }
    // A lone sign or point is no number; the 0.0 makes LoadDocument report an older format.
    if (!digits)
        return 0.0;
    // The exponent counts only if a digit follows: "2.0e1" gives 20, while "2.0e+" stops before
    // the "e" and gives 2.
    if (end < rest.size() && (rest[end] == 'e' || rest[end] == 'E')) {
        size_t exponent = end + 1;
        if (exponent < rest.size() && (rest[exponent] == '+' || rest[exponent] == '-'))
            ++exponent;
        if (exponent < rest.size() && rest[exponent] >= '0' && rest[exponent] <= '9') {
            while (exponent < rest.size() && rest[exponent] >= '0' && rest[exponent] <= '9')
                ++exponent;
            end = exponent;
        }
    }
    // Passing just the scanned part keeps strtod from accepting more, such as hexadecimal: "0x10"
    // gives 0.
    return std::strtod(rest.substr(i, end - i).c_str(), nullptr);
}

Document LoadDocument(std::span<const uint8_t> bytes, std::u16string_view fileName)
{
    return LoadDocument(bytes, fileName, {});
}

Document LoadDocument(std::span<const uint8_t> bytes, std::u16string_view fileName,
                      const std::function<void(size_t)> &readSoFar)
{
    Document document;
    const Item::PooledItems pool;
    try {
        Archive::Archive ar(bytes, Database::ModelClassTable());
        if (readSoFar)
            ar.OnProgress(readSoFar);
        std::u16string header = ar.ReadString();
        // A recovery copy puts two strings ahead of the ordinary layout: its own header and the
        // path of its data file. The data file header then follows, so both kinds share the checks
        // below.
        if (header == Wide(kRecoveryHeader)) {
            document.recoveryFile = fileName;
            document.dataFilePath = ar.ReadString();
            header = ar.ReadString();
        }
        if (header.compare(0, kHeaderPrefix.size(), kHeaderPrefix) != 0
            || header.size() < kHeaderPrefix.size())
            throw LoadError(LoadError::Kind::BadFormat, "Unexpected file format.");
        const double version = HeaderVersion(header);
        // Exactly 2.0 passes: "v2.1" is refused as newer and "v1.9" as older, before any field is
        // read.
        if (version > 2.0)
            throw LoadError(LoadError::Kind::NewerFormat, kNewerFormatMessage);
        if (version < 2.0)
            throw LoadError(LoadError::Kind::OlderFormat, kOlderFormatMessage);
        // The reads from here must mirror the writes in StoreDocument, in order and type, as the
        // fields carry no names.
        document.fontName = ar.ReadString();
        document.fontSize = ar.ReadInt32();
        document.zoom = ar.ReadInt32();
        document.lastModified = ar.ReadTime();
        for (size_t i = 0; i < 16; ++i) {
            document.graphShown[i] = ar.ReadBool();
            document.graphColour[i] = ar.ReadInt32();
        }
        document.offsetYear = ar.ReadInt32();
        document.root->Serialize(ar);
        document.trailingBytes = ar.Remaining();
    } catch (const Archive::ArchiveError &e) {
        // The LoadErrors thrown above match neither handler and keep their own kind.
        throw LoadError(LoadError::Kind::BadFormat,
                        std::string("Unexpected file format (") + e.what() + ").");
    } catch (const Database::ModelError &e) {
        // This one model error means the content is beyond what the program knows, so it gets the
        // newer format message; others count as damage.
        if (e.Text() == Database::kNotSupported)
            throw LoadError(LoadError::Kind::NewerFormat, kNewerFormatMessage);
        throw LoadError(LoadError::Kind::BadFormat,
                        std::string("Unexpected file format (") + e.what() + ").");
    }
    return document;
}

} // namespace Storage

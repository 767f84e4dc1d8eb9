#include "document.h"

#include "model/classtable.h"
#include "model/itempool.h"
#include "model/modelerror.h"

#include <cstdlib>

namespace Storage {

namespace {

constexpr std::u16string_view kHeaderPrefix = u"Cashflow file v";

std::u16string Wide(const char *text)
{
    const std::string_view view(text);
    return std::u16string(view.begin(), view.end());
}

} // namespace

void StoreDocument(Archive::Archive &ar, const Document &document)
{
    ar.WriteString(Wide(kFileHeader));
    ar.WriteString(document.fontName);
    ar.WriteInt32(document.fontSize);
    ar.WriteInt32(document.zoom);
    ar.WriteTime(document.lastModified);
    for (size_t i = 0; i < 16; ++i) {
        ar.WriteBool(document.graphShown[i]);
        ar.WriteInt32(document.graphColour[i]);
    }
    ar.WriteInt32(document.offsetYear);
    document.root->Serialize(ar);
}

std::vector<uint8_t> StoreDocument(const Document &document)
{
    Archive::Archive ar;
    StoreDocument(ar, document);
    return ar.TakeBuffer();
}

double HeaderVersion(std::u16string_view header)
{
    std::string rest;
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
    if (!digits)
        return 0.0;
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
        if (header == Wide(kRecoveryHeader)) {
            document.recoveryFile = fileName;
            document.dataFilePath = ar.ReadString();
            header = ar.ReadString();
        }
        if (header.compare(0, kHeaderPrefix.size(), kHeaderPrefix) != 0
            || header.size() < kHeaderPrefix.size())
            throw LoadError(LoadError::Kind::BadFormat, "Unexpected file format.");
        const double version = HeaderVersion(header);
        if (version > 2.0)
            throw LoadError(LoadError::Kind::NewerFormat, kNewerFormatMessage);
        if (version < 2.0)
            throw LoadError(LoadError::Kind::OlderFormat, kOlderFormatMessage);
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
        throw LoadError(LoadError::Kind::BadFormat,
                        std::string("Unexpected file format (") + e.what() + ").");
    } catch (const Database::ModelError &e) {
        if (e.Text() == Database::kNotSupported)
            throw LoadError(LoadError::Kind::NewerFormat, kNewerFormatMessage);
        throw LoadError(LoadError::Kind::BadFormat,
                        std::string("Unexpected file format (") + e.what() + ").");
    }
    return document;
}

} // namespace Storage

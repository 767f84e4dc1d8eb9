/*
 * Reads a zip file into memory and unpacks it for tests that look inside an exported workbook.
 * Members finds the directory at the end of the file, walks its entries and follows each to its
 * data, with Le decoding the numbers on the way. It checks neither checksums nor inflate results.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <zlib.h>

namespace ExportFixture {

// Zip numbers are little-endian, so the loop starts at the highest byte: 34 12 gives 0x1234.
inline uint32_t Le(const std::string &bytes, size_t at, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | uint8_t(bytes[at + size_t(i)]);
    return value;
}

// Every member of a zip file by name, inflated: just enough of the format for the files
// libxlsxwriter writes.
inline std::map<std::string, std::string> Members(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string zip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t end = zip.rfind(std::string("PK\5\6", 4));
    if (end == std::string::npos)
        return {};
    std::map<std::string, std::string> members;
    size_t at = Le(zip, end + 16, 4);
    for (uint32_t n = Le(zip, end + 10, 2); n > 0; --n) {
        const uint32_t method = Le(zip, at + 10, 2);
        const uint32_t packed = Le(zip, at + 20, 4);
        const uint32_t size = Le(zip, at + 24, 4);
        const uint32_t nameLength = Le(zip, at + 28, 2);
        const size_t next = at + 46 + nameLength + Le(zip, at + 30, 2) + Le(zip, at + 32, 2);
        const std::string name = zip.substr(at + 46, nameLength);
        const size_t local = Le(zip, at + 42, 4);
        // The local header repeats the name and extra lengths, and its extra field may differ from
        // the directory's, so its own lengths locate the data.
        const size_t data = local + 30 + Le(zip, local + 26, 2) + Le(zip, local + 28, 2);
        std::string content(size, '\0');
        if (method == 0) {
            content = zip.substr(data, packed);
        } else {
            z_stream stream{};
            // Negative window bits select raw deflate, as zip members have no zlib header.
            inflateInit2(&stream, -MAX_WBITS);
            stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zip.data() + data));
            stream.avail_in = packed;
            stream.next_out = reinterpret_cast<Bytef *>(content.data());
            stream.avail_out = size;
            inflate(&stream, Z_FINISH);
            inflateEnd(&stream);
        }
        members[name] = content;
        at = next;
    }
    return members;
}

} // namespace ExportFixture

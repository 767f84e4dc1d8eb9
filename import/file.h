#pragma once

#include "import/basestruct.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace BaseStruct {

namespace Detail {

// One line ending is CR, LF or CR LF; a last line without an ending still counts. Shared by
// the file and the in-memory reader so both split the same bytes the same way.
template<class Source>
bool ReadLineFrom(Source &source, String &line)
{
    line.Clear();
    char byte = 0;
    if (!source.ReadByte(byte))
        return false;
    while (byte != '\r' && byte != '\n') {
        line.AppendChar(byte);
        if (!source.ReadByte(byte))
            return true;
    }
    char next = 0;
    if (byte == '\r' && source.PeekByte(next) && next == '\n')
        source.ReadByte(next);
    return true;
}

} // namespace Detail

/** A file read byte by byte (through a buffer of its own). */
class File
{
public:
    explicit File(std::filesystem::path path);
    ~File();
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    const std::filesystem::path &Path() const { return m_path; }
    bool Exists() const;
    /** False when already open, or when the path is not a readable file (a folder is not). */
    bool OpenForReading();
    bool ReadByte(char &byte);
    bool PeekByte(char &byte);
    bool ReadLine(String &line) { return Detail::ReadLineFrom(*this, line); }
    /** True when reading stopped on an error of the system rather than at the end. */
    bool Failed() const;
    void Close();

private:
    bool Fill();

    std::filesystem::path m_path;
    std::FILE *m_handle = nullptr;
    std::vector<char> m_buffer;
    size_t m_pos = 0;
    size_t m_end = 0;
};

/** The same reading over bytes already in memory. */
class BufferReader
{
public:
    explicit BufferReader(std::string_view bytes)
        : m_bytes(bytes)
    { }

    bool ReadByte(char &byte)
    {
        if (m_pos >= m_bytes.size())
            return false;
        byte = m_bytes[m_pos++];
        return true;
    }
    bool PeekByte(char &byte)
    {
        if (m_pos >= m_bytes.size())
            return false;
        byte = m_bytes[m_pos];
        return true;
    }
    bool ReadLine(String &line) { return Detail::ReadLineFrom(*this, line); }

private:
    std::string_view m_bytes;
    size_t m_pos = 0;
};

} // namespace BaseStruct

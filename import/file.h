#pragma once

#include "import/basestruct.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

namespace BaseStruct {

/** A file read line by line through a buffer of its own. */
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
    /**
     * The next line without its end: CR, LF or CR LF end a line, and a last line without an
     * end still counts. False at the end of the file or when it is not open for reading.
     */
    bool ReadLine(String &line);
    /** True when reading stopped on an error of the system rather than at the end. */
    bool Failed() const;
    void Close();

private:
    bool Fill();
    bool PeekByte(char &byte);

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

    /** As File::ReadLine. */
    bool ReadLine(String &line);

private:
    std::string_view m_bytes;
    size_t m_pos = 0;
};

} // namespace BaseStruct

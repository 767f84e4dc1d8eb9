/*
 * Reads lines from a file through a 64 KB buffer, or straight from memory, with the same rules for
 * line ends. In File the unread bytes are those from m_pos up to m_end, and Fill replaces them
 * only once they are used up. Failed has to be asked before Close, which drops the handle that
 * holds the error flag.
 */
#include "import/file.h"

#include <algorithm>

namespace BaseStruct {

namespace {
constexpr size_t kBufferSize = 64 * 1024;
}

File::File(std::filesystem::path path)
    : m_path(std::move(path))
{ }

File::~File()
{
    Close();
}

bool File::Exists() const
{
    std::error_code error;
    return std::filesystem::exists(m_path, error);
}

bool File::OpenForReading()
{
    // Opening again would overwrite the handle and leak the first one.
    if (m_handle)
        return false;
    // Opening a folder succeeds on some systems and then reads as empty, which would pass for
    // an empty export.
    std::error_code error;
    if (std::filesystem::is_directory(m_path, error))
        return false;
#ifdef _WIN32
    m_handle = _wfopen(m_path.c_str(), L"rb");
#else
    m_handle = std::fopen(m_path.c_str(), "rb");
#endif
    if (!m_handle)
        return false;
    m_buffer.resize(kBufferSize);
    m_pos = m_end = 0;
    return true;
}

bool File::Fill()
{
    if (!m_handle)
        return false;
    m_pos = 0;
    // A zero count means the end or an error; ReadLine treats both alike, and Failed tells them
    // apart.
    m_end = std::fread(m_buffer.data(), 1, m_buffer.size(), m_handle);
    return m_end != 0;
}

bool File::ReadLine(String &line)
{
    line.Clear();
    if (m_pos == m_end && !Fill())
        return false;
    for (;;) {
        const char *begin = m_buffer.data() + m_pos;
        const char *end = m_buffer.data() + m_end;
        const char *stop = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
        // Appended, not assigned, as a line longer than the buffer arrives in several pieces.
        line.Append(std::string_view(begin, size_t(stop - begin)));
        m_pos += size_t(stop - begin);
        if (stop != end)
            break;
        if (!Fill())
            return true; // a last line without an end
    }
    // Copied out before PeekByte, which may refill the buffer and overwrite it.
    const char lineEnd = m_buffer[m_pos++];
    char next = 0;
    // A CR can be the buffer's last byte with its LF still in the file; peeking fetches it, and
    // any other byte stays for the next line.
    if (lineEnd == '\r' && PeekByte(next) && next == '\n')
        ++m_pos;
    return true;
}

bool File::PeekByte(char &byte)
{
    if (m_pos == m_end && !Fill())
        return false;
    byte = m_buffer[m_pos];
    return true;
}

bool File::Failed() const
{
    return m_handle && std::ferror(m_handle);
}

void File::Close()
{
    if (m_handle)
        std::fclose(m_handle);
    // Makes a second call harmless, such as the destructor's after an explicit Close.
    m_handle = nullptr;
    m_pos = m_end = 0;
}

} // namespace BaseStruct

namespace BaseStruct {

bool BufferReader::ReadLine(String &line)
{
    line.Clear();
    // "a\n" gives just "a": the position is then at the end, and no empty line follows.
    if (m_pos >= m_bytes.size())
        return false;
    size_t stop = m_pos;
    while (stop < m_bytes.size() && m_bytes[stop] != '\r' && m_bytes[stop] != '\n')
        ++stop;
    line.Assign(m_bytes.substr(m_pos, stop - m_pos));
    m_pos = stop;
    if (m_pos < m_bytes.size()) {
        const char lineEnd = m_bytes[m_pos++];
        if (lineEnd == '\r' && m_pos < m_bytes.size() && m_bytes[m_pos] == '\n')
            ++m_pos;
    }
    return true;
}

} // namespace BaseStruct

/*
 * Writes and reads a binary stream of numbers, texts and object trees; one Archive either stores
 * into its own buffer or loads from the caller's bytes, fixed by the constructor. Objects go
 * through WriteObject and ReadNewObject, which handle the class tag and then call the object's
 * Serialize, which may come back for nested objects. Classes and objects draw numbers from one
 * shared count, so both directions must call NextNumber at the same points or later references
 * point to the wrong thing. A loading archive finds classes by name in a ClassTable, and bad input
 * ends in an ArchiveError.
 */
#include "archive.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>

namespace Archive {

namespace {

constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
constexpr uint16_t kBigObjectTag = 0x7FFF;
constexpr uint32_t kBigClassTag = 0x80000000u;
constexpr uint32_t kTimeMarker = 0x8000000Au;
constexpr uint32_t kMaxNumber = 0x3FFFFFFE; // beyond this the tags can no longer tell numbers apart
constexpr size_t kMaxClassName = 64;
// The workbook nests seven levels deep; a deeper stream is crafted and would only exhaust the
// stack.
constexpr int kMaxDepth = 32;
// How often a loading archive reports its progress: the bytes a caller that lets them go still
// holds at the end.
constexpr size_t kProgressStep = size_t(64) << 10;

static_assert(std::endian::native == std::endian::little, "the byte order is written as-is");

} // namespace

void ClassTable::Register(std::string name, Factory create, uint16_t schema)
{
    assert(name.size() < kMaxClassName);
    m_entries.push_back(Entry{std::move(name), schema, create});
}

// The first entry wins when a name is registered twice. A loading archive keeps the returned
// pointers in m_loadedClasses and m_accepted, so the table must stay alive and unchanged while it
// loads.
const ClassTable::Entry *ClassTable::Find(std::string_view name) const
{
    for (const auto &entry : m_entries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

Archive::Archive()
    : m_storing(true)
{
    m_out.reserve(4096);
}

// Neither the bytes nor the class table is copied: both must outlive the archive.
Archive::Archive(std::span<const uint8_t> data, const ClassTable &classes)
    : m_storing(false)
    , m_begin(data.data())
    , m_pos(data.data())
    , m_end(data.data() + data.size())
    , m_classes(&classes)
{ }

// Counts from the present position, so the first report comes at least 64 KiB further on.
// ReadNewObject alone looks at the mark, so a long run of plain values is reported at the next
// object.
void Archive::OnProgress(std::function<void(size_t)> readSoFar)
{
    m_progress = std::move(readSoFar);
    m_nextProgress = size_t(m_pos - m_begin) + kProgressStep;
}

void Archive::Fail(ArchiveError::Reason reason, const std::string &message)
{
    throw ArchiveError(reason, message);
}

void Archive::RequireStoring() const
{
    if (!m_storing)
        throw std::logic_error("write on a loading archive");
}

void Archive::RequireLoading() const
{
    if (m_storing)
        throw std::logic_error("read on a storing archive");
}

// Checks only; the caller moves m_pos. The size is compared with the bytes left rather than added
// to m_pos, which a huge length could push past the end of the address range.
void Archive::Need(size_t bytes) const
{
    RequireLoading();
    if (bytes > size_t(m_end - m_pos))
        Fail(ArchiveError::Reason::EndOfStream, "unexpected end of file");
}

// ---- Storing -----------------------------------------------------------------------------

void Archive::WriteByte(uint8_t v)
{
    RequireStoring();
    m_out.push_back(v);
}

void Archive::WriteWord(uint16_t v)
{
    RequireStoring();
    const size_t at = m_out.size();
    m_out.resize(at + 2);
    // Copied bytewise because the end of the buffer need not be aligned for the type.
    std::memcpy(m_out.data() + at, &v, 2);
}

void Archive::WriteUInt32(uint32_t v)
{
    RequireStoring();
    const size_t at = m_out.size();
    m_out.resize(at + 4);
    std::memcpy(m_out.data() + at, &v, 4);
}

void Archive::WriteInt64(int64_t v)
{
    RequireStoring();
    const size_t at = m_out.size();
    m_out.resize(at + 8);
    std::memcpy(m_out.data() + at, &v, 8);
}

void Archive::WriteDouble(double v)
{
    RequireStoring();
    const size_t at = m_out.size();
    m_out.resize(at + 8);
    std::memcpy(m_out.data() + at, &v, 8);
}

// Each length form keeps its top values as an escape to the next: 255 in the byte, 0xFFFE and
// 0xFFFF in the word. A text of 300 units therefore starts FF FE FF, then FF 2C 01, then 600 bytes
// of text.
void Archive::WriteString(std::u16string_view s)
{
    // Always the wide form: marker FF FE FF, then the length in the shortest form.
    WriteByte(0xFF);
    WriteWord(0xFFFE);
    const size_t n = s.size();
    if (n <= 254) {
        WriteByte(uint8_t(n));
    } else if (n <= 0xFFFD) {
        WriteByte(0xFF);
        WriteWord(uint16_t(n));
    } else {
        WriteByte(0xFF);
        WriteWord(0xFFFF);
        if (n < 0xFFFFFFFFu) {
            WriteUInt32(uint32_t(n));
        } else {
            WriteUInt32(0xFFFFFFFFu);
            WriteInt64(int64_t(n));
        }
    }
    const size_t at = m_out.size();
    m_out.resize(at + 2 * n);
    std::memcpy(m_out.data() + at, s.data(), 2 * n);
}

// 0xFFFF is the escape, so 65534 takes two bytes and 65535 takes six.
void Archive::WriteCount(size_t n)
{
    if (n < 0xFFFF) {
        WriteWord(uint16_t(n));
    } else {
        WriteWord(0xFFFF);
        WriteUInt32(uint32_t(n));
    }
}

void Archive::WriteTime(int64_t seconds)
{
    WriteUInt32(kTimeMarker);
    WriteInt64(seconds);
}

void Archive::WriteIntList(const std::vector<int32_t> &list)
{
    WriteCount(list.size());
    for (int32_t v : list)
        WriteInt32(v);
}

uint32_t Archive::NextNumber()
{
    if (m_count > kMaxNumber)
        Fail(ArchiveError::Reason::BadReference, "too many objects for one file");
    return m_count++;
}

// From 0x7FFF on the long form is needed: 0x7FFF itself announces it, and as a short class
// reference 0x8000 | 0x7FFF would read as 0xFFFF, the tag of a new class.
void Archive::WriteReferenceNumber(uint32_t n, bool isClass)
{
    if (n < kBigObjectTag) {
        WriteWord(uint16_t(isClass ? (kClassTag | n) : n));
    } else {
        WriteWord(kBigObjectTag);
        WriteUInt32(isClass ? (kBigClassTag | n) : n);
    }
}

// Writes 0 for null, a bare number for an object already stored, else a class tag and the object's
// content. If a class gets number 1 and its first object 2, with nothing nested, the next object
// of that class writes 0x8001 and becomes 3. Objects are known by address, so they must stay alive
// until storing is done.
void Archive::WriteObject(const ArchiveObject *object)
{
    RequireStoring();
    if (!object) {
        WriteWord(0);
        return;
    }
    if (auto found = m_storedObjects.find(object); found != m_storedObjects.end()) {
        WriteReferenceNumber(found->second, false);
        return;
    }
    const std::string_view name = object->ClassName();
    if (auto cls = m_storedClasses.find(name); cls != m_storedClasses.end()) {
        WriteReferenceNumber(cls->second, true);
    } else {
        assert(name.size() < kMaxClassName);
        m_storedClasses.emplace(name, NextNumber());
        WriteWord(kNewClassTag);
        // ReadClassDefinition wants this to equal the registered schema, so a class stored here
        // has to be registered with 1 to load again.
        WriteWord(1); // schema
        WriteWord(uint16_t(name.size()));
        m_out.insert(m_out.end(), name.begin(), name.end());
    }
    // Numbered before Serialize, as in ReadNewObject, so that nested objects get higher numbers on
    // both sides.
    m_storedObjects.emplace(object, NextNumber());
    // Records only read themselves through the archive; storing never changes the object.
    const_cast<ArchiveObject *>(object)->Serialize(*this);
}

// ---- Loading -----------------------------------------------------------------------------

bool MoneyFromStored(double stored, int64_t &cents)
{
    // Rounded, not truncated: 0.29 * 100 comes out just under 29 and would lose a cent. The test
    // below is negated so that NaN, which fails every comparison, is refused too; cents is then
    // left untouched.
    const double scaled = std::round(stored * 100.0);
    // ±2^63 is the first value an int64 cannot hold.
    if (!(scaled > -9223372036854775808.0 && scaled < 9223372036854775808.0))
        return false;
    cents = int64_t(scaled);
    return true;
}

int64_t Archive::RoundLargeCents(double scaled)
{
    // The same as MoneyFromStored, for a double already scaled to cents.
    scaled = std::round(scaled);
    if (!(scaled > -9223372036854775808.0 && scaled < 9223372036854775808.0))
        Fail(ArchiveError::Reason::BadValue, "an amount is out of range");
    return int64_t(scaled);
}

// Reads both the wide form that WriteString produces and a narrow one of single bytes, which is
// decoded as Windows-1252.
std::u16string Archive::ReadString()
{
    bool wide = false;
    uint64_t length = ReadByte();
    if (length == 0xFF) {
        uint16_t word = ReadWord();
        if (word == 0xFFFE) {
            wide = true;
            length = ReadByte();
            if (length == 0xFF)
                word = ReadWord();
        }
        // Both forms meet here with word holding the 16-bit length: a narrow text read it in place
        // of the wide marker, a wide one just now. 0xFFFF leads on to 32 bits, and 0xFFFFFFFF to
        // 64.
        if (length == 0xFF) {
            length = word;
            if (word == 0xFFFF) {
                length = ReadUInt32();
                if (length == 0xFFFFFFFFu)
                    length = uint64_t(ReadInt64());
            }
        }
    }
    // Comes before the sizes are used: it keeps 2 * length from wrapping and catches a negative
    // 64-bit length, which has become a huge unsigned one.
    if (length > 0x7FFFFFFFu)
        Fail(ArchiveError::Reason::BadValue, "a text is too long");
    if (!wide) {
        Need(length);
        std::string_view bytes(reinterpret_cast<const char *>(m_pos), length);
        m_pos += length;
        return DecodeWindows1252(bytes);
    }
    Need(2 * length);
    std::u16string text(length, u'\0');
    std::memcpy(text.data(), m_pos, 2 * length);
    m_pos += 2 * length;
    return text;
}

// The caller gives the fewest bytes an element can take, so a false count fails before memory is
// set aside for it. With 10 bytes left and 4 each, 10 / 4 = 2, so a count of 3 is refused. Zero
// skips the check.
size_t Archive::ReadCount(size_t minBytesEach)
{
    size_t count = ReadWord();
    if (count == 0xFFFF)
        count = ReadUInt32();
    if (minBytesEach != 0 && count > Remaining() / minBytesEach)
        Fail(ArchiveError::Reason::EndOfStream, "a list is longer than the rest of the file");
    return count;
}

// Without the marker the first four bytes are themselves the time, a signed 32-bit count, so times
// before zero keep their sign.
int64_t Archive::ReadTime()
{
    const uint32_t first = ReadUInt32();
    if (first == kTimeMarker)
        return ReadInt64();
    return int64_t(int32_t(first));
}

std::vector<int32_t> Archive::ReadIntList()
{
    const size_t count = ReadCount(4);
    std::vector<int32_t> list(count);
    for (auto &v : list)
        v = ReadInt32();
    return list;
}

const ClassTable::Entry *Archive::ReadClassDefinition()
{
    const uint16_t schema = ReadWord();
    const uint16_t length = ReadWord();
    if (length >= kMaxClassName)
        Fail(ArchiveError::Reason::BadClassName, "a class name is too long");
    Need(length);
    const std::string name(reinterpret_cast<const char *>(m_pos), length);
    m_pos += length;
    const ClassTable::Entry *cls = m_classes->Find(name);
    if (!cls)
        Fail(ArchiveError::Reason::UnknownClass, "unknown class \"" + name + "\"");
    if (cls->schema != schema)
        Fail(ArchiveError::Reason::BadSchema, "class \"" + name + "\" has a wrong schema number");
    return cls;
}

// The binary search relies on m_loadedClasses being in ascending order, which holds because
// entries are appended with the growing m_count.
const ClassTable::Entry *Archive::LoadedClass(uint32_t number) const
{
    const auto found =
        std::lower_bound(m_loadedClasses.begin(), m_loadedClasses.end(), number,
                         [](const auto &loaded, uint32_t n) { return loaded.first < n; });
    return found != m_loadedClasses.end() && found->first == number ? found->second : nullptr;
}

std::unique_ptr<ArchiveObject> Archive::ReadNewObject(Accepts accepts)
{
    RequireLoading();
    const uint16_t tag = ReadWord();
    uint32_t number;
    bool isClass;
    if (tag == kBigObjectTag) {
        const uint32_t big = ReadUInt32();
        isClass = (big & kBigClassTag) != 0;
        number = big & ~kBigClassTag;
    } else {
        isClass = (tag & kClassTag) != 0;
        number = tag & ~uint32_t(kClassTag);
    }

    const ClassTable::Entry *cls = nullptr;
    // Has to be tested before isClass, since 0xFFFF carries the class bit as well.
    if (tag == kNewClassTag) {
        cls = ReadClassDefinition();
        // Takes m_count before NextNumber moves it on, so the class is filed under the number its
        // definition uses up.
        m_loadedClasses.emplace_back(m_count, cls);
        NextNumber();
    } else if (isClass) {
        cls = LoadedClass(number);
        if (!cls)
            Fail(ArchiveError::Reason::BadReference, "a class reference is out of range");
    } else if (number == 0) {
        return nullptr;
    } else {
        // An object has one owner here, so a reference back to one is refused even when its number
        // is valid. Both paths end in Fail, which throws, so cls is set in all that follows.
        if (number >= m_count || LoadedClass(number))
            Fail(ArchiveError::Reason::BadReference, "an object reference is out of range");
        Fail(ArchiveError::Reason::BadReference, "an object is stored twice");
    }

    if (m_progress && size_t(m_pos - m_begin) >= m_nextProgress) {
        m_nextProgress = size_t(m_pos - m_begin) + kProgressStep;
        m_progress(size_t(m_pos - m_begin));
    }
    std::unique_ptr<ArchiveObject> object = cls->create();
    // The check runs once for each pair of class and accepts, on a newly created object that has
    // read nothing yet. Its answer must therefore depend on the class alone, not on the object's
    // content.
    const std::pair<const ClassTable::Entry *, Accepts> place{cls, accepts};
    if (std::find(m_accepted.begin(), m_accepted.end(), place) == m_accepted.end()) {
        if (!accepts(*object))
            Fail(ArchiveError::Reason::WrongClass,
                 "an object of class \"" + cls->name + "\" where it cannot stand");
        m_accepted.push_back(place);
    }
    NextNumber();
    if (m_depth >= kMaxDepth)
        Fail(ArchiveError::Reason::BadReference, "objects are nested too deeply");
    ++m_depth;
    object->Serialize(*this);
    --m_depth;
    return object;
}

// ---- Code page ---------------------------------------------------------------------------

std::u16string DecodeWindows1252(std::string_view bytes)
{
    // 0x80..0x9F; the undefined 0x81, 0x8D, 0x8F, 0x90 and 0x9D keep their own value.
    static constexpr char16_t kHigh[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, //
    };
    std::u16string text(bytes.size(), u'\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Made unsigned first: where char is signed, bytes from 0x80 up would be negative and miss
        // the table.
        const auto b = uint8_t(bytes[i]);
        text[i] = (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char16_t(b);
    }
    return text;
}

} // namespace Archive

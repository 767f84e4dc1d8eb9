#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Archive {

class Archive;

// A data file keeps each amount (and each rate) as a double of currency units: the stored
// double of cents c is c × 0.01, and the loader takes round(d × 100) back, refusing what an
// int64 cannot hold. Within kMoneyLimit cents every amount comes back exactly; beyond about
// 2^51 the double no longer keeps every cent, and beyond 2^63 the file no longer opens. So
// every way an amount enters a workbook (typing, pasting, importing, flowmere-cli) stops at
// kMoneyLimit, with kMoneyLimitMessage.
inline constexpr int64_t kMoneyLimit = 999'999'999'999'999;
inline constexpr const char *kMoneyLimitMessage =
    "Amounts and percentages must lie between -9,999,999,999,999.99 and 9,999,999,999,999.99";

/** The double a data file stores for cents (or hundredths of a percent). */
inline double MoneyToStored(int64_t cents)
{
    return double(cents) * 0.01;
}

/** The cents the loader reads from a stored double; false when it is out of range. */
bool MoneyFromStored(double stored, int64_t &cents);

/** Whether the amount (cents, or hundredths of a percent) may be put into a workbook. */
constexpr bool MoneyWithinLimit(int64_t cents)
{
    return cents >= -kMoneyLimit && cents <= kMoneyLimit;
}

/** The one error a load or store raises for a stream it cannot handle. */
class ArchiveError : public std::runtime_error
{
public:
    enum class Reason {
        EndOfStream, // read past the end, or a length larger than what remains
        UnknownClass,
        BadSchema,
        BadClassName,
        BadReference, // out of range, null where an object is needed, class/object mix-up
        WrongClass,
        BadValue, // a number the format cannot hold (NaN money, a length over 2^31)
    };
    ArchiveError(Reason reason, const std::string &message)
        : std::runtime_error(message)
        , m_reason(reason)
    { }
    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};

/**
 * Base of every object that can be written through an object reference: it names its
 * class (the name that reaches the file) and writes or reads its own record.
 */
class ArchiveObject
{
public:
    virtual ~ArchiveObject() = default;
    virtual std::string_view ClassName() const = 0;
    virtual void Serialize(Archive &ar) = 0;
};

/** The classes a loading archive may create, by the name stored in the file. */
class ClassTable
{
public:
    using Factory = std::unique_ptr<ArchiveObject> (*)();
    struct Entry
    {
        std::string name;
        uint16_t schema = 1;
        Factory create = nullptr;
    };

    void Register(std::string name, Factory create, uint16_t schema = 1);
    const Entry *Find(std::string_view name) const;

private:
    std::vector<Entry> m_entries;
};

/**
 * A storing or a loading archive over a byte buffer. Files are read whole, so the buffer is
 * the stream. All values are little-endian; every read checks the bytes that remain first, so
 * a crafted or cut file fails with ArchiveError before anything is allocated for it.
 */
class Archive
{
public:
    /** A storing archive writing into its own buffer. */
    Archive();
    /** A loading archive over data, creating objects from classes. */
    Archive(std::span<const uint8_t> data, const ClassTable &classes);
    /** The archive reads the caller's bytes in place: a temporary buffer would dangle. */
    Archive(std::vector<uint8_t> &&data, const ClassTable &classes) = delete;

    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;

    bool IsStoring() const { return m_storing; }

    /** What a storing archive has written so far. */
    const std::vector<uint8_t> &Buffer() const { return m_out; }
    std::vector<uint8_t> TakeBuffer() { return std::move(m_out); }
    /**
     * While loading, calls readSoFar(n) now and then with the n bytes read so far, which the
     * archive will not look at again: the caller may let them go.
     */
    void OnProgress(std::function<void(size_t)> readSoFar);
    /** Bytes a loading archive has not yet read. */
    size_t Remaining() const { return size_t(m_end - m_pos); }
    bool AtEnd() const { return m_pos == m_end; }

    // Storing.
    void WriteByte(uint8_t v);
    void WriteBool(bool v) { WriteByte(v ? 1 : 0); }
    void WriteInt16(int16_t v) { WriteWord(uint16_t(v)); }
    void WriteWord(uint16_t v);
    void WriteInt32(int32_t v) { WriteUInt32(uint32_t(v)); }
    void WriteUInt32(uint32_t v);
    void WriteInt64(int64_t v);
    void WriteDouble(double v);
    /** Cents (or hundredths of a percent) as the double cents × 0.01. */
    void WriteMoney(int64_t cents) { WriteDouble(MoneyToStored(cents)); }
    void WriteRate(int64_t hundredths) { WriteMoney(hundredths); }
    void WriteString(std::u16string_view s);
    void WriteCount(size_t n);
    void WriteTime(int64_t seconds);
    void WriteIntList(const std::vector<int32_t> &list);
    /** An object reference: null, a back-reference, or class tag + the object's record. */
    void WriteObject(const ArchiveObject *object);

    template<class T>
    void WriteObjectList(const std::vector<std::unique_ptr<T>> &list)
    {
        WriteCount(list.size());
        for (const auto &element : list)
            WriteObject(element.get());
    }

    // Loading. The fixed-size reads are inline: a large workbook is millions of them.
    uint8_t ReadByte() { return ReadRaw<uint8_t>(); }
    bool ReadBool() { return ReadByte() != 0; }
    int16_t ReadInt16() { return int16_t(ReadWord()); }
    uint16_t ReadWord() { return ReadRaw<uint16_t>(); }
    int32_t ReadInt32() { return int32_t(ReadUInt32()); }
    uint32_t ReadUInt32() { return ReadRaw<uint32_t>(); }
    int64_t ReadInt64() { return ReadRaw<int64_t>(); }
    double ReadDouble() { return ReadRaw<double>(); }
    /** The double d as round(d × 100), halves away from zero. */
    int64_t ReadMoney() { return RoundCents(ReadDouble() * 100.0); }
    int64_t ReadRate() { return ReadMoney(); }
    /**
     * The next bytes of a fixed-size record, checked once, for a reader that decodes them with
     * the *At functions below: a year's items are hundreds of thousands of such records.
     */
    const uint8_t *ReadBlock(size_t bytes)
    {
        if (bytes > size_t(m_end - m_pos)) [[unlikely]]
            Need(bytes);
        const uint8_t *block = m_pos;
        m_pos += bytes;
        return block;
    }
    static int32_t Int32At(const uint8_t *bytes) { return ValueAt<int32_t>(bytes); }
    /** As ReadMoney, of the double at bytes. */
    static int64_t MoneyAt(const uint8_t *bytes)
    {
        return RoundCents(ValueAt<double>(bytes) * 100.0);
    }
    std::u16string ReadString();
    /** A count, refused when count × minBytesEach exceeds what remains. */
    size_t ReadCount(size_t minBytesEach = 1);
    int64_t ReadTime();
    std::vector<int32_t> ReadIntList();

    /**
     * Reads an object reference that must be a new object of class T (or derived from it)
     * and hands it over. Null gives nullptr. A reference to an object already read is refused:
     * every list owns its elements, so one object can never be stored in two places.
     */
    template<class T>
    std::unique_ptr<T> ReadOwnedObject()
    {
        auto object = ReadNewObject(
            [](const ArchiveObject &o) { return dynamic_cast<const T *>(&o) != nullptr; });
        return std::unique_ptr<T>(static_cast<T *>(object.release()));
    }

    /** Empties list, then reads a count and that many non-null elements of class T. */
    template<class T>
    void ReadObjectList(std::vector<std::unique_ptr<T>> &list)
    {
        list.clear();
        const size_t count = ReadCount(2);
        list.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            auto element = ReadOwnedObject<T>();
            if (!element)
                Fail(ArchiveError::Reason::BadReference, "a list holds an empty element");
            list.push_back(std::move(element));
        }
    }

    [[noreturn]] static void Fail(ArchiveError::Reason reason, const std::string &message);

private:
    template<class T>
    static T ValueAt(const uint8_t *bytes)
    {
        T v;
        std::memcpy(&v, bytes, sizeof(T));
        return v;
    }
    template<class T>
    T ReadRaw()
    {
        if (sizeof(T) > size_t(m_end - m_pos)) [[unlikely]]
            Need(sizeof(T)); // raises: the end of the data, or a storing archive
        T v;
        std::memcpy(&v, m_pos, sizeof(T));
        m_pos += sizeof(T);
        return v;
    }
    // std::round, exactly, without the library call: below 2^52 the fraction is exact. Without
    // branches too: whether a random figure rounds up is no branch a processor can predict.
    static int64_t RoundCents(double scaled)
    {
        if (!(std::fabs(scaled) < 4503599627370496.0)) [[unlikely]]
            return RoundLargeCents(scaled);
        const auto whole = int64_t(scaled);
        const double rest = scaled - double(whole);
        return whole + int64_t(rest >= 0.5) - int64_t(rest <= -0.5);
    }
    static int64_t RoundLargeCents(double scaled);

    using Accepts = bool (*)(const ArchiveObject &);
    std::unique_ptr<ArchiveObject> ReadNewObject(Accepts accepts);
    const ClassTable::Entry *ReadClassDefinition();
    /** The class given number, or null when number is no class's. */
    const ClassTable::Entry *LoadedClass(uint32_t number) const;
    void Need(size_t bytes) const;
    void RequireStoring() const;
    void RequireLoading() const;
    void WriteReferenceNumber(uint32_t n, bool isClass);
    uint32_t NextNumber();

    bool m_storing;
    // Storing.
    std::vector<uint8_t> m_out;
    std::unordered_map<std::string_view, uint32_t> m_storedClasses;
    std::unordered_map<const ArchiveObject *, uint32_t> m_storedObjects;
    // Loading.
    const uint8_t *m_begin = nullptr;
    const uint8_t *m_pos = nullptr;
    const uint8_t *m_end = nullptr;
    const ClassTable *m_classes = nullptr;
    // The numbers given to classes, in increasing order; every other number below m_count is an
    // object's. An object is never referred to again (every list owns its elements), so the
    // objects need no table: that would be one entry per object of the file.
    std::vector<std::pair<uint32_t, const ClassTable::Entry *>> m_loadedClasses;
    // The classes already accepted in each place (each T of ReadOwnedObject), so that the check,
    // a dynamic_cast, runs once per class and place rather than once per object.
    std::vector<std::pair<const ClassTable::Entry *, Accepts>> m_accepted;
    uint32_t m_count = 1; // the next class/object number
    int m_depth = 0; // objects being read inside one another
    std::function<void(size_t)> m_progress;
    size_t m_nextProgress = 0;
};

/** Windows-1252 to UTF-16; the five undefined bytes map to the same code point. */
std::u16string DecodeWindows1252(std::string_view bytes);

} // namespace Archive

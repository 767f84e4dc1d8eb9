#pragma once

// Building record streams by hand, as older versions of the program wrote them, and loading
// them through the model's class table.

#include "archive/archive.h"
#include "model/classtable.h"
#include "model/modelerror.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RecordStream {

using Bytes = std::vector<uint8_t>;

/** An object whose record is whatever write puts into the archive, under a class name. */
class HandRecord : public Archive::ArchiveObject
{
public:
    HandRecord(std::string className, std::function<void(Archive::Archive &)> write)
        : m_className(std::move(className))
        , m_write(std::move(write))
    { }
    std::string_view ClassName() const override { return m_className; }
    void Serialize(Archive::Archive &ar) override { m_write(ar); }

private:
    std::string m_className;
    std::function<void(Archive::Archive &)> m_write;
};

/** The object written as a reference (class tag and record), as a list element is. */
inline Bytes Store(const Archive::ArchiveObject &object)
{
    Archive::Archive ar;
    ar.WriteObject(&object);
    return ar.TakeBuffer();
}

inline Bytes Store(std::string className, std::function<void(Archive::Archive &)> write)
{
    return Store(HandRecord(std::move(className), std::move(write)));
}

/** Reads one object of class T and checks that its record used every byte. */
template<class T>
std::unique_ptr<T> Load(const Bytes &bytes)
{
    Archive::Archive ar(bytes, Database::ModelClassTable());
    auto object = ar.ReadOwnedObject<T>();
    EXPECT_TRUE(ar.AtEnd()) << ar.Remaining() << " bytes left unread";
    return object;
}

/** The text of the model error that loading the bytes raises, or "" when none is raised. */
template<class T>
std::string LoadError(const Bytes &bytes)
{
    Archive::Archive ar(bytes, Database::ModelClassTable());
    try {
        ar.ReadOwnedObject<T>();
    } catch (const Database::ModelError &e) {
        return e.Text();
    }
    return {};
}

/** The CBase record: version 1.1, name, hidden, print mark. */
inline void WriteBase(Archive::Archive &ar, std::u16string_view name, bool hidden = false,
                      int32_t printMark = 0)
{
    ar.WriteDouble(1.1);
    ar.WriteString(name);
    ar.WriteBool(hidden);
    ar.WriteInt32(printMark);
}

/** The CBaseItem record: the CBase record, version 1.1, noteCount. */
inline void WriteBaseItem(Archive::Archive &ar, std::u16string_view name, int32_t noteCount = 0)
{
    WriteBase(ar, name);
    ar.WriteDouble(1.1);
    ar.WriteInt32(noteCount);
}

} // namespace RecordStream

#pragma once

#include "archive/archive.h"

#include <cstdint>
#include <string>

namespace Database {

/** Root of every persistent model object: a name, a hidden flag and a print mark. */
class CBase : public Archive::ArchiveObject
{
public:
    std::u16string name = u" ";
    bool hidden = false;
    int32_t printMark = 0;

    std::string_view ClassName() const override { return "CBase"; }
    void Serialize(Archive::Archive &ar) override { SerializeBase(ar); }

    virtual void SetHidden(bool flag) { hidden = flag; }
    virtual bool IsHidden() const { return hidden; }
    virtual std::u16string GetName() const { return name; }

    /** The base record: version 1.1, name, hidden, print mark. */
    void SerializeBase(Archive::Archive &ar);
    /** Copies name, hidden flag and print mark. */
    void CopyBaseFrom(const CBase &source);
};

/** A name as the user typed it: trimmed of space, tab, CR, LF, VT and FF; never empty (" "). */
std::u16string TrimName(std::u16string_view name);

/** Reads a record's version double and refuses one newer than current with "not supported". */
double ReadVersion(Archive::Archive &ar, double current);

/** Formats an integer like "%d", as wide text. */
std::u16string FormatInt(long long value);

/** UTF-8 to the model's UTF-16 text and back (for callers outside the model). */
std::u16string FromUtf8(std::string_view text);
std::string ToUtf8(std::u16string_view text);

} // namespace Database

/*
 * Stores a company's import matchings as a version, a count and five fields for each matching, and
 * on reading checks the count against the bytes left before allocating.
 */
#include "cmatchinglist.h"

#include "cbase.h"

namespace Database {

void CMatchingList::Serialize(Archive::Archive &ar)
{
    if (ar.IsStoring()) {
        ar.WriteDouble(1.0);
        ar.WriteInt32(int32_t(matchings.size()));
        for (const Matching &m : matchings) {
            ar.WriteString(m.ledgerName);
            ar.WriteString(m.itemName);
            ar.WriteInt32(m.kind);
            ar.WriteInt32(m.index);
            ar.WriteInt32(m.part);
        }
        return;
    }
    // Clearing comes before the version test, so a record below 1.0 gives an empty list, not the
    // previous one.
    matchings.clear();
    if (ReadVersion(ar, 1.0) < 1.0)
        return;
    const int32_t count = ar.ReadInt32();
    // Each matching takes at least 1 + 1 + 12 bytes: refuse counts the file cannot hold.
    if (count < 0 || size_t(count) > ar.Remaining() / 14)
        Archive::Archive::Fail(Archive::ArchiveError::Reason::EndOfStream,
                               "a list is longer than the rest of the file");
    matchings.resize(size_t(count));
    for (Matching &m : matchings) {
        m.ledgerName = ar.ReadString();
        m.itemName = ar.ReadString();
        m.kind = ar.ReadInt32();
        m.index = ar.ReadInt32();
        m.part = ar.ReadInt32();
    }
}

} // namespace Database

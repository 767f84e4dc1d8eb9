/*
 * Keeps a year's graph choices and stores them line by line, while the arrays in memory are
 * indexed by set first. Writing and reading must walk lines, months and sets in the same order.
 */
#include "cgraphsettings.h"

namespace Database {

CGraphSettings::CGraphSettings()
{
    // The header gives monthFlags no initial value, unlike the other two arrays, so it must be
    // filled here.
    for (auto &set : monthFlags) {
        for (auto &line : set)
            line.fill(true);
    }
}

void CGraphSettings::Serialize(Archive::Archive &ar)
{
    // Unlike every other record, the version comes before the base record.
    if (ar.IsStoring()) {
        ar.WriteDouble(1.1);
        SerializeBase(ar);
        for (size_t p = 0; p < 18; ++p) {
            for (size_t j = 0; j < 12; ++j) {
                for (size_t s = 0; s < 3; ++s)
                    ar.WriteBool(monthFlags[s][p][j]);
            }
            for (size_t s = 0; s < 3; ++s) {
                ar.WriteBool(lineFlags[s][p]);
                ar.WriteInt32(lineValues[s][p]);
            }
        }
        return;
    }
    const double version = ReadVersion(ar, 1.1);
    // Records before 1.1 hold just a name in place of the base record, and those before 1.0 end
    // there, leaving flags and values as they were.
    if (version >= 1.1)
        SerializeBase(ar);
    else
        name = ar.ReadString();
    if (version < 1.0)
        return;
    for (size_t p = 0; p < 18; ++p) {
        for (size_t j = 0; j < 12; ++j) {
            for (size_t s = 0; s < 3; ++s)
                monthFlags[s][p][j] = ar.ReadBool();
        }
        for (size_t s = 0; s < 3; ++s) {
            lineFlags[s][p] = ar.ReadBool();
            lineValues[s][p] = ar.ReadInt32();
        }
    }
}

void CGraphSettings::CopyMonth(int month, const CGraphSettings &source, int sourceMonth)
{
    for (size_t s = 0; s < 3; ++s) {
        for (size_t p = 0; p < 18; ++p)
            monthFlags[s][p][size_t(month)] = source.monthFlags[s][p][size_t(sourceMonth)];
    }
}

} // namespace Database

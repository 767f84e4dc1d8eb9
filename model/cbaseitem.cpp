/*
 * Gives the optional operations of a line item defaults that do nothing, so callers can drive
 * items without asking for their class. The status results mean success (0 or false), because
 * having nothing to do is no failure.
 */
#include "cbaseitem.h"

namespace Item {

int CBaseItem::CopyMonth(int, const CBaseItem &, int)
{
    return 0;
}

int CBaseItem::CopyFrom(const CBaseItem &, int, bool, bool)
{
    return 0;
}

void CBaseItem::ClearMonth(int) { }

void CBaseItem::ClearInputMonth(int, bool) { }

void CBaseItem::ResetForRecalculation(bool, bool) { }

int64_t CBaseItem::SumExpected(MonthArray &) const
{
    return 0;
}

int64_t CBaseItem::SumActual() const
{
    return 0;
}

void CBaseItem::Accumulate(const CBaseItem &, double, double, int) { }

void CBaseItem::AddToDigest(Digest &digest) const
{
    // The class goes in even without figures, so replacing an item by one of another class alters
    // the digest input.
    digest.Add(uint64_t(GetItemClass()));
}

void CBaseItem::Scale(double) { }

int CBaseItem::ConvertTaxMode(bool, const Database::CCompany &, Database::CYear &)
{
    return 0;
}

bool CBaseItem::MoveTaxEntry(int, int)
{
    return false;
}

bool CBaseItem::AddTaxEntry()
{
    return false;
}

bool CBaseItem::RemoveTaxEntry(int)
{
    return false;
}

bool CBaseItem::ClearTaxRateIfUsed(int, int)
{
    return false;
}

bool CBaseItem::SetTaxRate(int, int)
{
    return false;
}

int32_t *CBaseItem::GetDisplayState()
{
    return nullptr;
}

// This record follows the base record and has its own version, so either can grow alone.
void CBaseItem::SerializeBaseItem(Archive::Archive &ar)
{
    SerializeBase(ar);
    if (ar.IsStoring()) {
        ar.WriteDouble(1.1);
        ar.WriteInt32(noteCount);
        return;
    }
    if (Database::ReadVersion(ar, 1.1) >= 1.1)
        noteCount = ar.ReadInt32();
}

} // namespace Item

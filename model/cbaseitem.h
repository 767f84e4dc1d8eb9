#pragma once

#include "cbase.h"
#include "itempool.h"
#include "kinds.h"

namespace Database {
class CCompany;
class CYear;
} // namespace Database

namespace Item {

/** A 64-bit digest of figures, to tell cheaply whether any of them changed. */
struct Digest
{
    uint64_t value = 0x243F6A8885A308D3ull;
    void Add(uint64_t word)
    {
        value = (value ^ word) * 0x9E3779B97F4A7C15ull;
        value ^= value >> 31;
    }
    template<class Array>
    void AddAll(const Array &values)
    {
        for (auto v : values)
            Add(uint64_t(v));
    }
};

/** The concrete class of an item, so hot paths can tell classes apart without RTTI. */
enum class ItemClass : uint8_t { Base, Item, Bank, Loan, TaxSum, Note };

/**
 * The interface every line item shares: the year and the recalculation drive items through it
 * without knowing their class. Status results are 0 for success and 1 for failure; the bool
 * results of the tax-entry operations are true for failure.
 */
class CBaseItem : public Database::CBase
{
public:
    static constexpr ItemClass kItemClass = ItemClass::Base;
    CBaseItem() = default;

    // Items loaded together share a few large blocks (see PooledItems).
    static void *operator new(size_t bytes) { return PooledItems::Allocate(bytes); }
    static void operator delete(void *memory) noexcept { PooledItems::Free(memory); }

    int32_t noteCount = 0;

    ItemClass GetItemClass() const { return m_itemClass; }

    std::string_view ClassName() const override { return "CBaseItem"; }
    void Serialize(Archive::Archive &ar) override { SerializeBaseItem(ar); }

    virtual int CopyMonth(int month, const CBaseItem &source, int sourceMonth);
    /** mode: 0 no forecast, 1 copy the forecast, 2 forecast from the source's actuals. */
    virtual int CopyFrom(const CBaseItem &source, int mode, bool copyActuals, bool copyNames);
    virtual void ClearMonth(int month);
    virtual void ClearInputMonth(int month, bool actualSide);
    virtual void ResetForRecalculation(bool firstYear, bool clearInputs);
    virtual int64_t SumExpected(MonthArray &accumulator) const;
    virtual int64_t SumActual() const;
    virtual void Accumulate(const CBaseItem &source, double a, double b, int mode);
    /** Adds everything Accumulate reads of this item as a source to digest. */
    virtual void AddToDigest(Digest &digest) const;
    virtual void Scale(double factor);
    virtual int ConvertTaxMode(bool toExclusive, const Database::CCompany &company,
                               Database::CYear &year);
    virtual bool MoveTaxEntry(int a, int b);
    virtual bool AddTaxEntry();
    virtual bool RemoveTaxEntry(int index);
    virtual bool ClearTaxRateIfUsed(int taxIndex, int rateIndex);
    virtual bool SetTaxRate(int taxIndex, int rateIndex);
    virtual int32_t *GetDisplayState();

    /** The CBaseItem record: the CBase record, version 1.1, noteCount. */
    void SerializeBaseItem(Archive::Archive &ar);

protected:
    explicit CBaseItem(ItemClass itemClass)
        : m_itemClass(itemClass)
    { }

private:
    ItemClass m_itemClass = ItemClass::Base;
};

/** The item as class T (one of the final item classes), or null: a cheap dynamic_cast. */
template<class T>
T *ItemCast(CBaseItem *item)
{
    return item && item->GetItemClass() == T::kItemClass ? static_cast<T *>(item) : nullptr;
}
template<class T>
const T *ItemCast(const CBaseItem *item)
{
    return item && item->GetItemClass() == T::kItemClass ? static_cast<const T *>(item) : nullptr;
}

} // namespace Item

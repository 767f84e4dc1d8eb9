#pragma once

#include <cstddef>

namespace Item {

/**
 * Line items read together (a whole workbook being loaded) are placed in a few large blocks
 * instead of one allocation each: a large workbook is hundreds of thousands of items, and
 * allocating and freeing them one by one was most of the time to load and to close it. While a
 * PooledItems lives, items created on its thread come from its blocks; a block is given back
 * when its last item is destroyed, on whichever thread. Items are used and destroyed exactly as
 * before; only where their memory comes from changes.
 */
class PooledItems
{
public:
    PooledItems();
    ~PooledItems(); // later items come from the heap again; the blocks stay while items use them
    PooledItems(const PooledItems &) = delete;
    PooledItems &operator=(const PooledItems &) = delete;

    /** Memory for an item: from the thread's pool when there is one, else from the heap. */
    static void *Allocate(size_t bytes);
    /** Gives back memory from Allocate. */
    static void Free(void *memory) noexcept;

    struct Block;

private:
    PooledItems *m_outer;
    Block *m_block = nullptr; // the block being filled
    friend struct PoolAccess;
    friend class UnpooledItems;
};

/**
 * While an UnpooledItems lives, items created on its thread come from the heap even inside a
 * PooledItems: for items that are made only to be replaced soon, whose room in a block would
 * stay unused until the whole block goes.
 */
class UnpooledItems
{
public:
    UnpooledItems();
    ~UnpooledItems();
    UnpooledItems(const UnpooledItems &) = delete;
    UnpooledItems &operator=(const UnpooledItems &) = delete;

private:
    PooledItems *m_pool;
};

} // namespace Item

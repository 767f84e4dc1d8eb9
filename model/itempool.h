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
};

} // namespace Item

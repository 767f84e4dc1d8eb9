#include "itempool.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace Item {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer checks each allocation on its own: pooling would hide items from it.
constexpr bool kPool = false;
#else
constexpr bool kPool = true;
#endif

// One huge page: the kernel backs an aligned block with a single page fault.
constexpr size_t kBlockBytes = size_t(2) << 20;
constexpr unsigned kBlockShift = 21;
static_assert(kBlockBytes == size_t(1) << kBlockShift);
// What an item is rounded up to, so that the next one keeps the heap's alignment.
constexpr size_t kAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

thread_local PooledItems *t_pool = nullptr;

/**
 * Which block-sized stretches of the address space are live blocks. Blocks are aligned to their
 * size, so an item's block is its address rounded down, if it came from one: a bit per block
 * answers that instead of a header in front of every item. The bits cover the usual 47-bit user
 * address space (2^26 blocks) in 8 MB that stay unmapped except around the blocks in use; a
 * block the system places beyond is not used.
 */
constexpr uintptr_t kBlockLimit = uintptr_t(1) << 26;
std::atomic<uint64_t> g_liveBlocks[kBlockLimit / 64];

bool IsBlock(uintptr_t number)
{
    return number < kBlockLimit
        && (g_liveBlocks[number / 64].load(std::memory_order_acquire) >> (number % 64) & 1) != 0;
}

void MarkBlock(uintptr_t number, bool live)
{
    const uint64_t bit = uint64_t(1) << (number % 64);
    if (live)
        g_liveBlocks[number / 64].fetch_or(bit, std::memory_order_release);
    else
        g_liveBlocks[number / 64].fetch_and(~bit, std::memory_order_release);
}

} // namespace

struct PooledItems::Block
{
    std::atomic<size_t> users{1}; // its items, and the pool while it may still fill it
    size_t used = 0; // bytes handed out, from the block's start
};

namespace {

constexpr size_t kFirst = (sizeof(PooledItems::Block) + kAlignment - 1) / kAlignment * kAlignment;

PooledItems::Block *NewBlock()
{
    void *memory = nullptr;
#if defined(__linux__)
    // Twice the size, then the unaligned ends are given back, so that the block is one huge page.
    void *raw = ::mmap(nullptr, 2 * kBlockBytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kBlockBytes - 1) & ~uintptr_t(kBlockBytes - 1);
    if (aligned > start)
        ::munmap(raw, aligned - start);
    if (start + 2 * kBlockBytes > aligned + kBlockBytes)
        ::munmap(reinterpret_cast<void *>(aligned + kBlockBytes),
                 start + 2 * kBlockBytes - aligned - kBlockBytes);
    memory = reinterpret_cast<void *>(aligned);
    if ((aligned >> kBlockShift) >= kBlockLimit) {
        ::munmap(memory, kBlockBytes);
        return nullptr;
    }
    ::madvise(memory, kBlockBytes, MADV_HUGEPAGE);
#else
    memory = std::aligned_alloc(kBlockBytes, kBlockBytes);
    if (!memory || (reinterpret_cast<uintptr_t>(memory) >> kBlockShift) >= kBlockLimit) {
        std::free(memory);
        return nullptr;
    }
#endif
    auto *block = new (memory) PooledItems::Block;
    block->used = kFirst;
    MarkBlock(reinterpret_cast<uintptr_t>(memory) >> kBlockShift, true);
    return block;
}

void Release(PooledItems::Block *block) noexcept
{
    if (block->users.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    // Unmarked before the memory goes, so that no later allocation there is taken for an item.
    MarkBlock(reinterpret_cast<uintptr_t>(block) >> kBlockShift, false);
    block->~Block();
#if defined(__linux__)
    ::munmap(block, kBlockBytes);
#else
    std::free(block);
#endif
}

} // namespace

struct PoolAccess
{
    static void *Allocate(PooledItems &pool, size_t bytes)
    {
        const size_t needed = (bytes + kAlignment - 1) / kAlignment * kAlignment;
        if (needed > kBlockBytes - kFirst)
            return ::operator new(bytes);
        if (!pool.m_block || pool.m_block->used + needed > kBlockBytes) {
            PooledItems::Block *fresh = NewBlock();
            if (!fresh)
                return ::operator new(bytes); // no room for a block: the heap may still do
            if (pool.m_block)
                Release(pool.m_block);
            pool.m_block = fresh;
        }
        PooledItems::Block *block = pool.m_block;
        auto *memory = reinterpret_cast<unsigned char *>(block) + block->used;
        block->used += needed;
        block->users.fetch_add(1, std::memory_order_relaxed);
        return memory;
    }
    static void Finish(PooledItems &pool)
    {
        if (pool.m_block)
            Release(pool.m_block);
        pool.m_block = nullptr;
    }
};

PooledItems::PooledItems()
    : m_outer(t_pool)
{
    if (kPool)
        t_pool = this;
}

PooledItems::~PooledItems()
{
    if (kPool)
        t_pool = m_outer;
    PoolAccess::Finish(*this);
}

UnpooledItems::UnpooledItems()
    : m_pool(t_pool)
{
    t_pool = nullptr;
}

UnpooledItems::~UnpooledItems()
{
    t_pool = m_pool;
}

void *PooledItems::Allocate(size_t bytes)
{
    return t_pool ? PoolAccess::Allocate(*t_pool, bytes) : ::operator new(bytes);
}

void PooledItems::Free(void *memory) noexcept
{
    if (!memory)
        return;
    const auto address = reinterpret_cast<uintptr_t>(memory);
    if (IsBlock(address >> kBlockShift))
        Release(reinterpret_cast<Block *>(address & ~uintptr_t(kBlockBytes - 1)));
    else
        ::operator delete(memory);
}

} // namespace Item

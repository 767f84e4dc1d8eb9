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
// Every allocation starts with the block it belongs to (null: the heap), padded so that the item
// keeps the heap's alignment.
constexpr size_t kHeader = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
static_assert(kHeader >= sizeof(void *));

thread_local PooledItems *t_pool = nullptr;

} // namespace

struct PooledItems::Block
{
    std::atomic<size_t> users{1}; // its items, and the pool while it may still fill it
    size_t used = 0; // bytes handed out, from the block's start
};

namespace {

constexpr size_t kFirst = (sizeof(PooledItems::Block) + kHeader - 1) / kHeader * kHeader;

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
    ::madvise(memory, kBlockBytes, MADV_HUGEPAGE);
#else
    memory = std::malloc(kBlockBytes);
    if (!memory)
        return nullptr;
#endif
    auto *block = new (memory) PooledItems::Block;
    block->used = kFirst;
    return block;
}

void Release(PooledItems::Block *block) noexcept
{
    if (block->users.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    block->~Block();
#if defined(__linux__)
    ::munmap(block, kBlockBytes);
#else
    std::free(block);
#endif
}

void *FromHeap(size_t bytes)
{
    auto *memory = static_cast<unsigned char *>(::operator new(kHeader + bytes));
    *reinterpret_cast<PooledItems::Block **>(memory) = nullptr;
    return memory + kHeader;
}

} // namespace

struct PoolAccess
{
    static void *Allocate(PooledItems &pool, size_t bytes)
    {
        const size_t needed = kHeader + (bytes + kHeader - 1) / kHeader * kHeader;
        if (needed > kBlockBytes - kFirst)
            return FromHeap(bytes);
        if (!pool.m_block || pool.m_block->used + needed > kBlockBytes) {
            PooledItems::Block *fresh = NewBlock();
            if (!fresh)
                return FromHeap(bytes); // no address space for a block: the heap may still do
            if (pool.m_block)
                Release(pool.m_block);
            pool.m_block = fresh;
        }
        PooledItems::Block *block = pool.m_block;
        auto *memory = reinterpret_cast<unsigned char *>(block) + block->used;
        block->used += needed;
        block->users.fetch_add(1, std::memory_order_relaxed);
        *reinterpret_cast<PooledItems::Block **>(memory) = block;
        return memory + kHeader;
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
    return t_pool ? PoolAccess::Allocate(*t_pool, bytes) : FromHeap(bytes);
}

void PooledItems::Free(void *memory) noexcept
{
    if (!memory)
        return;
    unsigned char *start = static_cast<unsigned char *>(memory) - kHeader;
    Block *block = *reinterpret_cast<Block **>(start);
    if (block)
        Release(block);
    else
        ::operator delete(start);
}

} // namespace Item

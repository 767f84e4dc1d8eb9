/*
 * Keeps a short list of integers inside the object and moves it to a heap block once a fifth entry
 * is needed. The capacity alone says where the entries are: 4 means in place, more means on the
 * heap, and data() makes that choice for the other methods. Reserve grows, Assign copies in, Take
 * moves and Free releases; together they keep size, capacity and storage in step. Growth can move
 * the entries, so pointers and iterators must not be kept across it. Indices and positions are not
 * checked.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace Item {

/**
 * An ordinary item's rate index per tax summary: a list of int32_t that keeps up to four
 * entries in place and only more on the heap. A workbook seldom has more than one or two taxes,
 * and an allocation per item for them was a tenth of the time to load a large workbook and 5 %
 * of its memory. Reads and compares like a std::vector<int32_t>.
 */
class RateIndexList
{
public:
    using value_type = int32_t;
    using iterator = int32_t *;
    using const_iterator = const int32_t *;

    RateIndexList() = default;
    RateIndexList(size_t count, int32_t value) { assign(count, value); }
    RateIndexList(std::initializer_list<int32_t> values) { Assign(values.begin(), values.size()); }
    explicit RateIndexList(const std::vector<int32_t> &values)
    {
        Assign(values.data(), values.size());
    }
    RateIndexList(const RateIndexList &other) { Assign(other.data(), other.size()); }
    RateIndexList(RateIndexList &&other) noexcept { Take(other); }
    RateIndexList &operator=(const RateIndexList &other)
    {
        if (this != &other)
            Assign(other.data(), other.size());
        return *this;
    }
    RateIndexList &operator=(RateIndexList &&other) noexcept
    {
        // Free has to precede Take, which overwrites the storage without releasing it. Without the
        // test, moving a list onto itself would lose its entries.
        if (this != &other) {
            Free();
            Take(other);
        }
        return *this;
    }
    ~RateIndexList() { Free(); }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    int32_t *data() { return OnHeap() ? m_heap : m_inline; }
    const int32_t *data() const { return OnHeap() ? m_heap : m_inline; }
    int32_t &operator[](size_t i) { return data()[i]; }
    const int32_t &operator[](size_t i) const { return data()[i]; }
    iterator begin() { return data(); }
    iterator end() { return data() + m_size; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + m_size; }

    void assign(size_t count, int32_t value)
    {
        Reserve(count);
        std::fill_n(data(), count, value);
        m_size = uint32_t(count);
    }
    void push_back(int32_t value) { insert(end(), value); }
    iterator insert(const_iterator at, int32_t value)
    {
        // Turned into an index first, because Reserve may replace the block that `at` points into.
        const size_t i = size_t(at - data());
        Reserve(size_t(m_size) + 1);
        int32_t *d = data();
        std::memmove(d + i + 1, d + i, (m_size - i) * sizeof(int32_t));
        d[i] = value;
        ++m_size;
        return d + i;
    }
    // `at` must point to an existing entry, not end(). The capacity stays, so a list on the heap
    // remains there even with four or fewer entries left.
    iterator erase(const_iterator at)
    {
        const size_t i = size_t(at - data());
        int32_t *d = data();
        std::memmove(d + i, d + i + 1, (m_size - i - 1) * sizeof(int32_t));
        --m_size;
        return d + i;
    }

    friend bool operator==(const RateIndexList &a, const RateIndexList &b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const RateIndexList &a, const std::vector<int32_t> &b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    static constexpr uint32_t kInPlace = 4;

    bool OnHeap() const { return m_capacity > kInPlace; }
    // Room for count entries, keeping the present ones.
    void Reserve(size_t count)
    {
        if (count <= m_capacity)
            return;
        // Doubling keeps repeated push_back cheap: the fifth entry gives max(5, 8) = 8, while
        // assigning 20 entries at once gives exactly 20.
        const size_t capacity = std::max(count, size_t(m_capacity) * 2);
        auto *heap = new int32_t[capacity];
        // Copied before Free deletes the old block, and before m_heap is set, since the pointer
        // shares its bytes with the in-place entries.
        std::memcpy(heap, data(), m_size * sizeof(int32_t));
        Free();
        m_heap = heap;
        m_capacity = uint32_t(capacity);
    }
    void Assign(const int32_t *values, size_t count)
    {
        // With size 0, Reserve does not copy entries that are about to be replaced.
        m_size = 0;
        Reserve(count);
        std::memcpy(data(), values, count * sizeof(int32_t));
        m_size = uint32_t(count);
    }
    void Take(RateIndexList &other) noexcept
    {
        m_size = other.m_size;
        m_capacity = other.m_capacity;
        if (other.OnHeap())
            m_heap = other.m_heap;
        else
            std::memcpy(m_inline, other.m_inline, sizeof(m_inline));
        // The source becomes an empty in-place list; with its old capacity its destructor would
        // delete the block that now belongs here.
        other.m_size = 0;
        other.m_capacity = kInPlace;
    }
    void Free() noexcept
    {
        if (OnHeap())
            delete[] m_heap;
        m_capacity = kInPlace;
    }

    uint32_t m_size = 0;
    uint32_t m_capacity = kInPlace;
    union {
        int32_t m_inline[kInPlace] = {};
        int32_t *m_heap;
    };
};

} // namespace Item

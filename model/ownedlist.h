#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

namespace Database {

/**
 * The list position of index in a list whose head (position 0) is the consolidated element,
 * so index -1 is the head. -1 (no element) for an index below -1 or one too large to shift.
 */
constexpr int HeadedPosition(int index)
{
    return index < -1 || index == std::numeric_limits<int>::max() ? -1 : index + 1;
}

/**
 * Walks an OwnedList yielding element pointers, const ones from a const list, so that a const
 * workbook cannot be changed through the children it hands out.
 */
template<class Pointer, class Base>
class OwnedListIterator
{
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Pointer;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Pointer;

    OwnedListIterator() = default;
    explicit OwnedListIterator(Base base)
        : m_base(base)
    { }

    Pointer operator*() const { return m_base->get(); }
    OwnedListIterator &operator++()
    {
        ++m_base;
        return *this;
    }
    OwnedListIterator operator++(int)
    {
        OwnedListIterator old = *this;
        ++m_base;
        return old;
    }
    bool operator==(const OwnedListIterator &other) const { return m_base == other.m_base; }

private:
    Base m_base{};
};

/**
 * An ordered list that owns its elements, addressed by position. A position outside the list
 * yields no element rather than an error; callers that need an error raise it themselves.
 */
template<class T>
class OwnedList
{
public:
    using Elements = std::vector<std::unique_ptr<T>>;

    int Count() const { return int(m_elements.size()); }
    bool Empty() const { return m_elements.empty(); }

    T *At(int position)
    {
        if (position < 0 || position >= Count())
            return nullptr;
        return m_elements[size_t(position)].get();
    }
    const T *At(int position) const { return const_cast<OwnedList *>(this)->At(position); }
    T *Last() { return m_elements.empty() ? nullptr : m_elements.back().get(); }
    const T *Last() const { return m_elements.empty() ? nullptr : m_elements.back().get(); }

    T &Append(std::unique_ptr<T> element)
    {
        m_elements.push_back(std::move(element));
        return *m_elements.back();
    }

    /** Destroys the element at position; false when there is none. */
    bool Remove(int position)
    {
        if (!At(position))
            return false;
        m_elements.erase(m_elements.begin() + position);
        return true;
    }
    void RemoveLast()
    {
        if (!m_elements.empty())
            m_elements.pop_back();
    }
    void Clear() { m_elements.clear(); }

    /**
     * Moves element a to just after element b. When b is absent the element goes to the head
     * if headWhenAbsent, otherwise the move fails. Fails when a is absent.
     */
    bool MoveAfter(int a, int b, bool headWhenAbsent)
    {
        if (!At(a))
            return false;
        int target; // the position a ends up at
        if (!At(b)) {
            if (!headWhenAbsent)
                return false;
            target = 0;
        } else {
            target = b < a ? b + 1 : b;
        }
        auto first = m_elements.begin();
        if (target < a)
            std::rotate(first + target, first + a, first + a + 1);
        else if (target > a)
            std::rotate(first + a, first + a + 1, first + target + 1);
        return true;
    }

    /** Position of element, or -1. */
    int IndexOf(const T *element) const
    {
        for (size_t i = 0; i < m_elements.size(); ++i) {
            if (m_elements[i].get() == element)
                return int(i);
        }
        return -1;
    }

    /** The storage itself, for reading and writing the list as a whole. */
    Elements &Raw() { return m_elements; }

    using iterator = OwnedListIterator<T *, typename Elements::const_iterator>;
    using const_iterator = OwnedListIterator<const T *, typename Elements::const_iterator>;
    iterator begin() { return iterator(m_elements.cbegin()); }
    iterator end() { return iterator(m_elements.cend()); }
    const_iterator begin() const { return const_iterator(m_elements.cbegin()); }
    const_iterator end() const { return const_iterator(m_elements.cend()); }

private:
    Elements m_elements;
};

} // namespace Database

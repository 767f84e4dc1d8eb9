/*
 * Runs make on worker threads and passes the results to one consumer in order. A worker claims an
 * index from m_next and fills its slot; Take waits for that slot, empties it and advances m_taken,
 * which lets the workers move on. Both sides wait on m_changed, and m_mutex guards the slots, the
 * counters and m_stop.
 */
#include "sheetqueue.h"

#include <algorithm>
#include <cassert>
#include <system_error>

namespace Export {

namespace {

// The writer takes most of each sheet's time, and a few workers keep up with it.
constexpr int kMostWorkers = 4;

} // namespace

SheetQueue::SheetQueue(size_t count, int threads, std::function<PreparedSheet(size_t)> make)
    : m_count(count)
    , m_make(std::move(make))
{
    // With 8 threads and 3 sheets this is min(7, 4, 3) = 3 workers, and m_ahead becomes 6.
    const size_t workers =
        threads > 1 ? std::min({size_t(threads - 1), size_t(kMostWorkers), count}) : 0;
    if (workers == 0)
        return;
    m_slots.resize(count);
    m_ahead = 2 * workers;
    m_workers.reserve(workers);
    for (size_t t = 0; t < workers; ++t) {
        try {
            m_workers.emplace_back([this] { Work(); });
        } catch (const std::system_error &) {
            break; // the workers started, or else the writer itself, do the work
        }
    }
}

SheetQueue::~SheetQueue()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    // A worker inside make finishes that sheet before it sees m_stop.
    m_workers.clear(); // joins
}

void SheetQueue::Work() noexcept
{
    for (;;) {
        size_t i = 0;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(
                lock, [this] { return m_stop || m_next >= m_count || m_next < m_taken + m_ahead; });
            if (m_stop || m_next >= m_count)
                return;
            i = m_next++;
        }
        // Laid out without the lock, so that workers run side by side.
        Slot slot;
        try {
            slot.sheet = m_make(i);
        } catch (...) {
            slot.error = std::current_exception();
        }
        slot.done = true;
        {
            const std::lock_guard lock(m_mutex);
            m_slots[i] = std::move(slot);
        }
        // notify_one could wake another worker instead of Take.
        m_changed.notify_all();
    }
}

PreparedSheet SheetQueue::Take(size_t i)
{
    assert(i == m_taken && i < m_count);
    if (m_workers.empty()) {
        ++m_taken;
        return m_make(i);
    }
    Slot slot;
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this, i] { return m_slots[i].done; });
        slot = std::move(m_slots[i]);
        m_slots[i] = {};
        // Counted before the rethrow, so that a failed sheet does not block the next Take.
        ++m_taken;
    }
    m_changed.notify_all();
    if (slot.error)
        std::rethrow_exception(slot.error);
    return std::move(*slot.sheet);
}

} // namespace Export

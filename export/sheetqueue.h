#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "export/xlsxfile.h"

namespace Export {

/**
 * Sheets laid out on worker threads ahead of the one thread that writes them. Take hands them
 * over in order, 0, 1, 2 ..., each as soon as it is ready; the workers stay at most a few sheets
 * ahead of it, so memory does not grow with the workbook. make(i) lays out sheet i, once, on
 * whichever thread; it must only read what it shares. An exception it raises is raised again by
 * Take for that sheet. With fewer than two threads (or none to be had) every sheet is laid out
 * by Take itself. Destroying the queue stops the workers and waits for them.
 */
class SheetQueue
{
public:
    SheetQueue(size_t count, int threads, std::function<PreparedSheet(size_t)> make);
    ~SheetQueue();
    SheetQueue(const SheetQueue &) = delete;
    SheetQueue &operator=(const SheetQueue &) = delete;

    /** Sheet i, the one after the sheet taken last (the first: 0). */
    PreparedSheet Take(size_t i);

    /** The threads laying out sheets besides the caller's. */
    size_t Workers() const { return m_workers.size(); }

private:
    struct Slot
    {
        std::optional<PreparedSheet> sheet;
        std::exception_ptr error;
        bool done = false;
    };

    void Work() noexcept;

    const size_t m_count;
    const std::function<PreparedSheet(size_t)> m_make;
    size_t m_ahead = 0; // sheets laid out or being laid out past the last taken, at most
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Slot> m_slots;
    size_t m_next = 0; // the next sheet a worker starts
    size_t m_taken = 0; // sheets handed over
    bool m_stop = false;
    std::vector<std::jthread> m_workers;
};

} // namespace Export

#include "parallelfor.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace Database {

void ParallelFor(size_t count, int threads, const std::function<void(size_t)> &work)
{
    if (count == 0)
        return;
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex errorMutex;
    std::exception_ptr error;

    // The thread's whole body: nothing may leave a thread, or the program terminates.
    auto run = [&]() noexcept {
        while (!failed.load(std::memory_order_relaxed)) {
            const size_t i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= count)
                return;
            try {
                work(i);
            } catch (...) {
                const std::lock_guard lock(errorMutex);
                if (!error)
                    error = std::current_exception();
                failed.store(true, std::memory_order_relaxed);
            }
        }
    };

    const size_t helpers = threads > 1 ? std::min(size_t(threads), count) - 1 : 0;
    std::vector<std::jthread> pool;
    pool.reserve(helpers);
    for (size_t t = 0; t < helpers; ++t) {
        try {
            pool.emplace_back(run);
        } catch (const std::system_error &) {
            break; // no more threads to be had: the ones running and this one finish the work
        }
    }
    run();
    for (std::jthread &thread : pool)
        thread.join();
    if (error)
        std::rethrow_exception(error);
}

} // namespace Database

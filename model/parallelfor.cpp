#include "parallelfor.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

namespace Database {

namespace {

// One call's shared part: what its helpers need, kept alive by them while a helper still waits
// in the queue after the call has returned.
struct Job
{
    Job(size_t count, const std::function<void(size_t)> &work)
        : count(count)
        , work(&work)
    { }

    // Takes indices until none is left or a call failed; the thread's whole body, so nothing
    // leaves it.
    void Run() noexcept
    {
        while (!failed.load(std::memory_order_relaxed)) {
            const size_t i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= count)
                return;
            try {
                (*work)(i);
            } catch (...) {
                const std::lock_guard lock(mutex);
                if (!error)
                    error = std::current_exception();
                failed.store(true, std::memory_order_relaxed);
            }
        }
    }

    // A helper's turn: nothing once the call has finished waiting for its helpers.
    void Help() noexcept
    {
        {
            const std::lock_guard lock(mutex);
            if (closed)
                return;
            ++running;
        }
        Run();
        const std::lock_guard lock(mutex);
        if (--running == 0)
            idle.notify_all();
    }

    // The calling thread's part once it has run out of indices: waits for the helpers still
    // inside a call; helpers that start later find the job closed.
    void Close()
    {
        std::unique_lock lock(mutex);
        closed = true;
        idle.wait(lock, [this] { return running == 0; });
    }

    const size_t count;
    const std::function<void(size_t)> *work; // valid until Close returns
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex mutex;
    std::condition_variable idle;
    std::exception_ptr error;
    size_t running = 0;
    bool closed = false;
};

// Threads kept for the whole run of the program, so that a call does not pay for starting
// threads: an edit's recalculation calls this twice in a millisecond or two. Grown to the
// largest number of helpers asked for; several calls (the user's edit and a recovery copy's
// recalculation) share them, and a call from within a call's work gets helpers too: a helper
// never waits for anything but its own work, so none can hold up another.
class Pool
{
public:
    static Pool &Instance()
    {
        static Pool pool;
        return pool;
    }

    ~Pool()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread &thread : m_threads)
            thread.join();
    }
    Pool(const Pool &) = delete;
    Pool &operator=(const Pool &) = delete;

    // Queues `helpers` turns of job; returns how many threads may take them.
    size_t Post(const std::shared_ptr<Job> &job, size_t helpers)
    {
        size_t threads = 0;
        {
            const std::lock_guard lock(m_mutex);
            Grow(helpers);
            threads = std::min(helpers, m_threads.size());
            for (size_t t = 0; t < threads; ++t)
                m_queue.emplace_back(job);
        }
        if (threads == 1)
            m_wake.notify_one();
        else if (threads > 1)
            m_wake.notify_all();
        return threads;
    }

    void Post(std::function<void()> task)
    {
        {
            const std::lock_guard lock(m_mutex);
            Grow(1);
            if (m_threads.empty())
                throw std::system_error(
                    std::make_error_code(std::errc::resource_unavailable_try_again));
            m_queue.emplace_back(std::move(task));
        }
        m_wake.notify_one();
    }

private:
    Pool() = default;

    // Under m_mutex.
    void Grow(size_t threads)
    {
        while (m_threads.size() < threads) {
            try {
                m_threads.emplace_back([this] { Work(); });
            } catch (const std::system_error &) {
                return; // no more threads to be had: the ones running and the caller finish
            }
        }
    }

    void Work()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_queue.empty())
                return; // stopping
            Task task = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            if (auto *job = std::get_if<std::shared_ptr<Job>>(&task))
                (*job)->Help();
            else
                std::get<std::function<void()>>(task)();
            task = {};
            lock.lock();
        }
    }

    // A call's turn, or a task run without waiting.
    using Task = std::variant<std::shared_ptr<Job>, std::function<void()>>;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Task> m_queue;
    std::vector<std::thread> m_threads;
    bool m_stop = false;
};

} // namespace

void ParallelFor(size_t count, int threads, const std::function<void(size_t)> &work)
{
    if (count == 0)
        return;
    const size_t helpers = threads > 1 ? std::min(size_t(threads), count) - 1 : 0;
    auto job = std::make_shared<Job>(count, work);
    if (helpers > 0)
        Pool::Instance().Post(job, helpers);
    job->Run();
    job->Close();
    if (job->error)
        std::rethrow_exception(job->error);
}

void RunInBackground(std::function<void()> task)
{
    Pool::Instance().Post(std::move(task));
}

} // namespace Database

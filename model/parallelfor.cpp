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
// recalculation) share them.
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
            while (m_threads.size() < helpers) {
                try {
                    m_threads.emplace_back([this] { Work(); });
                } catch (const std::system_error &) {
                    break; // no more threads to be had: the ones running and the caller finish
                }
            }
            threads = std::min(helpers, m_threads.size());
            for (size_t t = 0; t < threads; ++t)
                m_queue.push_back(job);
        }
        if (threads == 1)
            m_wake.notify_one();
        else if (threads > 1)
            m_wake.notify_all();
        return threads;
    }

    // A pool thread runs a call's work, and a call made from within one runs on that thread.
    static bool OnPoolThread() { return t_inPool; }

private:
    Pool() = default;

    void Work()
    {
        t_inPool = true;
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_queue.empty())
                return; // stopping
            std::shared_ptr<Job> job = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            job->Help();
            job.reset();
            lock.lock();
        }
    }

    static thread_local bool t_inPool;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<Job>> m_queue;
    std::vector<std::thread> m_threads;
    bool m_stop = false;
};

thread_local bool Pool::t_inPool = false;

} // namespace

void ParallelFor(size_t count, int threads, const std::function<void(size_t)> &work)
{
    if (count == 0)
        return;
    const size_t helpers =
        threads > 1 && !Pool::OnPoolThread() ? std::min(size_t(threads), count) - 1 : 0;
    auto job = std::make_shared<Job>(count, work);
    if (helpers > 0)
        Pool::Instance().Post(job, helpers);
    job->Run();
    job->Close();
    if (job->error)
        std::rethrow_exception(job->error);
}

} // namespace Database

/*
 * Runs one worker thread fed by a single waiting slot. Post fills the slot and signals m_wake; Run
 * takes the job, writes it without holding the lock, then publishes the copy's name and any
 * failure and signals m_idle. Settle and Drop wait on m_idle. Adopt belongs before a Post or after
 * a wait, because a job in progress overwrites m_copy when it ends.
 */
#include "storage/recoverywriter.h"

#include "model/workbook.h"
#include "storage/recovery.h"

#include <algorithm>
#include <exception>

// The thread is the last member declared, so everything Run uses is initialised before it starts.
RecoveryWriter::RecoveryWriter()
    : m_thread([this] { Run(); })
{ }

// Stopping does not discard a waiting job: m_stop ends the delay, Run writes the job and returns
// once the slot is empty.
RecoveryWriter::~RecoveryWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void RecoveryWriter::Adopt(std::u16string copy)
{
    std::lock_guard lock(m_mutex);
    m_copy = std::move(copy);
}

void RecoveryWriter::Post(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        m_lastPost = std::chrono::steady_clock::now();
        if (!m_waiting)
            m_firstPost = m_lastPost;
        m_waiting = std::move(job);
    }
    m_wake.notify_all();
}

std::u16string RecoveryWriter::Settle()
{
    std::unique_lock lock(m_mutex);
    // Stays set during the wait, so the worker skips the delay for whatever is in the slot.
    m_urgent = true;
    m_wake.notify_all();
    m_idle.wait(lock, [this] { return !m_busy && !m_waiting; });
    m_urgent = false;
    return m_copy;
}

std::u16string RecoveryWriter::Drop()
{
    std::unique_lock lock(m_mutex);
    // Only the waiting job is dropped; a write already under way is finished and waited for.
    m_waiting.reset();
    m_wake.notify_all();
    m_idle.wait(lock, [this] { return !m_busy; });
    return m_copy;
}

void RecoveryWriter::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_waiting; });
        if (!m_waiting) // stopping, with nothing left to write
            return;
        using namespace std::chrono_literals;
        for (;;) {
            // Worked out afresh on each wake, as Post may have moved m_lastPost. With posts from 0
            // to 900 ms it is min(1150, 1000), so the write starts at 1000 ms.
            const auto due = std::min(m_lastPost + 250ms, m_firstPost + 1s);
            if (!m_waiting || m_stop || m_urgent || std::chrono::steady_clock::now() >= due)
                break;
            m_wake.wait_until(lock, due);
        }
        if (!m_waiting) // dropped while it waited
            continue;
        Job job = std::move(*m_waiting);
        m_waiting.reset();
        m_busy = true;
        std::u16string copy = m_copy;
        std::optional<std::string> failure;
        // Unlocked for the slow part so that Post does not wait for the disk; job and copy are
        // locals.
        lock.unlock();
        try {
            // The snapshot holds the figures of the moment it was taken; the copy gets them as
            // the open workbook shows them.
            Storage::Document loaded = Storage::EditHistory::LoadSnapshot(job.snapshot);
            loaded.root->Recalculate();
            // Tells WriteRecoveryCopy which earlier copy to replace.
            loaded.recoveryFile = copy;
            if (!Storage::WriteRecoveryCopy(loaded, job.dataFolder, job.title, job.path))
                failure = Storage::RecoveryNamesFor(job.dataFolder, job.title, job.path)
                              .copy.filename()
                              .string()
                    + " could not be written";
            copy = std::move(loaded.recoveryFile);
        } catch (const std::exception &e) {
            // A copy that cannot be written costs only the copy; the edit itself stands.
            failure = e.what();
        }
        lock.lock();
        m_failure = std::move(failure);
        m_copy = std::move(copy);
        m_busy = false;
        if (!m_waiting)
            m_idle.notify_all();
    }
}

std::optional<std::string> RecoveryWriter::Failure()
{
    const std::lock_guard lock(m_mutex);
    return m_failure;
}

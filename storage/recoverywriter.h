#pragma once

#include "storage/edithistory.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// Writes recovery copies on a thread of its own, from the undo history's snapshots, so that an
// edit of a large workbook does not wait for the disk. A burst of edits is written once it
// pauses (at the latest a second after its first edit), and only the newest waiting copy is
// written: the ones before it are superseded anyway. The writer keeps the name of the copy on
// disk while it works; Settle writes what waits at once and hands the name back before anything
// else touches recovery copies.
class RecoveryWriter
{
public:
    struct Job
    {
        Storage::EditHistory::Snapshot snapshot;
        std::filesystem::path dataFolder;
        std::u16string title;
        std::u16string path;
    };

    RecoveryWriter();
    ~RecoveryWriter(); // waits for the copy being written
    RecoveryWriter(const RecoveryWriter &) = delete;
    RecoveryWriter &operator=(const RecoveryWriter &) = delete;

    // The copy on disk before the next job, which that job replaces.
    void Adopt(std::u16string copy);
    // Queues job in place of any job still waiting.
    void Post(Job job);
    // Waits until every queued copy is written; returns the name of the copy now on disk.
    std::u16string Settle();
    // The same for a copy about to be deleted: what still waits is not written.
    std::u16string Drop();

    // Why the last copy written could not be, or nothing when it was.
    std::optional<std::string> Failure();

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::optional<Job> m_waiting;
    std::chrono::steady_clock::time_point m_firstPost;
    std::chrono::steady_clock::time_point m_lastPost;
    bool m_urgent = false;
    bool m_busy = false;
    bool m_stop = false;
    std::u16string m_copy;
    std::optional<std::string> m_failure;
    std::thread m_thread;
};

#pragma once

#include <cstddef>
#include <functional>

namespace Database {

/**
 * Calls work(i) once for every i in 0 .. count - 1, on up to `threads` threads including the
 * calling one; indices are handed out one at a time to whichever thread is free. Returns when
 * every call has returned. The first exception a call raises is raised again here once all
 * threads have stopped; indices not yet handed out are then skipped. The helping threads are
 * kept from one call to the next, so a call costs no thread start; work may call ParallelFor.
 */
void ParallelFor(size_t count, int threads, const std::function<void(size_t)> &work);

/**
 * Runs task once on one of ParallelFor's kept threads and returns at once. The task must not
 * throw. Raises std::system_error when no thread can be had.
 */
void RunInBackground(std::function<void()> task);

} // namespace Database

// Runs many independent jobs on a few threads.
#pragma once

#include <cstddef>
#include <functional>

// Calls work(i) for every i below count, on at most `jobs` threads at once,
// in the order of i. After a job has thrown no further job starts; the first
// exception is rethrown here, once every started job has ended. A thread that
// cannot start (at the limit of a user's processes) fails the same way, with
// a std::runtime_error that says so.
void runInParallel(size_t count, unsigned jobs, const std::function<void(size_t)>& work);

// Runs independent tasks on a fixed number of threads.
#pragma once

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

// Calls task(i) once for every i in [0, count), on up to `jobs` threads.
// The task must not throw.
template <class Task>
void runInParallel(size_t count, unsigned jobs, const Task& task) {
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i; (i = next++) < count;) task(i);
  };
  std::vector<std::thread> threads;
  const size_t threadCount = std::min<size_t>(count, jobs < 1 ? 1 : jobs);
  for (size_t t = 1; t < threadCount; ++t) threads.emplace_back(worker);
  worker();
  for (auto& t : threads) t.join();
}

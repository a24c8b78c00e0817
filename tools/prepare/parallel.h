// Runs independent tasks on a fixed number of threads.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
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

// A fixed number of slots shared by threads, each held while one program runs.
class JobSlots {
 public:
  explicit JobSlots(unsigned count) : free_(count) {}
  void acquire() {
    std::unique_lock<std::mutex> lock(mutex_);
    freed_.wait(lock, [this] { return free_ > 0; });
    --free_;
  }
  void release() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++free_;
    }
    freed_.notify_one();
  }

 private:
  std::mutex mutex_;
  std::condition_variable freed_;
  unsigned free_;
};

class SlotGuard {
 public:
  explicit SlotGuard(JobSlots& slots) : slots_(slots) { slots_.acquire(); }
  ~SlotGuard() { slots_.release(); }
  SlotGuard(const SlotGuard&) = delete;
  SlotGuard& operator=(const SlotGuard&) = delete;

 private:
  JobSlots& slots_;
};

// A bound on the programs that threads run at once.
#pragma once

#include <condition_variable>
#include <mutex>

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

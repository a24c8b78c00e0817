/*
 * Shares numbered jobs among threads through one atomic counter, and prints progress under a lock
 * so that lines from different threads do not mix.
 */
#include "run_pool.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <thread>
#include <vector>

void runInParallel(size_t count, unsigned jobs, const std::function<void(size_t)>& work) {
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr firstError;
  std::mutex errorMutex;
  auto worker = [&]() {
    // The failure flag is tested before an index is taken, so after an exception no worker begins
    // another job once it sees the flag.
    for (size_t i; !failed && (i = next++) < count;) {
      try {
        work(i);
      } catch (...) {
        std::lock_guard<std::mutex> lock(errorMutex);
        if (!firstError) firstError = std::current_exception();
        failed = true;
      }
    }
  };
  std::vector<std::thread> threads;
  // Eight jobs for 3 items start 3 threads, zero jobs still start one, and no items start none.
  const size_t threadCount = std::min<size_t>(std::max(1u, jobs), count);
  for (size_t t = 0; t < threadCount; ++t) threads.emplace_back(worker);
  for (auto& t : threads) t.join();
  if (firstError) std::rethrow_exception(firstError);
}

void RunProgress::finished(const std::string& what) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++done_;
  if (onTerminal_) {
    // The escape sequence clears the old line, so a shorter text leaves no remains.
    std::printf("\r\033[K[%zu/%zu] %s", done_, total_, what.c_str());
  } else {
    std::printf("[%zu/%zu] %s\n", done_, total_, what.c_str());
  }
  std::fflush(stdout);
}

void RunProgress::close() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (onTerminal_ && done_ > 0 && !closed_) std::printf("\n");
  closed_ = true;
  std::fflush(stdout);
}

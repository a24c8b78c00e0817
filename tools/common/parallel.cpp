#include "parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

void runInParallel(size_t count, unsigned jobs, const std::function<void(size_t)>& work) {
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr firstError;
  std::mutex errorMutex;
  auto worker = [&]() {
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
  const size_t threadCount = std::min<size_t>(std::max(1u, jobs), count);
  std::vector<std::thread> threads;
  threads.reserve(threadCount);  // a started thread is never lost to a failed growth
  for (size_t t = 0; t < threadCount; ++t) {
    try {
      threads.emplace_back(worker);
    } catch (const std::system_error& e) {
      // At the limit of a user's processes: the threads that run end their
      // jobs and start no more, and the failure is told like a job's.
      std::lock_guard<std::mutex> lock(errorMutex);
      if (!firstError)
        firstError = std::make_exception_ptr(
            std::runtime_error(std::string("cannot start a thread: ") + e.what()));
      failed = true;
      break;
    }
  }
  for (auto& t : threads) t.join();
  if (firstError) std::rethrow_exception(firstError);
}

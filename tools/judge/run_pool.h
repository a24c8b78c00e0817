// Runs many independent jobs on a few threads, and tells the user how far it is.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

// Calls work(i) for every i below count, on at most `jobs` threads at once,
// in the order of i. The first exception thrown by a job is rethrown here,
// once every started job has ended.
void runInParallel(size_t count, unsigned jobs, const std::function<void(size_t)>& work);

// Progress of the runs: on a terminal one line rewritten in place, elsewhere
// a plain line per finished run. Safe to call from any thread.
class RunProgress {
 public:
  RunProgress(size_t total, bool onTerminal) : total_(total), onTerminal_(onTerminal) {}
  ~RunProgress() { close(); }
  void finished(const std::string& what);
  void close();  // ends the rewritten line; later calls do nothing

 private:
  std::mutex mutex_;
  size_t total_, done_ = 0;
  bool onTerminal_;
  bool closed_ = false;
};

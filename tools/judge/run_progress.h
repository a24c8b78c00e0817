// Tells the user how far the runs are: on a terminal one line rewritten in
// place, elsewhere a plain line per finished run. Safe to call from any thread.
#pragma once

#include <cstddef>
#include <string>

#include "progress.h"

class RunProgress {
 public:
  RunProgress(size_t total, bool onTerminal) : line_(onTerminal) { line_.startCount(total); }
  ~RunProgress() { close(); }
  void finished(const std::string& what);  // "[3/210] sol_sweep test 5: OK 12 ms"
  void close() { line_.close(); }          // ends the rewritten line; later calls do nothing

 private:
  ProgressLine line_;
};

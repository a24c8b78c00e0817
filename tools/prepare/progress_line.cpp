/*
 * Shows one step at a time: begin starts its line, advance rewrites it on a terminal and end
 * replaces it with the result, all under one mutex so that threads do not mix their output.
 */
#include "progress_line.h"

#include <cstdio>

void ProgressLine::begin(const std::string& step, int total, const std::string& unit) {
  std::lock_guard<std::mutex> lock(mutex_);
  step_ = step;
  unit_ = unit;
  total_ = total;
  done_ = 0;
  start_ = std::chrono::steady_clock::now();
  redraw();
}

void ProgressLine::advance() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++done_;
  redraw();
}

double ProgressLine::end(const std::string& result) {
  std::lock_guard<std::mutex> lock(mutex_);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  // "\33[K" clears what is left of the rewritten line.
  std::printf("%s%s: %s (%.2f s)\n", onTerminal_ ? "\r\33[K" : "", step_.c_str(), result.c_str(),
              seconds);
  std::fflush(stdout);
  return seconds;
}

// The caller must hold mutex_; it must not be locked here again, since std::mutex is not
// recursive.
void ProgressLine::redraw() {
  if (!onTerminal_) return;
  if (total_ > 0)
    std::printf("\r\33[K%s: %d/%d %s", step_.c_str(), done_, total_, unit_.c_str());
  else
    std::printf("\r\33[K%s...", step_.c_str());
  std::fflush(stdout);
}

/*
 * Holds the name, unit and start time of one step from begin to end, and words the counts that the
 * ProgressLine shows. Each end reports on the latest begin, so steps cannot overlap.
 */
#include "step_progress.h"

#include <cstdio>

namespace {

std::string countText(const std::string& step, size_t done, size_t total, const std::string& unit) {
  return step + ": " + std::to_string(done) + "/" + std::to_string(total) + " " + unit;
}

}  // namespace

void StepProgress::begin(const std::string& step, int total, const std::string& unit) {
  step_ = step;
  unit_ = unit;
  start_ = std::chrono::steady_clock::now();
  line_.startCount(total);
  line_.show(total > 0 ? countText(step, 0, total, unit) : step + "...");
}

void StepProgress::advance() {
  // The counts come from line_, which keeps the tally; the callback only words them, as in "tests:
  // 3/34 tests".
  line_.countOne([this](size_t done, size_t total) { return countText(step_, done, total, unit_); },
                 ProgressLine::Elsewhere::Skip);
}

double StepProgress::end(const std::string& result) {
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  char duration[32];
  std::snprintf(duration, sizeof duration, " (%.2f s)", seconds);
  line_.keep(step_ + ": " + result + duration);
  return seconds;
}

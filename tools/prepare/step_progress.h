// Tells the setter what the preparation is doing. On a terminal a long step
// shows one line that is rewritten as it advances; elsewhere (a log, a pipe)
// each step prints one plain line when it ends.
#pragma once

#include <chrono>
#include <string>

#include "progress.h"

class StepProgress {
 public:
  explicit StepProgress(bool onTerminal) : line_(onTerminal) {}

  // `total` items counted in `unit`s ("tests"), or 0 for a step without items.
  void begin(const std::string& step, int total = 0, const std::string& unit = "");
  void advance();  // one more of the step's items is done; safe from any thread
  // Ends the step; returns its duration in seconds.
  double end(const std::string& result);

 private:
  ProgressLine line_;
  // Set by begin, which the steps call from one thread, before any advance.
  std::string step_;
  std::string unit_;
  std::chrono::steady_clock::time_point start_;
};

// Tells the setter what the preparation is doing. On a terminal a long step
// shows one line that is rewritten as it advances; elsewhere (a log, a pipe)
// each step prints one plain line when it ends.
#pragma once

#include <chrono>
#include <mutex>
#include <string>

class ProgressLine {
 public:
  explicit ProgressLine(bool onTerminal) : onTerminal_(onTerminal) {}

  // `total` items counted in `unit`s ("tests"), or 0 for a step without items.
  void begin(const std::string& step, int total = 0, const std::string& unit = "");
  void advance();  // one more of the step's items is done; safe from any thread
  // Ends the step; returns its duration in seconds.
  double end(const std::string& result);

 private:
  void redraw();

  bool onTerminal_;
  std::mutex mutex_;
  std::string step_;
  std::string unit_;
  int total_ = 0;
  int done_ = 0;
  std::chrono::steady_clock::time_point start_;
};

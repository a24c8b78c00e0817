// One line that tells the user how far the work is. On a terminal it is
// rewritten in place as the work advances; elsewhere (a log, a pipe) only the
// lines meant to stay are printed. Safe to call from any thread.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

class ProgressLine {
 public:
  // What a counted line does away from a terminal.
  enum class Elsewhere { Skip, Print };

  explicit ProgressLine(bool onTerminal) : onTerminal_(onTerminal) {}

  // Counts `total` items again from none.
  void startCount(size_t total);
  // One more item is done. `text(done, total)` replaces the line on a
  // terminal; elsewhere it is printed as a line of its own, or skipped.
  void countOne(const std::function<std::string(size_t done, size_t total)>& text,
                Elsewhere elsewhere);
  // Shows `text` on a terminal until it is replaced; skipped elsewhere.
  void show(const std::string& text);
  // Prints `text` as a line that stays, in place of the rewritten one.
  void keep(const std::string& text);
  // Ends the rewritten line with a line break, if one is shown.
  void close();

 private:
  void rewrite(const std::string& text);

  const bool onTerminal_;
  std::mutex mutex_;
  size_t total_ = 0, done_ = 0;
  bool rewritten_ = false;  // a line is shown that no line break has ended yet
};

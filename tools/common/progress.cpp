/*
 * Writes progress to stdout, with one mutex guarding the counts and rewritten_. A rewritten line
 * has no line break, so later output must either clear it, as keep() does, or end it through
 * close().
 */
#include "progress.h"

#include <cstdio>

namespace {

// Moves to the start of the line and clears it.
const char kClearLine[] = "\r\33[K";

}  // namespace

void ProgressLine::startCount(size_t total) {
  std::lock_guard<std::mutex> lock(mutex_);
  total_ = total;
  done_ = 0;
}

// `text` runs with mutex_ held, so it must not call back into this object. After startCount(3),
// the first call passes it (1, 3).
void ProgressLine::countOne(const std::function<std::string(size_t, size_t)>& text,
                            Elsewhere elsewhere) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++done_;
  if (onTerminal_) {
    rewrite(text(done_, total_));
  } else if (elsewhere == Elsewhere::Print) {
    std::printf("%s\n", text(done_, total_).c_str());
    std::fflush(stdout);
  }
}

void ProgressLine::show(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (onTerminal_) rewrite(text);
}

void ProgressLine::keep(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::printf("%s%s\n", onTerminal_ ? kClearLine : "", text.c_str());
  std::fflush(stdout);
  rewritten_ = false;
}

void ProgressLine::close() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (rewritten_) std::printf("\n");
  std::fflush(stdout);
  rewritten_ = false;
}

void ProgressLine::rewrite(const std::string& text) {
  std::printf("%s%s", kClearLine, text.c_str());
  // Without a line break, buffered output might not appear yet.
  std::fflush(stdout);
  // Callers already hold mutex_; locking it again here would deadlock.
  rewritten_ = true;
}

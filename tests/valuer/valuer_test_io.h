// Streams and inputs for the valuer tests: a temporary FILE* filled with text
// to read or read back after writing, and results in the form ejudge writes.
#pragma once

#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>

class MemoryFile {
 public:
  explicit MemoryFile(const std::string& text = "") : file_(std::tmpfile()) {
    if (!file_) throw std::runtime_error("tmpfile failed");
    std::fwrite(text.data(), 1, text.size(), file_);
    std::rewind(file_);
  }
  ~MemoryFile() { std::fclose(file_); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  std::FILE* get() const { return file_; }

  // Everything in the file, whatever has been read from it so far.
  std::string text() const {
    std::fflush(file_);
    const long position = std::ftell(file_);
    std::rewind(file_);
    std::string all;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;)
      all.append(buffer, n);
    std::fseek(file_, position, SEEK_SET);
    return all;
  }

 private:
  std::FILE* file_;
};

// ejudge's results for tests 1 to `count`: every test passes (status 0) except
// those in `failed`, which get ejudge's failure statuses in turn (run-time
// error, time limit, wrong answer, skipped).
inline std::string ejudgeResults(int count, const std::set<int>& failed = {}) {
  static const int kFailures[] = {2, 3, 5, 18};
  std::string text = std::to_string(count) + "\n";
  int nextFailure = 0;
  for (int test = 1; test <= count; ++test) {
    const int status = failed.count(test) ? kFailures[nextFailure++ % 4] : 0;
    text += std::to_string(status) + " " + std::to_string(test % 2) + " " +
            std::to_string(10 * test) + "\n";
  }
  return text;
}

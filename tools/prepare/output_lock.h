// Keeps two preparations out of one problem directory: each holds an
// exclusive lock on the file TARGET.lock beside it for as long as it runs.
// The file exists only while it is held; one left by a killed run holds no
// lock and is taken over.
#pragma once

#include <filesystem>

class OutputLock {
 public:
  // What to do when another preparation holds the lock.
  enum class WhenBusy { Fail, Wait };

  // Throws PrepareError naming the directory when it is busy and `whenBusy`
  // is Fail; with Wait, says so on standard output and waits for its turn.
  OutputLock(const std::filesystem::path& target, WhenBusy whenBusy);
  ~OutputLock();
  OutputLock(const OutputLock&) = delete;
  OutputLock& operator=(const OutputLock&) = delete;

 private:
  std::filesystem::path file_;
  int fd_ = -1;
};

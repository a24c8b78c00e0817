// What a run leaves behind, read so that no run can make the judge hang or
// run out of memory: its output is opened only when it is a regular file,
// and of its standard error only the end is read.
#pragma once

#include <filesystem>
#include <string>

#include "output_compare.h"

// A file open for reading, closed when the object goes.
class OpenFile {
 public:
  enum class State { Opened, Missing, NotRegular };

  // Never follows a symbolic link, never waits on a FIFO, never reads a
  // device: anything but a regular file is NotRegular.
  static OpenFile regular(const std::filesystem::path& path);

  OpenFile(OpenFile&& other) noexcept;
  OpenFile& operator=(OpenFile&&) = delete;
  ~OpenFile();

  State state() const { return state_; }
  long size() const { return size_; }
  // Its bytes from byte `from` on, a read at a time.
  ByteSource bytes(long from = 0) const;

 private:
  OpenFile(State state, int fd, long size) : state_(state), fd_(fd), size_(size) {}
  State state_;
  int fd_;
  long size_;
};

// The first whole line among the last few KiB of `path`, cut to 80
// characters ("" when there is none): what a failed run said last.
std::string lastWords(const std::filesystem::path& path);

/*
 * Opens files left by a run without trusting what kind of file they are, and reads them piecewise.
 * An OpenFile owns its descriptor and hands out readers that borrow it; lastWords uses one such
 * reader to fetch just the tail of an error file.
 */
#include "run_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// How much of the end of standard error is read.
constexpr long kErrorTailBytes = 4096;

}  // namespace

OpenFile OpenFile::regular(const std::filesystem::path& path) {
  // O_NONBLOCK lets the open of a FIFO return without a writer. The type is then checked on the
  // open descriptor, so the path cannot come to name another file between check and use.
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  // Other failures to open, such as a denied permission, are reported as NotRegular.
  if (fd < 0 && errno == ENOENT) return OpenFile(State::Missing, -1, 0);
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (fd >= 0) close(fd);
    return OpenFile(State::NotRegular, -1, 0);
  }
  return OpenFile(State::Opened, fd, static_cast<long>(info.st_size));
}

OpenFile::OpenFile(OpenFile&& other) noexcept
    : state_(other.state_), fd_(other.fd_), size_(other.size_) {
  other.fd_ = -1;
}

OpenFile::~OpenFile() {
  if (fd_ >= 0) close(fd_);
}

ByteSource OpenFile::bytes(long from) const {
  // The reader copies the descriptor number, not its ownership, so it must not be used after the
  // OpenFile is gone. It keeps its own position for pread, so several readers do not disturb each
  // other.
  return [fd = fd_, at = off_t{from}](char* buffer, size_t size) mutable -> size_t {
    for (;;) {
      const ssize_t got = pread(fd, buffer, size, at);
      if (got >= 0) {
        at += got;
        return static_cast<size_t>(got);
      }
      if (errno != EINTR) throw std::runtime_error(std::string("read failed: ") + strerror(errno));
    }
  };
}

std::string lastWords(const std::filesystem::path& path) {
  const OpenFile file = OpenFile::regular(path);
  if (file.state() != OpenFile::State::Opened) return "";
  // A file of 10000 bytes is read from byte 5904; one shorter than the tail is read from its
  // start.
  const long from = std::max(0L, file.size() - kErrorTailBytes);
  std::string tail(static_cast<size_t>(file.size() - from), '\0');
  const ByteSource bytes = file.bytes(from);
  size_t filled = 0;
  // A read of 0 bytes ends the loop early if the file has shrunk since it was opened.
  for (size_t got; filled < tail.size() && (got = bytes(&tail[filled], tail.size() - filled));)
    filled += got;
  tail.resize(filled);
  // Begun inside a line: start at the next whole one.
  if (const size_t end = tail.find('\n'); from > 0 && end != std::string::npos)
    tail.erase(0, end + 1);
  std::string line = tail.substr(0, tail.find('\n'));
  if (line.size() > 80) line = line.substr(0, 80) + "...";
  return line;
}

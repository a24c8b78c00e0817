#include "output_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "live_runs.h"
#include "number_text.h"
#include "prepare_error.h"

namespace fs = std::filesystem;

namespace {

// The process that holds the lock writes its number into the file, on a line.
std::string holderOf(int fd) {
  char text[32];
  const ssize_t got = pread(fd, text, sizeof text, 0);
  const std::string_view written(text, got > 0 ? static_cast<size_t>(got) : 0);
  const auto pid =
      parseWholeNumber(written.substr(0, written.find('\n')), 1, std::numeric_limits<pid_t>::max());
  return pid ? " (process " + std::to_string(*pid) + ")" : "";
}

// Whether `fd` is still the file named `file`: the holder before us removes
// the file as it lets go, and a new one may stand under the name since.
bool isStillNamed(int fd, const fs::path& file) {
  struct stat held {
  }, named{};
  return fstat(fd, &held) == 0 && stat(file.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

int lockBlocking(int fd) {
  int done;
  while ((done = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
  }
  return done;
}

}  // namespace

OutputLock::OutputLock(const fs::path& target, WhenBusy whenBusy)
    : file_(target.string() + ".lock") {
  bool toldWaiting = false;
  for (;;) {
    fd_ = open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0)
      throw PrepareError("cannot create the lock " + file_.string() + ": " + std::strerror(errno));
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      const std::string holder = holderOf(fd_);
      if (error != EWOULDBLOCK) {
        close(fd_);
        throw PrepareError("cannot lock " + file_.string() + ": " + std::strerror(error));
      }
      if (whenBusy == WhenBusy::Fail) {
        close(fd_);
        throw PrepareError("another preparation" + holder + " is writing " + target.string() +
                           " (it holds " + file_.string() +
                           "); wait for it to end, or give --wait to wait for it");
      }
      if (!toldWaiting) {
        std::printf("waiting for another preparation%s, which is writing %s\n", holder.c_str(),
                    target.c_str());
        std::fflush(stdout);
        toldWaiting = true;
      }
      if (lockBlocking(fd_) != 0) {
        close(fd_);
        throw PrepareError("cannot lock " + file_.string() + ": " + std::strerror(errno));
      }
    }
    if (isStillNamed(fd_, file_)) break;
    close(fd_);
  }
  const std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(fd_, 0) != 0 || pwrite(fd_, pid.data(), pid.size(), 0) < 0) {
    // The number only helps a message; the lock holds without it.
  }
  live_runs::removeOnInterrupt(file_);  // an interrupted run lets go as one that ends
}

OutputLock::~OutputLock() {
  unlink(file_.c_str());
  live_runs::keepOnInterrupt(file_);
  close(fd_);
}

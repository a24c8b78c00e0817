// sandbox_launch: the first process inside a sandbox (sandbox.h). It starts
// the program under its limits, waits for it, and reports how it ended and
// what it used, measured by the program's own wait4: the sandbox's processes
// around it are not counted.
//   sandbox_launch REPORT-FD CPU-SECONDS ADDRESS-SPACE-BYTES FILE-SIZE-BYTES PROGRAM ARG...
// A limit of 0 is none. The report (a LaunchReport) goes to descriptor
// REPORT-FD, which the program does not inherit. Without arguments it only
// exits 0: a sandbox that gets that far works.
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "launch_report.h"

namespace {

constexpr int kUsage = 2;

void setLimit(int resource, const char* text) {
  const rlim_t value = std::strtoull(text, nullptr, 10);
  if (value == 0) return;
  // The kernel counts CPU time in whole seconds; one more for the hard
  // limit lets SIGXCPU come first.
  const rlim_t hard = resource == RLIMIT_CPU ? value + 1 : value;
  const struct rlimit limit = {value, hard};
  setrlimit(resource, &limit);
}

// Runs in the child: becomes the program, or says through `errorFd` why not.
[[noreturn]] void becomeProgram(char** argv, int errorFd) {
  setLimit(RLIMIT_CPU, argv[2]);
  setLimit(RLIMIT_AS, argv[3]);
  setLimit(RLIMIT_FSIZE, argv[4]);
  execv(argv[5], argv + 5);
  const int error = errno;
  ssize_t ignored = write(errorFd, &error, sizeof error);
  (void)ignored;
  _exit(127);
}

bool writeAll(int fd, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t put = write(fd, bytes, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 1) return 0;
  if (argc < 6) return kUsage;
  // Nothing inside may trace this process or reach its descriptors through
  // /proc, to forge the report; the program is traceable again once it
  // starts (exec makes it so).
  if (prctl(PR_SET_DUMPABLE, 0) != 0) return 1;
  const int reportFd = std::atoi(argv[1]);
  if (fcntl(reportFd, F_SETFD, FD_CLOEXEC) != 0) return kUsage;
  int startError[2];
  if (pipe2(startError, O_CLOEXEC) != 0) return 1;

  LaunchReport report;
  const pid_t pid = fork();
  if (pid < 0) return 1;
  if (pid == 0) becomeProgram(argv, startError[1]);
  close(startError[1]);
  ssize_t got;
  while ((got = read(startError[0], &report.startErrno, sizeof report.startErrno)) < 0 &&
         errno == EINTR) {
  }
  if (got != static_cast<ssize_t>(sizeof report.startErrno)) report.startErrno = 0;
  // Only the program is waited for: whatever it left running goes with the
  // sandbox once this process ends.
  while (wait4(pid, &report.status, 0, &report.usage) < 0) {
    if (errno != EINTR) return 1;
  }
  return writeAll(reportFd, &report, sizeof report) && close(reportFd) == 0 ? 0 : 1;
}

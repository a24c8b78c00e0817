/*
 * Forks, binds the child's standard streams and runs the program in it, then waits and turns the
 * wait status and resource usage into a ChildResult. Strings and the argument array are built
 * before the fork, so the child allocates nothing. A step that fails in the child ends it with
 * exit status 127, which reaches the caller as an ordinary result, while a failing fork or wait
 * throws.
 */
#include "child_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

#include "prepare_error.h"

namespace {

// Binds descriptor `fd` to `file`; only async-signal-safe calls, since it runs
// in the child of a multi-threaded parent.
bool bindStream(int fd, const char* file, int flags) {
  int opened = open(file, flags, 0644);
  if (opened < 0) return false;
  // When the wanted descriptor was closed, open may return that very number; closing it then would
  // undo the binding.
  if (opened != fd) {
    if (dup2(opened, fd) < 0) return false;
    close(opened);
  }
  return true;
}

const char* orDevNull(const std::string& path) {
  return path.empty() ? "/dev/null" : path.c_str();
}

double seconds(const timeval& t) {
  return t.tv_sec + t.tv_usec / 1e6;
}

}  // namespace

std::string ChildResult::describe() const {
  if (signal != 0) return "signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
  return "exit status " + std::to_string(exitCode);
}

ChildResult runChild(const ChildSpec& spec) {
  // Everything the child needs is laid out before the fork.
  std::vector<std::string> args = spec.argv;
  std::vector<char*> argv;
  // The pointers lead into `args`, which must not change or go away before execv.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string workDir = spec.workDir.string();
  const std::string in = spec.stdinFile.string();
  const std::string out = spec.stdoutFile.string();
  const std::string err = spec.stderrFile.string();
  const bool sharesOutput = spec.sharesOutput;

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid < 0) throw PrepareError("cannot start " + spec.argv[0] + ": " + strerror(errno));
  if (pid == 0) {
    // The folder changes first, so relative stream paths and a relative program path are resolved
    // inside workDir.
    if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(127);
    const int written = O_WRONLY | O_CREAT | O_TRUNC;
    if (!bindStream(0, orDevNull(in), O_RDONLY)) _exit(127);
    if (!sharesOutput &&
        (!bindStream(1, orDevNull(out), written) || !bindStream(2, orDevNull(err), written)))
      _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }

  int status = 0;
  rusage usage{};
  // A handled signal can interrupt the wait while the child still runs, so it is waited for again.
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR)
      throw PrepareError("lost track of " + spec.argv[0] + ": " + strerror(errno));
  }
  ChildResult result;
  result.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

#include "process_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

// Everything the child needs, prepared before fork: after fork in a threaded
// program only async-signal-safe calls are allowed.
struct ChildPlan {
  std::vector<std::string> argvStore;
  std::vector<char*> argv;
  std::string workDir, in, out, err;
  bool sharesOutput = false;
  bool ownGroup = true;
};

ChildPlan planChild(const ProcessSpec& spec) {
  ChildPlan plan;
  // The child changes folder before it starts the program.
  plan.argvStore.push_back(std::filesystem::absolute(spec.program).string());
  plan.argvStore.insert(plan.argvStore.end(), spec.args.begin(), spec.args.end());
  for (auto& a : plan.argvStore) plan.argv.push_back(a.data());
  plan.argv.push_back(nullptr);
  plan.workDir = spec.workDir.string();
  plan.in = spec.stdinFile.empty() ? "/dev/null" : spec.stdinFile.string();
  plan.out = spec.stdoutFile.empty() ? "/dev/null" : spec.stdoutFile.string();
  plan.err = spec.stderrFile.empty() ? "/dev/null" : spec.stderrFile.string();
  plan.sharesOutput = spec.sharesOutput;
  plan.ownGroup = spec.ownGroup;
  return plan;
}

// Binds descriptor `fd` to `file`.
bool bindStream(int fd, const char* file, int flags) {
  int opened = open(file, flags, 0644);
  if (opened < 0) return false;
  if (opened != fd) {
    if (dup2(opened, fd) < 0) return false;
    close(opened);
  }
  return true;
}

void setLimit(int resource, rlim_t soft, rlim_t hard) {
  struct rlimit limit = {soft, hard};
  setrlimit(resource, &limit);
}

// Runs in the child; reports a failure to start through the pipe.
[[noreturn]] void becomeProgram(const ChildPlan& plan, const ProcessLimits& limits, int reportFd) {
  auto fail = [reportFd]() {
    int error = errno;
    ssize_t ignored = write(reportFd, &error, sizeof error);
    (void)ignored;
    _exit(127);
  };
  if (plan.ownGroup) setpgid(0, 0);
  if (!plan.workDir.empty() && chdir(plan.workDir.c_str()) != 0) fail();
  const int written = O_WRONLY | O_CREAT | O_TRUNC;
  if (!bindStream(0, plan.in.c_str(), O_RDONLY)) fail();
  if (!plan.sharesOutput &&
      (!bindStream(1, plan.out.c_str(), written) || !bindStream(2, plan.err.c_str(), written)))
    fail();
  if (limits.cpuMillis > 0) {
    // The kernel counts whole seconds; the exact limit is applied to the
    // measured time afterwards, this only stops a program that keeps going.
    rlim_t seconds = static_cast<rlim_t>((limits.cpuMillis + 999) / 1000);
    setLimit(RLIMIT_CPU, seconds, seconds + 1);
  }
  if (limits.addressSpaceBytes > 0) {
    rlim_t bytes = static_cast<rlim_t>(limits.addressSpaceBytes);
    setLimit(RLIMIT_AS, bytes, bytes);
  }
  execv(plan.argv[0], plan.argv.data());
  fail();
  _exit(127);
}

long millis(const struct timeval& t) {
  return t.tv_sec * 1000L + t.tv_usec / 1000;
}

std::chrono::microseconds micros(const struct timeval& t) {
  return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
}

// Waits until the child has ended, killing it once it runs past the
// wall-clock limit. The child stays unreaped, so that its group number
// cannot have been handed to someone else before the group is killed.
void awaitEnd(pid_t pid, const ProcessSpec& spec, std::chrono::steady_clock::time_point start,
              ProcessEnd& end) {
  const long wallMillis = spec.limits.wallMillis;
  // Poll rather than block only when there is a limit to enforce.
  const int flags = WEXITED | WNOWAIT | (wallMillis > 0 ? WNOHANG : 0);
  auto pause = std::chrono::microseconds(500);
  for (;;) {
    siginfo_t info{};
    int polled = waitid(P_PID, static_cast<id_t>(pid), &info, flags);
    if (polled == 0 && info.si_pid == pid) return;
    if (polled < 0 && errno != EINTR) throw std::runtime_error("waitid failed");
    const auto elapsed = std::chrono::steady_clock::now() - start;
    if (wallMillis > 0 && !end.wallKilled && elapsed > std::chrono::milliseconds(wallMillis)) {
      kill(spec.ownGroup ? -pid : pid, SIGKILL);
      end.wallKilled = true;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(10000));
  }
}

}  // namespace

std::string ProcessEnd::describe() const {
  if (startErrno != 0) return std::string("cannot start: ") + std::strerror(startErrno);
  if (signal != 0) return "signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
  return "exit status " + std::to_string(exitStatus);
}

ProcessEnd runProcess(const ProcessSpec& spec) {
  ChildPlan plan = planChild(spec);
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0)
    throw std::runtime_error("cannot start " + spec.program + ": " + std::strerror(errno));

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid < 0) {
    const int error = errno;
    close(report[0]);
    close(report[1]);
    throw std::runtime_error("cannot start " + spec.program + ": " + std::strerror(error));
  }
  if (pid == 0) becomeProgram(plan, spec.limits, report[1]);
  // Also here, so that the group exists before we may kill it.
  if (spec.ownGroup) setpgid(pid, 0);
  close(report[1]);

  ProcessEnd end;
  int startError = 0;
  ssize_t got;
  while ((got = read(report[0], &startError, sizeof startError)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof startError)) end.startErrno = startError;

  awaitEnd(pid, spec, start, end);
  if (spec.ownGroup) kill(-pid, SIGKILL);  // whatever the program left running in its group
  int status = 0;
  struct rusage usage {};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) throw std::runtime_error("wait4 failed");
  }
  end.wallTime = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);

  if (WIFEXITED(status)) end.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  end.cpuMillis = millis(usage.ru_utime) + millis(usage.ru_stime);
  end.cpuTime = micros(usage.ru_utime) + micros(usage.ru_stime);
  end.peakKib = usage.ru_maxrss;
  return end;
}

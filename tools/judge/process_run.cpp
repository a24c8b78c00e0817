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
  return plan;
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
  setpgid(0, 0);
  if (!plan.workDir.empty() && chdir(plan.workDir.c_str()) != 0) fail();
  int in = open(plan.in.c_str(), O_RDONLY);
  int out = open(plan.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int err = open(plan.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0 || err < 0) fail();
  if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) fail();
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

}  // namespace

std::string ProcessEnd::describe() const {
  if (startErrno != 0) return std::string("cannot start: ") + std::strerror(startErrno);
  if (signal != 0) return "signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
  return "exit status " + std::to_string(exitStatus);
}

ProcessEnd runProcess(const ProcessSpec& spec) {
  ChildPlan plan = planChild(spec);
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) becomeProgram(plan, spec.limits, report[1]);
  setpgid(pid, 0);  // also here, so that the group exists before we may kill it
  close(report[1]);

  ProcessEnd end;
  int startError = 0;
  ssize_t got;
  while ((got = read(report[0], &startError, sizeof startError)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof startError)) end.startErrno = startError;

  // Poll rather than block, so that the wall-clock limit can be enforced. The
  // finished child stays unreaped until its group is killed, so that the group
  // number cannot have been handed to someone else.
  auto pause = std::chrono::microseconds(500);
  for (;;) {
    siginfo_t info{};
    int polled = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
    if (polled == 0 && info.si_pid == pid) break;
    if (polled < 0 && errno != EINTR) throw std::runtime_error("waitid failed");
    const auto elapsed = std::chrono::steady_clock::now() - start;
    if (spec.limits.wallMillis > 0 && !end.wallKilled &&
        elapsed > std::chrono::milliseconds(spec.limits.wallMillis)) {
      kill(-pid, SIGKILL);
      end.wallKilled = true;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(10000));
  }
  kill(-pid, SIGKILL);  // whatever the program left running in its group
  int status = 0;
  struct rusage usage {};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) throw std::runtime_error("wait4 failed");
  }

  if (WIFEXITED(status)) end.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  end.cpuMillis = millis(usage.ru_utime) + millis(usage.ru_stime);
  end.peakKib = usage.ru_maxrss;
  return end;
}

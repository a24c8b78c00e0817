#include "process_run.h"

#include "child_process.h"
#include "process_handle.h"
#include "sandbox.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The UTF-8 of the Windows-1252 characters of `bytes` (see Launcher).
std::string windowsArgument(const std::string& bytes) {
  static const char16_t kWindows1252From0x80[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::string utf8;
  for (unsigned char byte : bytes) {
    const char32_t c = byte >= 0x80 && byte < 0xA0 ? kWindows1252From0x80[byte - 0x80] : byte;
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      utf8 += static_cast<char>(0xE0 | (c >> 12));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

// Everything the child needs, prepared before fork: after fork in a threaded
// program only async-signal-safe calls are allowed.
struct ChildPlan {
  std::vector<std::string> argvStore;
  std::vector<char*> argv;
  std::string workDir, in, out, err;
  bool sharesOutput = false;
  bool ownGroup = true;
  std::vector<int> keptDescriptors;  // sorted
  int lastDescriptor = 0;            // the highest a descriptor can be
};

// The command line: the launcher, if any, then the program and its arguments.
// Both are made absolute, since the child changes folder before it starts them.
std::vector<std::string> commandLine(const ProcessSpec& spec) {
  std::vector<std::string> line;
  if (!spec.launcher.program.empty())
    line.push_back(std::filesystem::absolute(spec.launcher.program).string());
  line.push_back(std::filesystem::absolute(spec.program).string());
  for (const std::string& arg : spec.args)
    line.push_back(spec.launcher.windowsArguments ? windowsArgument(arg) : arg);
  return line;
}

ChildPlan planChild(const ProcessSpec& spec, const ChildOptions& options) {
  ChildPlan plan;
  plan.argvStore = commandLine(spec);
  for (auto& a : plan.argvStore) plan.argv.push_back(a.data());
  plan.argv.push_back(nullptr);
  plan.workDir = spec.workDir.string();
  plan.in = spec.stdinFile.empty() ? "/dev/null" : spec.stdinFile.string();
  plan.out = spec.stdoutFile.empty() ? "/dev/null" : spec.stdoutFile.string();
  plan.err = spec.stderrFile.empty() ? "/dev/null" : spec.stderrFile.string();
  plan.sharesOutput = spec.sharesOutput;
  plan.ownGroup = spec.ownGroup;
  plan.keptDescriptors = options.keptDescriptors;
  std::sort(plan.keptDescriptors.begin(), plan.keptDescriptors.end());
  plan.lastDescriptor = static_cast<int>(std::max(sysconf(_SC_OPEN_MAX), 1024L)) - 1;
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

void closeRange(int first, int last) {
  if (first > last) return;
#ifdef SYS_close_range
  if (syscall(SYS_close_range, static_cast<unsigned>(first), static_cast<unsigned>(last), 0) == 0)
    return;
#endif
  for (int fd = first; fd <= last; ++fd) close(fd);
}

// Closes every descriptor but the streams, `kept` (sorted) and `alsoKept`,
// so that nothing this process has open (another thread's files) leaks into
// the program. Those in `kept` stay open across exec.
void closeOtherDescriptors(const std::vector<int>& kept, int alsoKept, int lastDescriptor) {
  int next = 3;
  auto keep = [&](int fd) {
    closeRange(next, fd - 1);
    next = std::max(next, fd + 1);
  };
  for (int fd : kept) {
    if (alsoKept < fd && alsoKept >= next) keep(alsoKept);
    keep(fd);
    fcntl(fd, F_SETFD, 0);
  }
  if (alsoKept >= next) keep(alsoKept);
  closeRange(next, lastDescriptor);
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
  // This process may keep SIGINT and SIGTERM blocked for a thread of its own.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  closeOtherDescriptors(plan.keptDescriptors, reportFd, plan.lastDescriptor);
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
  if (limits.fileSizeBytes > 0) {
    rlim_t bytes = static_cast<rlim_t>(limits.fileSizeBytes);
    setLimit(RLIMIT_FSIZE, bytes, bytes);
  }
  execv(plan.argv[0], plan.argv.data());
  fail();
  _exit(127);
}

// Blocks until the child has ended, leaving it unreaped.
void awaitExit(pid_t pid) {
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0) {
    if (errno != EINTR) throw std::runtime_error("waitid failed");
  }
}

// Waits for the child's end until `deadline`; true when it has ended.
bool awaitExitUntil(pid_t pid, Clock::time_point deadline) {
  const int handle = openProcessHandle(pid);
  if (handle >= 0) {
    for (;;) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      struct pollfd ready = {handle, POLLIN, 0};
      const int polled = left.count() > 0 ? poll(&ready, 1, static_cast<int>(left.count())) : 0;
      if (polled > 0 || (polled == 0 && Clock::now() >= deadline)) {
        close(handle);
        return polled > 0;
      }
      if (polled < 0 && errno != EINTR) {
        close(handle);
        throw std::runtime_error("poll failed");
      }
    }
  }
  // Without such a descriptor: look now and then, more rarely as time goes by.
  auto pause = std::chrono::microseconds(500);
  for (;;) {
    siginfo_t info{};
    const int polled = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT | WNOHANG);
    if (polled == 0 && info.si_pid == pid) return true;
    if (polled < 0 && errno != EINTR) throw std::runtime_error("waitid failed");
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(10000));
  }
}

// Waits until the child has ended, killing it once it runs past the
// wall-clock limit. The child stays unreaped, so that its group number
// cannot have been handed to someone else before the group is killed.
void awaitEnd(pid_t pid, bool ownGroup, long wallMillis, Clock::time_point start, ProcessEnd& end) {
  if (wallMillis > 0 && !awaitExitUntil(pid, start + std::chrono::milliseconds(wallMillis))) {
    kill(ownGroup ? -pid : pid, SIGKILL);
    end.wallKilled = true;
  }
  awaitExit(pid);
}

}  // namespace

void recordUsage(const struct rusage& usage, ProcessEnd& end) {
  auto millis = [](const struct timeval& t) { return t.tv_sec * 1000L + t.tv_usec / 1000; };
  auto micros = [](const struct timeval& t) {
    return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
  };
  end.cpuMillis = millis(usage.ru_utime) + millis(usage.ru_stime);
  end.cpuTime = micros(usage.ru_utime) + micros(usage.ru_stime);
  end.peakKib = usage.ru_maxrss;
}

std::string ProcessEnd::describe() const {
  if (startErrno != 0) return std::string("cannot start: ") + std::strerror(startErrno);
  if (signal != 0) return "signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
  return "exit status " + std::to_string(exitStatus);
}

ProcessEnd runChild(const ProcessSpec& spec, const ChildOptions& options) {
  ChildPlan plan = planChild(spec, options);
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0)
    throw std::runtime_error("cannot start " + spec.program + ": " + std::strerror(errno));

  const auto start = Clock::now();
  live_runs::Run run = live_runs::Run::fork(plan.ownGroup, spec.onInterrupt);
  const pid_t pid = run.pid();
  if (pid < 0) {
    const int error = errno;
    close(report[0]);
    close(report[1]);
    throw std::runtime_error("cannot start " + spec.program + ": " + std::strerror(error));
  }
  if (pid == 0) becomeProgram(plan, spec.limits, report[1]);
  // Also here, so that the group exists before we may kill it.
  if (plan.ownGroup) setpgid(pid, 0);
  close(report[1]);
  if (options.started) options.started(pid);

  ProcessEnd end;
  int startError = 0;
  ssize_t got;
  while ((got = read(report[0], &startError, sizeof startError)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof startError)) end.startErrno = startError;

  awaitEnd(pid, plan.ownGroup, spec.limits.wallMillis, start, end);
  if (plan.ownGroup) kill(-pid, SIGKILL);  // whatever the program left running in its group
  run.ended();
  int status = 0;
  struct rusage usage {};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) throw std::runtime_error("wait4 failed");
  }
  end.wallTime = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
  if (WIFEXITED(status)) end.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  recordUsage(usage, end);
  return end;
}

ProcessEnd runProcess(const ProcessSpec& spec) {
  ProcessEnd end = spec.sandboxed ? Sandbox::system().run(spec) : runChild(spec, ChildOptions{});
  // A run an interrupt ended tells nothing: the tool is about to end.
  if (live_runs::interrupted()) live_runs::awaitTheEnd();
  return end;
}

#include "sandbox.h"

#include <errno.h>  // program_invocation_name, program_invocation_short_name
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "child_process.h"
#include "file_text.h"
#include "launch_report.h"
#include "live_runs.h"
#include "own_folder.h"
#include "process_handle.h"
#include "scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// The system folders a program may need to start: read-only, and where the
// root holds only a link into /usr (as on Debian), the same link.
const char* const kSystemFolders[] = {"/usr",   "/bin",   "/sbin",  "/lib",
                                      "/lib32", "/lib64", "/libx32"};
// Of /etc only what the dynamic loader reads: nothing of the host's
// configuration, and no secrets.
const char* const kLoaderFiles[] = {"/etc/ld.so.cache", "/etc/ld.so.conf"};

// A pipe whose ends close when it goes, unless closed before.
struct Pipe {
  int read = -1, write = -1;
  Pipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    read = ends[0];
    write = ends[1];
  }
  ~Pipe() {
    closeRead();
    closeWrite();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  void closeRead() { closeEnd(read); }
  void closeWrite() { closeEnd(write); }

 private:
  static void closeEnd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

void add(std::vector<std::string>& args, std::initializer_list<std::string> more) {
  args.insert(args.end(), more);
}

// What every sandbox is: its namespaces, the system read-only, its own /proc
// and a /dev of the usual devices, read-only too. Whatever the program left
// running ends with the first process inside (the launcher), which nothing
// inside can signal, and that one ends with bubblewrap.
std::vector<std::string> isolation() {
  std::vector<std::string> args = {"--unshare-all", "--die-with-parent", "--new-session",
                                   "--as-pid-1",    "--cap-drop",        "ALL"};
  for (const char* folder : kSystemFolders) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder, error);
    if (fs::is_symlink(status)) {
      add(args, {"--symlink", fs::read_symlink(folder, error).string(), folder});
    } else if (fs::is_directory(status)) {
      add(args, {"--ro-bind", folder, folder});
    }
  }
  for (const char* file : kLoaderFiles) add(args, {"--ro-bind-try", file, file});
  add(args, {"--proc", "/proc", "--dev", "/dev", "--remount-ro", "/dev"});
  return args;
}

std::string limitText(long value) {
  return std::to_string(value > 0 ? value : 0);
}

// bubblewrap's command line for `spec`, the program started by `launcher`,
// which reports to descriptor `reportFd` and bubblewrap to `infoFd`.
std::vector<std::string> bwrapArguments(const ProcessSpec& spec, const fs::path& program,
                                        const fs::path& box, const fs::path& launcher, int infoFd,
                                        int reportFd) {
  std::vector<std::string> args = isolation();
  const std::string programAt = fs::absolute(spec.program).lexically_normal().string();
  add(args,
      {"--ro-bind", launcher.string(), launcher.string(), "--ro-bind", program.string(), programAt,
       "--bind", box.string(), box.string(), "--chdir", box.string(), "--remount-ro", "/",
       "--info-fd", std::to_string(infoFd), "--", launcher.string(), std::to_string(reportFd)});
  const ProcessLimits& limits = spec.limits;
  // Whole seconds, rounded up: the exact limit is applied to the measured time.
  add(args, {limitText((limits.cpuMillis + 999) / 1000), limitText(limits.addressSpaceBytes),
             limitText(limits.fileSizeBytes), programAt});
  args.insert(args.end(), spec.args.begin(), spec.args.end());
  return args;
}

// Waits until `fd` can be read or `millis` have passed (0: no end).
bool awaitReadable(int fd, long millis) {
  struct pollfd ready = {fd, POLLIN, 0};
  int polled;
  while ((polled = poll(&ready, 1, millis > 0 ? static_cast<int>(millis) : -1)) < 0 &&
         errno == EINTR) {
  }
  return polled > 0;
}

// Reads until the end or `size` bytes; how many it got.
size_t readUpTo(int fd, void* data, size_t size) {
  char* bytes = static_cast<char*>(data);
  size_t got = 0;
  while (got < size) {
    const ssize_t n = read(fd, bytes + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return got;
}

// The process number, outside, of the first process inside, from what
// bubblewrap says on its info descriptor ({"child-pid": N, ...}); -1 if none.
pid_t firstInsideNumber(int infoFd, long waitMillis) {
  if (!awaitReadable(infoFd, waitMillis)) return -1;
  char text[4096];
  const size_t got = readUpTo(infoFd, text, sizeof text - 1);
  text[got] = '\0';
  const char* key = std::strstr(text, "\"child-pid\":");
  return key ? static_cast<pid_t>(std::atol(key + std::strlen("\"child-pid\":"))) : -1;
}

pid_t parentOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  try {
    text.assign(std::istreambuf_iterator<char>(stat), std::istreambuf_iterator<char>());
  } catch (const std::exception&) {
    return -1;  // it ended while being read (ESRCH), which the stream throws
  }
  const size_t nameEnd = text.rfind(')');  // the name may hold anything
  if (nameEnd == std::string::npos) return -1;
  std::istringstream rest(text.substr(nameEnd + 1));
  std::string state;
  pid_t parent = -1;
  rest >> state >> parent;
  return parent;
}

// A descriptor of process `pid` if it is alive and bubblewrap's (`outer`)
// child, so that it cannot be another that got the same number; else -1.
int handleOfChild(pid_t pid, pid_t outer) {
  if (pid <= 0) return -1;
  const int handle = openProcessHandle(pid);
  if (handle < 0) return -1;
  // Still alive after its parent was read: the parent read was its own.
  if (parentOf(pid) != outer || !signalByHandle(handle, 0)) {
    close(handle);
    return -1;
  }
  return handle;
}

// The first process inside, on the record of live runs from its start until
// it is gone, which is when the last process inside is gone.
class FirstInside {
 public:
  void watch(pid_t pid, pid_t outer) {
    handle_ = handleOfChild(pid, outer);
    if (handle_ >= 0) run_.emplace(live_runs::Run::watch(handle_));
  }
  // Ends it (if bubblewrap has not) and waits for it to be gone.
  ~FirstInside() {
    if (handle_ < 0) return;
    signalByHandle(handle_, SIGKILL);
    awaitReadable(handle_, 0);
    run_.reset();
    close(handle_);
  }

 private:
  int handle_ = -1;
  std::optional<live_runs::Run> run_;
};

void takeReport(const LaunchReport& report, ProcessEnd& end) {
  end.startErrno = report.startErrno;
  end.exitStatus = WIFEXITED(report.status) ? WEXITSTATUS(report.status) : -1;
  end.signal = WIFSIGNALED(report.status) ? WTERMSIG(report.status) : 0;
  recordUsage(report.usage, end);
}

ProcessEnd notStarted(int error) {
  ProcessEnd end;
  end.startErrno = error;
  end.exitStatus = 127;
  return end;
}

ProcessSpec inOwnGroup(ProcessSpec spec) {
  spec.ownGroup = true;
  return spec;
}

// The launcher beside this program, else the one of the build this program
// comes from (a test's helper lives in another folder).
fs::path launcherProgram() {
  const std::string name = "sandbox_launch";
  const fs::path beside = ownFolder(program_invocation_name) / name;
  if (access(beside.c_str(), X_OK) == 0) return beside;
  return fs::path(QUELMAR_BUILD_BIN_DIR) / name;
}

}  // namespace

Sandbox::Sandbox(fs::path bwrap, fs::path launcher)
    : bwrap_(std::move(bwrap)), launcher_(std::move(launcher)) {}

const Sandbox& Sandbox::system() {
  static const Sandbox sandbox("/usr/bin/bwrap", launcherProgram());
  return sandbox;
}

bool Sandbox::available() const {
  std::call_once(tried_, [this] {
    if (access(bwrap_.c_str(), X_OK) != 0) {
      whyNot_ = "no " + bwrap_.string() + "; tools/install-deps installs bubblewrap";
      return;
    }
    if (access(launcher_.c_str(), X_OK) != 0) {
      whyNot_ = "no " + launcher_.string();
      return;
    }
    // An empty sandbox that only starts the launcher, which then exits 0.
    const ScratchDir scratch("quelmar-sandbox-try");
    ProcessSpec probe;
    probe.program = bwrap_.string();
    probe.args = isolation();
    add(probe.args, {"--ro-bind", launcher_.string(), launcher_.string(), "--remount-ro", "/", "--",
                     launcher_.string()});
    probe.stderrFile = scratch / "stderr";
    probe.limits.wallMillis = 60000;
    const ProcessEnd end = runChild(probe, ChildOptions{});
    works_ = end.succeeded();
    if (!works_) {
      const std::string said = readFileText(probe.stderrFile);
      whyNot_ = bwrap_.string() + " ended with " + end.describe() +
                (said.empty() ? "" : ": " + said.substr(0, said.find('\n')));
    }
  });
  return works_;
}

void Sandbox::warnOnce() const {
  std::call_once(warned_, [this] {
    std::fprintf(stderr,
                 "%s: warning: no sandbox for the runs (%s); each run is ended with its process "
                 "group only, and sees the file system and the network\n",
                 program_invocation_short_name, whyNot_.c_str());
  });
}

ProcessEnd Sandbox::run(const ProcessSpec& spec) const {
  if (!spec.launcher.program.empty()) return runChild(inOwnGroup(spec), ChildOptions{});
  if (!available()) {
    warnOnce();
    return runChild(inOwnGroup(spec), ChildOptions{});
  }
  return runInside(spec);
}

ProcessEnd Sandbox::runInside(const ProcessSpec& spec) const {
  std::error_code error;
  const fs::path program = fs::canonical(spec.program, error);
  if (error || access(program.c_str(), X_OK) != 0) return notStarted(error ? error.value() : errno);
  const fs::path box =
      fs::canonical(spec.workDir.empty() ? fs::current_path() : spec.workDir, error);
  if (error) return notStarted(error.value());

  Pipe info, report;
  ProcessSpec outer = inOwnGroup(spec);
  outer.program = bwrap_.string();
  outer.args = bwrapArguments(spec, program, box, launcher_, info.write, report.write);
  outer.launcher = Launcher{};
  // The limits are the launcher's to set on the program; bubblewrap and the
  // launcher run free of them, but for the wall clock.
  outer.limits = ProcessLimits{};
  outer.limits.wallMillis = spec.limits.wallMillis;

  ProcessEnd end;
  {
    FirstInside firstInside;
    ChildOptions options;
    options.keptDescriptors = {info.write, report.write};
    options.started = [&](pid_t outerPid) {
      info.closeWrite();
      report.closeWrite();
      firstInside.watch(firstInsideNumber(info.read, spec.limits.wallMillis), outerPid);
    };
    end = runChild(outer, options);
  }  // every process inside is gone, and with them every copy of the report's pipe
  LaunchReport said;
  // None when the launcher was stopped at the wall clock, or bubblewrap failed
  // (and said why on the program's standard error): bubblewrap's end stands.
  if (readUpTo(report.read, &said, sizeof said) == sizeof said) takeReport(said, end);
  return end;
}

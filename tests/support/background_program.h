// A program that runs while a test acts on it (sends it a signal), and the
// processes that are still there afterwards.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// Started at once, its standard streams on /dev/null and the files given;
// killed and waited for when it goes, if the test has not waited for it.
class BackgroundProgram {
 public:
  BackgroundProgram(const std::string& program, const std::vector<std::string>& args,
                    const std::filesystem::path& out, const std::filesystem::path& err) {
    std::vector<std::string> line = {program};
    line.insert(line.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : line) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      if (!freopen("/dev/null", "r", stdin) || !freopen(out.c_str(), "w", stdout) ||
          !freopen(err.c_str(), "w", stderr))
        _exit(126);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  ~BackgroundProgram() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    wait();
  }
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;

  pid_t pid() const { return pid_; }
  // Its wait status, once it has ended.
  int wait() {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = 0;
    return status;
  }

 private:
  pid_t pid_ = 0;
};

// Whether `condition` came true, looked at every 10 ms for up to `most`:
// generous, so that only a fault, never a slow machine, makes it false.
inline bool comesTrue(const std::function<bool()>& condition,
                      std::chrono::seconds most = std::chrono::seconds(60)) {
  const auto end = std::chrono::steady_clock::now() + most;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Every process whose command line (its arguments, each ended by a NUL)
// begins with `start`; processes in the sandboxes this machine runs are
// among them.
inline std::vector<pid_t> processesWhoseCommandStartsWith(const std::string& start) {
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // A process may end while it is looked at: then it is not counted.
    const int fd = open((entry.path() / "cmdline").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    std::string command(start.size(), '\0');
    size_t got = 0;
    for (ssize_t n;
         got < command.size() && (n = read(fd, &command[got], command.size() - got)) > 0;)
      got += static_cast<size_t>(n);
    close(fd);
    if (got == start.size() && command == start)
      found.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return found;
}

}  // namespace testing_support

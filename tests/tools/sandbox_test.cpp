// The sandbox of a run: what a program inside can reach, what is left of it
// once it ends, and the warning where no sandbox starts.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "background_program.h"
#include "process_run.h"
#include "run_program.h"
#include "sandbox.h"

namespace {

using namespace testing_support;

// A listening socket on the loopback of this machine's network.
class Listener {
 public:
  Listener() : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(fd_, 16) != 0 || getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      throw std::runtime_error("cannot listen on the loopback");
    port_ = ntohs(address.sin_port);
  }
  ~Listener() { close(fd_); }
  int port() const { return port_; }

 private:
  int fd_;
  int port_ = 0;
};

ProcessSpec shellIn(const fs::path& box, const std::string& script, bool sandboxed) {
  ProcessSpec spec;
  spec.program = "/bin/sh";
  spec.args = {"-c", script};
  spec.workDir = box;
  spec.stdoutFile = box.parent_path() / "out.txt";
  spec.sandboxed = sandboxed;
  return spec;
}

class SandboxedRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Sandbox::system().available()) GTEST_SKIP() << "no sandbox starts on this machine";
    fs::create_directories(box_);
  }
  // What the script wrote on standard output.
  std::string run(const std::string& script, bool sandboxed = true) {
    const ProcessSpec spec = shellIn(box_, script, sandboxed);
    const ProcessEnd end = runProcess(spec);
    EXPECT_TRUE(end.succeeded()) << script << ": " << end.describe();
    return readFile(spec.stdoutFile);
  }

  TempDir dir_;
  const fs::path box_ = dir_ / "box";
};

// Each action reaches what it aims at from a plain run; from the sandbox it
// gets nothing. `outside`: whether to try it from a plain run too.
TEST_F(SandboxedRun, ReachesNothingButItsFolderAndTheSystem) {
  const std::string secret = (dir_ / "secret").string();
  writeFile(secret, "the jury's answer\n");
  const int openSecret = open(secret.c_str(), O_RDONLY);
  ASSERT_GE(openSecret, 0);
  const std::string self = std::to_string(getpid());
  const Listener listener;
  const struct {
    const char* what;
    std::string action;
    bool outside;
  } cases[] = {
      {"a file beside its folder", "cat ../secret", true},
      {"a file by its full path", "cat " + secret, true},
      {"the files of the process that started it, by /proc", "cat /proc/" + self + "/root" + secret,
       true},
      {"a file that process has open", "cat /proc/" + self + "/fd/" + std::to_string(openSecret),
       true},
      {"that process itself", "kill -0 " + self, true},
      {"the descriptors of its parent", "readlink /proc/$PPID/fd/2", true},
      {"a folder beside its own, written", "echo x > ../written", true},
      {"the system, written", "mkdir /usr/lib/quelmar-sandbox-" + dir_.path().filename().string(),
       false},
      {"its /dev, written", "echo x > /dev/quelmar", false},
      {"the network",
       "bash -c 'exec 3<>/dev/tcp/127.0.0.1/" + std::to_string(listener.port()) + "'", true},
  };
  for (const auto& c : cases) {
    const std::string script = "(" + c.action + ") >/dev/null 2>&1 && echo reached || echo held";
    if (c.outside) {
      EXPECT_EQ(run(script, false), "reached\n") << c.what << " from a plain run";
    }
    EXPECT_EQ(run(script), "held\n") << c.what;
  }
  close(openSecret);
  // What it may do: read the system, and write in its folder.
  EXPECT_EQ(run("ls /usr/bin/env && echo made > made.txt && cat made.txt"), "/usr/bin/env\nmade\n");
  EXPECT_EQ(readFile(box_ / "made.txt"), "made\n");
}

// Whatever it started, in a session or a group of its own, goes with it: the
// run's end is its main process's.
TEST_F(SandboxedRun, LeavesNoProcessOfItsOwnBehind) {
  const std::string sleeper = "sleep 600; : " + dir_.path().string();
  EXPECT_EQ(run("setsid sh -c '" + sleeper + "' & (sh -c '" + sleeper + "' &); echo started"),
            "started\n");
  EXPECT_EQ(processesWhoseCommandStartsWith(std::string("sh\0-c\0", 6) + sleeper),
            std::vector<pid_t>{});
}

// Where bubblewrap is missing or cannot start, each run goes on in a group of
// its own, after one warning that says why.
TEST(Sandbox, WarnsOnceAndRunsInAGroupWhereNoneStarts) {
  const struct {
    std::string bwrap, why;
  } cases[] = {
      {"/nonexistent/bwrap", "no /nonexistent/bwrap; tools/install-deps installs bubblewrap"},
      {"/bin/false", "/bin/false ended with exit status 1"},
  };
  for (const auto& c : cases) {
    const RunResult run = runProgram(testProgramPath("tools_common_probe"),
                                     {"unsandboxed", c.bwrap, programPath("sandbox_launch")});
    EXPECT_TRUE(run.exitedWith(0)) << run.err;
    EXPECT_EQ(run.out,
              "own group\nended with exit status 0\nown group\nended with exit status 0\n");
    EXPECT_EQ(run.err, "tools_common_probe: warning: no sandbox for the runs (" + c.why +
                           "); each run is ended with its process group only, and sees the file "
                           "system and the network\n");
  }
}

}  // namespace

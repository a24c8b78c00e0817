// The pieces both tools share: starting a program and waiting for it, jobs
// on a few threads, and the progress line.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "parallel.h"
#include "process_run.h"
#include "run_program.h"

namespace {

using namespace testing_support;
using namespace std::chrono_literals;

ProcessSpec shell(const std::string& script) {
  ProcessSpec spec;
  spec.program = "/bin/sh";
  spec.args = {"-c", script};
  return spec;
}

TEST(ProcessRun, TellsHowTheProgramEnded) {
  TempDir dir;
  ProcessSpec missing;
  missing.program = (dir / "no-such-program").string();
  ProcessSpec elsewhere = shell("exit 0");
  // A missing work folder gives the same errno as a missing program, so both cases expect the same
  // description.
  elsewhere.workDir = dir / "no-such-folder";
  const struct {
    const char* what;
    ProcessSpec spec;
    // A program ended by a signal has exit status -1. One that could not start has 127 and a
    // nonzero startErrno, which tells it from a program that itself exits with 127.
    int exitStatus, signal, startErrno;
    std::string description;
  } cases[] = {
      {"exit 0", shell("exit 0"), 0, 0, 0, "exit status 0"},
      {"exit 3", shell("exit 3"), 3, 0, 0, "exit status 3"},
      {"abort", shell("kill -ABRT $$"), -1, SIGABRT, 0, "signal 6 (Aborted)"},
      {"missing program", missing, 127, 0, ENOENT, "cannot start: No such file or directory"},
      {"missing folder", elsewhere, 127, 0, ENOENT, "cannot start: No such file or directory"},
  };
  // The same from inside a sandbox, where one starts.
  for (const bool sandboxed : {false, true}) {
    for (const auto& c : cases) {
      ProcessSpec spec = c.spec;
      spec.sandboxed = sandboxed;
      const ProcessEnd end = runProcess(spec);
      const std::string what = std::string(c.what) + (sandboxed ? ", sandboxed" : "");
      EXPECT_EQ(end.exitStatus, c.exitStatus) << what;
      EXPECT_EQ(end.signal, c.signal) << what;
      EXPECT_EQ(end.startErrno, c.startErrno) << what;
      // Only the "exit 0" case has that description, so every other ending must count as a
      // failure.
      EXPECT_EQ(end.succeeded(), c.description == "exit status 0") << what;
      EXPECT_EQ(end.describe(), c.description) << what;
    }
  }
}

TEST(ProcessRun, BindsTheStreamsToFilesInTheWorkFolder) {
  for (const bool sandboxed : {false, true}) {
    TempDir dir;
    writeFile(dir / "in.txt", "line one\nline two\n");
    // The script uses all three streams, and the relative name where.txt shows which folder it
    // runs in.
    ProcessSpec spec = shell("cat; echo said >&2; pwd > where.txt");
    spec.workDir = dir.path();
    spec.stdinFile = dir / "in.txt";
    spec.stdoutFile = dir / "out.txt";
    spec.stderrFile = dir / "err.txt";
    spec.sandboxed = sandboxed;
    // These 36 bytes are more than the 18 the program writes, so an output file that is not
    // emptied first would keep a tail of the old text.
    writeFile(dir / "out.txt", "longer text than the program writes\n");
    ASSERT_TRUE(runProcess(spec).succeeded()) << "sandboxed " << sandboxed;
    EXPECT_EQ(readFile(dir / "out.txt"), "line one\nline two\n") << "sandboxed " << sandboxed;
    EXPECT_EQ(readFile(dir / "err.txt"), "said\n") << "sandboxed " << sandboxed;
    // The canonical path is compared because the temporary folder may be reached through a
    // symbolic link.
    EXPECT_EQ(readFile(dir / "where.txt"), fs::canonical(dir.path()).string() + "\n")
        << "sandboxed " << sandboxed;
  }
}

// A program under limits is put in a group of its own; one that is not stays
// in this process's group, where Ctrl-C on a terminal reaches it too.
TEST(ProcessRun, PutsTheProgramInAGroupOfItsOwnOnlyWhenAsked) {
  TempDir dir;
  for (const bool ownGroup : {true, false}) {
    // Field 5 of /proc/PID/stat is the process group. Inside $(...) the shell's $$ is still the
    // shell's own id, so both numbers speak of the same process.
    ProcessSpec spec = shell("echo $$ $(cut -d' ' -f5 /proc/$$/stat)");
    spec.stdoutFile = dir / "ids.txt";
    spec.ownGroup = ownGroup;
    ASSERT_TRUE(runProcess(spec).succeeded());
    long pid = 0, group = 0;
    std::istringstream(readFile(dir / "ids.txt")) >> pid >> group;
    // The leader of a group has the group's id as its own. Without a new group the shell inherits
    // the group of this test.
    EXPECT_EQ(group, ownGroup ? pid : static_cast<long>(getpgrp())) << "ownGroup " << ownGroup;
  }
}

TEST(ProcessRun, StopsAProgramAtTheWallClockLimitAndMeasuresItsTime) {
  const struct {
    const char* what;
    bool ownGroup, sandboxed;
  } cases[] = {{"own group", true, false}, {"shared group", false, false}, {"sandbox", true, true}};
  for (const auto& c : cases) {
    // With exec, sleep takes the shell's place, so there is one process to kill. As a child of the
    // shell it could outlive a kill in the shared group, where the whole group cannot be killed
    // without ending this test.
    ProcessSpec spec = shell("exec sleep 10");
    spec.ownGroup = c.ownGroup;
    spec.sandboxed = c.sandboxed;
    spec.limits.wallMillis = 200;
    const ProcessEnd end = runProcess(spec);
    EXPECT_TRUE(end.wallKilled) << c.what;
    EXPECT_EQ(end.signal, SIGKILL) << c.what;
    EXPECT_GE(end.wallTime, 200ms) << c.what;
    // A sleeping program uses almost no CPU time, so a value below the wall-clock limit shows that
    // the two times are measured apart.
    EXPECT_LT(end.cpuTime, 200ms) << c.what;
  }
  // With no limit set, a program that runs longer than the 200 ms above must end by itself.
  const ProcessEnd unlimited = runProcess(shell("sleep 0.3"));
  EXPECT_TRUE(unlimited.succeeded());
  EXPECT_FALSE(unlimited.wallKilled);
  EXPECT_GE(unlimited.wallTime, 300ms);
}

// A launcher starts the program with its arguments; for Wine each byte
// 0x80-0xFF goes as the UTF-8 of its Windows-1252 character.
TEST(ProcessRun, StartsTheProgramThroughItsLauncher) {
  TempDir dir;
  // With windowsArguments, 0x80 becomes the euro sign U+20AC (e2 82 ac) and 0x9f becomes U+0178
  // (c5 b8). 0x81 has no character in Windows-1252 and goes as U+0081 (c2 81), while 0xc0 and 0xff
  // keep their numbers as code points.
  const struct {
    bool windowsArguments;
    std::string sent, received;
  } cases[] = {
      {false, "a\x80\xff", "a\x80\xff"},
      {true, "a\x80\x81\x9f\xc0\xff", "a\xe2\x82\xac\xc2\x81\xc5\xb8\xc3\x80\xc3\xbf"},
  };
  for (const auto& c : cases) {
    ProcessSpec spec;
    // env runs the program named by its first argument, so what printf writes is what came through
    // the launcher.
    spec.launcher = {"/usr/bin/env", c.windowsArguments};
    spec.program = "/usr/bin/printf";
    spec.args = {"%s", c.sent};
    spec.stdoutFile = dir / "out.txt";
    ASSERT_TRUE(runProcess(spec).succeeded());
    EXPECT_EQ(readFile(dir / "out.txt"), c.received) << "windowsArguments " << c.windowsArguments;
  }
}

TEST(ProcessRun, SharesThisProcesssOutputWhenAsked) {
  // The sharing happens in a probe process, whose streams runProgram can capture. The probe exits
  // with 0 however its program ended and prints that ending after the program's own output.
  const RunResult run = runProgram(testProgramPath("tools_common_probe"),
                                   {"shared", "/bin/sh", "-c", "echo out; echo err >&2; exit 4"});
  EXPECT_TRUE(run.exitedWith(0)) << run.err;
  EXPECT_EQ(run.out, "out\nended with exit status 4\n");
  EXPECT_EQ(run.err, "err\n");
}

// An interrupt that comes during a step that must not be cut waits for its
// end, then ends the program by the signal.
TEST(LiveRuns, AnInterruptWaitsForAStepThatMustNotBeCut) {
  TempDir dir;
  const RunResult run =
      runProgram(testProgramPath("tools_common_probe"), {"uninterrupted", (dir / "step").string()});
  // The probe must die by SIGINT itself, not exit with a status of its own, so that its caller
  // sees an interrupt.
  EXPECT_EQ(run.signal, SIGINT) << run.err;
  EXPECT_EQ(run.err,
            "tools_common_probe: interrupted: every run ended and its scratch folders "
            "removed\n");
  // The probe writes this file only after it has seen the interrupt, so the text proves that the
  // step went on to its end.
  EXPECT_EQ(readFile(dir / "step"), "finished\n");
}

TEST(Parallel, RunsEveryJobOnceWithAtMostTheGivenThreadsAtOnce) {
  // No jobs at all must simply return, a single job can use only one thread, and 0 threads count
  // as one.
  const struct {
    size_t count;
    unsigned jobs, mostAtOnce;
  } cases[] = {{0, 4, 4}, {1, 4, 1}, {200, 4, 4}, {50, 0, 1}};
  for (const auto& c : cases) {
    std::vector<std::atomic<int>> runs(c.count);
    std::atomic<unsigned> running{0}, most{0};
    runInParallel(c.count, c.jobs, [&](size_t i) {
      const unsigned now = ++running;
      // Raises `most` to `now` unless another thread has already set it as high. A failed exchange
      // loads the current value into `seen`, so the condition is tested afresh on each turn.
      for (unsigned seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
      }
      // The pause lets jobs overlap. Without it they could end too fast for a breach of the limit
      // to show.
      std::this_thread::sleep_for(100us);
      ++runs[i];
      --running;
    });
    for (size_t i = 0; i < c.count; ++i) EXPECT_EQ(runs[i], 1) << "job " << i << " of " << c.count;
    // Only the upper bound is checked, since a loaded machine may run fewer jobs at once.
    EXPECT_LE(most, c.mostAtOnce) << c.count << " jobs on " << c.jobs;
  }
}

TEST(Parallel, RethrowsTheFirstErrorAndStartsNoJobAfterIt) {
  std::vector<size_t> started;
  std::mutex mutex;
  try {
    // One thread makes the order certain: 0, 1, 2. Each job is noted before it may throw, and job
    // 3 would throw as well, so a job started after the error would show in the list.
    runInParallel(10, 1, [&](size_t i) {
      std::lock_guard<std::mutex> lock(mutex);
      started.push_back(i);
      if (i >= 2) throw std::runtime_error("job " + std::to_string(i));
    });
    ADD_FAILURE() << "no error came back";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "job 2");
  }
  EXPECT_EQ(started, (std::vector<size_t>{0, 1, 2}));
}

TEST(ProgressLine, RewritesOneLineOnATerminalAndPrintsOnlyLinesThatStayElsewhere) {
  // On a terminal each text is preceded by a return to the line's start and an erase, and only
  // keep or close ends the line. Elsewhere "working..." and the count marked Skip leave no trace.
  // The calls to close that find nothing open add no line break in either case.
  const struct {
    const char* where;
    std::string out;
  } cases[] = {
      {"terminal",
       "\r\33[Kworking...\r\33[K[1/2] one\r\33[K[2/2] two\r\33[Kdone\n\r\33[K[1/1] three\n"},
      {"plain", "[1/2] one\ndone\n[1/1] three\n"},
  };
  for (const auto& c : cases) {
    const RunResult run = runProgram(testProgramPath("tools_common_probe"), {"progress", c.where});
    EXPECT_TRUE(run.exitedWith(0)) << run.err;
    EXPECT_EQ(run.out, c.out) << c.where;
  }
}

}  // namespace

// The invoker: one stand-in solution run as a judge runs it, on tests whose
// second line tells the stand-in how to behave, and the output limit of a
// problem directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "invoker.h"
#include "problem_directory.h"
#include "run_program.h"

namespace {

using testing_support::TempDir;
using testing_support::testProgramPath;
using testing_support::writeFile;

struct InvokerCase {
  const char* mode;
  Verdict verdict;
  std::string detailStart;
  long wallMillis;  // 0: the judge's default
};

// A wall-clock limit that a busy run on the most loaded machine reaches long
// after its CPU-time limit, so that it is the CPU time that stops it.
constexpr long kAmpleWallMillis = 120000;

JudgeLimits standInLimits(long wallMillis = 0) {
  JudgeLimits limits;
  limits.timeMillis = 300;
  limits.memoryBytes = 64L << 20;
  limits.wallMillis = wallMillis;
  limits.outputBytes = 64L << 10;
  return limits;
}

RunOutcome runStandIn(const TempDir& dir, const std::string& mode, const JudgeLimits& limits) {
  const std::string test = "2\n" + mode + "\n";
  writeFile(dir / (mode + ".dat"), test);
  writeFile(dir / (mode + ".ans"), test);  // the answer of "ok" is the test itself
  return invokeSolution(testProgramPath("judge_standin_solution"), dir / (mode + ".dat"),
                        dir / (mode + ".ans"), limits, dir / ("run-" + mode));
}

TEST(JudgeInvoker, JudgesEachWayARunCanEnd) {
  const InvokerCase cases[] = {
      {"ok", Verdict::Ok, "", 0},
      {"wrong", Verdict::WrongAnswer, "line 3 differs", 0},
      {"silent", Verdict::WrongAnswer, "no quelmar.out", 0},
      {"crash", Verdict::RuntimeError, "signal 11 (", 0},
      {"exit3", Verdict::RuntimeError, "exit status 3", 0},
      {"spin", Verdict::TimeLimit, "past the CPU-time limit", kAmpleWallMillis},
      {"sleep", Verdict::TimeLimit, "past the wall-clock limit", 700},
      {"hog", Verdict::MemoryLimit, "signal 6 (", 0},
      {"flood", Verdict::OutputLimit, "past the output limit of 65536 bytes", 0},
      {"huge", Verdict::OutputLimit, "past the output limit of 65536 bytes", 0},
      {"shout", Verdict::OutputLimit, "past the output limit of 65536 bytes", 0},
      {"fifo", Verdict::WrongAnswer, "quelmar.out is not a regular file", 0},
      {"zero", Verdict::WrongAnswer, "quelmar.out is not a regular file", 0},
      {"folder", Verdict::WrongAnswer, "quelmar.out is not a regular file", 0},
      // Inside the sandbox no device can be made: then there is no output.
      {"device", Verdict::WrongAnswer, "", 0},
      // Of standard error only the end is read: its first words are not told.
      {"talk", Verdict::RuntimeError, "exit status 3, standard error: chatter.", 0},
  };
  TempDir dir;
  std::map<std::string, RunOutcome> outcomes;
  for (const auto& c : cases) {
    const RunOutcome o = outcomes[c.mode] = runStandIn(dir, c.mode, standInLimits(c.wallMillis));
    EXPECT_EQ(verdictName(o.verdict), std::string(verdictName(c.verdict)))
        << c.mode << ": " << o.detail;
    EXPECT_EQ(o.detail.substr(0, c.detailStart.size()), c.detailStart)
        << c.mode << ": " << o.detail;
    EXPECT_FALSE(std::filesystem::exists(dir / ("run-" + std::string(c.mode)) / "box")) << c.mode;
    EXPECT_FALSE(std::filesystem::exists(dir / ("run-" + std::string(c.mode)) / "probe")) << c.mode;
  }
  // What each run used: CPU time past the limit for the busy loop, little for
  // the sleeper stopped by the clock, and much of its 64 MiB for the hog.
  EXPECT_GT(outcomes["spin"].cpuMillis, 300);
  EXPECT_LT(outcomes["sleep"].cpuMillis, 300);
  EXPECT_GT(outcomes["hog"].peakKib, 32L << 10);
  EXPECT_GT(outcomes["ok"].peakKib, 0);
  // Only the runs the judge stopped are marked so.
  for (const auto& [mode, outcome] : outcomes)
    EXPECT_EQ(outcome.stopped, mode == "spin" || mode == "sleep") << mode;
}

// With a kill cap above the time limit, a run past the limit goes on up to
// the cap: its verdict is TL, and its CPU time is what it needed, unless the
// cap stopped it too.
TEST(JudgeInvoker, LetsARunGoOnUpToTheKillCap) {
  TempDir dir;
  JudgeLimits limits = standInLimits();
  limits.timeMillis = 100;
  limits.killCapMillis = 1000;
  limits.wallMillis = kAmpleWallMillis;
  const RunOutcome burn = runStandIn(dir, "burn", limits);
  EXPECT_EQ(verdictName(burn.verdict), std::string("TL")) << burn.detail;
  EXPECT_EQ(burn.detail, "past the CPU-time limit");
  EXPECT_FALSE(burn.stopped);
  EXPECT_GT(burn.cpuMillis, 250);  // it needed 300 ms
  EXPECT_LT(burn.cpuMillis, 1000);

  const RunOutcome spin = runStandIn(dir, "spin", limits);
  EXPECT_EQ(verdictName(spin.verdict), std::string("TL")) << spin.detail;
  EXPECT_TRUE(spin.stopped);
  EXPECT_GT(spin.cpuMillis, 500);  // stopped at the cap, not at the limit
}

// The output limit is problem.cfg's max_file_size, as ejudge's; without it,
// 16 times the largest answer file, and at least 1 MiB.
TEST(JudgeProblemDirectory, TakesTheOutputLimitFromTheConfigOrTheLargestAnswer) {
  const struct {
    std::string setting;
    long largestAnswer, outputBytes;
  } cases[] = {
      {"max_file_size = 2M\n", 100000, 2L << 20},
      {"", 100000, 1600000},
      {"", 1000, 1L << 20},
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::filesystem::create_directories(dir / "tests");
    writeFile(dir / "problem.cfg", "[problem]\ntime_limit_millis = 300\n" + c.setting);
    writeFile(dir / "tests" / "001.dat", "1\n");
    writeFile(dir / "tests" / "001.ans", "OK\n");
    writeFile(dir / "tests" / "002.dat", "1\n");
    writeFile(dir / "tests" / "002.ans", std::string(c.largestAnswer, 'x'));
    EXPECT_EQ(loadProblemDirectory(dir.path()).limits.outputBytes, c.outputBytes)
        << c.setting << c.largestAnswer;
  }
}

}  // namespace

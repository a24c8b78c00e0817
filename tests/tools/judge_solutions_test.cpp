// judge_solutions on a tiny problem directory: stand-in solutions that pass,
// answer wrongly, crash, spin and hog memory, and a stand-in valuer that
// keeps what it is fed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "background_program.h"
#include "run_program.h"
#include "sandbox.h"
#include "standins/thread_limit.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// Test k's second line is what the stand-in does on it; its first is n.
const char* const kModes[] = {"ok", "wrong", "crash", "spin", "hog"};
const char* const kSizes[] = {"1", "10", "100", "1000", "10000"};

// The plan states the groups; only they are read from it.
const char kPlan[] =
    "tests 5\n"
    "group one 1-1 all-or-nothing 0\n"
    "group mixed 2-5 per-test 5\n"
    "file 1 001.dat\n";

const char kExpectations[] =
    "alpha one permit OK\n"
    "alpha mixed permit WA,TL,ML,RE require WA,TL,ML,RE\n"
    "alpha score 1\n"
    "beta one permit OK\n"
    "beta mixed permit OK,TL,ML,RE require OK\n"
    "beta score 5\n";

// The text with every run of blanks made one blank and every time ("12 ms")
// made "_ ms", so that tables can be compared whatever the machine's speed.
std::string withoutTimes(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    size_t digits = i;
    while (digits < text.size() && isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    if (digits > i && text.compare(digits, 3, " ms") == 0 && (i == 0 || !isdigit(text[i - 1]))) {
      out += "_";
      i = digits;
    } else if (text[i] == ' ' && !out.empty() && out.back() == ' ') {
      ++i;
    } else {
      out += text[i++];
    }
  }
  return out;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class JudgeSolutions : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "problem" / "tests");
    writeFile(dir_ / "problem" / "problem.cfg",
              "[problem]\ntime_limit_millis = 300\nmax_vm_size = 64M\n");
    for (int k = 0; k < 5; ++k) {
      const std::string test = std::string(kSizes[k]) + "\n" + kModes[k] + "\n";
      const std::string name = "00" + std::to_string(k + 1);
      writeFile(dir_ / "problem" / "tests" / (name + ".dat"), test);
      writeFile(dir_ / "problem" / "tests" / (name + ".ans"), test);
    }
    fs::create_directories(dir_ / "bin");
    for (const char* solution : {"alpha", "beta"})
      fs::create_symlink(testProgramPath("judge_standin_solution"), dir_ / "bin" / solution);
    writeFile(dir_ / "expectations.txt", kExpectations);
    writeFile(dir_ / "tests.plan", kPlan);
    setenv("QUELMAR_VALUER_RECORD", (dir_ / "valuer-input.txt").c_str(), 1);
  }
  void TearDown() override { unsetenv("QUELMAR_VALUER_RECORD"); }

  std::vector<std::string> arguments(const std::vector<std::string>& extra) const {
    std::vector<std::string> args = {"--problem",      (dir_ / "problem").string(),
                                     "--bin",          (dir_ / "bin").string(),
                                     "--valuer",       testProgramPath("judge_standin_valuer"),
                                     "--expectations", (dir_ / "expectations.txt").string(),
                                     "--plan",         (dir_ / "tests.plan").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  RunResult judge(std::vector<std::string> extra = {}, const RunOptions& options = {}) {
    return runProgram(programPath("judge_solutions"), arguments(extra), options);
  }

  TempDir dir_;
};

TEST_F(JudgeSolutions, FeedsTheValuerEjudgeResultLinesAndReportsTheTable) {
  const RunResult r = judge({"--solutions", "alpha", "--jobs", "3"});
  EXPECT_TRUE(r.exitedWith(0)) << r.out << r.err;
  // The limits come from problem.cfg.
  EXPECT_EQ(
      r.out.rfind("Judging 1 solutions on 5 tests: 300 ms CPU time, 64 MiB, 3 runs at once\n", 0),
      0u)
      << r.out;

  // The count, then "status score time": 0 passed, 5 wrong answer, 2 run-time
  // error, 3 time limit, 12 memory limit; the time in CPU milliseconds.
  std::istringstream fed(readFile(dir_ / "valuer-input.txt"));
  std::string line;
  ASSERT_TRUE(std::getline(fed, line));
  EXPECT_EQ(line, "5");
  const char* const statusAndScore[] = {"0 1", "5 0", "2 0", "3 0", "12 0"};
  for (const char* expected : statusAndScore) {
    ASSERT_TRUE(std::getline(fed, line)) << expected;
    std::istringstream fields(line);
    int status = -1, score = -1;
    long millis = -1;
    std::string rest;
    EXPECT_TRUE(fields >> status >> score >> millis && !(fields >> rest)) << line;
    EXPECT_EQ(std::to_string(status) + " " + std::to_string(score), expected) << line;
    if (status == 3) {
      EXPECT_GT(millis, 300) << line;  // the busy loop's CPU time
    }
  }
  EXPECT_FALSE(std::getline(fed, line)) << line;

  // One row per solution: each group's verdicts and slowest time, the score
  // the valuer printed, and whether the expectations held.
  const std::string out = withoutTimes(r.out);
  EXPECT_TRUE(contains(out,
                       "\nsolution one (1) mixed (2-5) score expectations\n"
                       "alpha OK _ ms 1 WA, 1 TL, 1 ML, 1 RE _ ms 1 held\n"))
      << r.out;
  EXPECT_TRUE(contains(out, "Every solution did what it is expected to.")) << r.out;
  // Not a terminal: a plain line per finished run, never a carriage return.
  EXPECT_TRUE(contains(out, "/5] alpha test 4: TL _ ms\n")) << r.out;
  EXPECT_FALSE(contains(r.out, "\r"));

  const std::string md = withoutTimes(readFile(dir_ / "problem" / "report.md"));
  EXPECT_TRUE(contains(md, "\n| alpha | OK _ ms | 1 WA, 1 TL, 1 ML, 1 RE _ ms | 1 | held |\n"))
      << md;
  EXPECT_TRUE(contains(md, "![CPU time per test against n](report.svg)")) << md;
  const std::string svg = withoutTimes(readFile(dir_ / "problem" / "report.svg"));
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  EXPECT_TRUE(contains(svg, ">time limit _ ms</text>"));
  EXPECT_TRUE(contains(readFile(dir_ / "problem" / "report.svg"), ">time limit 300 ms</text>"));
  EXPECT_TRUE(contains(svg, "<title>alpha, test 4: TL _ ms</title>"));
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");

  // The page holds the same tables and the chart itself; a directory without
  // a proof record has no sections of it.
  const std::string html = readFile(dir_ / "problem" / "report.html");
  EXPECT_EQ(html.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_TRUE(contains(withoutTimes(html),
                       "<tr><td>alpha</td><td>OK _ ms</td><td>1 WA, 1 TL, 1 "
                       "ML, 1 RE _ ms</td><td>1</td><td>held</td></tr>"))
      << html;
  EXPECT_TRUE(contains(html, "<section id=\"time-chart\">\n<h2>CPU time per test against n</h2>\n" +
                                 readFile(dir_ / "problem" / "report.svg") + "</section>"));
  EXPECT_FALSE(contains(html, "<section id=\"validator\">"));
}

TEST_F(JudgeSolutions, FailsWhenAnExpectationDoesNotHold) {
  const RunResult r = judge();
  EXPECT_TRUE(r.exitedWith(1)) << r.out << r.err;
  const std::string out = withoutTimes(r.out);
  EXPECT_TRUE(contains(out, "\nalpha OK _ ms 1 WA, 1 TL, 1 ML, 1 RE _ ms 1 held\n")) << r.out;
  EXPECT_TRUE(contains(out, "\nbeta OK _ ms 1 WA, 1 TL, 1 ML, 1 RE _ ms 1 BROKEN\n")) << r.out;
  EXPECT_NE(r.out.find("\nExpectations that did not hold:\n"
                       "  beta: mixed (2-5): test 2 WA (line 3 differs); permitted OK,TL,ML,RE\n"
                       "  beta: mixed (2-5): no test got OK, which is required\n"
                       "  beta: score 1, expected 5\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Some solutions did not do what they are expected to"), std::string::npos);
  EXPECT_NE(readFile(dir_ / "problem" / "report.md")
                .find("- beta: mixed (2-5): no test got OK, which is required\n"),
            std::string::npos);
}

TEST_F(JudgeSolutions, ReportsTimeMarginsAndAMeasuringPassWritesTheSuggestedLimit) {
  // alpha must finish test 1 and run out of time in the mixed group, where
  // the spinning stand-in goes on to the cap; beta must finish the spin.
  const RunResult judged = judge({"--solutions", "alpha"});
  EXPECT_TRUE(judged.exitedWith(0)) << judged.out << judged.err;
  EXPECT_TRUE(contains(judged.out,
                       "\nTime margins against the limit of 300 ms (CPU time; runs "
                       "measured up to 900 ms):\n"))
      << judged.out;
  // alpha's row: test 1 the slowest it must finish, test 4 stopped at the cap.
  const size_t row = judged.out.find("\nalpha ", judged.out.find("\nTime margins"));
  ASSERT_NE(row, std::string::npos) << judged.out;
  const std::string alpha = judged.out.substr(row + 1, judged.out.find('\n', row + 1) - row - 1);
  EXPECT_TRUE(contains(alpha, " ms, test 1 (")) << alpha;
  EXPECT_TRUE(contains(alpha, " ms, test 4 (>= ")) << alpha;
  EXPECT_EQ(alpha.substr(alpha.size() - 2), " -") << alpha;
  // Twice alpha's test 1 rounded up to whole hundreds of ms.
  EXPECT_TRUE(contains(judged.out, "00 ms (twice alpha's ")) << judged.out;
  EXPECT_TRUE(contains(readFile(dir_ / "problem" / "report.md"),
                       "\n## Time margins against the limit of 300 ms"));
  EXPECT_TRUE(
      contains(readFile(dir_ / "problem" / "report.html"), "<section id=\"time-margins\">"));

  const fs::path suggestion = dir_ / "suggested";
  const RunResult measured = judge({"--solutions", "alpha", "--measure", suggestion.string()});
  EXPECT_TRUE(measured.exitedWith(0)) << measured.out << measured.err;
  EXPECT_TRUE(contains(measured.out, "Measuring 1 solutions on 5 tests")) << measured.out;
  const std::string suggested = readFile(suggestion);
  EXPECT_TRUE(suggested.size() >= 4 && suggested.substr(suggested.size() - 3) == "00\n" &&
              std::stol(suggested) > 0)
      << suggested;
  EXPECT_FALSE(contains(measured.out, "\nsolution one (1)")) << measured.out;  // no verdict table

  // Where beta's spin must finish, yet reached the cap, there is nothing to
  // suggest; the expectations it breaks do not count in a measuring pass.
  writeFile(dir_ / "finish.txt", "include expectations.txt\nbeta mixed permit OK,WA,ML,RE\n");
  const RunResult none =
      judge({"--measure", suggestion.string(), "--expectations", (dir_ / "finish.txt").string()});
  EXPECT_TRUE(none.exitedWith(1)) << none.out << none.err;
  EXPECT_TRUE(contains(none.out, "No time limit to suggest: beta's at least ")) << none.out;
  EXPECT_TRUE(contains(none.out, "on test 4 reached the cap, so its real time is not known."))
      << none.out;
  EXPECT_EQ(readFile(suggestion), "");
}

TEST_F(JudgeSolutions, StopsWithAMessageWhenItCannotJudge) {
  const struct {
    const char* what;
    std::string expectations;
    std::vector<std::string> extra;
    std::string message;
    std::string plan = kPlan;
  } cases[] = {
      {"groups that do not match the tests",
       "alpha one permit OK\nalpha score 1\n",
       {},
       "the test plan's groups cover tests 1 to 4, but",
       "tests 4\ngroup one 1-4 all-or-nothing 0\nfile 1 001.dat\n"},
      {"a solution that is not built",
       std::string(kExpectations) + "gamma one permit OK\n"
                                    "gamma mixed permit OK\n"
                                    "gamma score 0\n",
       {},
       "no program"},
      {"a solution the file does not state",
       kExpectations,
       {"--solutions", "alpha,delta"},
       "the expectations file states nothing for delta"},
      {"a malformed expectations file",
       "alpha one permit OK,OKAY\n",
       {},
       ":1: unknown verdict \"OKAY\""},
      {"a malformed plan",
       kExpectations,
       {},
       "tests.plan:2: a group line is",
       "tests 5\ngroup one 1-5\nfile 1 001.dat\n"},
  };
  for (const auto& c : cases) {
    writeFile(dir_ / "expectations.txt", c.expectations);
    writeFile(dir_ / "tests.plan", c.plan);
    const RunResult r = judge(c.extra);
    EXPECT_TRUE(r.exitedWith(2)) << c.what << "\n" << r.out << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << "\n" << r.err;
  }
  fs::remove(dir_ / "problem" / "problem.cfg");
  writeFile(dir_ / "expectations.txt", kExpectations);
  writeFile(dir_ / "tests.plan", kPlan);
  const RunResult r = judge();
  EXPECT_TRUE(r.exitedWith(2));
  EXPECT_NE(r.err.find("problem.cfg"), std::string::npos) << r.err;
}

// Runs recorded in the cache are taken while the solution, the test, its
// answer and the limits are what they were; the report is the same bytes.
TEST_F(JudgeSolutions, TakesARunFromTheCacheOnlyWhileNothingItDependsOnChanged) {
  const fs::path cache = dir_ / "cache";
  const std::string reused =
      " judging runs (their times are the ones measured when they were made)";
  const fs::path alpha = dir_ / "bin" / "alpha";
  const struct {
    const char* what;
    std::function<void()> change;
    std::string reusedLine;  // "" for none
    bool force = false;
  } cases[] = {
      {"the first judging", [] {}, ""},
      {"nothing changed", [] {}, "reused: 5 of 5" + reused},
      {"an answer changed",
       [&] { writeFile(dir_ / "problem" / "tests" / "002.ans", "10\nwrong!\n"); },
       "reused: 4 of 5" + reused},
      {"the limits changed",
       [&] {
         writeFile(dir_ / "problem" / "problem.cfg",
                   "[problem]\ntime_limit_millis = 300\nmax_vm_size = 65M\n");
       },
       ""},
      {"the solution changed",
       [&] {
         // Other bytes that run the same: the sandbox shows a run its own
         // program alone, so a script could not start the stand-in.
         fs::remove(alpha);
         writeFile(alpha, readFile(testProgramPath("judge_standin_solution")) + "\n");
         fs::permissions(alpha, fs::perms::owner_all);
       },
       ""},
      {"--force", [] {}, "", true},
  };
  std::string reportBefore;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    std::vector<std::string> extra{"--solutions", "alpha", "--cache", cache.string()};
    if (c.force) extra.push_back("--force");
    const RunResult r = judge(extra);
    ASSERT_TRUE(r.exitedWith(0)) << r.out << r.err;
    const size_t at = r.out.find("\nreused: ");
    EXPECT_EQ(
        at == std::string::npos ? "" : r.out.substr(at + 1, r.out.find('\n', at + 1) - at - 1),
        c.reusedLine)
        << r.out;
    const std::string report = readFile(dir_ / "problem" / "report.md");
    if (c.reusedLine == "reused: 5 of 5" + reused) {
      EXPECT_EQ(report, reportBefore);
    }
    reportBefore = report;
  }
  // beta breaks its expectations: its runs are made again next time, while
  // alpha's stay reused. (beta is the program alpha was when judged under
  // these limits, so its runs come from the cache at first.)
  for (const char* reusedRuns : {"10 of 10", "5 of 10"}) {
    SCOPED_TRACE(reusedRuns);
    const RunResult r = judge({"--cache", cache.string()});
    EXPECT_TRUE(r.exitedWith(1)) << r.out << r.err;
    EXPECT_TRUE(contains(r.out, "\nreused: " + std::string(reusedRuns) + reused + "\n")) << r.out;
  }
}

// At the limit of a user's processes (ulimit -u) a thread cannot start: the
// judging stops with its message and status 2, its scratch folders removed.
TEST_F(JudgeSolutions, ThreadThatCannotStartStopsTheJudgingCleanly) {
  const fs::path temporary = dir_ / "tmp";
  fs::create_directories(temporary);
  RunOptions options;
  options.environment = threadLimitEnvironment(1);
  options.environment.push_back("TMPDIR=" + temporary.string());
  const RunResult r = judge({"--jobs", "3"}, options);
  EXPECT_TRUE(r.exitedWith(2)) << r.exitCode << " " << r.signal << "\n" << r.out << r.err;
  EXPECT_TRUE(
      contains(r.err, "judge_solutions: cannot start a thread: Resource temporarily unavailable\n"))
      << r.err;
  EXPECT_TRUE(fs::is_empty(temporary));
}

}  // namespace

namespace {

// Ctrl-C (SIGINT) or SIGTERM in the middle of the runs: every run ends, with
// what it started in a session of its own, every scratch folder goes, and
// the judge ends by the signal, as an interrupted program does.
TEST_F(JudgeSolutions, InterruptEndsEveryRunAndRemovesItsFolders) {
  // Without a sandbox a run is only a process group, which the stand-in's
  // child leaves by its own session, as the judge then warns.
  if (!Sandbox::system().available()) GTEST_SKIP() << "no sandbox starts on this machine";
  for (const char* name : {"001", "002", "003", "004", "005"})
    writeFile(dir_ / "problem" / "tests" / (std::string(name) + ".dat"), "1\nlinger\n");
  const std::string standIn = (dir_ / "bin" / "alpha").string() + '\0';
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    const TempDir scratch;  // the judge's temporary folder
    setenv("TMPDIR", scratch.path().c_str(), 1);
    BackgroundProgram judge(programPath("judge_solutions"),
                            arguments({"--solutions", "alpha", "--jobs", "2"}), dir_ / "out.txt",
                            dir_ / "err.txt");
    unsetenv("TMPDIR");
    // Two runs, each with its child: four processes of the stand-in.
    ASSERT_TRUE(comesTrue([&] { return processesWhoseCommandStartsWith(standIn).size() == 4; }))
        << readFile(dir_ / "err.txt");

    kill(judge.pid(), signal);
    const int status = judge.wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(readFile(dir_ / "err.txt"),
              "judge_solutions: interrupted: every run ended and its scratch folders removed\n");
    EXPECT_EQ(processesWhoseCommandStartsWith(standIn), std::vector<pid_t>{});
    EXPECT_TRUE(fs::is_empty(scratch.path()));
  }
}

}  // namespace

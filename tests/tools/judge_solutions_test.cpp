// judge_solutions on a tiny problem directory: stand-in solutions that pass,
// answer wrongly, crash, spin and hog memory, and a stand-in valuer that
// keeps what it is fed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// Test k's second line is what the stand-in does on it; its first is n.
const char* const kModes[] = {"ok", "wrong", "crash", "spin", "hog"};
const char* const kSizes[] = {"1", "10", "100", "1000", "10000"};

const char kExpectations[] =
    "group one 1-1\n"
    "group mixed 2-5\n"
    "alpha one permit OK\n"
    "alpha mixed permit WA,TL,ML,RE require WA,TL,ML,RE\n"
    "alpha score 1\n"
    "beta one permit OK\n"
    "beta mixed permit OK,WA,ML,RE require OK\n"
    "beta score 5\n";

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
    setenv("QUELMAR_VALUER_RECORD", (dir_ / "valuer-input.txt").c_str(), 1);
  }
  void TearDown() override { unsetenv("QUELMAR_VALUER_RECORD"); }

  RunResult judge(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--problem",      (dir_ / "problem").string(),
                                     "--bin",          (dir_ / "bin").string(),
                                     "--valuer",       testProgramPath("judge_standin_valuer"),
                                     "--expectations", (dir_ / "expectations.txt").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return runProgram(programPath("judge_solutions"), args);
  }

  TempDir dir_;
};

TEST_F(JudgeSolutions, FeedsTheValuerEjudgeResultLinesAndReportsTheTable) {
  const RunResult r = judge({"--solutions", "alpha", "--jobs", "3"});
  EXPECT_TRUE(r.exitedWith(0)) << r.out << r.err;

  // The count, then "status score time": 0 passed, 5 wrong answer, 2 run-time
  // error, 3 time limit, 12 memory limit; the time in CPU milliseconds.
  const std::string fed = readFile(dir_ / "valuer-input.txt");
  EXPECT_TRUE(std::regex_match(fed, std::regex("5\n0 1 [0-9]+\n5 0 [0-9]+\n2 0 [0-9]+\n"
                                               "3 0 (3[0-9][0-9]|[4-9][0-9][0-9]|[0-9]{4,})\n"
                                               "12 0 [0-9]+\n")))
      << fed;

  // One row per solution: each group's verdicts and slowest time, the score
  // the valuer printed, and whether the expectations held.
  EXPECT_TRUE(std::regex_search(
      r.out, std::regex("\nsolution +one \\(1\\) +mixed \\(2-5\\) +score +expectations\n"
                        "alpha +OK [0-9]+ ms +1 WA, 1 TL, 1 ML, 1 RE [0-9]+ ms +1 +held\n")))
      << r.out;
  EXPECT_NE(r.out.find("Every solution did what it is expected to."), std::string::npos);
  // Not a terminal: a plain line per finished run, never a carriage return.
  EXPECT_TRUE(std::regex_search(r.out, std::regex("\n\\[[1-5]/5\\] alpha test 4: TL [0-9]+ ms\n")))
      << r.out;
  EXPECT_EQ(r.out.find('\r'), std::string::npos);

  const std::string md = readFile(dir_ / "problem" / "report.md");
  EXPECT_TRUE(std::regex_search(md, std::regex("\n\\| alpha \\| OK [0-9]+ ms \\| 1 WA, 1 TL, 1 ML, "
                                               "1 RE [0-9]+ ms \\| 1 \\| held \\|\n")))
      << md;
  EXPECT_NE(md.find("![CPU time per test against n](report.svg)"), std::string::npos);
  const std::string svg = readFile(dir_ / "problem" / "report.svg");
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  EXPECT_NE(svg.find(">time limit 300 ms</text>"), std::string::npos);
  EXPECT_TRUE(std::regex_search(svg, std::regex("<title>alpha, test 4: TL [0-9]+ ms</title>")));
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

TEST_F(JudgeSolutions, FailsWhenAnExpectationDoesNotHold) {
  const RunResult r = judge();
  EXPECT_TRUE(r.exitedWith(1)) << r.out << r.err;
  EXPECT_TRUE(std::regex_search(r.out, std::regex("\nalpha .* 1 +held\n"))) << r.out;
  EXPECT_TRUE(std::regex_search(r.out, std::regex("\nbeta .* 1 +BROKEN\n"))) << r.out;
  EXPECT_NE(r.out.find("\nExpectations that did not hold:\n"
                       "  beta: mixed (2-5): test 4 TL (past the CPU-time limit); permitted "
                       "OK,WA,ML,RE\n"
                       "  beta: mixed (2-5): no test got OK, which is required\n"
                       "  beta: score 1, expected 5\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Some solutions did not do what they are expected to"), std::string::npos);
  EXPECT_NE(readFile(dir_ / "problem" / "report.md")
                .find("- beta: mixed (2-5): no test got OK, which is required\n"),
            std::string::npos);
}

TEST_F(JudgeSolutions, StopsWithAMessageWhenItCannotJudge) {
  const struct {
    const char* what;
    std::string expectations;
    std::vector<std::string> extra;
    std::string message;
  } cases[] = {
      {"groups that do not match the tests",
       "group one 1-4\nalpha one permit OK\nalpha score 1\n",
       {},
       "the expectations' groups cover tests 1 to 4, but"},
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
       "group one 1-5\nalpha one permit OK,OKAY\n",
       {},
       ":2: unknown verdict \"OKAY\""},
  };
  for (const auto& c : cases) {
    writeFile(dir_ / "expectations.txt", c.expectations);
    const RunResult r = judge(c.extra);
    EXPECT_TRUE(r.exitedWith(2)) << c.what << "\n" << r.out << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << "\n" << r.err;
  }
  fs::remove(dir_ / "problem" / "problem.cfg");
  writeFile(dir_ / "expectations.txt", kExpectations);
  const RunResult r = judge();
  EXPECT_TRUE(r.exitedWith(2));
  EXPECT_NE(r.err.find("problem.cfg"), std::string::npos) << r.err;
}

}  // namespace

// The built valuer fed its input as ejudge writes it, and built the way
// ejudge builds it: from its source alone, with ejudge's compile command.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "run_program.h"
#include "valuer_test_io.h"

namespace {

namespace fs = std::filesystem;
using testing_support::programPath;
using testing_support::RunOptions;
using testing_support::runProgram;
using testing_support::RunResult;

const std::string kNotRead = "! ejudge check result wasn`t read";

struct ProgramCase {
  const char* what;
  std::string input;
  std::string out;
  std::string err;
};

RunOptions withInput(const std::string& bytes) {
  RunOptions options;
  options.stdinBytes = bytes;
  return options;
}

void expectRun(const RunResult& run, const ProgramCase& c) {
  EXPECT_TRUE(run.exitedWith(0)) << "exit " << run.exitCode << " signal " << run.signal;
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, testing_support::textOutput(c.err));
}

// ejudge runs the valuer with two comment files and sometimes the problem
// folder on its command line, which the valuer ignores.
const std::vector<std::string> kEjudgeArgs = {"comment.txt", "team-comment.txt", "problem"};

// Results of 35 tests, all passed but test 2, whose status is `status`.
std::string withStatusOfTest2(const std::string& status) {
  std::string results = ejudgeResults(35, {2});
  const std::string line2 = "\n2 0 20\n";
  return results.replace(results.find(line2), line2.size(), "\n" + status + " 0 20\n");
}

TEST(ValuerProgram, PrintsOnlyTheScoreOfEjudgesResults) {
  const std::set<int> lastGroup = {28, 29, 30, 31, 32, 33, 34, 35};
  const ProgramCase cases[] = {
      {"all passed", ejudgeResults(35), "100", ""},
      {"one test of the second group failed", ejudgeResults(35, {5}), "30", ""},
      {"one test of the third group failed", ejudgeResults(35, {27}), "30", ""},
      {"three of the last group passed", ejudgeResults(35, {28, 29, 31, 33, 35}), "75", ""},
      {"the last group passed alone", ejudgeResults(35, {2, 12}), "0", ""},
      {"only test 1 failed", ejudgeResults(35, {1}), "100", ""},
      {"testing stopped after 30 tests", ejudgeResults(30), "75", ""},
      {"testing stopped at the first failure", ejudgeResults(8, {8}), "0", ""},
      {"more tests than the table", ejudgeResults(40, {36, 38, 40}), "100", ""},
      {"the last group failed", ejudgeResults(35, lastGroup), "60", ""},
      {"empty input", "", "0", "invalid amount of tests\n" + kNotRead},
      {"an unreadable count", "thirty-five\n", "0", "invalid amount of tests\n" + kNotRead},
      {"a count of 0", "0\n", "0", "invalid amount of tests\n" + kNotRead},
      {"fewer lines than tests", "3\n0 0 10\n0 0 10\n", "0",
       "can`t read check result\n" + kNotRead},
      {"a short line", "35\n0 0 10\n0 0\n", "0", "can`t read check result\n" + kNotRead},
      // A number beyond 32 bits does not wrap around: a status of 2^32 is no
      // pass, a count of 2^32 + 35 is not 35.
      {"a status beyond 32 bits", withStatusOfTest2("4294967296"), "0",
       "can`t read check result\n" + kNotRead},
      {"a time beyond 32 bits", "1\n0 0 4294967296\n", "0", "can`t read check result\n" + kNotRead},
      {"a count beyond 32 bits", "4294967331\n" + ejudgeResults(35).substr(3), "0",
       "invalid amount of tests\n" + kNotRead},
      {"a count beyond 64 bits", "36893488147419103267\n", "0",
       "invalid amount of tests\n" + kNotRead},
      {"the 32-bit limits themselves", "2\n-2147483648 2147483647 2147483647\n0 0 0\n", "0", ""},
  };
  for (const ProgramCase& c : cases) {
    SCOPED_TRACE(c.what);
    expectRun(runProgram(programPath("valuer"), kEjudgeArgs, withInput(c.input)), c);
  }
}

TEST(ValuerProgram, AScoreThatCannotBeWrittenFailsTheCheck) {
  if (testing_support::targetIsWindows() || !fs::exists("/dev/full"))
    GTEST_SKIP() << "no /dev/full";
  const std::string noSpace = "! cannot write the score: No space left on device\n";
  const ProgramCase cases[] = {
      {"a full score", ejudgeResults(35), "", noSpace},
      {"the score of unreadable results", "", "", "invalid amount of tests\n" + kNotRead + noSpace},
  };
  for (const ProgramCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The shell sends the valuer's standard output to the full device.
    const RunResult run = runProgram(
        "/bin/sh", {"-c", "exec \"$0\" > /dev/full", programPath("valuer")}, withInput(c.input));
    EXPECT_TRUE(run.exitedWith(44)) << "exit " << run.exitCode << " signal " << run.signal;
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
}

// The first g++ on PATH, or an empty string.
std::string findCompiler() {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin";
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const fs::path candidate = fs::path(folders.substr(start, end - start)) / "g++";
    if (end > start && fs::exists(candidate)) return candidate.string();
    start = end + 1;
  }
  return "";
}

TEST(ValuerProgram, BuildsWarningFreeWithEjudgesCompileCommandFromItsOwnFolder) {
  const std::string compiler = findCompiler();
  if (compiler.empty()) GTEST_SKIP() << "no g++ on PATH";

  // The problem folder gets the valuer's source with its headers beside it,
  // the two it takes from problem/ among them, and nothing else.
  testing_support::TempDir problem;
  const fs::path sources = fs::path(QUELMAR_SOURCE_DIR) / "valuer";
  for (const auto& entry : fs::directory_iterator(sources)) {
    const fs::path name = entry.path().filename();
    if (name.extension() == ".h" || name == "valuer.cpp")
      fs::copy_file(entry.path(), problem / name.string());
  }
  for (const char* shared : {"problem_contract.h", "int32_scan.h"})
    fs::copy_file(fs::path(QUELMAR_SOURCE_DIR) / "problem" / shared, problem / shared);

  RunOptions buildOptions;
  buildOptions.workDir = problem.path();
  buildOptions.timeoutSeconds = 240;
  const RunResult build = runProgram(
      compiler, {"-DEJUDGE", "-Wall", "-g", "-O2", "valuer.cpp", "-o", "valuer"}, buildOptions);
  ASSERT_TRUE(build.exitedWith(0)) << build.err;
  EXPECT_EQ(build.out, "");
  EXPECT_EQ(build.err, "");

  const ProgramCase onlyFirstFailed = {"", ejudgeResults(35, {1}), "100", ""};
  expectRun(
      runProgram((problem / "valuer").string(), kEjudgeArgs, withInput(onlyFirstFailed.input)),
      onlyFirstFailed);
}

}  // namespace

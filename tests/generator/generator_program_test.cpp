// The generator programs as a problem setter runs them: command line,
// progress lines, file names, reproducibility, and files that the validator
// admits with correct jury answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "generated_file_check.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;
using generated_file_check::firstWrongReference;
using generated_file_check::minimalContainers;
using generated_file_check::parseTestFile;
using generated_file_check::TestFile;
using testing_support::programPath;
using testing_support::readFile;
using testing_support::RunOptions;
using testing_support::runProgram;
using testing_support::RunResult;
using testing_support::TempDir;
using testing_support::textOutput;

// The generator and the solutions open their files by bare names, so the working directory decides
// where a run reads and writes. Everything else in the options keeps its default.
RunOptions inFolder(const TempDir& dir) {
  RunOptions options;
  options.workDir = dir.path();
  return options;
}

// Every file a run left in its folder, by name.
using Files = std::map<std::string, std::string>;

// Keys are file names as text, so the map goes in string order ("10" before "2") whatever order
// the directory iterator gives.
Files filesIn(const fs::path& dir) {
  Files files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    files[entry.path().filename().string()] = readFile(entry.path());
  }
  return files;
}

struct GeneratorRun {
  RunResult result;
  Files files;
};

// Each run gets a folder of its own. The files are read into memory while that folder is still in
// scope, so the returned value does not depend on it. The exit status is not checked here; callers
// do that.
GeneratorRun runIn(const std::string& program, const std::vector<std::string>& args) {
  TempDir dir;
  GeneratorRun run;
  run.result = runProgram(programPath(program), args, inFolder(dir));
  run.files = filesIn(dir.path());
  return run;
}

// The lines expected on standard error for tests first to last, both included: names(1, 3, ".old")
// is "1.old", "2.old", "3.old", each ending in a newline. If first is greater than last, the text
// is empty.
std::string names(int first, int last, const std::string& suffix = "") {
  std::string text;
  for (int k = first; k <= last; ++k) text += std::to_string(k) + suffix + "\n";
  return text;
}

// Groups 1 and 2 hold 21 tests of these sizes.
const std::vector<int> kSmallAndMediumSizes = {10,    25,    50,    75,    100,   5000,  5000,
                                               5000,  5000,  5000,  5000,  5000,  5000,  10000,
                                               10000, 10000, 10000, 10000, 10000, 10000, 10000};

// Generating both groups is done once for the suite, and the tests share the result. They must
// only read it, because a change would reach the tests that run later.
class SmallAndMediumGroups : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    gen_ = new GeneratorRun(runIn("gen", {"1", "1", "1", "0"}));
    // A fatal assertion here only leaves this function. The run is already stored in gen_ by then,
    // so the teardown still frees it.
    ASSERT_TRUE(gen_->result.exitedWith(0)) << gen_->result.err;
  }
  static void TearDownTestSuite() {
    delete gen_;
    gen_ = nullptr;
  }
  // Looks up with at(), which throws for a missing test. Indexing with [] would insert an empty
  // file into the shared map and upset the later size and equality checks.
  static const std::string& file(int number) { return gen_->files.at(std::to_string(number)); }
  static GeneratorRun* gen_;
};
GeneratorRun* SmallAndMediumGroups::gen_ = nullptr;

TEST_F(SmallAndMediumGroups, NamesTheFilesOnStandardErrorAfterEachGroupLine) {
  EXPECT_EQ(gen_->result.err, textOutput("group 1 generated...\n" + names(1, 5) +
                                         "group 2 generated...\n" + names(6, 21)));
  EXPECT_EQ(gen_->result.out, "");
  // An exact count also catches a stray file left in the folder, which the loop below, going by
  // expected names, would not notice.
  ASSERT_EQ(gen_->files.size(), kSmallAndMediumSizes.size());
  for (int k = 1; k <= 21; ++k) {
    // Test k has entry k - 1: test 5 must hold 100 segments, test 6 is the first with 5000 and
    // test 14 the first with 10000.
    EXPECT_EQ(parseTestFile(file(k)).segments.size(),
              static_cast<size_t>(kSmallAndMediumSizes[k - 1]))
        << "test " << k;
  }
}

TEST_F(SmallAndMediumGroups, SameArgumentsGiveTheSameBytes) {
  const GeneratorRun again = runIn("gen", {"1", "1", "1", "0"});
  // Map equality covers names and bytes together. EXPECT_TRUE keeps a failure from printing the
  // contents of both maps, as EXPECT_EQ would.
  EXPECT_TRUE(again.files == gen_->files);
}

TEST_F(SmallAndMediumGroups, OlderGeneratorWritesTheSameTestsUnderOldNames) {
  const GeneratorRun old = runIn("gen_old", {"1", "1", "1", "0"});
  ASSERT_TRUE(old.result.exitedWith(0));
  EXPECT_EQ(old.result.err, textOutput("group 1 generated...\n" + names(1, 5, ".old") +
                                       "group 2 generated...\n" + names(6, 21, ".old")));
  ASSERT_EQ(old.files.size(), 21u);
  for (int k = 1; k <= 21; ++k) {
    EXPECT_TRUE(old.files.at(std::to_string(k) + ".old") == file(k)) << "test " << k;
  }
}

TEST_F(SmallAndMediumGroups, AnotherFirstNumberChangesEveryTest) {
  const GeneratorRun shifted = runIn("gen", {"2", "1", "1", "0"});
  ASSERT_EQ(shifted.files.size(), 21u);
  for (int k = 1; k <= 21; ++k) {
    // Compares tests at the same place in the two runs: file "2" of the shifted run against file
    // "1" here. The content must therefore depend on the test's number, not just on its place in
    // the run.
    EXPECT_FALSE(shifted.files.at(std::to_string(k + 1)) == file(k)) << "test " << k;
  }
}

TEST_F(SmallAndMediumGroups, ValidatorAdmitsEveryFile) {
  const std::string validator = programPath("validator");
  ASSERT_TRUE(fs::exists(validator)) << validator;
  for (int k = 1; k <= 21; ++k) {
    RunOptions options;
    options.stdinBytes = file(k);
    const RunResult r = runProgram(validator, {}, options);
    // Admission means both status 0 and an empty standard output; whatever the validator printed
    // becomes the failure message.
    EXPECT_TRUE(r.exitedWith(0) && r.out.empty()) << "test " << k << ": " << r.out;
  }
}

// The direct search is cubic over a whole test: about a million steps for 100 segments, but 10^12
// for 10000. That is why it stops at test 5.
TEST_F(SmallAndMediumGroups, SmallTestsHaveOnlyCorrectAndUniqueJuryAnswers) {
  for (int k = 1; k <= 5; ++k) {
    const TestFile test = parseTestFile(file(k));
    EXPECT_EQ(firstWrongReference(test), -1) << "test " << k;
    for (size_t i = 0; i < test.segments.size(); ++i) {
      // At most one rather than exactly one, since a segment that nothing contains has no minimal
      // container.
      EXPECT_LE(minimalContainers(test.segments, static_cast<int>(i)).size(), 1u)
          << "test " << k << " segment " << i;
    }
  }
}

// Covers the tests too large for the direct search. The sweep throws an uncaught exception at the
// first wrong reference answer, so status 0 means that all of them passed. Its verdicts on the
// claimed answers are not looked at here.
TEST_F(SmallAndMediumGroups, SweepSolutionAcceptsEveryJuryAnswer) {
  const std::string solution = programPath("sol_sweep");
  ASSERT_TRUE(fs::exists(solution)) << solution;
  for (int k = 6; k <= 21; ++k) {
    TempDir dir;
    testing_support::writeFile(dir / "quelmar.in", file(k));
    const RunResult r = runProgram(solution, {}, inFolder(dir));
    EXPECT_TRUE(r.exitedWith(0)) << "test " << k << ": " << r.err;
  }
}

TEST(GeneratorCommandLine, MediumGroupAloneStartsAtTheGivenNumber) {
  const GeneratorRun run = runIn("gen", {"12", "0", "1", "0"});
  ASSERT_TRUE(run.result.exitedWith(0));
  // The group keeps its number 2 although it is the first to run, and its 16 tests take the
  // numbers 12 to 27.
  EXPECT_EQ(run.result.err, textOutput("group 2 generated...\n" + names(12, 27)));
  std::string written;
  for (const auto& entry : run.files) written += entry.first + "\n";
  // Listed in name order: "12" .. "27" sort as numbers do here.
  EXPECT_EQ(written, names(12, 27));
}

// A switch is on when its leading integer is not zero, so "2", "-1" and "1z" turn a group on,
// while "abc" and "" count as 0. 4294967296 is 2^32, whose low 32 bits are all zero: cutting it to
// an int would turn the group off. The first number is read the same way: " 7x" gives 7 and
// "first" gives 0.
TEST(GeneratorCommandLine, SwitchesAndNumbersAreLeadingIntegers) {
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"1", "0", "0", "0"}, ""},
      {{"1", "abc", "0", "0"}, ""},
      {{"1", "2", "0", "0"}, "group 1 generated...\n" + names(1, 5)},
      {{"1", "-1", "0", "0"}, "group 1 generated...\n" + names(1, 5)},
      {{" 7x", "1z", "", "0"}, "group 1 generated...\n" + names(7, 11)},
      {{"-2", "+3", "no", "0"}, "group 1 generated...\n" + names(-2, 2)},
      {{"first", "1", "0", "0"}, "group 1 generated...\n" + names(0, 4)},
      {{"1", "4294967296", "0", "0"}, "group 1 generated...\n" + names(1, 5)},
  };
  for (const auto& c : cases) {
    const GeneratorRun run = runIn("gen", c.args);
    EXPECT_TRUE(run.result.exitedWith(0)) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(run.result.err, textOutput(c.err)) << c.args[0] << " " << c.args[1];
  }
}

TEST(GeneratorCommandLine, FewerThanFourArgumentsPrintUsage) {
  for (const std::string program : {"gen", "gen_old"}) {
    // The first list spells out its type because the bare braces after it have none to deduce. The
    // cases are zero, one and three arguments, the last being just below the required four.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"1"}, {"1", "1", "1"}}) {
      const GeneratorRun run = runIn(program, args);
      EXPECT_NE(run.result.exitCode, 0) << program;
      EXPECT_EQ(run.result.err, textOutput("usage: " + program + " first g1 g2 g3\n"));
      EXPECT_TRUE(run.files.empty());
    }
  }
}

// The largest first numbers a run can take, by the number of tests it
// writes: 5, 21 (groups 1 and 2) and, for the large group, 8.
TEST(GeneratorCommandLine, RefusesAFirstNumberThatWouldNumberATestBeyondTheIntRange) {
  // The last number used is first + tests - 1. With 5 tests, 2147483643 ends exactly on 2147483647
  // and is accepted, while one more is refused. With 21 tests the limit is 2147483627. For the 8
  // large tests, 2147483641 would end on 2147483648, one too far.
  const struct {
    std::string program;
    std::vector<std::string> args;
    int tests;  // the files written when accepted; -1: refused
    std::string suffix;
  } cases[] = {
      {"gen", {"2147483643", "1", "0", "0"}, 5, ""},
      {"gen", {"2147483644", "1", "0", "0"}, -1, ""},
      {"gen", {"2147483647", "1", "0", "0"}, -1, ""},
      {"gen_old", {"2147483643", "1", "0", "0"}, 5, ".old"},
      {"gen_old", {"2147483644", "1", "0", "0"}, -1, ".old"},
      {"gen", {"2147483627", "1", "1", "0"}, 21, ""},
      {"gen", {"2147483628", "1", "1", "0"}, -1, ""},
      {"gen", {"2147483641", "0", "0", "1"}, -1, ""},
      {"gen_old", {"2147483641", "0", "0", "1"}, -1, ".old"},
      {"gen", {"-2147483648", "1", "0", "0"}, 5, ""},
      {"gen", {"-2147483649", "1", "0", "0"}, -1, ""},
      {"gen", {"99999999999999999999999", "1", "0", "0"}, -1, ""},
      {"gen", {"2147483648", "0", "0", "0"}, 0, ""},  // no test, so no number
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program + " " + c.args[0] + " " + c.args[1] + " " + c.args[2] + " " + c.args[3]);
    const GeneratorRun run = runIn(c.program, c.args);
    if (c.tests < 0) {
      // Works only for the group combinations in the refused rows: the large group alone, groups 1
      // and 2 together, or group 1 alone. A refused row with group 2 alone would need a count of
      // 16.
      const int count = c.args[3] == "1" ? 8 : c.args[2] == "1" ? 21 : 5;
      EXPECT_TRUE(run.result.exitedWith(2)) << run.result.exitCode;
      EXPECT_EQ(run.result.err,
                textOutput(c.program + ": the " + std::to_string(count) +
                           " tests of this run cannot be numbered from \"" + c.args[0] +
                           "\": test numbers lie within -2147483648..2147483647\nusage: " +
                           c.program + " first g1 g2 g3\n"));
      // The refusal must come before any test is written, not when the numbers run out.
      EXPECT_TRUE(run.files.empty());
      continue;
    }
    EXPECT_TRUE(run.result.exitedWith(0)) << run.result.err;
    // Needs long long, as the last row's 2147483648 does not fit an int. The 23-digit number would
    // make stoll throw, but its row is refused and has already left through the continue above.
    const long long first = std::stoll(c.args[0]);
    std::set<std::string> expected;
    for (int k = 0; k < c.tests; ++k) expected.insert(std::to_string(first + k) + c.suffix);
    std::set<std::string> written;
    for (const auto& [name, bytes] : run.files) written.insert(name);
    EXPECT_EQ(written, expected);
  }
}

TEST(GeneratorCommandLine, StopsWhenATestFileCannotBeCreated) {
  TempDir dir;
  fs::create_directory(dir / "3");  // a folder where test 3 should go
  const RunResult r = runProgram(programPath("gen"), {"1", "1", "0", "0"}, inFolder(dir));
  EXPECT_NE(r.exitCode, 0);
  // The name is printed before its file is created, so "3" appears ahead of the error about it.
  EXPECT_EQ(r.err, textOutput("group 1 generated...\n1\n2\n3\ncannot create test file \"3\"\n"));
  // The run must end at the failure instead of going on to test 4, and must leave no partial file
  // for test 3.
  EXPECT_FALSE(fs::exists(dir / "4"));
  EXPECT_FALSE(fs::exists(dir / "3.partial"));
}

// A run stopped while it writes a test (here by the file-size limit, as a
// full disk or Ctrl-C would) leaves the earlier file of that name whole.
TEST(GeneratorCommandLine, AStoppedRunLeavesTheEarlierTestFile) {
  if (testing_support::targetIsWindows()) GTEST_SKIP() << "the file-size limit is a POSIX one";
  TempDir dir;
  testing_support::writeFile(dir / "1", "the earlier test 1\n");
  ProcessSpec spec;
  spec.program = programPath("gen");
  spec.args = {"1", "0", "0", "1"};  // the large group: megabytes per test
  spec.workDir = dir.path();
  // 64 KiB is far less than one large test needs, so the run is cut off while writing its first.
  spec.limits.fileSizeBytes = 64 * 1024;
  const ProcessEnd end = runProcess(spec);
  EXPECT_FALSE(end.succeeded()) << end.describe();
  EXPECT_EQ(readFile(dir / "1"), "the earlier test 1\n");
  // Shows that the run ended at test 1 and did not move on to the next.
  EXPECT_FALSE(fs::exists(dir / "2"));
}

}  // namespace

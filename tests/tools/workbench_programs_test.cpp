// judge and stress as a setter runs them, on stand-in solutions: a correct
// one, one wrong on one kind of test, one that crashes, one that loops and
// one that reads and writes the standard streams instead of the files.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "../solutions/naive_containment.h"
#include "run_program.h"
#include "shape_builders.h"
#include "test_case.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::string standIn(const std::string& kind) {
  return testProgramPath("workbench_standin_" + kind);
}

// The verdict lines of the full rule, as the jury's answer file holds them.
std::string answerOf(const TestCase& t) {
  // One line per segment in input order, worked out by the naive rule and not by any of the
  // programs under test.
  std::string answer;
  for (int i = 0; i < t.size(); ++i)
    answer += naive::isCorrect(t.segments, i, t.claimed[i]) ? "OK\n" : "WA\n";
  return answer;
}

TestCase builtTest(std::vector<Segment> segments) {
  const TestAnswers answers = prepareTest(segments, false);
  return {segments, answers.claimed, answers.reference};
}

// A problem directory of 35 tests in the package's groups: the sample, small
// nested chains (4 to 7 segments), medium crossing covers (10 to 25, where
// another minimal container is often claimed) and large nested chains.
class WorkbenchJudge : public ::testing::Test {
 protected:
  // Runs once for the whole suite, and its tests share the folder. A test that needs another file
  // in it must work on a copy, as the one with a Makefile does.
  static void SetUpTestSuite() {
    problem_ = new TempDir;
    fs::create_directories(*problem_ / "tests");
    // The judge's report is checked against these limits: 1000 ms, the 3000 ms that runs may go on
    // to, and 64 MiB.
    writeFile(*problem_ / "problem.cfg",
              "[problem]\ntime_limit_millis = 1000\nmax_vm_size = 64M\n");
    // A fixed seed gives the same tests in each run. The draws below follow one another from it,
    // so changing one test's size or order can change those after it.
    rnd.seed = 15;
    for (int number = 1; number <= 35; ++number) {
      std::string bytes;
      std::string answer;
      if (number == 1) {
        // The sample comes from the package, and its answer is written out here, one line for each
        // of its four segments.
        bytes = readFile(std::string(QUELMAR_SOURCE_DIR) + "/package/sample.dat");
        answer = "WA\nOK\nOK\nOK\n";
      } else {
        const TestCase t =
            number <= 11 ? builtTest(drawNestedChain(4 + (number - 2) % 4, 1000, -1000))
            : number <= 27
                ? builtTest(drawCrossingCover(InnerPart::Disjoint, 10 + number - 12, 1000, -1000))
                : builtTest(drawNestedChain(30 + number - 28, 1000, -1000));
        bytes = testFileBytes(t);
        answer = answerOf(t);
      }
      char name[16];
      // Three digits, as in 007.dat and 007.ans. The tests below build names such as test-001 on
      // the same width.
      std::snprintf(name, sizeof name, "%03d", number);
      writeFile(*problem_ / "tests" / (std::string(name) + ".dat"), bytes);
      writeFile(*problem_ / "tests" / (std::string(name) + ".ans"), answer);
    }
  }
  static void TearDownTestSuite() { delete problem_; }

  static RunResult judge(const std::string& file, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{file, "--problem", problem_->path().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return runProgram(programPath("judge"), args);
  }

  // Static because SetUpTestSuite runs before there is a fixture object, and a pointer so that the
  // folder is made only when the suite runs.
  static TempDir* problem_;
};
TempDir* WorkbenchJudge::problem_ = nullptr;

// The table's row of `group`, its blanks squeezed.
std::string rowOf(const std::string& out, const std::string& group) {
  // The line break before the name and the " (" after it tie the match to the start of a table
  // row, so a group named elsewhere in the report is not taken for one.
  const size_t at = out.find("\n" + group + " (");
  // An empty result means that the group has no row, which the test of the looping program relies
  // on.
  if (at == std::string::npos) return "";
  std::string row = out.substr(at + 1, out.find('\n', at + 1) - at - 1);
  // Measured values change from run to run, so a number before ms or MiB becomes "_" before the
  // blanks are squeezed. "large (28-35)   OK   12 ms   3.4 MiB" gives "large (28-35) OK _ ms _
  // MiB".
  return std::regex_replace(std::regex_replace(row, std::regex("[0-9.]+ (ms|MiB)"), "_ $1"),
                            std::regex(" +"), " ");
}

TEST_F(WorkbenchJudge, ACorrectProgramPassesEveryGroup) {
  const RunResult r = judge(standIn("correct"), {"--jobs", "4"});
  EXPECT_TRUE(r.exitedWith(0)) << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "on tests 1-35 of ")) << r.out;
  // Runs go on to three times the time limit, so 1000 ms gives 3000 ms here.
  EXPECT_TRUE(contains(r.out,
                       ": 1000 ms CPU time (runs go on to 3000 ms), 64 MiB, 4 runs at "
                       "once\n"))
      << r.out;
  EXPECT_TRUE(contains(r.out, "\ngroup           verdicts  slowest  peak memory\n")) << r.out;
  EXPECT_EQ(rowOf(r.out, "sample"), "sample (1) OK _ ms _ MiB");
  EXPECT_EQ(rowOf(r.out, "large"), "large (28-35) OK _ ms _ MiB");
  EXPECT_TRUE(contains(r.out, "\nScore: 100 of 100\n")) << r.out;
  EXPECT_FALSE(contains(r.out, "failing")) << r.out;
  EXPECT_TRUE(contains(r.out, "/35] test 12: OK ")) << r.out;  // the progress, a line a test
  // The output is captured and is not a terminal, so the progress has to come as whole lines
  // without carriage returns.
  EXPECT_FALSE(contains(r.out, "\r"));
}

TEST_F(WorkbenchJudge, AWrongAnswerShowsTheLineAndItsSegment) {
  const RunResult r = judge(standIn("wrong"));
  EXPECT_TRUE(r.exitedWith(1)) << r.out << r.err;
  EXPECT_EQ(rowOf(r.out, "small"), "small (2-11) OK _ ms _ MiB");
  // Only the end of the verdicts is matched, since tests of this group where the claimed and the
  // jury's container agree can still pass and put an OK in the row.
  EXPECT_TRUE(contains(rowOf(r.out, "medium"), " WA _ ms")) << r.out;
  EXPECT_EQ(rowOf(r.out, "large"), "large (28-35) OK _ ms _ MiB");
  EXPECT_TRUE(contains(r.out, "\nScore: ")) << r.out;
  // The jury's line, the program's, and the segment with both answers.
  const std::regex detail(
      "\n  medium, test [0-9]+: wrong answer on line [0-9]+: expected \"OK\", got \"WA\"\n"
      "    segment [0-9]+ \\[-?[0-9]+, -?[0-9]+\\], claimed [0-9]+ \\[-?[0-9]+, -?[0-9]+\\], "
      "jury's answer [0-9]+ \\[");
  EXPECT_TRUE(std::regex_search(r.out, detail)) << r.out;
  EXPECT_FALSE(contains(r.out, "small, test")) << r.out;
}

TEST_F(WorkbenchJudge, ACrashShowsTheSignalAndTheEndOfStandardError) {
  const RunResult r = judge(standIn("crash"));
  EXPECT_TRUE(r.exitedWith(1)) << r.out << r.err;
  EXPECT_EQ(rowOf(r.out, "sample"), "sample (1) OK _ ms _ MiB");
  EXPECT_EQ(rowOf(r.out, "large"), "large (28-35) RE _ ms _ MiB");
  EXPECT_TRUE(contains(r.out, "\n  large, test 28: run-time error: signal 11 (Segmentation fault)"))
      << r.out;
  EXPECT_TRUE(contains(r.out,
                       "standard error ends:\n    reading done\n    about to crash on 30 "
                       "segments\n"))
      << r.out;
}

TEST_F(WorkbenchJudge, ALoopRunsOutOfCpuTime) {
  // Each large test has at least 30 segments, so all eight loop. The 200 ms limit keeps the wait
  // short, as each run may use up to 600 ms.
  const RunResult r = judge(standIn("loop"), {"--tests", "large", "--time-limit", "200"});
  EXPECT_TRUE(r.exitedWith(1)) << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "on tests 28-35 of ")) << r.out;
  EXPECT_TRUE(contains(r.out, ": 200 ms CPU time")) << r.out;
  EXPECT_EQ(rowOf(r.out, "large"), "large (28-35) TL _ ms _ MiB");
  EXPECT_EQ(rowOf(r.out, "small"), "");
  // Stopped at the cap of three times the limit, or by the wall clock on a
  // machine too loaded to give it that much CPU time.
  EXPECT_TRUE(std::regex_search(
      r.out, std::regex("\n  large, test 28: time limit: stopped at [0-9]+ ms of CPU time, limit "
                        "200 ms \\(past the (CPU-time|wall-clock) limit\\)\n")))
      << r.out;
  EXPECT_TRUE(contains(r.out, "Score: not computed, since only tests 28-35 ran.")) << r.out;
}

TEST_F(WorkbenchJudge, AProgramOnTheStandardStreamsFailsWithoutHanging) {
  // Its standard input is empty; what it writes there is lost.
  const RunResult in = judge(standIn("stdin"), {"--tests", "1"});
  EXPECT_TRUE(in.exitedWith(1)) << in.out << in.err;
  EXPECT_TRUE(contains(in.out,
                       "\n  sample, test 1: run-time error: exit status 1; standard "
                       "error ends:\n    quelmar.in, line 1: cannot read the number of "
                       "segments\n"))
      << in.out;
  const RunResult out = judge(standIn("stdout"), {"--tests", "1"});
  EXPECT_TRUE(out.exitedWith(1)) << out.out << out.err;
  EXPECT_TRUE(contains(out.out, "\n  sample, test 1: wrong answer: no quelmar.out written\n"))
      << out.out;
}

TEST_F(WorkbenchJudge, ASourceIsCompiledAndItsErrorsShown) {
  TempDir dir;
  // Says OK to everything: right only where every claimed answer is.
  writeFile(dir / "all_ok.cpp",
            "#include <cstdio>\n"
            "int main() {\n"
            "  std::FILE* in = std::fopen(\"quelmar.in\", \"r\");\n"
            "  std::FILE* out = std::fopen(\"quelmar.out\", \"w\");\n"
            "  int n = 0;\n"
            "  if (std::fscanf(in, \"%d\", &n) != 1) return 1;\n"
            "  for (int i = 0; i < n; ++i) std::fputs(\"OK\\n\", out);\n"
            "  return std::fclose(out);\n"
            "}\n");
  const RunResult r = judge((dir / "all_ok.cpp").string(), {"--tests", "sample"});
  EXPECT_TRUE(r.exitedWith(1)) << r.out << r.err;
  EXPECT_TRUE(contains(r.out,
                       "all_ok.cpp: g++ -DEJUDGE -Wall -g -O2 -std=gnu++17 (ejudge's "
                       "defaults)\n"))
      << r.out;
  // Both containers hold [5, 6], but the claimed [5, 9] is 4 long and the jury's [4, 7] only 3.
  EXPECT_TRUE(contains(r.out,
                       "sample, test 1: wrong answer on line 1: expected \"WA\", got "
                       "\"OK\"\n    segment 1 [5, 6], claimed 4 [5, 9], jury's answer 2 "
                       "[4, 7]\n"))
      << r.out;

  // The flags of the problem directory's Makefile, when it has one.
  TempDir withMakefile;
  // A copy, because a Makefile in the shared folder would change the flags for the other tests
  // that compile a source.
  fs::copy(problem_->path(), withMakefile.path(), fs::copy_options::recursive);
  // The second assignment uses +=, so the judge has to join both lines. -g and -O2 from the
  // defaults must then be gone, while -DEJUDGE stays.
  writeFile(withMakefile / "Makefile",
            "CXX = g++\nCXXFLAGS = -Wall -O1\nCXXFLAGS += -std=gnu++17\n");
  const RunResult m = runProgram(
      programPath("judge"),
      {(dir / "all_ok.cpp").string(), "--problem", withMakefile.path().string(), "--tests", "1"});
  EXPECT_TRUE(contains(m.out, ": g++ -DEJUDGE -Wall -O1 -std=gnu++17 (" +
                                  (withMakefile / "Makefile").string() + ")\n"))
      << m.out;

  writeFile(dir / "broken.cpp", "int main() { return undeclared; }\n");
  const RunResult b = judge((dir / "broken.cpp").string());
  // A source that does not compile is the solution's failure, so the status is 1, not the 2 of a
  // tool error.
  EXPECT_TRUE(b.exitedWith(1)) << b.out << b.err;
  EXPECT_TRUE(contains(b.err, "undeclared")) << b.err;  // as the compiler printed it
  EXPECT_TRUE(contains(b.out, "Compilation error: ")) << b.out;
  EXPECT_FALSE(contains(b.out, "Judging")) << b.out;
}

TEST_F(WorkbenchJudge, KeepLeavesTheFailingRunsReadyToRunByHand) {
  const RunResult r = judge(standIn("wrong"), {"--keep", "--tests", "medium"});
  EXPECT_TRUE(r.exitedWith(1)) << r.out << r.err;
  std::smatch kept;
  // The folder's name is read from the report up to the first blank, so this needs a temporary
  // path without blanks.
  ASSERT_TRUE(std::regex_search(r.out, kept, std::regex("failing tests in ([^ ]+) \\("))) << r.out;
  const fs::path folder = kept[1].str();
  std::smatch first;
  ASSERT_TRUE(std::regex_search(r.out, first, std::regex("medium, test ([0-9]+):")));
  // Medium tests are numbered 12 to 27, so one zero before the two digits makes the three-digit
  // name.
  const fs::path run = folder / ("test-0" + first[1].str());
  for (const char* name : {"quelmar.in", "quelmar.out", "answer.ans", "stderr.txt"})
    EXPECT_TRUE(fs::exists(run / name)) << run / name;
  EXPECT_EQ(readFile(run / "quelmar.in"),
            readFile(problem_->path() / "tests" / ("0" + first[1].str() + ".dat")));
  EXPECT_FALSE(fs::exists(folder / "test-001"));  // a test that passed, or did not run
  // With --keep the judge leaves the folder behind, and no TempDir owns it, so it is removed here.
  fs::remove_all(folder);
}

TEST_F(WorkbenchJudge, ToolErrorsEndWithStatus2) {
  TempDir dir;
  writeFile(dir / "notes.txt", "not a program\n");
  // Each case gives the solution first and then its options, with a part of the message expected
  // on standard error.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{standIn("correct"), "--tests", "0-40"}, "--tests 0-40 is neither a range of tests 1-35"},
      {{standIn("correct"), "--tests", "huge"}, "nor a group (sample, small, medium, large)"},
      {{(dir / "missing.cpp").string()}, "no file "},
      {{(dir / "notes.txt").string()}, "is neither a C++ source"},
      {{standIn("correct"), "--time-limit", "fast"}, "--time-limit needs a positive number"},
  };
  for (const auto& c : cases) {
    const RunResult r =
        judge(c.args[0], std::vector<std::string>(c.args.begin() + 1, c.args.end()));
    // Status 2 keeps a wrong call of the tool apart from status 1, which says that the solution
    // failed.
    EXPECT_TRUE(r.exitedWith(2)) << c.message << "\n" << r.out << r.err;
    EXPECT_TRUE(contains(r.err, c.message)) << r.err;
  }
  // Called directly, since judge() always adds the shared problem folder of its own.
  const RunResult r =
      runProgram(programPath("judge"), {standIn("correct"), "--problem", (dir / "none").string()});
  EXPECT_TRUE(r.exitedWith(2)) << r.out << r.err;
}

// stress on a stand-in against sol_brute (a build of it that runs under
// the address-space limit in every build), writing into a fresh folder.
struct StressRun {
  RunResult result;
  // Stays 0 when the report names no seed.
  long seed = 0;
  fs::path test;  // the written test file
};

// Runs stress with `out` as its output folder, then finds the seed in the report and builds from
// it the name of the test file that a failure leaves. After an agreement there is no such file, so
// callers check the status or the file before they read it.
StressRun stress(const TempDir& out, const std::string& kind, std::vector<std::string> extra) {
  std::vector<std::string> args{standIn(kind), "--out", out.path().string(), "--against",
                                testProgramPath("sol_brute")};
  args.insert(args.end(), extra.begin(), extra.end());
  StressRun run{runProgram(programPath("stress"), args), 0, {}};
  std::smatch seed;
  // The line break ties the match to a line that starts with "Seed", and the first such line
  // counts.
  if (std::regex_search(run.result.out, seed, std::regex("\nSeed ([0-9]+) ")))
    run.seed = std::stol(seed[1].str());
  run.test = out / ("workbench_standin_" + kind + "-seed" + std::to_string(run.seed) + ".dat");
  return run;
}

// What `program` writes on `test`, run in a folder of its own.
std::string outputOn(const std::string& program, const fs::path& test) {
  TempDir box;
  fs::copy_file(test, box / "quelmar.in");
  RunOptions inBox;
  inBox.workDir = box.path();
  // The ending is ignored on purpose: a program that fails is judged by the output it left, and
  // one that wrote no file gives an empty text.
  runProgram(program, {}, inBox);
  return fs::exists(box / "quelmar.out") ? readFile(box / "quelmar.out") : "";
}

// The test's first line.
int segmentsOf(const fs::path& test) {
  // stoi stops at the first character that is not part of the number, so the whole file can be
  // passed.
  return std::stoi(readFile(test));
}

TEST(WorkbenchStress, FindsAndShrinksEachKindOfFailureToAValidTest) {
  const struct {
    const char* kind;
    std::vector<std::string> options;
    const char* verdict;
    int segments;  // the fewest that still fail
  } cases[] = {
      {"wrong", {}, "WA", 3},
      {"crash", {}, "RE", 5},
      {"loop", {"--max-n", "9", "--time-limit", "100"}, "TL", 8},
  };
  for (const auto& c : cases) {
    TempDir out;
    const StressRun run = stress(out, c.kind, c.options);
    const RunResult& r = run.result;
    EXPECT_TRUE(r.exitedWith(1)) << c.kind << "\n" << r.out << r.err;
    EXPECT_TRUE(contains(r.out, std::string(": workbench_standin_") + c.kind + " gets " +
                                    c.verdict + " against sol_brute\n"))
        << r.out;
    ASSERT_TRUE(fs::exists(run.test)) << r.out;
    // Exact equality shows that shrinking went all the way and did not stop at a test that merely
    // fails.
    EXPECT_EQ(segmentsOf(run.test), c.segments) << r.out;
    RunOptions fed;
    fed.stdinBytes = readFile(run.test);
    // The validator reads the test from standard input, and its acceptance shows that shrinking
    // kept the test within the input rules.
    const RunResult validated = runProgram(programPath("validator"), {}, fed);
    EXPECT_TRUE(validated.exitedWith(0)) << validated.out;
    EXPECT_TRUE(contains(r.out, "\n  file 36 " + run.test.string() + "\n")) << r.out;
    // Both outputs beside it, the reference's being sol_brute's own.
    const std::string base = run.test.string().substr(0, run.test.string().size() - 4);
    // stress ran the build of sol_brute made for the address-space limit, and its output must
    // match that of the ordinary build.
    EXPECT_EQ(readFile(base + ".reference.out"), outputOn(programPath("sol_brute"), run.test));
    // Only its existence is checked, since a crashed or stopped program may leave any part of its
    // output.
    EXPECT_TRUE(fs::exists(base + ".program.out"));
  }
}

TEST(WorkbenchStress, TheShrunkTestStillFailsAndItsSeedGivesItAgain) {
  TempDir out;
  const StressRun first = stress(out, "wrong", {});
  ASSERT_TRUE(first.result.exitedWith(1)) << first.result.out << first.result.err;
  const std::string bytes = readFile(first.test);
  EXPECT_NE(outputOn(standIn("wrong"), first.test), outputOn(programPath("sol_brute"), first.test));
  EXPECT_EQ(outputOn(standIn("correct"), first.test),
            outputOn(programPath("sol_brute"), first.test));
  // The table shows the segment where they differ.
  EXPECT_TRUE(contains(first.result.out, "<- differs\n")) << first.result.out;

  TempDir again;
  const std::string seed = std::to_string(first.seed);
  // A range from the seed to itself tries that seed alone, and the fresh folder makes sure that
  // the file read below comes from this run. Equal bytes mean that the shrinking repeats as well
  // as the drawing.
  const StressRun second = stress(again, "wrong", {"--seeds", seed + "-" + seed, "--jobs", "1"});
  EXPECT_EQ(second.seed, first.seed) << second.result.out;
  EXPECT_EQ(readFile(second.test), bytes);
}

TEST(WorkbenchStress, ACorrectProgramAgreesOnEverySeed) {
  TempDir out;
  // Tests of up to 12 segments keep 300 direct searches quick.
  const StressRun run = stress(out, "correct", {"--seeds", "1-300", "--max-n", "12"});
  EXPECT_TRUE(run.result.exitedWith(0)) << run.result.out << run.result.err;
  EXPECT_TRUE(contains(run.result.out, "They agreed on all 300 tests")) << run.result.out;
  // Nothing is written when no seed fails, so a file in the folder stands for a failure found.
  EXPECT_TRUE(fs::is_empty(out.path()));
}

}  // namespace

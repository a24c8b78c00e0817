// The six solution programs run on small test files: where their verdict
// rules differ, how the sweeps stop at a wrong reference answer, and how
// every program refuses a malformed test file.
#include <gtest/gtest.h>
#include <signal.h>

#include <optional>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

using namespace testing_support;

const std::vector<std::string> kAllPrograms = {"sol_brute",   "sol_sweep",  "sol_sweep_b",
                                               "sol_sweep_c", "sol_linear", "sol_linear_b"};
// These three check the reference answers as they go and abort on a wrong one.
const std::vector<std::string> kSweeps = {"sol_sweep", "sol_sweep_b", "sol_sweep_c"};

// Runs `program` in a fresh folder holding `testFile` as "quelmar.in" (no
// such file when empty); the verdict file's bytes land in `verdicts`.
RunResult runOn(const std::string& program, const std::optional<std::string>& testFile,
                std::optional<std::string>* verdicts = nullptr) {
  TempDir dir;
  // An empty optional leaves the file out, while an empty string still creates a file of zero
  // bytes. The bad inputs below need both.
  if (testFile) writeFile(dir / "quelmar.in", *testFile);
  RunResult run = runProgram(programPath(program), {}, {"", dir.path(), 60});
  // Has to happen before dir goes out of scope. A missing verdict file gives nullopt, an empty one
  // gives "", so callers can tell the two apart.
  if (verdicts)
    *verdicts = fs::exists(dir / "quelmar.out") ? std::optional(readFile(dir / "quelmar.out"))
                                                : std::nullopt;
  return run;
}

// Numbered from 1 as in the file, segment 1 is [5, 6] and lies in all the others. [4, 7] and [5,
// 8] are its minimal containers; [5, 9] is not, because [5, 8] lies between. Segment 3 has only
// segment 4 around it, and 2 and 4 have none, which makes "2 0 4 0" a correct reference line.
const char* const kFourSegments = "4\r\n5 6\r\n4 7\r\n5 8\r\n5 9\r\n";

struct Example {
  const char* name;
  std::string file;
  // Expected verdict file for: the full rule (sol_brute and the three
  // sweeps), sol_linear, sol_linear_b.
  const char* fullRule;
  const char* linear;
  const char* linearB;
};

// The first two examples separate the three rules. Claim 4 for segment 1 names a container that is
// not minimal: only sol_linear accepts it. Claim 3 names the second minimal container: all but
// sol_linear_b accept it. In all these examples sol_linear_b says OK exactly where the claim
// equals the reference.
const std::vector<Example> kExamples = {
    {"a container with a segment between, not containing the reference",
     std::string(kFourSegments) + "4 0 4 0\r\n2 0 4 0\r\n", "WA\nOK\nOK\nOK\n", "OK\nOK\nOK\nOK\n",
     "WA\nOK\nOK\nOK\n"},
    {"a second minimal container", std::string(kFourSegments) + "3 0 4 0\r\n2 0 4 0\r\n",
     "OK\nOK\nOK\nOK\n", "OK\nOK\nOK\nOK\n", "WA\nOK\nOK\nOK\n"},
    {"one segment, no container", "1\r\n-5 5\r\n0\r\n0\r\n", "OK\n", "OK\n", "OK\n"},
    {"one segment claimed as its own container", "1\r\n-5 5\r\n1\r\n0\r\n", "WA\n", "WA\n", "WA\n"},
    {"a shared left end counts as containment", "2\r\n1 5\r\n1 3\r\n0 1\r\n0 1\r\n", "OK\nOK\n",
     "OK\nOK\n", "OK\nOK\n"},
    {"the reverse claims: not a container, and none while one exists",
     "2\r\n1 5\r\n1 3\r\n2 0\r\n0 1\r\n", "WA\nWA\n", "WA\nWA\n", "WA\nWA\n"},
    {"touching segments do not contain each other", "2\r\n1 3\r\n3 5\r\n2 1\r\n0 0\r\n", "WA\nWA\n",
     "WA\nWA\n", "WA\nWA\n"},
    {"a claim equal to a wrong reference", "3\r\n1 9\r\n2 8\r\n3 4\r\n0 0 1\r\n0 0 1\r\n", nullptr,
     "OK\nOK\nOK\n", "OK\nOK\nOK\n"},
};

TEST(SolutionPrograms, EachWritesTheVerdictsOfItsOwnRule) {
  for (const Example& e : kExamples) {
    for (const std::string& program : kAllPrograms) {
      // Every program that is neither of the two linear ones is held to the full rule.
      const char* expected = program == "sol_linear"     ? e.linear
                             : program == "sol_linear_b" ? e.linearB
                                                         : e.fullRule;
      // The wrong reference of the last example stops the sweeps (tested below).
      if (!expected && program != "sol_brute") continue;
      if (!expected) expected = "OK\nOK\nWA\n";  // sol_brute finds segment 2 between
      SCOPED_TRACE(program + ": " + e.name);
      std::optional<std::string> verdicts;
      const RunResult run = runOn(program, e.file, &verdicts);
      EXPECT_TRUE(run.exitedWith(0)) << run.err;
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(verdicts, std::optional<std::string>(textOutput(expected)));
    }
  }
}

struct WrongReference {
  const char* name;
  std::string file;
  const char* message;
  bool outputEmpty;  // the first position is wrong, so no verdict precedes the stop
};

// The message counts positions from 0. In the third case the 0 for segment 3, [5, 8], is wrong
// because [5, 9] contains it, and that is reported as #2. In the last one [5, 9] is given [4, 7],
// which does not contain it.
const std::vector<WrongReference> kWrongReferences = {
    {"a container with a segment between", std::string(kFourSegments) + "4 0 4 0\r\n4 0 4 0\r\n",
     "#0 is wrong!\n", true},
    {"the segment itself", "1\r\n1 2\r\n0\r\n1\r\n", "#0 is wrong!\n", true},
    {"none while a container exists, at the third position",
     std::string(kFourSegments) + "4 0 4 0\r\n2 0 0 0\r\n", "#2 is wrong!\n", false},
    {"a container where there is none, at the last position",
     std::string(kFourSegments) + "4 0 4 0\r\n2 0 4 2\r\n", "#3 is wrong!\n", false},
};

TEST(SolutionPrograms, SweepsStopAbnormallyAtTheFirstWrongReference) {
  for (const WrongReference& w : kWrongReferences) {
    for (const std::string& program : kSweeps) {
      SCOPED_TRACE(program + ": " + w.name);
      std::optional<std::string> verdicts;
      const RunResult run = runOn(program, w.file, &verdicts);
      // An abort, not the exit status 1 that a malformed file leads to: the file can be read, but
      // its reference answer contradicts its segments.
      EXPECT_TRUE(run.endedByAbort()) << "exit code " << run.exitCode << ", signal " << run.signal;
      const std::string message = textOutput(w.message);
      // Only the beginning is compared, so anything printed after the message when the program
      // aborts does not matter.
      EXPECT_EQ(run.err.substr(0, message.size()), message) << run.err;
      // The verdict file must exist and be empty. For the later positions, what was written before
      // the stop is left open.
      if (w.outputEmpty) {
        EXPECT_EQ(verdicts, std::optional<std::string>(""));
      }
    }
  }
}

struct BadInput {
  const char* name;
  std::optional<std::string> file;
  // Without the line end, which the test adds before it compares.
  const char* message;
};

const std::vector<BadInput> kBadInputs = {
    {"no test file", std::nullopt, "cannot open the test file quelmar.in"},
    {"empty file", "", "quelmar.in, line 1: cannot read the number of segments"},
    {"n is not a number", "two\r\n", "quelmar.in, line 1: cannot read the number of segments"},
    {"n above the limit", "100001\r\n1 2\r\n",
     "quelmar.in, line 1: 100001 segments are more than the limit of 100000"},
    {"a segment cut short", "2\r\n1 2\r\n3\r\n",
     "quelmar.in, line 3: cannot read the two ends of segment 2"},
    {"a segment end that is not a number", "2\r\n1 2\r\n3 x\r\n0 0\r\n0 0\r\n",
     "quelmar.in, line 3: cannot read the two ends of segment 2"},
    {"the reference line missing", "2\r\n1 3\r\n1 2\r\n0 1\r\n",
     "quelmar.in, line 5: cannot read answer 1 of the reference answers"},
    {"an answer that is not a number", "2\r\n1 3\r\n1 2\r\n0 -\r\n0 1\r\n",
     "quelmar.in, line 4: cannot read answer 2 of the claimed answers"},
    {"a claimed answer above n", "2\r\n1 3\r\n1 2\r\n0 3\r\n0 1\r\n",
     "quelmar.in, line 4: answer 2 of the claimed answers is 3, outside 0..2"},
    {"a negative reference answer", "2\r\n1 3\r\n1 2\r\n0 1\r\n-1 1\r\n",
     "quelmar.in, line 5: answer 1 of the reference answers is -1, outside 0..2"},
    {"an answer far out of range", "1\r\n1 3\r\n0\r\n2147483647\r\n",
     "quelmar.in, line 4: answer 1 of the reference answers is 2147483647, outside 0..1"},
    // A number beyond 32 bits does not wrap around into a valid one: 2^32 + 1
    // is not 1, 2^32 + 5 not 5, -(2^32 + 1) not -1 (no segments).
    {"n beyond 32 bits", "4294967297\r\n1 3\r\n0\r\n0\r\n",
     "quelmar.in, line 1: cannot read the number of segments"},
    {"a negative n beyond 32 bits", "-4294967297\r\n",
     "quelmar.in, line 1: cannot read the number of segments"},
    {"n beyond 64 bits", "36893488147419103233\r\n1 3\r\n0\r\n0\r\n",
     "quelmar.in, line 1: cannot read the number of segments"},
    {"a segment end beyond 32 bits", "1\r\n1 4294967301\r\n0\r\n0\r\n",
     "quelmar.in, line 2: cannot read the two ends of segment 1"},
    {"a segment end just below 32 bits", "1\r\n-2147483649 3\r\n0\r\n0\r\n",
     "quelmar.in, line 2: cannot read the two ends of segment 1"},
    {"an answer beyond 32 bits", "1\r\n1 3\r\n4294967296\r\n0\r\n",
     "quelmar.in, line 3: cannot read answer 1 of the claimed answers"},
};

TEST(SolutionPrograms, RefuseAMalformedTestFileWithOneLineAndStatusOne) {
  for (const BadInput& b : kBadInputs) {
    for (const std::string& program : kAllPrograms) {
      SCOPED_TRACE(program + ": " + b.name);
      const RunResult run = runOn(program, b.file);
      EXPECT_TRUE(run.exitedWith(1)) << "exit code " << run.exitCode << ", signal " << run.signal;
      // The complete error output is compared, so a second message or a missing line end fails
      // too.
      EXPECT_EQ(run.err, textOutput(std::string(b.message) + "\n"));
      EXPECT_EQ(run.out, "");
    }
  }
}

TEST(SolutionPrograms, NoSegmentsGiveAnEmptyVerdictFile) {
  // A count of zero or less is valid input down to the smallest 32-bit value, and text after it
  // does not matter.
  for (const char* file :
       {"0\r\n", "-7\r\n", "-1\r\nnothing here is read\r\n", "-2147483648\r\n"}) {
    for (const std::string& program : kAllPrograms) {
      SCOPED_TRACE(program + ": " + file);
      std::optional<std::string> verdicts;
      const RunResult run = runOn(program, std::string(file), &verdicts);
      EXPECT_TRUE(run.exitedWith(0)) << run.err;
      EXPECT_EQ(run.err, "");
      // runOn gives nullopt when there is no verdict file, so this also demands that the program
      // creates one.
      EXPECT_EQ(verdicts, std::optional<std::string>(""));
    }
  }
}

// `count` disjoint segments, every answer 0: each verdict is "OK".
std::string disjointSegments(int count) {
  std::string file = std::to_string(count) + "\r\n";
  for (int i = 0; i < count; ++i)
    file += std::to_string(2 * i) + " " + std::to_string(2 * i + 1) + "\r\n";
  std::string zeros;
  for (int i = 0; i < count; ++i) zeros += i ? " 0" : "0";
  return file + zeros + "\r\n" + zeros + "\r\n";
}

TEST(SolutionPrograms, AFullDiskEndsTheRunWithOneLineAndStatusOne) {
  // Needs the Linux device /dev/full, on which every write fails for lack of space.
  if (targetIsWindows() || !fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  struct FullDiskCase {
    const char* name;
    std::string file;
  };
  // The small test fails only when the file is closed; the large one while
  // writing, past every program's output buffer.
  const FullDiskCase cases[] = {
      {"four verdicts", std::string(kFourSegments) + "4 0 4 0\r\n2 0 4 0\r\n"},
      {"25000 verdicts", disjointSegments(25000)}};
  // 25000 verdicts of "OK" with a line end come to 75000 bytes.
  for (const FullDiskCase& c : cases) {
    for (const std::string& program : kAllPrograms) {
      SCOPED_TRACE(program + ": " + c.name);
      TempDir dir;
      writeFile(dir / "quelmar.in", c.file);
      // The link carries the name of the verdict file, so the program opens it as usual and meets
      // the error only when its data is written out.
      fs::create_symlink("/dev/full", dir / "quelmar.out");
      const RunResult run = runProgram(programPath(program), {}, {"", dir.path(), 60});
      EXPECT_TRUE(run.exitedWith(1)) << "exit code " << run.exitCode << ", signal " << run.signal;
      // No textOutput here, because Windows was skipped above. The second half is the system's own
      // text for the error.
      EXPECT_EQ(run.err, "cannot write the verdict file quelmar.out: No space left on device\n");
      EXPECT_EQ(run.out, "");
    }
  }
}

TEST(SolutionPrograms, AcceptTheLargestTest) {
  // None of the segments has a container, so every answer 0 is right.
  const std::string file = disjointSegments(100000);
  // 100000 segments are exactly the limit; one more is refused in the cases of bad input above.
  std::string expected;
  for (int i = 0; i < 100000; ++i) expected += "OK\n";
  for (const std::string& program : kAllPrograms) {
    SCOPED_TRACE(program);
    std::optional<std::string> verdicts;
    const RunResult run = runOn(program, file, &verdicts);
    EXPECT_TRUE(run.exitedWith(0)) << run.err;
    // EXPECT_TRUE with == keeps a mismatch from printing two texts of about 300000 bytes each, as
    // EXPECT_EQ would try to do.
    EXPECT_TRUE(verdicts == textOutput(expected));
  }
}

}  // namespace

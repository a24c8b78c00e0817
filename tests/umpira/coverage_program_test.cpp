// Bound coverage in a program on the library: what the labelled reads
// record, the file it is written to, and that recording changes no output
// byte and no exit code.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "case_names.h"
#include "run_program.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// The coverage file's name, in the folder the program runs in.
const std::string kFile = "coverage.txt";

// The reader runs inside dir, so a relative coverage name ends up there and the tests can inspect
// the folder afterwards.
RunResult runReader(const std::vector<std::string>& args, const std::string& input,
                    const fs::path& dir) {
  RunOptions options;
  options.stdinBytes = input;
  options.workDir = dir;
  return runProgram(testProgramPath("coverage_reader"), args, options);
}

// Takes the reads by value, so the caller's list stays usable for a run without coverage. The
// switch and its file go before the first read.
std::vector<std::string> withCoverage(const std::string& file, std::vector<std::string> reads) {
  reads.insert(reads.begin(), {"--coverage", file});
  return reads;
}

// Reading errors end with the source in brackets, here standard input.
std::string stdinFail(const std::string& message) {
  return "FAIL " + message + " (stdin)\n";
}

// A "-" as name or label means there is none. An empty file text and no value differ: the first
// expects an empty file, the second expects that no file exists.
struct CoverageCase {
  std::string what;
  std::string input;
  std::vector<std::string> reads;  // fives: kind, name, label, min, max
  std::string out;                 // with coverage and without
  int exitCode;
  std::optional<std::string> file;  // what the coverage file holds; none written
};

class Recording : public testing::TestWithParam<CoverageCase> {};

TEST_P(Recording, WritesTheFileAndChangesNoOutput) {
  const CoverageCase& c = GetParam();
  {
    TempDir dir;
    const RunResult plain = runReader(c.reads, c.input, dir.path());
    EXPECT_EQ(plain.out, textOutput(c.out));
    EXPECT_TRUE(plain.exitedWith(c.exitCode)) << "exit " << plain.exitCode;
    // Without the switch the run must leave nothing behind in its folder.
    EXPECT_TRUE(fs::is_empty(dir.path()));
  }
  TempDir dir;
  const RunResult recorded = runReader(withCoverage(kFile, c.reads), c.input, dir.path());
  EXPECT_EQ(recorded.out, textOutput(c.out));
  EXPECT_TRUE(recorded.exitedWith(c.exitCode)) << "exit " << recorded.exitCode;
  // The file is compared without textOutput, so its lines are expected to end in \n on every
  // target.
  if (c.file)
    EXPECT_EQ(readFile(dir / kFile), *c.file);
  else
    EXPECT_FALSE(fs::exists(dir / kFile));
}

// The ends of the signed 64-bit range, kept as text because they go into arguments, input and
// expected file alike.
const std::string kLongMin = "-9223372036854775808", kLongMax = "9223372036854775807";

// A line holds the label, the smallest and largest value read, then the widest bounds. Label r
// reads 9 within [4, 10] and 0 within [-1, 10], which gives "r 0 9 -1 10". Lines follow the first
// read of each label, so n, l, r, big are not sorted. One value out of range means no file at all,
// even if earlier reads passed.
INSTANTIATE_TEST_SUITE_P(
    Reads, Recording,
    testing::Values(
        CoverageCase{"integers by first read: extremes and the widest range",
                     "4 3 9 -2 0 " + kLongMin,
                     {"int", "-", "n", "1",  "100000", "int",  "-", "l",   "-10",    "10",
                      "int", "-", "r", "4",  "10",     "int",  "-", "l",   "-10",    "10",
                      "int", "-", "r", "-1", "10",     "long", "-", "big", kLongMin, kLongMax},
                     "",
                     0,
                     "n 4 4 1 100000\nl -2 3 -10 10\nr 0 9 -1 10\nbig " + kLongMin + " " +
                         kLongMin + " " + kLongMin + " " + kLongMax + "\n"},
        CoverageCase{"doubles in the shortest form that reads back",
                     "0.1 1.5 0.30000000000000004",
                     {"double", "-", "p", "0", "1", "double", "-", "p", "-0.5", "2", "double", "-",
                      "q", "0", "1"},
                     "",
                     0,
                     "p 0.1 1.5 -0.5 2\nq 0.30000000000000004 0.30000000000000004 0 1\n"},
        CoverageCase{
            "reads without a label are not recorded",
            "3 7 4",
            {"int", "-", "-", "1", "5", "int", "a", "-", "0", "9", "int", "-", "b", "1", "5"},
            "",
            0,
            "b 4 4 1 5\n"},
        CoverageCase{
            "no labelled read: an empty file", "3", {"int", "-", "-", "1", "5"}, "", 0, ""},
        CoverageCase{"a labelled value out of range: the unnamed message, no file",
                     "1 11",
                     {"int", "-", "n", "1", "10", "int", "-", "n", "1", "10"},
                     stdinFail("Integer 11 violates the range [1, 10]"),
                     3,
                     std::nullopt},
        CoverageCase{
            "a named and labelled value out of range: the named message",
            "11",
            {"long", "x", "n", "1", "10"},
            stdinFail("Integer parameter [name=x] equals to 11, violates the range [1, 10]"),
            3,
            std::nullopt},
        CoverageCase{
            "a labelled double out of range",
            "1.5",
            {"double", "p", "n", "0", "1"},
            stdinFail("Double parameter [name=p] equals to 1.5, violates the range [0, 1]"),
            3,
            std::nullopt}),
    namedBy([](const CoverageCase& c) { return c.what; }));

// The same reads pass without coverage, since each value fits its own range; the clash exists only
// for the record kept under the shared label. The message carries no "(stdin)", as the input is
// not at fault.
TEST(Recording, ALabelReadAsBothKindsOfNumberIsAFailure) {
  const std::vector<std::string> reads = {"int", "-", "a", "0", "1", "double", "-", "a", "0", "1"};
  TempDir dir;
  EXPECT_TRUE(runReader(reads, "0 0.5", dir.path()).exitedWith(0));
  const RunResult recorded = runReader(withCoverage(kFile, reads), "0 0.5", dir.path());
  EXPECT_EQ(recorded.out, textOutput("FAIL Label a is read both as an integer and as a double\n"));
  EXPECT_TRUE(recorded.exitedWith(3));
  EXPECT_FALSE(fs::exists(dir / kFile));
}

// Input 3 passes this read and 7 breaks its range, which is how the tests below choose between a
// good and a failing run.
const std::vector<std::string> kOneRead = {"int", "-", "n", "1", "5"};

TEST(CoverageFile, AFileThatCannotBeWrittenFailsTheRun) {
  std::vector<std::string> files = {"no/such/folder/" + kFile};
  // /dev/full can be opened but refuses the data, so this covers a failed write, while the missing
  // folder covers a failed open.
  if (!targetIsWindows() && fs::exists("/dev/full")) files.push_back("/dev/full");
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    TempDir dir;
    const RunResult run = runReader(withCoverage(file, kOneRead), "3", dir.path());
    EXPECT_EQ(run.out, textOutput("FAIL Can not write coverage file \"" + file + "\"\n"));
    EXPECT_TRUE(run.exitedWith(3));
    // A failed write must not leave a partial or helper file in the working folder either.
    EXPECT_TRUE(fs::is_empty(dir.path()));
  }
}

TEST(CoverageFile, ReplacesTheFileOnlyWhenTheRunGetsToWriteIt) {
  TempDir dir;
  writeFile(dir / kFile, "old\n");
  // 7 lies outside [1, 5], so the run fails before writing and the old contents must survive.
  EXPECT_TRUE(runReader(withCoverage(kFile, kOneRead), "7", dir.path()).exitedWith(3));
  EXPECT_EQ(readFile(dir / kFile), "old\n");
  EXPECT_TRUE(runReader(withCoverage(kFile, kOneRead), "3", dir.path()).exitedWith(0));
  EXPECT_EQ(readFile(dir / kFile), "n 3 3 1 5\n");
  // Counts the folder's entries: the coverage file alone, with no helper file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// Replacing a link would put a file in its place; the file it names is
// written instead.
TEST(CoverageFile, ALinkIsWrittenThrough) {
  if (targetIsWindows()) GTEST_SKIP() << "no links";
  TempDir dir;
  // The target is relative to the link's own folder and does not exist yet, so the run has to
  // create it through the link.
  fs::create_symlink("target.txt", dir / kFile);
  EXPECT_TRUE(runReader(withCoverage(kFile, kOneRead), "3", dir.path()).exitedWith(0));
  // Checked apart from the contents, because a replaced link would leave an ordinary file under
  // this name.
  EXPECT_TRUE(fs::is_symlink(dir / kFile));
  EXPECT_EQ(readFile(dir / "target.txt"), "n 3 3 1 5\n");
}

}  // namespace

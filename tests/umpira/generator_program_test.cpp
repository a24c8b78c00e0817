// A generator built on the library: the seed from its arguments, test files
// from startTest, and the failures of misused random draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "case_names.h"
#include "run_program.h"

namespace {

using namespace testing_support;

// Runs the core_generator program with chosen arguments and checks its printed text, its exit code
// and the files it writes. runGenerator is the one way in: with a TempDir the program works in
// that directory, so its numbered files can be read back, and without one the options keep their
// defaults. The tests count on a first output line that varies with the arguments, so those
// interested in later output cut that line off or rebuild it. Expected text goes through
// textOutput before it is compared with program output.
RunResult runGenerator(const std::vector<std::string>& args, const TempDir* dir = nullptr) {
  RunOptions options;
  if (dir != nullptr) options.workDir = dir->path();
  return runProgram(testProgramPath("core_generator"), args, options);
}

TEST(GeneratorSeed, ComesFromTheCommandLine) {
  // No arguments, one argument and four arguments each have their own fixed value, so a change in
  // how arguments become a seed shows up here.
  EXPECT_EQ(runGenerator({}).out, textOutput("96344bf00a53\n"));
  EXPECT_EQ(runGenerator({"1", "2", "3", "4"}).out, textOutput("5df018085e53\n"));
  EXPECT_EQ(runGenerator({"1"}).out, textOutput("ff52756e83ea\n"));
}

TEST(GeneratorTests, StartTestSendsOutputToNumberedFiles) {
  TempDir first, second, third;
  RunResult result = runGenerator({"tests", "5"}, &first);
  EXPECT_TRUE(result.exitedWith(0));
  // The existence checks are ASSERTs because everything below reads these two files.
  ASSERT_TRUE(fs::exists(first / "7"));
  ASSERT_TRUE(fs::exists(first / "8"));
  const std::string seven = readFile(first / "7");
  EXPECT_EQ(std::count(seven.begin(), seven.end(), '\n'), 10) << seven;
  // The round trip gives back the same bytes only if the line ends already have the form
  // textOutput produces.
  EXPECT_EQ(textOutput(fromTextOutput(seven)), seven) << "a test file is written in text mode";
  EXPECT_NE(seven, readFile(first / "8"));

  // The same arguments write the same files; other arguments write others.
  runGenerator({"tests", "5"}, &second);
  EXPECT_EQ(readFile(second / "7"), seven);
  EXPECT_EQ(readFile(second / "8"), readFile(first / "8"));
  runGenerator({"tests", "6"}, &third);
  EXPECT_NE(readFile(third / "7"), seven);
}

struct Misuse {
  std::vector<std::string> arguments;
  std::string message;
};

class GeneratorMisuse : public testing::TestWithParam<Misuse> {};

TEST_P(GeneratorMisuse, EndsAsAFailure) {
  RunResult result = runGenerator(GetParam().arguments);
  // The first line is taken from the output itself, since its value differs with the arguments.
  // Without a newline, npos + 1 wraps to 0, seedLine is empty and the whole output must be the
  // FAIL line.
  const std::string seedLine = result.out.substr(0, result.out.find('\n') + 1);
  EXPECT_EQ(result.out, seedLine + textOutput("FAIL " + GetParam().message + "\n"));
  EXPECT_TRUE(result.exitedWith(3));
}

// Shared by draws whose count is zero or negative and by ranges whose count does not fit an int:
// -1 to 2147483647 holds 2147483649 values.
const std::string notPositive = "random_t::next(int n): n must be positive";

INSTANTIATE_TEST_SUITE_P(
    Draws, GeneratorMisuse,
    testing::Values(
        Misuse{{"next", "0"}, notPositive}, Misuse{{"next", "-5"}, notPositive},
        Misuse{{"fixed", "0"}, notPositive}, Misuse{{"fixed", "-5"}, notPositive},
        Misuse{{"skip", "0"}, notPositive}, Misuse{{"range", "5", "4"}, notPositive},
        Misuse{{"range", "-1", "2147483647"}, notPositive},
        Misuse{{"srand"},
               "Don't use srand(), you should use 'registerGen(argc, argv);' to initialize "
               "generator seed"},
        Misuse{{"rand"}, "Don't use rand(), use rnd.next()"}),
    testing_support::namedBy([](const Misuse& m) { return m.arguments; }));

TEST(GeneratorDraws, RangesUpToTheLargestCountAreDrawn) {
  // 0 to 2147483646 holds exactly 2147483647 values, the largest int; one value more would fail as
  // in the misuse cases.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"range", "0", "2147483646"},
                                               {"range", "-1000000000", "1000000000"},
                                               {"range", "3", "3"}}) {
    RunResult result = runGenerator(args);
    EXPECT_TRUE(result.exitedWith(0)) << args[1] << " " << args[2];
  }
  // A range of one value leaves nothing to chance, so the printed number is known whatever the
  // seed is.
  RunResult same = runGenerator({"range", "3", "3"});
  EXPECT_EQ(same.out.substr(same.out.find('\n') + 1), textOutput("3\n"));
}

}  // namespace

// A validator-style program: standard input read strictly, and what the
// global finish does when no checker command line was registered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_names.h"
#include "run_program.h"

namespace {

using namespace testing_support;

// Runs the core_validator program with an action as its argument and given bytes on standard
// input, then compares console text and exit code. Every action in the Ending table, "accept"
// included, has to end with a FAIL line and exit code 3. The two input tests cover the runs that
// exit with 0: counting the input bytes, and returning from main.
RunResult runValidator(const std::vector<std::string>& args, const std::string& input) {
  RunOptions options;
  options.stdinBytes = input;
  return runProgram(testProgramPath("core_validator"), args, options);
}

struct Ending {
  std::string action;
  std::string console;
};

class ValidatorEnding : public testing::TestWithParam<Ending> {};

TEST_P(ValidatorEnding, EndsAsAFailure) {
  RunResult result = runValidator({GetParam().action}, "1 2\r\n");
  EXPECT_EQ(result.out, textOutput(GetParam().console));
  EXPECT_TRUE(result.exitedWith(3));
}

INSTANTIATE_TEST_SUITE_P(Actions, ValidatorEnding,
                         testing::Values(Ending{"accept", "FAIL done ()\n"},
                                         Ending{"wrong", "FAIL x=1 ()\n"},
                                         Ending{"read-error", "FAIL Expected EOLN (stdin)\n"},
                                         Ending{"reopen", "FAIL Can't reset standard handle\n"}),
                         testing_support::namedBy([](const Ending& e) { return e.action; }));

TEST(ValidatorInput, EndsOnlyAtTheTrueEndOfStandardInput) {
  // The explicit length 7 covers "1 2", CR LF, 0x1A and 0xFF; three more bytes follow, so the
  // program has to print 10.
  const std::string bytes = std::string("1 2\r\n\x1A\xFF", 7) + "z\r\n";
  RunResult result = runValidator({"count"}, bytes);
  EXPECT_EQ(result.out, textOutput(std::to_string(bytes.size()) + "\n"));
  EXPECT_TRUE(result.exitedWith(0));
}

TEST(ValidatorInput, ReturningFromMainPrintsNothing) {
  RunResult result = runValidator({}, "x");
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(result.exitedWith(0));
}

}  // namespace

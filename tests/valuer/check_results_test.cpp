// Reading ejudge's results: what counts as passed, and what becomes of
// results that cannot be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check_results.h"
#include "valuer_test_io.h"

namespace {

// Builds CheckResults from text in memory and checks the count, the tests marked passed and the
// messages. Each ReadCase row supplies the input and the expected outcome, and passedTests queries
// test 0 and numbers past the count as well, which must come out as not passed. Input that cannot
// be read gives a message for the cause followed by this one, with a count of 0.
const std::string kNotRead = "! ejudge check result wasn`t read";

std::vector<bool> passedTests(const CheckResults& results, unsigned upTo) {
  std::vector<bool> passed;
  for (unsigned test = 0; test <= upTo; ++test) passed.push_back(results.isPassed(test));
  return passed;
}

struct ReadCase {
  const char* what;
  std::string input;
  int count;
  std::vector<bool> passed;  // isPassed of tests 0 to 5
  std::string messages;
};

// Each test takes three numbers and the first decides: "5 0 20" fails, "0 1 30" passes. Line
// breaks do not matter, so the second row splits into 0 0 0, 2 1 1, 0 7 9 and 18 0 0.
TEST(CheckResults, ReadsOneStatusPerTestAndMarksTheNonZeroOnesFailed) {
  const ReadCase cases[] = {
      {"one line per test",
       "3\n0 0 10\n5 0 20\n0 1 30\n",
       3,
       {false, true, false, true, false, false},
       ""},
      {"any white space between the numbers",
       "  4 0 0 0\t2 1 1\n\n 0\n7\n9 18 0 0\r\n",
       4,
       {false, true, false, true, false, false},
       ""},
      {"negative numbers and lines beyond the count",
       "2\n-1 -1 -1\n0 0 0\n0 0 0\n",
       2,
       {false, false, true, false, false, false},
       ""},
      {"empty input", "", 0, std::vector<bool>(6, false), "invalid amount of tests\n" + kNotRead},
      {"a count that is no number", "tests\n0 0 0\n", 0, std::vector<bool>(6, false),
       "invalid amount of tests\n" + kNotRead},
      {"a count of 0", "0\n", 0, std::vector<bool>(6, false),
       "invalid amount of tests\n" + kNotRead},
      {"a negative count", "-3\n0 0 0\n", 0, std::vector<bool>(6, false),
       "invalid amount of tests\n" + kNotRead},
      {"fewer lines than tests", "3\n0 0 0\n0 0 0\n", 0, std::vector<bool>(6, false),
       "can`t read check result\n" + kNotRead},
      {"a short line", "2\n0 0\n", 0, std::vector<bool>(6, false),
       "can`t read check result\n" + kNotRead},
      {"a line that is no number", "2\n0 0 0\nok 0 0\n", 0, std::vector<bool>(6, false),
       "can`t read check result\n" + kNotRead},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFile in(c.input), messages;
    const CheckResults results(in.get(), messages.get());
    EXPECT_EQ(results.count, c.count);
    EXPECT_EQ(passedTests(results, 5), c.passed);
    // A failure part way keeps nothing: with 3 announced and two lines given, the vector is empty.
    EXPECT_EQ(results.passed.size(), static_cast<std::size_t>(c.count));
    EXPECT_EQ(messages.text(), c.messages);
  }
}

}  // namespace

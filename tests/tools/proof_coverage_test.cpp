// Bound coverage gathered from the validator's files: by group and over the
// set, with the bounds each reaches or the closest value to it.
#include <gtest/gtest.h>

#include <limits>

#include "coverage.h"
#include "coverage_collection.h"
#include "proof_standin.h"
#include "run_program.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// Test t's recorded coverage, parsed from its fixture file. The optional lets it stand in one list
// with std::nullopt, which marks a test that has none.
std::optional<TestCoverage> fixture(int t) {
  return readCoverage(
      readFile(fixturePath("tools/fixtures/coverage/" + std::to_string(t) + ".txt")));
}

// Three tests: the sample-like test 1 alone in group A; test 2 reaching l's
// bottom and r's top; test 3 with n = 10^5 and the answers at their top.
std::vector<CoverageGroup> fixtureGroups() {
  // The position in the first list is the test's number, counted from 1, and a group is its name
  // with its first and last test, both included. The result has one group more, "all", at the end.
  return coverageByGroup({fixture(1), fixture(2), fixture(3)}, {{"A", 1, 1}, {"B", 2, 3}});
}

TEST(Coverage, EachBoundByGroupReachedOrTheClosestValue) {
  // A cell is "reached" or the value closest to the bound: the least for a lower bound, the
  // greatest for an upper one. For l = 10^9, A gets to 5 and B to 999999999, so "all" shows
  // 999999999.
  const std::vector<std::vector<std::string>> expected = {
      {"bound", "A", "B", "all"},
      {"n = 1", "4", "10", "4"},
      {"n = 10^5", "4", "reached", "reached"},
      {"l = -10^9", "4", "reached", "reached"},
      {"l = 10^9", "5", "999999999", "999999999"},
      {"r = -999999999", "6", "-4", "-4"},
      {"r = 10^9", "9", "reached", "reached"},
      {"claimed = 0", "reached", "reached", "reached"},
      // The answers' top is n, which differs from test to test.
      {"claimed = its range's top", "reached", "not reached", "reached in 1 of 3 tests"},
      {"reference = 0", "reached", "reached", "reached"},
      {"reference = its range's top", "reached", "reached in 2 of 2 tests",
       "reached in 3 of 3 tests"},
  };
  EXPECT_EQ(coverageRows(fixtureGroups()), expected);
}

TEST(Coverage, NamesTheBoundsNoTestReaches) {
  // back() is the group "all". Only bounds that no test reaches are named, so the claimed top,
  // reached in 1 of 3 tests, is absent.
  EXPECT_EQ(missingBounds(fixtureGroups().back()),
            "n = 1 never occurs (least 4); l = 10^9 never occurs (most 999999999); "
            "r = -999999999 never occurs (least -4)");
  // With no groups given, "all" is still made.
  const auto onlyA = coverageByGroup({fixture(1)}, {});
  EXPECT_EQ(onlyA.size(), 1u);
  EXPECT_EQ(onlyA[0].name, "all");
  EXPECT_NE(missingBounds(onlyA[0]).find("n = 10^5 never occurs (most 4)"), std::string::npos);
}

TEST(Coverage, TestsWithoutCoverageAreCountedApart) {
  // Test 2 has no coverage. Group B spans tests 2 and 3, so its labels count one test and number 2
  // goes to unrecorded, in "all" too.
  const auto groups = coverageByGroup({fixture(1), std::nullopt, fixture(3)}, {{"B", 2, 3}});
  EXPECT_EQ(groups[0].unrecorded, std::vector<int>{2});
  EXPECT_EQ(groups[0].labels[0].tests, 1);
  EXPECT_EQ(groups[1].unrecorded, std::vector<int>{2});
}

TEST(Coverage, ReadsOnlyLinesOfFiveFields) {
  // CR LF and blank lines are accepted on reading; the text written back has plain LF and no blank
  // lines.
  EXPECT_EQ(coverageText(readCoverage("n 1 2 1 100000\r\n\nl -3 4 -10 10\n")),
            "n 1 2 1 100000\nl -3 4 -10 10\n");
  // One field too few, one too many, and a field that is not a number.
  for (const char* bad : {"n 1 2 1\n", "n 1 2 1 100000 7\n", "n one 2 1 5\n"})
    EXPECT_THROW(readCoverage(bad), std::runtime_error) << bad;
}

TEST(Coverage, PowersOfTenShowAsPowers) {
  EXPECT_EQ(numberText(1000000000), "10^9");
  EXPECT_EQ(numberText(-1000000000), "-10^9");
  EXPECT_EQ(numberText(100000), "10^5");
  EXPECT_EQ(numberText(100), "100");
  EXPECT_EQ(numberText(999999999), "999999999");
  EXPECT_EQ(numberText(0), "0");
  EXPECT_EQ(numberText(-1000000000000000000), "-10^18");
  // The least long long has no positive counterpart in its type, so taking its magnitude by plain
  // negation would overflow.
  EXPECT_EQ(numberText(std::numeric_limits<long long>::min()), "-9223372036854775808");
  EXPECT_EQ(numberText(std::numeric_limits<long long>::max()), "9223372036854775807");
}

TEST(CoverageCollection, AsksTheValidatorForEveryTestsFile) {
  TempDir dir;
  writeFile(dir / "1.dat", "");
  writeFile(dir / "2.dat", "");
  const std::string fixtureFile = fixturePath("tools/fixtures/coverage/2.txt");
  // The script fails unless its first argument is --coverage, and writes to the path given as the
  // second, so this also fixes the order of the arguments.
  const fs::path records =
      standInScript(dir, "records", "[ \"$1\" = --coverage ] && cp '" + fixtureFile + "' \"$2\"");
  const auto coverage = collectCoverage(records, {dir / "1.dat", dir / "2.dat"}, dir / "s1", 2);
  ASSERT_EQ(coverage.size(), 2u);
  ASSERT_TRUE(coverage[1]);
  EXPECT_EQ(coverageText(*coverage[1]), readFile(fixtureFile));

  // Exit status 0 without a coverage file means no coverage, not an error.
  const auto none =
      collectCoverage(standInScript(dir, "silent", "exit 0"), {dir / "1.dat"}, dir / "s2", 2);
  EXPECT_FALSE(none[0]);
  // A failing exit status stops the collection, and so does a coverage file that cannot be parsed,
  // even when the status is 0.
  EXPECT_THROW(collectCoverage(standInScript(dir, "rejects", "echo FAIL; exit 3"), {dir / "1.dat"},
                               dir / "s3", 2),
               std::runtime_error);
  EXPECT_THROW(collectCoverage(standInScript(dir, "garbled", "echo nonsense > \"$2\""),
                               {dir / "1.dat"}, dir / "s4", 2),
               std::runtime_error);
}

}  // namespace

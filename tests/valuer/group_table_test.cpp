// The table's check that its groups partition the tests, and the score it
// gives a set of check results, conditional groups included.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "check_results.h"
#include "group_table.h"
#include "test_group.h"
#include "valuer_flow.h"
#include "valuer_test_io.h"

namespace {

// Checks when a GroupTable accepts its groups as a partition of the tests, and the total it gives
// for chosen sets of failed tests. tableOf builds small tables of unconditional groups for the
// partition checks, while the scoring tests use buildProblemTable or add groups of their own.
// Their results are text from ejudgeResults, which resultsOf parses into CheckResults before
// totalScore adds up the groups.
struct Range {
  unsigned first, last;
  int score;
};

GroupTable tableOf(const std::vector<Range>& ranges) {
  GroupTable table(1, 60);
  for (const Range& r : ranges)
    table.addGroup(TestGroup(AllOrNothing, r.first, r.last, r.score, ""), 0);
  return table;
}

struct CheckCase {
  const char* what;
  std::vector<Range> ranges;
  int requiredTotal;
  bool passes;
};

// The number of tests is the sum of the group sizes: 1 to 5 and 7 to 9 make 8, so test 9 lies
// above it. A required total of -1 switches that comparison off, whereas 0 is a real total to be
// met.
TEST(GroupTable, PassesOnlyWhenItsGroupsPartitionTheTestsAndAddUp) {
  const CheckCase cases[] = {
      {"adjacent groups", {{1, 5, 10}, {6, 8, 20}}, 30, true},
      {"out of order", {{4, 8, 20}, {1, 3, 10}}, 30, true},
      {"no total asked", {{1, 5, 10}, {6, 8, 20}}, -1, true},
      {"a gap puts test 9 above the count", {{1, 5, 10}, {7, 9, 20}}, -1, false},
      {"an overlap", {{1, 5, 10}, {5, 8, 20}}, -1, false},
      {"a test numbered 0", {{0, 4, 10}, {5, 5, 20}}, -1, false},
      {"a wrong total", {{1, 5, 10}, {6, 8, 20}}, 31, false},
      {"a zero total asked", {{1, 5, 0}, {6, 8, 0}}, 0, true},
      {"no groups", {}, 0, true},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tableOf(c.ranges).check(c.requiredTotal), c.passes);
  }
}

TEST(GroupTable, TheProblemsTableHoldsThirtyFiveTestsWorthAHundred) {
  MemoryFile messages;
  const GroupTable table = buildProblemTable(messages.get());
  EXPECT_EQ(messages.text(), "");
  EXPECT_EQ(table.testCount, 35u);
  // The entries stand in the order of the groups, so the 1 marks groups[3], the last one, as
  // conditional.
  EXPECT_EQ(table.conditional, std::vector<int>({0, 0, 0, 1}));
  EXPECT_EQ(table.groups[3].kind, PerTest);
  EXPECT_EQ(table.groups[3].perTest, 5);
  EXPECT_EQ(table.groups[3].remainder, 0);
  EXPECT_TRUE(table.check(100));
  EXPECT_FALSE(table.check(90));
}

// Asserting that there are no messages makes unreadable text fail here, not later as a puzzling
// score.
CheckResults resultsOf(const std::string& text) {
  MemoryFile in(text), messages;
  CheckResults results(in.get(), messages.get());
  EXPECT_EQ(messages.text(), "");
  return results;
}

struct ScoreCase {
  const char* what;
  int count;
  std::set<int> failed;
  int score;
};

// Without test 5 only 30 points remain, below the threshold, so the last group's 40 are not added
// although its tests passed. With 60 the threshold is reached, and three passed tests at 5 each
// give 75.
TEST(GroupTable, ScoresTheProblemsGroupsCountingTheLastOnlyPastTheThreshold) {
  const ScoreCase cases[] = {
      {"all passed", 35, {}, 100},
      {"only test 1 failed", 35, {1}, 100},
      {"test 5 failed", 35, {5}, 30},
      {"test 20 failed", 35, {20}, 30},
      {"tests 5 and 20 failed", 35, {5, 20}, 0},
      {"both big groups failed, the last passed", 35, {11, 12}, 0},
      {"three of the last passed", 35, {28, 30, 31, 33, 35}, 75},
      {"none of the last passed", 35, {28, 29, 30, 31, 32, 33, 34, 35}, 60},
      {"tests past the count failed", 30, {}, 75},
      {"count short of the second group", 20, {}, 30},
      {"tests past the table", 40, {36, 37}, 100},
  };
  const GroupTable table = buildProblemTable();
  for (const ScoreCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(table.totalScore(resultsOf(ejudgeResults(c.count, c.failed))), c.score);
  }
}

// The threshold is compared with the unconditional score, and equality suffices: 10 + 4 = 14
// reaches 14 and adds 1 + 2 + 3 for 20, while 15 leaves 14. With test 4 failed, 14 + 1 + 3 gives
// 18. When the threshold is not enabled, the conditional group adds nothing even at 0.
TEST(GroupTable, ConditionalGroupsCountOnlyWhenEnabledAndTheThresholdIsReached) {
  struct Case {
    int thresholdEnabled, threshold;
    std::set<int> failed;
    int score;
  };
  // Tests 1-2 per test for 10, tests 3-5 listed 1 2 3 (conditional), test 6 all or nothing for 4.
  const Case cases[] = {
      {1, 14, {}, 20},      {1, 15, {}, 14}, {1, 14, {1}, 9},
      {1, 0, {1, 2, 6}, 6}, {0, 0, {}, 14},  {1, 9, {4}, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "enabled " << c.thresholdEnabled << " threshold "
                                    << c.threshold << " failed " << c.failed.size());
    GroupTable table(c.thresholdEnabled, c.threshold);
    ASSERT_TRUE(table.addGroup(TestGroup(PerTest, 1, 2, 10, ""), 0));
    ASSERT_TRUE(table.addGroup(TestGroup(PerTestList, 3, 5, 0, "1 2 3"), 1));
    ASSERT_TRUE(table.addGroup(TestGroup(AllOrNothing, 6, 6, 4, ""), 0));
    EXPECT_EQ(table.totalScore(resultsOf(ejudgeResults(6, c.failed))), c.score);
  }
}

// All nine tests passed, so the -1 comes from the gap at test 6 alone.
TEST(GroupTable, RefusesToScoreTestsItDoesNotPartition) {
  const GroupTable table = tableOf({{1, 5, 10}, {7, 9, 20}});
  MemoryFile messages;
  EXPECT_EQ(table.totalScore(resultsOf(ejudgeResults(9)), messages.get()), -1);
  EXPECT_EQ(messages.text(), "! unable to calculate the total score: tests set is broken\n");
}

}  // namespace

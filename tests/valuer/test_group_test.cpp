// A test group's share of its score per test, its explicit score list, and
// the checks that keep a broken group out of a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "group_table.h"
#include "test_group.h"
#include "valuer_test_io.h"

namespace {

struct ShareCase {
  GroupKind kind;
  unsigned first, last;
  int score;
  int perTest, remainder;
  std::vector<int> values;  // testValue of first - 1, then first to last, then last + 1
};

TEST(TestGroup, SplitsTheScoreIntoEqualSharesWithTheRemainderOnTheLastTests) {
  const ShareCase cases[] = {
      {PerTest, 1, 3, 10, 3, 1, {0, 3, 3, 4, 0}},
      {PerTest, 4, 7, 10, 2, 2, {0, 2, 2, 3, 3, 0}},
      {PerTest, 28, 35, 40, 5, 0, {0, 5, 5, 5, 5, 5, 5, 5, 5, 0}},
      {PerTest, 9, 9, 7, 7, 0, {0, 7, 0}},
      // Truncated toward zero, the remainder keeps the sign of the score.
      {PerTest, 1, 3, -10, -3, -1, {0, -3, -3, -3, 0}},
      // The other kinds get the shares too, but a single test earns nothing.
      {AllOrNothing, 2, 11, 30, 3, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {AllOrNothing, 12, 14, 31, 10, 1, {0, 0, 0, 0, 0}},
  };
  for (const ShareCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last) + " score " +
                 std::to_string(c.score));
    const TestGroup group(c.kind, c.first, c.last, c.score, "");
    EXPECT_EQ(group.perTest, c.perTest);
    EXPECT_EQ(group.remainder, c.remainder);
    EXPECT_EQ(group.score, c.score);
    std::vector<int> values;
    for (unsigned test = c.first - 1; test <= c.last + 1; ++test)
      values.push_back(group.testValue(test));
    EXPECT_EQ(values, c.values);
  }
}

TEST(TestGroup, AnEmptyRangeGetsNoShares) {
  // first 0 and the largest last hold 2^32 tests, which the 32-bit count wraps to 0.
  const TestGroup group(PerTest, 0, 0xFFFFFFFFu, 10, "");
  EXPECT_EQ(group.perTest, 0);
  EXPECT_EQ(group.remainder, 0);
}

struct ListCase {
  std::string text;
  int score;
  std::vector<int> scores;
  int finalScore;
};

TEST(TestGroup, ReadsTheScoreListSplitAtBlanks) {
  const ListCase cases[] = {
      {"2 3 4", 5, {2, 3, 4}, 9},
      {"2     3  4", 5, {2, 3, 4}, 9},
      {"   2 3 4   ", 5, {2, 3, 4}, 9},
      {"2 3 4", 20, {2, 3, 4}, 20},    // a score above the sum stays
      {"+2 x 4abc", 5, {2, 0, 4}, 6},  // each token read as atoi reads it
      {"-1 2 3", 0, {-1, 2, 3}, 4},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    const TestGroup group(PerTestList, 5, 7, c.score, c.text);
    EXPECT_EQ(group.scores, c.scores);
    EXPECT_EQ(group.score, c.finalScore);
    EXPECT_EQ(group.first, 5u);
    EXPECT_EQ(group.last, 7u);
    std::vector<int> values;
    for (unsigned test = 4; test <= 8; ++test) values.push_back(group.testValue(test));
    EXPECT_EQ(values, std::vector<int>({0, c.scores[0], c.scores[1], c.scores[2], 0}));
  }
}

TEST(TestGroup, AListOfTheWrongLengthLeavesAGroupThatIsRejected) {
  // Only the space character separates: "3\t4" is one token.
  for (const std::string text : {"2 3", "2 3 4 5", "", "2 3\t4"}) {
    SCOPED_TRACE("\"" + text + "\"");
    const TestGroup group(PerTestList, 5, 7, 5, text);
    EXPECT_TRUE(group.scores.empty());
    EXPECT_EQ(group.first, 0u);
    EXPECT_EQ(group.last, 0u);
    EXPECT_EQ(group.testValue(0), 0);

    GroupTable table(1, 60);
    MemoryFile messages;
    EXPECT_FALSE(table.addGroup(group, 0, messages.get()));
    EXPECT_EQ(messages.text(), "! tried to add an incorrect test group, ignored\n");
    EXPECT_TRUE(table.groups.empty());
    EXPECT_TRUE(table.conditional.empty());
    EXPECT_EQ(table.testCount, 0u);
  }
}

TEST(TestGroup, ANegativeListedScoreIsAcceptedWithOneWarningPerEntry) {
  const TestGroup group(PerTestList, 1, 4, 0, "-1 5 -2 -3");
  GroupTable table(1, 60);
  MemoryFile messages;
  EXPECT_TRUE(table.addGroup(group, 0, messages.get()));
  EXPECT_EQ(messages.text(),
            "! warning: some of tests has negative score\n"
            "! warning: some of tests has negative score\n"
            "! warning: some of tests has negative score\n");
  EXPECT_EQ(table.testCount, 4u);
}

TEST(TestGroup, AOneTestListGroupReadsItsSingleEntry) {
  const TestGroup group(PerTestList, 3, 3, 0, " 6 ");
  EXPECT_EQ(group.scores, std::vector<int>({6}));
  EXPECT_EQ(group.score, 6);
  EXPECT_EQ(group.testValue(3), 6);
  MemoryFile messages;
  EXPECT_TRUE(group.isValid(messages.get()));
  EXPECT_EQ(messages.text(), "");
}

TEST(TestGroup, AGroupEndingBeforeItStartsIsRejected) {
  GroupTable table(1, 60);
  ASSERT_TRUE(table.addGroup(TestGroup(AllOrNothing, 1, 2, 10, ""), 0));
  for (GroupKind kind : {AllOrNothing, PerTest, PerTestList}) {
    SCOPED_TRACE(kind);
    const TestGroup group(kind, 5, 3, 10, "1 2 3");
    MemoryFile messages;
    EXPECT_FALSE(group.isValid(messages.get()));
    EXPECT_FALSE(table.addGroup(group, 1, messages.get()));
    EXPECT_EQ(messages.text(), "! tried to add an incorrect test group, ignored\n");
  }
  EXPECT_EQ(table.groups.size(), 1u);
  EXPECT_EQ(table.conditional, std::vector<int>({0}));
  EXPECT_EQ(table.testCount, 2u);
}

}  // namespace

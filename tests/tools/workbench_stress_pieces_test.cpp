// The stress runs' pieces in-process: the drawn tests (valid, with right
// jury answers and claimed answers of every kind, the same for the same
// seed), and the shrinking steps with their renumbering.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../solutions/naive_containment.h"
#include "stress_shapes.h"
#include "stress_shrink.h"

namespace {

// What a claimed answer is, for segment i of `t`.
enum class ClaimKind { Reference, OtherMinimal, NotMinimal, NoneWhileContained, Itself, Other };

ClaimKind claimKind(const TestCase& t, int i) {
  const int c = t.claimed[i];
  if (c == t.reference[i]) return ClaimKind::Reference;
  if (c == i) return ClaimKind::Itself;
  if (c == kNoContainer) return ClaimKind::NoneWhileContained;
  if (naive::isCorrect(t.segments, i, c)) return ClaimKind::OtherMinimal;
  if (c != i && contains(t.segments[c], t.segments[i])) return ClaimKind::NotMinimal;
  return ClaimKind::Other;
}

// Distinct segments inside the format's range, answers in range, and every
// jury answer correct.
void expectValid(const TestCase& t, const std::string& where) {
  ASSERT_GE(t.size(), 1) << where;
  ASSERT_EQ(t.claimed.size(), t.segments.size()) << where;
  ASSERT_EQ(t.reference.size(), t.segments.size()) << where;
  std::set<std::pair<int, int>> seen;
  for (int i = 0; i < t.size(); ++i) {
    const Segment& s = t.segments[i];
    EXPECT_TRUE(-1000000000 <= s.l && s.l < s.r && s.r <= 1000000000) << where;
    EXPECT_TRUE(seen.insert({s.l, s.r}).second) << where << ": segment " << i << " repeats";
    EXPECT_TRUE(t.claimed[i] >= kNoContainer && t.claimed[i] < t.size()) << where;
    EXPECT_TRUE(naive::isCorrect(t.segments, i, t.reference[i]))
        << where << ": jury answer of segment " << i;
  }
}

TEST(StressShapes, DrawsValidTestsOfEveryShapeAndClaimKind) {
  std::set<std::string> shapes;
  std::set<ClaimKind> kinds;
  std::set<int> sizes;
  for (int seed = 1; seed <= 3000; ++seed) {
    const DrawnCase drawn = drawStressCase(seed, 10);
    expectValid(drawn.test, "seed " + std::to_string(seed));
    EXPECT_LE(drawn.test.size(), 10);
    sizes.insert(drawn.test.size());
    shapes.insert(drawn.shape.substr(0, drawn.shape.find(" + ")));
    if (drawn.shape.find(" + ") != std::string::npos) shapes.insert("two shapes");
    for (int i = 0; i < drawn.test.size(); ++i) kinds.insert(claimKind(drawn.test, i));
  }
  EXPECT_EQ(shapes,
            (std::set<std::string>{"random", "nested chain", "disjoint", "staircase",
                                   "crossing cover over disjoint", "crossing cover over staircase",
                                   "shared left end", "shared right end",
                                   "one minimal container each", "two shapes"}));
  EXPECT_EQ(kinds.size(), 6u);
  EXPECT_EQ(sizes.size(), 10u);
}

TEST(StressShapes, ASeedGivesTheSameTestEveryTime) {
  for (int seed : {1, 2, 77, 123456789}) {
    const DrawnCase first = drawStressCase(seed, 8);
    drawStressCase(seed + 1, 8);  // whatever was drawn in between
    const DrawnCase again = drawStressCase(seed, 8);
    EXPECT_EQ(testFileBytes(first.test), testFileBytes(again.test)) << "seed " << seed;
    EXPECT_EQ(first.shape, again.shape);
  }
  EXPECT_NE(testFileBytes(drawStressCase(5, 8).test), testFileBytes(drawStressCase(6, 8).test));
}

TEST(StressShapes, TheFileHasTheTestFormat) {
  const TestCase t{{{1, 5}, {1, 3}}, {kNoContainer, 1}, {kNoContainer, 0}};
  EXPECT_EQ(testFileBytes(t), "2\r\n1 5\r\n1 3\r\n0 2\r\n0 1\r\n");
}

TEST(StressShrink, RemovingSegmentsRenumbersTheAnswers) {
  // [0, 10] holds [1, 9], which holds [2, 5] and [4, 8], which cross.
  const TestCase t{
      {{0, 10}, {1, 9}, {2, 5}, {4, 8}}, {kNoContainer, 0, 0, 3}, {kNoContainer, 0, 1, 1}};
  const struct {
    std::vector<int> removed;
    TestCase expected;
  } cases[] = {
      // The claims of [0, 10] go with it and become the jury's answers.
      {{0}, {{{1, 9}, {2, 5}, {4, 8}}, {kNoContainer, 0, 2}, {kNoContainer, 0, 0}}},
      // [2, 5] and [4, 8] lose their jury answer [1, 9]; [0, 10] is swept in its place.
      {{1}, {{{0, 10}, {2, 5}, {4, 8}}, {kNoContainer, 0, 2}, {kNoContainer, 0, 0}}},
      {{2, 3}, {{{0, 10}, {1, 9}}, {kNoContainer, 0}, {kNoContainer, 0}}},
      {{}, t},
  };
  for (const auto& c : cases) {
    const TestCase smaller = withoutSegments(t, c.removed);
    EXPECT_EQ(smaller.segments, c.expected.segments);
    EXPECT_EQ(smaller.claimed, c.expected.claimed);
    EXPECT_EQ(smaller.reference, c.expected.reference);
  }
}

TEST(StressShrink, PackingKeepsOrderAndSharedEnds) {
  const TestCase t{{{-1000000000, 1000000000}, {-5, 7}, {7, 900}}, {0, 0, 0}, {-1, 0, 0}};
  const TestCase packed = withPackedCoordinates(t);
  EXPECT_EQ(packed.segments, (std::vector<Segment>{{1, 5}, {2, 3}, {3, 4}}));
  EXPECT_EQ(packed.claimed, t.claimed);
  EXPECT_EQ(packed.reference, t.reference);
}

// Whether some claimed answer is right but not the jury's (a rule that
// accepts only the jury's answer is wrong there): three segments at least.
bool hasOtherMinimalClaim(const TestCase& t) {
  for (int i = 0; i < t.size(); ++i)
    if (claimKind(t, i) == ClaimKind::OtherMinimal) return true;
  return false;
}

// Whether some claimed container is not minimal and does not contain the
// jury's answer (a rule that only compares with the jury's answer accepts
// it): four segments at least.
bool hasHiddenOuterClaim(const TestCase& t) {
  for (int i = 0; i < t.size(); ++i) {
    const int r = t.reference[i];
    if (claimKind(t, i) == ClaimKind::NotMinimal &&
        !contains(t.segments[t.claimed[i]], t.segments[r]))
      return true;
  }
  return false;
}

TEST(StressShrink, ShrinksToTheSmallestTestThatStillFails) {
  const struct {
    const char* name;
    bool (*fails)(const TestCase&);
    int smallest;
  } cases[] = {{"another minimal container", hasOtherMinimalClaim, 3},
               {"a container hiding the jury's answer", hasHiddenOuterClaim, 4}};
  for (const auto& c : cases) {
    int found = 0;
    for (int seed = 1; seed <= 2000 && found < 5; ++seed) {
      const TestCase drawn = drawStressCase(seed, 30).test;
      if (!c.fails(drawn)) continue;
      ++found;
      const TestCase shrunk = shrinkCase(drawn, c.fails);
      const std::string where = std::string(c.name) + ", seed " + std::to_string(seed);
      expectValid(shrunk, where);
      EXPECT_TRUE(c.fails(shrunk)) << where;
      EXPECT_EQ(shrunk.size(), c.smallest) << where;
      // Only the answer that shows the fault differs from the jury's.
      int unsettled = 0;
      for (int i = 0; i < shrunk.size(); ++i) unsettled += shrunk.claimed[i] != shrunk.reference[i];
      EXPECT_EQ(unsettled, 1) << where;
      for (const Segment& s : shrunk.segments) EXPECT_LE(s.r, 2 * shrunk.size()) << where;
    }
    EXPECT_EQ(found, 5) << c.name;
  }
}

}  // namespace

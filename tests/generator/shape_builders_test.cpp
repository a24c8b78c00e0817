// The shapes the builders draw, the small-test filter and the endpoint
// perturbation.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "case_names.h"
#include "generated_file_check.h"
#include "shape_builders.h"

namespace {

using generated_file_check::minimalContainers;

// The filter exactly as described: a three-fold loop over the first k.
bool uniqueNestingByDefinition(int k, const std::vector<Segment>& s) {
  // Only the last of the first k is compared with the earlier ones. Equal segments at earlier
  // positions pass here, because the function judges the newest segment on top of a list built so
  // far.
  for (int j = 0; j + 1 < k; ++j) {
    if (s[j] == s[k - 1]) return false;
  }
  for (int i = 0; i < k; ++i) {
    int minimal = 0;
    for (int j = 0; j < k; ++j) {
      // Containment is inclusive, so a segment with a shared end, or an equal one at another
      // position, counts as a container.
      if (j == i || !(s[j].l <= s[i].l && s[i].r <= s[j].r)) continue;
      bool between = false;
      for (int m = 0; m < k && !between; ++m) {
        // With inclusive comparisons a twin of s[j] also lies between. For [1, 9] twice around [2,
        // 3], each twin rules out the other, and neither counts as minimal.
        between = m != i && m != j && s[j].l <= s[m].l && s[m].l <= s[i].l && s[i].r <= s[m].r &&
                  s[m].r <= s[j].r;
      }
      if (!between) ++minimal;
    }
    if (minimal > 1) return false;
  }
  return true;
}

TEST(UniqueNesting, AgreesWithTheDefinitionOnRandomLists) {
  random_t source;
  source.seed = 2024;
  // Tiny coordinate ranges make repeats, shared ends and single points common.
  for (int round = 0; round < 4000; ++round) {
    const int k = 1 + source.next(9);
    const int range = 2 + source.next(8);
    // The list can be longer than k. The filter has to ignore what stands past the first k, since
    // the definition never looks there either.
    std::vector<Segment> list(k + source.next(3));
    for (Segment& s : list) {
      const int a = source.next(range), b = source.next(range);
      s = {std::min(a, b), std::max(a, b)};
    }
    // ASSERT stops at the first disagreement, and the round number is enough to find the list
    // again because the seed is fixed.
    ASSERT_EQ(isUniqueNesting(k, list), uniqueNestingByDefinition(k, list))
        << "round " << round << " k " << k;
  }
}

TEST(UniqueNesting, HandPickedLists) {
  const struct {
    std::vector<Segment> list;
    bool expected;
  } cases[] = {
      {{{1, 5}}, true},
      {{{1, 5}, {1, 5}}, false},                  // the last repeats an earlier one
      {{{1, 9}, {2, 8}, {3, 7}}, true},           // a chain
      {{{1, 6}, {2, 8}, {3, 5}}, false},          // [3, 5] in two crossing segments
      {{{1, 6}, {2, 8}, {2, 6}, {3, 5}}, false},  // [2, 6] hides them from [3, 5], not from itself
      {{{1, 9}, {2, 8}, {3, 5}, {6, 7}}, true},   // two segments in one chain
      // Earlier twins pass; each lies between [2, 3] and the other, so [2, 3] has
      // no minimal container at all, and each twin has only the other.
      {{{0, 9}, {1, 9}, {1, 9}, {2, 3}}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isUniqueNesting(static_cast<int>(c.list.size()), c.list), c.expected);
    // The definition is held to the same hand-made answers, because the random comparison above is
    // worth no more than the definition it compares with.
    EXPECT_EQ(uniqueNestingByDefinition(static_cast<int>(c.list.size()), c.list), c.expected);
  }
}

TEST(DistinctSortedValues, AscendingDistinctAndInRange) {
  const struct {
    // The upper bound comes before the lower one, as in the calls of the builders. The first case
    // asks for 5 values out of -2..2, so all five must come back; the second has a single possible
    // value.
    int count, hi, lo;
  } cases[] = {{5, 2, -2}, {1, 7, 7}, {300, 1000, -1000}, {20000, 1000000000, -1000000000}};
  for (const auto& c : cases) {
    rnd.seed = 31;
    const std::vector<int> v = distinctSortedValues(c.count, c.hi, c.lo);
    // This has to be an ASSERT: front() and back() on an empty vector are undefined.
    ASSERT_EQ(v.size(), static_cast<size_t>(c.count));
    EXPECT_GE(v.front(), c.lo);
    EXPECT_LE(v.back(), c.hi);
    // adjacent_find looks for a neighbour pair with v[i] >= v[i + 1]. Finding none proves the
    // values both sorted and distinct, as 3, 3 would be caught just like 4, 3.
    EXPECT_TRUE(std::adjacent_find(v.begin(), v.end(), std::greater_equal<int>()) == v.end());
  }
}

TEST(FilteredRandom, DistinctInRangeAndOneMinimalContainerAtMost) {
  for (int n : {10, 60}) {
    rnd.seed = 8 + n;
    const std::vector<Segment> list = drawFilteredRandom(n, 1000, -1000);
    ASSERT_EQ(list.size(), static_cast<size_t>(n));
    std::set<std::pair<int, int>> distinct;
    for (int i = 0; i < n; ++i) {
      EXPECT_LE(-1000, list[i].l);
      EXPECT_LT(list[i].l, list[i].r);
      EXPECT_LE(list[i].r, 1000);
      // Judged on the complete list, so a segment drawn late must not have given an earlier one a
      // second minimal container. An outermost segment has none, hence at most one and not exactly
      // one.
      EXPECT_LE(minimalContainers(list, i).size(), 1u) << "segment " << i;
      distinct.insert({list[i].l, list[i].r});
    }
    EXPECT_EQ(distinct.size(), list.size());
  }
}

// Checks the half-open stretch from..to. Both ends must grow strictly, which also means that no
// segment of the stretch contains another. Fewer than two segments pass without a check.
void expectIncreasing(const std::vector<Segment>& list, int from, int to) {
  for (int i = from; i + 1 < to; ++i) {
    EXPECT_LT(list[i].l, list[i + 1].l);
    EXPECT_LT(list[i].r, list[i + 1].r);
  }
}

// Touching is not crossing: for [1, 3] and [3, 5] the test 3 > 3 fails.
bool cross(const Segment& a, const Segment& b) {
  return !contains(a, b) && !contains(b, a) && a.r > b.l && b.r > a.l;
}

class Shapes : public testing::TestWithParam<int> {
 protected:
  // The builders draw from the global rnd. Seeding it before each test makes the result
  // independent of which tests ran earlier.
  void SetUp() override { rnd.seed = 600 + GetParam(); }
  int n() const { return GetParam(); }
  static constexpr int hi = 1000000000, lo = -1000000000;
};

TEST_P(Shapes, DisjointSegmentsFollowOneAnother) {
  const std::vector<Segment> list = drawDisjoint(n(), hi, lo);
  for (int i = 0; i + 1 < n(); ++i) EXPECT_LT(list[i].r, list[i + 1].l);
}

TEST_P(Shapes, StaircaseTouchesHalfwayAlong) {
  const std::vector<Segment> list = drawStaircase(n(), hi, lo);
  const int h = n() / 2;  // (n - 1) / 2 for odd n
  expectIncreasing(list, 0, n());
  // With n = 3, h is 1 and each segment ends where the next begins; with n = 8, segment 0 touches
  // segment 4. With n = 1, h is 0 and the segment is compared with itself, so it has to be a
  // single point.
  for (int i = 0; i + h < n(); ++i) EXPECT_EQ(list[i].r, list[i + h].l);
}

TEST_P(Shapes, NestedChainEachInsideThePrevious) {
  const std::vector<Segment> list = drawNestedChain(n(), hi, lo);
  for (int i = 0; i + 1 < n(); ++i) {
    EXPECT_LT(list[i].l, list[i + 1].l);
    EXPECT_GT(list[i].r, list[i + 1].r);
  }
}

TEST_P(Shapes, CrossingCoverOuterSegmentsHoldEveryInnerOne) {
  // The first h segments are the outer ones and the rest the inner ones. For n = 1 there is no
  // outer segment, for n = 3 there is one around two.
  const int h = n() / 2;
  for (InnerPart inner : {InnerPart::Disjoint, InnerPart::Staircase}) {
    SCOPED_TRACE(inner == InnerPart::Disjoint ? "disjoint" : "staircase");
    const std::vector<Segment> list = drawCrossingCover(inner, n(), hi, lo);
    for (int i = 0; i < h; ++i) {
      for (int j = i + 1; j < h; ++j) EXPECT_TRUE(cross(list[i], list[j]));
      for (int j = h; j < n(); ++j) EXPECT_TRUE(contains(list[i], list[j]) && list[i] != list[j]);
    }
    for (int j = h; j + 1 < n(); ++j) {
      if (inner == InnerPart::Disjoint) {
        EXPECT_LT(list[j].r, list[j + 1].l);
      } else {
        // Only neighbours must cross here, while the outer segments above must cross pairwise.
        EXPECT_TRUE(cross(list[j], list[j + 1]));
      }
    }
    if (inner == InnerPart::Staircase) expectIncreasing(list, h, n());
  }
}

TEST_P(Shapes, SharedEndChainMirrorsOnTheRightEnd) {
  const int small = 1000;
  rnd.seed = 77 + n();
  const std::vector<Segment> left =
      drawSharedEndChain(ChainSide::SharedLeftEnd, n(), small, -small);
  // The same seed again gives the second call the same draws, so the two chains can be compared
  // segment by segment.
  rnd.seed = 77 + n();
  const std::vector<Segment> right =
      drawSharedEndChain(ChainSide::SharedRightEnd, n(), small, -small);
  for (int i = 0; i < n(); ++i) {
    EXPECT_EQ(left[i].l, left[0].l);
    EXPECT_LE(-small, left[i].l);
    EXPECT_LE(left[i].r, small);
    if (i > 0) {
      EXPECT_LT(left[i - 1].r, left[i].r);
    }
    // Mirroring at zero turns [l, r] into [-r, -l], for instance [-3, 7] into [-7, 3]. The bounds
    // are symmetric, so the mirrored chain stays inside them.
    EXPECT_EQ(right[i], (Segment{-left[i].r, -left[i].l}));
  }
}

INSTANTIATE_TEST_SUITE_P(OddAndEvenSizes, Shapes, testing::Values(1, 2, 3, 8, 101, 1000),
                         testing_support::namedBy([](int size) {
                           return "size " + std::to_string(size);
                         }));

TEST(SharedEndChain, SharedEndCanMakeTheShortestSegmentAPoint) {
  // On [-1, 1] the values lie in [0, 1] and the shared end in [-1, v0]:
  // some seed gives v0 itself.
  bool sawPoint = false;
  for (std::uint64_t seed = 1; seed < 200 && !sawPoint; ++seed) {
    rnd.seed = seed;
    const std::vector<Segment> list = drawSharedEndChain(ChainSide::SharedRightEnd, 1, 1, -1);
    sawPoint = list[0].l == list[0].r;
  }
  EXPECT_TRUE(sawPoint);
}

TEST(MoveSomeEndpoints, FewerThanHundredSegmentsDrawNothing) {
  rnd.seed = 3;
  std::vector<Segment> list = drawDisjoint(99, 1000000, -1000000);
  const std::vector<Segment> before = list;
  // Taken after drawDisjoint, which may itself advance the seed, so a difference can only come
  // from moveSomeEndpoints.
  const std::uint64_t seed = rnd.seed;
  moveSomeEndpoints(list);
  EXPECT_EQ(rnd.seed, seed);
  EXPECT_EQ(list, before);
}

// Ends only move onto ends that exist already, and every segment keeps l < r.
TEST(MoveSomeEndpoints, SegmentsTakeOverEndsOfOthers) {
  for (int n : {100, 250, 5000}) {
    rnd.seed = 19 + n;
    // In a strictly nested chain all 2n ends differ, so taking over the end of another segment
    // always shows as a change.
    std::vector<Segment> list = drawNestedChain(n, 1000000000, -1000000000);
    const std::vector<Segment> before = list;
    std::set<int> ends;
    for (const Segment& s : before) ends.insert({s.l, s.r});
    moveSomeEndpoints(list);
    int changed = 0;
    for (int i = 0; i < n; ++i) {
      EXPECT_LT(list[i].l, list[i].r);
      EXPECT_TRUE(ends.count(list[i].l) && ends.count(list[i].r));
      if (list[i] != before[i]) ++changed;
    }
    EXPECT_GT(changed, 0);
    // Counts changed segments, not moved ends. The integer division allows 1 for n = 100, 2 for
    // 250 and 50 for 5000; with the check above, n = 100 must change exactly one.
    EXPECT_LE(changed, n / 100);
  }
}

}  // namespace

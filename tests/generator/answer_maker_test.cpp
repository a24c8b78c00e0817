// The answer maker: the jury's answers against a direct search, what it
// draws from the shared generator, and the single-point segment.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "answer_maker.h"
#include "generated_file_check.h"

namespace {

using generated_file_check::isAcceptable;

// Distinct segments with many shared and touching ends: coordinates from a
// small range.
std::vector<Segment> crowdedSegments(int n, int range, random_t& source) {
  std::vector<Segment> list;
  while (static_cast<int>(list.size()) < n) {
    int l = source.next(range), r = source.next(range);
    if (l == r) continue;
    const Segment s{std::min(l, r), std::max(l, r)};
    if (std::find(list.begin(), list.end(), s) == list.end()) list.push_back(s);
  }
  return list;
}

void expectEveryReferenceAcceptable(const std::vector<Segment>& segments,
                                    const TestAnswers& answers) {
  const int n = static_cast<int>(segments.size());
  for (int i = 0; i < n; ++i) {
    EXPECT_TRUE(isAcceptable(segments, i, answers.reference[i])) << "segment " << i;
    EXPECT_GE(answers.claimed[i], -1);
    EXPECT_LT(answers.claimed[i], n);
  }
}

TEST(AnswerMaker, ReferenceIsAlwaysAMinimalContainerOrNone) {
  random_t source;
  source.seed = 77;
  for (bool largeMode : {false, true}) {
    for (int n : {2, 5, 30, 120}) {
      for (int range : {6, 40, 1000}) {
        if (range * (range - 1) / 2 < n) continue;
        SCOPED_TRACE(testing::Message()
                     << "n " << n << " range " << range << " large " << largeMode);
        std::vector<Segment> segments = crowdedSegments(n, range, source);
        rnd.seed = source.seed;
        const TestAnswers answers = prepareTest(segments, largeMode);
        expectEveryReferenceAcceptable(segments, answers);
      }
    }
  }
}

TEST(AnswerMaker, WorkedExamplesOfTheSweepOrder) {
  const struct {
    std::vector<Segment> segments;
    std::vector<Segment> references;  // {0, 0} stands for none
  } cases[] = {
      {{{1, 3}, {3, 5}}, {{0, 0}, {0, 0}}},  // touching: neither contains the other
      {{{1, 9}, {1, 5}}, {{0, 0}, {1, 9}}},  // shared left end: the longer one contains
      {{{1, 9}, {5, 9}}, {{0, 0}, {1, 9}}},  // shared right end
      {{{4, 7}, {5, 9}, {5, 8}, {5, 6}}, {{0, 0}, {0, 0}, {5, 9}, {5, 8}}},
  };
  for (const auto& c : cases) {
    std::vector<Segment> segments = c.segments;
    const TestAnswers answers = prepareTest(segments, false);
    for (size_t i = 0; i < segments.size(); ++i) {
      const auto original = std::find(c.segments.begin(), c.segments.end(), segments[i]);
      const Segment expected = c.references[original - c.segments.begin()];
      if (expected == Segment{0, 0}) {
        EXPECT_EQ(answers.reference[i], kNoContainer);
      } else {
        ASSERT_NE(answers.reference[i], kNoContainer);
        EXPECT_EQ(segments[answers.reference[i]], expected);
      }
    }
  }
}

// Any segments, repeats and single points included: ends from a small range.
std::vector<Segment> anySegments(int n, int range, random_t& source) {
  std::vector<Segment> list;
  for (int i = 0; i < n; ++i) {
    const int l = source.next(range), r = source.next(range);
    list.push_back({std::min(l, r), std::max(l, r)});
  }
  return list;
}

// The claimed answers by the draw rule in its plain form: a candidate is a
// hit when its ends contain the segment's, and each hit is classed by a
// range query of its own. `g` is the test's generator after the shuffle.
AnswerList claimedByThePlainRule(const std::vector<Segment>& segments, bool largeMode, random_t g) {
  const int n = static_cast<int>(segments.size());
  const int hitLimit = largeMode ? kLargeHitLimit : kHitLimit;
  OpenList list(n);
  TreeMinFinder finder(n, segments, list);
  AnswerList claimed(n, kNoContainer);
  const auto drawCandidate = [&](int hits) {
    if (!largeMode) return g.next(n);
    return 2 * hits < hitLimit ? n / 2 + g.next(n - n / 2) : g.next(n / 2);
  };
  const auto close = [&](int s, int k, int p) {
    const bool hasContainer = p != OpenList::kSentinel;
    int outer = s, minimal = largeMode && hasContainer ? list.segmentAt(p) : s;
    int hits = 0, misses = 0;
    while (hits < hitLimit && misses < kMissLimit) {
      const int c = drawCandidate(hits);
      const Segment &candidate = segments[c], &closing = segments[s];
      if (!hasContainer || c == s || candidate.l > closing.l || candidate.r < closing.r) {
        ++misses;
        continue;
      }
      ++hits;
      const int rc = list.recordOf(c);
      int& pick = isMinimalContainer(candidate, rc, k, finder) ? minimal : outer;
      if (rc < list.recordOf(pick)) pick = c;
    }
    const int t = g.next(205);
    claimed[s] = t <= 3 ? g.next(n + 1) - 1 : t == 4 ? s : t <= 100 ? outer : minimal;
    finder.closed(k);
  };
  sweepEvents(
      sortedEndPointEvents(segments), list, [&](int s, int k) { finder.opened(k, segments[s].r); },
      close);
  return claimed;
}

TEST(AnswerMaker, ClaimedAnswersFollowThePlainDrawRule) {
  random_t source;
  source.seed = 2024;
  for (bool largeMode : {false, true}) {
    for (int n : {1, 2, 7, 40, 300}) {
      for (int range : {3, 8, 60, 1000000}) {
        SCOPED_TRACE(testing::Message()
                     << "n " << n << " range " << range << " large " << largeMode);
        const std::vector<Segment> segments = anySegments(n, range, source);
        rnd.seed = source.seed;
        std::vector<Segment> expectedList = segments;
        shuffle(expectedList.begin(), expectedList.end());
        const random_t afterShuffle = rnd;
        raiseSinglePoints(expectedList);

        rnd.seed = source.seed;
        std::vector<Segment> list = segments;
        const TestAnswers answers = prepareTest(list, largeMode);
        ASSERT_EQ(list, expectedList);
        EXPECT_EQ(answers.claimed, claimedByThePlainRule(list, largeMode, afterShuffle));
      }
    }
  }
}

// Only the shuffle moves rnd, and the list ends up in the shuffled order.
TEST(AnswerMaker, DrawsOnlyTheShuffleFromTheSharedGenerator) {
  for (int n : {1, 2, 50, 400}) {
    SCOPED_TRACE(n);
    random_t source;
    source.seed = 991 + n;
    std::vector<Segment> segments = crowdedSegments(n, 10000, source);
    std::vector<Segment> expected = segments;
    rnd.seed = 4242;
    shuffle(expected.begin(), expected.end());
    const std::uint64_t afterShuffle = rnd.seed;

    for (bool largeMode : {false, true}) {
      rnd.seed = 4242;
      std::vector<Segment> list = segments;
      prepareTest(list, largeMode);
      EXPECT_EQ(rnd.seed, afterShuffle);
      EXPECT_EQ(list, expected);
    }
  }
}

TEST(AnswerMaker, SegmentWithoutContainerClaimsItselfOrARandomDraw) {
  // Pairwise disjoint: -1 is the only acceptable answer.
  std::vector<Segment> segments;
  for (int i = 0; i < 300; ++i) segments.push_back({3 * i, 3 * i + 1});
  for (bool largeMode : {false, true}) {
    rnd.seed = 5;
    std::vector<Segment> list = segments;
    const TestAnswers answers = prepareTest(list, largeMode);
    int itself = 0;
    for (int i = 0; i < 300; ++i) {
      EXPECT_EQ(answers.reference[i], kNoContainer);
      if (answers.claimed[i] == i) ++itself;
    }
    // Four kinds in 205 draw at random; every other kind gives the segment.
    EXPECT_GT(itself, 270);
  }
}

// A shared-end chain may start with a single point; it is written as
// [l, l + 1], and its answers must describe it that way. Mirrored, the raised
// point sticks out of the chain and has no container.
TEST(AnswerMaker, SinglePointIsRaisedBeforeTheAnswers) {
  const struct {
    std::vector<Segment> chain;
    Segment raised;
    Segment expectedReference;  // {0, 0} for none
  } cases[] = {
      {{{-3, -3}, {-5, -3}, {-8, -3}}, {-3, -2}, {0, 0}},
      {{{3, 3}, {3, 5}, {3, 8}}, {3, 4}, {3, 5}},
  };
  for (const auto& c : cases) {
    for (bool largeMode : {false, true}) {
      rnd.seed = 1;
      std::vector<Segment> list = c.chain;
      const TestAnswers answers = prepareTest(list, largeMode);
      const auto point = std::find(list.begin(), list.end(), c.raised);
      ASSERT_NE(point, list.end()) << "the single point is stored raised";
      const int i = static_cast<int>(point - list.begin());
      if (c.expectedReference == Segment{0, 0}) {
        EXPECT_EQ(answers.reference[i], kNoContainer);
      } else {
        ASSERT_NE(answers.reference[i], kNoContainer);
        EXPECT_EQ(list[answers.reference[i]], c.expectedReference);
      }
      expectEveryReferenceAcceptable(list, answers);
    }
  }
}

}  // namespace

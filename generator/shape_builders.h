// The shapes of the tests. Each draw* function draws one list of segments
// from rnd; each build* function draws its list and completes it as one test
// file (through perturbEndpoints or makeTest directly).
#pragma once

#include <algorithm>
#include <vector>

#include "answer_maker.h"
#include "radix_sort.h"
#include "segment.h"
#include "umpira.h"
#include "unique_nesting.h"

// `count` distinct values of [lo, hi], ascending. A repeated draw is
// discarded but still consumed. Each draw adds at most one new value, so
// drawing as many as are still missing never overshoots the last one needed;
// the batch is then sorted and merged into the values kept so far.
inline std::vector<int> distinctSortedValues(int count, int hi, int lo) {
  const fixed_bound_t offset(hi - lo + 1);
  std::vector<int> values, batch;
  values.reserve(count);
  while (static_cast<int>(values.size()) < count) {
    batch.resize(count - values.size());
    for (int& value : batch) value = lo + offset.draw(rnd);
    radixSortBy(batch, [](int value) { return orderedKeyOf(value); });
    const auto kept = values.size();
    values.insert(values.end(), batch.begin(), batch.end());
    std::inplace_merge(values.begin(), values.begin() + kept, values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
  }
  return values;
}

// Two different values of [lo, hi] as one segment.
inline Segment drawRandomSegment(int hi, int lo) {
  for (;;) {
    const int c = rnd.next(hi - lo + 1);
    const int d = rnd.next(hi - lo + 1);
    if (c != d) return {lo + std::min(c, d), lo + std::max(c, d)};
  }
}

inline std::vector<Segment> drawRandom(int n, int hi, int lo) {
  std::vector<Segment> list;
  list.reserve(n);
  for (int i = 0; i < n; ++i) list.push_back(drawRandomSegment(hi, lo));
  return list;
}

// Random segments, each redrawn until the list so far passes isUniqueNesting.
inline std::vector<Segment> drawFilteredRandom(int n, int hi, int lo) {
  std::vector<Segment> list;
  list.reserve(n);
  for (int i = 0; i < n; ++i) {
    list.push_back(drawRandomSegment(hi, lo));
    while (!isUniqueNesting(i + 1, list)) list[i] = drawRandomSegment(hi, lo);
  }
  return list;
}

// The end all segments of a shared-end chain have in common.
enum class ChainSide { SharedLeftEnd = 0, SharedRightEnd = 1 };

// One chain sharing its left end, or its mirror image sharing the right end.
// The shared end may fall on the shortest segment's other end, which makes
// that segment a single point.
inline std::vector<Segment> drawSharedEndChain(ChainSide side, int n, int hi, int lo) {
  const std::vector<int> v = distinctSortedValues(n, hi, lo + 1);
  const int sharedEnd = lo + rnd.next(v[0] - lo + 1);
  std::vector<Segment> list(n);
  for (int i = 0; i < n; ++i) {
    list[i] = {sharedEnd, v[i]};
    if (side == ChainSide::SharedRightEnd) list[i] = {hi + lo - list[i].r, hi + lo - list[i].l};
  }
  return list;
}

inline std::vector<Segment> drawDisjoint(int n, int hi, int lo) {
  const std::vector<int> v = distinctSortedValues(2 * n, hi, lo);
  std::vector<Segment> list(n);
  for (int i = 0; i < n; ++i) list[i] = {v[2 * i], v[2 * i + 1]};
  return list;
}

// Both ends increase with i; segment i ends where segment i + n/2 begins.
inline std::vector<Segment> drawStaircase(int n, int hi, int lo) {
  const std::vector<int> v = distinctSortedValues(2 * n, hi, lo);
  const int stepSpan = n / 2;
  std::vector<Segment> list(n);
  for (int i = 0; i < n; ++i) list[i] = {v[i], v[i + stepSpan]};
  return list;
}

// Segment i contains segment i + 1.
inline std::vector<Segment> drawNestedChain(int n, int hi, int lo) {
  const std::vector<int> v = distinctSortedValues(2 * n, hi, lo);
  std::vector<Segment> list(n);
  for (int i = 0; i < n; ++i) list[i] = {v[i], v[2 * n - 1 - i]};
  return list;
}

// The inner part of a crossing cover: pairwise disjoint segments, or a
// staircase of overlapping ones.
enum class InnerPart { Disjoint = 0, Staircase = 1 };

// n/2 pairwise crossing outer segments over the inner part: every inner
// segment has all the outer ones as minimal containers.
inline std::vector<Segment> drawCrossingCover(InnerPart inner, int n, int hi, int lo) {
  const std::vector<int> v = distinctSortedValues(2 * n, hi, lo);
  const int outerCount = n / 2;
  const int innerCount = n - outerCount;
  std::vector<Segment> list(n);
  for (int i = 0; i < outerCount; ++i) list[i] = {v[i], v[2 * n - outerCount + i]};
  // The inner part sits at positions outerCount.., and its ends are the
  // values after the outer segments' left ends.
  for (int j = 0; j < innerCount; ++j) {
    list[outerCount + j] = inner == InnerPart::Staircase
                               ? Segment{v[outerCount + j], v[n + j]}
                               : Segment{v[outerCount + 2 * j], v[outerCount + 2 * j + 1]};
  }
  return list;
}

// One attempt per this many segments (rounded down).
constexpr int kSegmentsPerPerturbation = 100;

// In each attempt segment a takes over an end of segment b when the four
// ends are distinct, keeping l < r.
inline void moveSomeEndpoints(std::vector<Segment>& list) {
  const int n = static_cast<int>(list.size());
  for (int attempt = 0; attempt < n / kSegmentsPerPerturbation; ++attempt) {
    const int ia = rnd.next(n);
    const int ib = rnd.next(n);
    Segment& a = list[ia];
    const Segment& b = list[ib];
    const bool distinctEnds =
        a.l != a.r && a.l != b.l && a.l != b.r && a.r != b.l && a.r != b.r && b.l != b.r;
    if (!distinctEnds) continue;
    for (;;) {
      const int c = rnd.next(2);
      const int x = rnd.next(2) == 0 ? b.l : b.r;
      if (c == 1 && a.l < x) {
        a.r = x;
        break;
      }
      if (c == 0 && x < a.r) {
        a.l = x;
        break;
      }
    }
  }
}

inline void perturbEndpoints(std::vector<Segment>& list, bool largeMode) {
  moveSomeEndpoints(list);
  makeTest(list, largeMode);
}

inline void buildFilteredRandom(int n, int hi, int lo) {
  std::vector<Segment> list = drawFilteredRandom(n, hi, lo);
  makeTest(list, false);
}

inline void buildRandom(int n, int hi, int lo, bool largeMode) {
  std::vector<Segment> list = drawRandom(n, hi, lo);
  makeTest(list, largeMode);
}

inline void buildSharedEndChain(ChainSide side, int n, int hi, int lo, bool largeMode) {
  std::vector<Segment> list = drawSharedEndChain(side, n, hi, lo);
  makeTest(list, largeMode);
}

inline void buildDisjoint(int n, int hi, int lo, bool largeMode) {
  std::vector<Segment> list = drawDisjoint(n, hi, lo);
  perturbEndpoints(list, largeMode);
}

inline void buildStaircase(int n, int hi, int lo, bool largeMode) {
  std::vector<Segment> list = drawStaircase(n, hi, lo);
  perturbEndpoints(list, largeMode);
}

inline void buildNestedChain(int n, int hi, int lo, bool largeMode) {
  std::vector<Segment> list = drawNestedChain(n, hi, lo);
  perturbEndpoints(list, largeMode);
}

// A large crossing cover keeps its exact shape.
inline void buildCrossingCover(InnerPart inner, int n, int hi, int lo, bool largeMode) {
  std::vector<Segment> list = drawCrossingCover(inner, n, hi, lo);
  if (largeMode) {
    makeTest(list, largeMode);
  } else {
    perturbEndpoints(list, largeMode);
  }
}

// The eight shapes of size n, coordinates in [-R, R].
inline void generateShapeSet(int n, int R) {
  const int hi = R, lo = -R;
  buildRandom(n, hi, lo, false);
  buildCrossingCover(InnerPart::Disjoint, n, hi, lo, false);
  buildCrossingCover(InnerPart::Staircase, n, hi, lo, false);
  buildNestedChain(n, hi, lo, false);
  buildStaircase(n, hi, lo, false);
  buildDisjoint(n, hi, lo, false);
  buildSharedEndChain(ChainSide::SharedLeftEnd, n, hi, lo, false);
  buildSharedEndChain(ChainSide::SharedRightEnd, n, hi, lo, false);
}

// The four shapes of a large test, written in a shuffled order.
inline void generateLargeShapeSet(int n, int R) {
  const int hi = R, lo = -R;
  buildRandom(n, hi, lo, true);
  buildCrossingCover(InnerPart::Disjoint, n, hi, lo, true);
  buildCrossingCover(InnerPart::Staircase, n, hi, lo, true);
  buildNestedChain(n, hi, lo, true);
}

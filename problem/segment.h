// The problem's data model: segments of the integer line and the answers
// that name, for each segment, a segment containing it.
#pragma once

#include <vector>

// The closed segment [l, r]; a valid test has l < r.
struct Segment {
  int l;
  int r;
};

inline bool operator==(const Segment& a, const Segment& b) {
  return a.l == b.l && a.r == b.r;
}
inline bool operator!=(const Segment& a, const Segment& b) {
  return !(a == b);
}

// Whether `outer` contains `inner`: both comparisons non-strict.
inline bool contains(const Segment& outer, const Segment& inner) {
  return outer.l <= inner.l && inner.r <= outer.r;
}

// One answer per segment. Inside the programs an answer is a 0-based
// position, or kNoContainer; in files it is 1-based with 0 for none.
using AnswerList = std::vector<int>;
constexpr int kNoContainer = -1;

// The filter of the small random tests: a list passes when its segments are
// distinct and none has two minimal containers, so every segment has exactly
// one acceptable answer.
#pragma once

#include <algorithm>
#include <vector>

#include "segment.h"

namespace unique_nesting_detail {

// Whether segment i of the first k has more than one minimal container.
// Every segment lying between a container and i is itself a container of i,
// so the minimal containers are the containers that contain no other
// container: with the containers sorted by left end descending (right end
// ascending), one is dominated by an earlier one with a right end no larger,
// or by an identical neighbour.
inline bool hasTwoMinimalContainers(int i, int k, const std::vector<Segment>& list) {
  std::vector<Segment> containers;
  for (int j = 0; j < k; ++j) {
    if (j != i && contains(list[j], list[i])) containers.push_back(list[j]);
  }
  std::sort(containers.begin(), containers.end(),
            [](const Segment& a, const Segment& b) { return a.l != b.l ? a.l > b.l : a.r < b.r; });
  int minimalCount = 0;
  int smallestRightEnd = 0;  // over the containers already passed
  for (size_t c = 0; c < containers.size(); ++c) {
    const bool containsEarlier = c > 0 && smallestRightEnd <= containers[c].r;
    const bool hasTwin = c + 1 < containers.size() && containers[c + 1] == containers[c];
    if (!containsEarlier && !hasTwin && ++minimalCount > 1) return true;
    smallestRightEnd = c == 0 ? containers[c].r : std::min(smallestRightEnd, containers[c].r);
  }
  return false;
}

}  // namespace unique_nesting_detail

// Whether the first k segments of `list` pass: the last of them repeats none
// of the others, and no segment among them has two minimal containers.
// (Sorting the containers of each segment gives the answer of the plain
// three-fold loop in k^2 log k steps.)
inline bool isUniqueNesting(int k, const std::vector<Segment>& list) {
  if (k >= 2) {
    const Segment& last = list[k - 1];
    for (int j = 0; j < k - 1; ++j) {
      if (list[j] == last) return false;
    }
  }
  for (int i = 0; i < k; ++i) {
    if (unique_nesting_detail::hasTwoMinimalContainers(i, k, list)) return false;
  }
  return true;
}

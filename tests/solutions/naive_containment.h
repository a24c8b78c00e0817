// A deliberately simple model of the problem for the tests: containment by
// definition, minimal containers by trying every third segment, and small
// random tests whose answers cover every kind the judges must tell apart.
#pragma once

#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "segment.h"

namespace naive {

// Positions (0-based) of the segments that contain segment i.
inline std::vector<int> containersOf(const std::vector<Segment>& s, int i) {
  std::vector<int> out;
  for (int j = 0; j < static_cast<int>(s.size()); ++j)
    if (j != i && s[j].l <= s[i].l && s[i].r <= s[j].r) out.push_back(j);
  return out;
}

inline std::vector<int> minimalContainersOf(const std::vector<Segment>& s, int i) {
  std::vector<int> out;
  const std::vector<int> containers = containersOf(s, i);
  for (int j : containers) {
    bool between = false;
    for (int k : containers)
      if (k != j && s[j].l <= s[k].l && s[k].r <= s[j].r) between = true;
    if (!between) out.push_back(j);
  }
  return out;
}

// Whether `answer` (0-based, -1 for none) is a correct answer for segment i.
inline bool isCorrect(const std::vector<Segment>& s, int i, int answer) {
  const std::vector<int> minimal = minimalContainersOf(s, i);
  if (minimal.empty()) return answer == -1;
  for (int j : minimal)
    if (j == answer) return true;
  return false;
}

struct RandomTest {
  std::vector<Segment> segments;
  std::vector<int> claimed;    // 0-based, -1 for none
  std::vector<int> reference;  // always correct
};

// Distinct segments on a short stretch of the line, so ends are often shared.
inline std::vector<Segment> randomSegments(std::mt19937& random, int n, int span) {
  std::set<std::pair<int, int>> seen;
  std::vector<Segment> out;
  while (static_cast<int>(out.size()) < n) {
    int l = static_cast<int>(random() % span) - span / 2;
    int r = static_cast<int>(random() % span) - span / 2;
    if (l == r) continue;
    if (l > r) std::swap(l, r);
    if (seen.insert({l, r}).second) out.push_back({l, r});
  }
  return out;
}

inline int pick(std::mt19937& random, const std::vector<int>& from) {
  return from[random() % from.size()];
}

// A claimed answer of a random kind: the reference, another minimal
// container, a container with a segment between, the segment itself, any
// segment at all, or none.
inline int randomClaim(std::mt19937& random, const std::vector<Segment>& s, int i, int reference) {
  const std::vector<int> containers = containersOf(s, i);
  const std::vector<int> minimal = minimalContainersOf(s, i);
  switch (random() % 6) {
    case 0:
      return reference;
    case 1:
      return minimal.empty() ? reference : pick(random, minimal);
    case 2:
      return containers.empty() ? reference : pick(random, containers);
    case 3:
      return i;
    case 4:
      return static_cast<int>(random() % s.size());
    default:
      return -1;
  }
}

inline RandomTest randomTest(std::mt19937& random, int maxN, int span) {
  RandomTest t;
  const int n = 1 + static_cast<int>(random() % maxN);
  t.segments = randomSegments(random, n, span);
  for (int i = 0; i < n; ++i) {
    const std::vector<int> minimal = minimalContainersOf(t.segments, i);
    t.reference.push_back(minimal.empty() ? -1 : pick(random, minimal));
  }
  for (int i = 0; i < n; ++i)
    t.claimed.push_back(randomClaim(random, t.segments, i, t.reference[i]));
  return t;
}

// The test file, CR LF line ends, answers 1-based with 0 for none.
inline std::string testFileText(const std::vector<Segment>& segments,
                                const std::vector<int>& claimed,
                                const std::vector<int>& reference) {
  std::ostringstream out;
  out << segments.size() << "\r\n";
  for (const Segment& s : segments) out << s.l << ' ' << s.r << "\r\n";
  for (const std::vector<int>* list : {&claimed, &reference}) {
    for (size_t i = 0; i < list->size(); ++i) out << (i ? " " : "") << (*list)[i] + 1;
    out << "\r\n";
  }
  return out.str();
}

}  // namespace naive

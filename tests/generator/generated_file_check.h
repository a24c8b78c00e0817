// Reads a test file as the problem defines it and judges its answers by
// direct search, independently of the generator's sweep.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "segment.h"

namespace generated_file_check {

// Answers as in the file: 1-based segment numbers, 0 for none.
struct TestFile {
  std::vector<Segment> segments;
  std::vector<int> claimed;
  std::vector<int> reference;
};

inline TestFile parseTestFile(const std::string& bytes) {
  std::istringstream in(bytes);
  TestFile test;
  int n = 0;
  in >> n;
  test.segments.resize(n);
  for (Segment& s : test.segments) in >> s.l >> s.r;
  test.claimed.resize(n);
  for (int& a : test.claimed) in >> a;
  test.reference.resize(n);
  for (int& a : test.reference) in >> a;
  return test;
}

inline bool isContainer(const std::vector<Segment>& segs, int c, int i) {
  return c != i && contains(segs[c], segs[i]);
}

// Every minimal container of segment i, as 0-based positions.
inline std::vector<int> minimalContainers(const std::vector<Segment>& segs, int i) {
  std::vector<int> result;
  const int n = static_cast<int>(segs.size());
  for (int c = 0; c < n; ++c) {
    if (!isContainer(segs, c, i)) continue;
    bool between = false;
    for (int m = 0; m < n && !between; ++m) {
      between = m != i && m != c && isContainer(segs, m, i) && contains(segs[c], segs[m]);
    }
    if (!between) result.push_back(c);
  }
  return result;
}

// Whether the 0-based answer (-1 for none) is acceptable for segment i.
inline bool isAcceptable(const std::vector<Segment>& segs, int i, int answer) {
  const std::vector<int> minimal = minimalContainers(segs, i);
  if (minimal.empty()) return answer == -1;
  for (int c : minimal) {
    if (c == answer) return true;
  }
  return false;
}

// The first segment (0-based) whose reference answer is wrong, or -1.
inline int firstWrongReference(const TestFile& test) {
  for (int i = 0; i < static_cast<int>(test.segments.size()); ++i) {
    if (!isAcceptable(test.segments, i, test.reference[i] - 1)) return i;
  }
  return -1;
}

}  // namespace generated_file_check

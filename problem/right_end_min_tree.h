// Minimum of the right ends of open segments over a range of record numbers.
#pragma once

#include <algorithm>
#include <vector>

#include "cache_prefetch.h"

class RightEndMinTree {
 public:
  // Above every coordinate: the value of a record without an open segment.
  static constexpr int kEmpty = 0x40000000;

  // Room for records 0 .. n + 9 (P is the smallest power of two >= n + 10).
  explicit RightEndMinTree(int n) : size_(1) {
    while (size_ < n + 10) size_ *= 2;
    values_.assign(2 * static_cast<size_t>(size_), kEmpty);
  }

  // Stores the value of `record` and brings its ancestors up to date; once
  // an ancestor keeps its value, all above it do too.
  void setLeaf(int record, int value) {
    unsigned v = static_cast<unsigned>(size_ + record);
    if (value <= values_[v]) {
      // A lower value (an opening) only replaces larger minima above it.
      for (; v >= 1 && values_[v] > value; v /= 2) values_[v] = value;
      return;
    }
    // A higher value (a closing): while the old value was the minimum below
    // an ancestor, that ancestor takes the smaller of the value carried up
    // and its other child's; once that child is no larger than the old
    // value, it held the minimum all along and nothing above changes.
    const int old = values_[v];
    int least = value;
    values_[v] = least;
    for (; v > 1; v /= 2) {
      const int sibling = values_[v ^ 1u];
      if (sibling <= old) break;
      least = std::min(least, sibling);
      values_[v / 2] = least;
    }
  }

  // Asks for the cache line of a record's leaf ahead of its use.
  void prefetchLeaf(int record) const { prefetchLine(&values_[size_ + record]); }

  // Minimum over records lo .. hi inclusive; kEmpty when lo > hi.
  // Bottom-up: an odd left index or an even right index is a whole subtree
  // at the edge of the range; taking it and stepping up is (a + 1) / 2 and
  // (b - 1) / 2 whichever it was. Index 0 is no node and always holds
  // kEmpty, so an index times its 0/1 test reads either the node or kEmpty,
  // without a branch the processor could not predict.
  int rangeMin(int lo, int hi) const {
    int result = kEmpty;
    for (unsigned a = size_ + lo, b = size_ + hi; a <= b; a = (a + 1) / 2, b = (b - 1) / 2) {
      result = std::min(result, values_[a * (a & 1u)]);
      result = std::min(result, values_[b * (~b & 1u)]);
    }
    return result;
  }

 private:
  int size_;
  std::vector<int> values_;
};

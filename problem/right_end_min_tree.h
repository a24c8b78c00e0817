// Minimum of the right ends of open segments over a range of record numbers.
#pragma once

#include <algorithm>
#include <vector>

class RightEndMinTree {
 public:
  // Above every coordinate: the value of a record without an open segment.
  static constexpr int kEmpty = 0x40000000;

  // Room for records 0 .. n + 9 (P is the smallest power of two >= n + 10).
  explicit RightEndMinTree(int n) : size_(1) {
    while (size_ < n + 10) size_ *= 2;
    values_.assign(2 * static_cast<size_t>(size_), kEmpty);
  }

  void setLeaf(int record, int value) {
    int v = size_ + record;
    values_[v] = value;
    for (v /= 2; v >= 1; v /= 2) values_[v] = std::min(values_[2 * v], values_[2 * v + 1]);
  }

  // Minimum over records lo .. hi inclusive; kEmpty when lo > hi.
  int rangeMin(int lo, int hi) const {
    int result = kEmpty;
    for (int a = size_ + lo, b = size_ + hi; a <= b; a /= 2, b /= 2) {
      if (a % 2 == 1) result = std::min(result, values_[a++]);
      if (b % 2 == 0) result = std::min(result, values_[b--]);
    }
    return result;
  }

 private:
  int size_;
  std::vector<int> values_;
};

// The segments seen so far, for the test that none is given twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The two ends of a segment as one 64-bit key.
inline std::uint64_t segmentKey(int l, int r) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(l)) << 32 |
         static_cast<std::uint32_t>(r);
}

// A set of 64-bit keys in one flat table with open addressing. Only exact
// equality of both ends counts as a repetition, so no order is needed; sized
// for the count up front, a line costs one probe into one array, where an
// ordered tree costs a walk through many nodes and a node-based hash set an
// allocation and a cache miss more. An empty slot holds 0; the key 0 itself
// is kept apart.
class SeenSegments {
 public:
  // Empties the set and sizes it for `expected` keys; more still fit.
  void reset(std::size_t expected) {
    std::size_t slots = 16;
    shift_ = 60;
    while (slots < 2 * expected) {
      slots *= 2;
      --shift_;
    }
    slots_.assign(slots, 0);
    count_ = 0;
    hasZero_ = false;
  }

  // Adds `key`; false when it was there already.
  bool insert(std::uint64_t key) {
    if (key == 0) return !std::exchange(hasZero_, true);
    if (2 * (count_ + 1) > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = slotOf(key);; i = (i + 1) & mask) {
      if (slots_[i] == key) return false;
      if (slots_[i] == 0) {
        slots_[i] = key;
        ++count_;
        return true;
      }
    }
  }

 private:
  std::vector<std::uint64_t> slots_;  // a power of two of them, at most half full
  int shift_ = 60;  // 64 minus the bits of a slot number
  std::size_t count_ = 0;
  bool hasZero_ = false;

  // Fibonacci hashing: the top bits of the key times 2^64 / golden ratio.
  std::size_t slotOf(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> shift_);
  }

  void grow() {
    std::vector<std::uint64_t> old;
    old.swap(slots_);
    const bool hadZero = hasZero_;
    reset(old.empty() ? 8 : old.size());
    for (std::uint64_t key : old)
      if (key != 0) insert(key);
    hasZero_ = hadZero;
  }
};

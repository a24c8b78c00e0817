// The segments seen so far, for the test that none is given twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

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
// is kept apart. The table comes zeroed from the system (calloc), so its
// pages are touched only where keys land.
class SeenSegments {
 public:
  // Empties the set and sizes it for `expected` keys; more still fit.
  void reset(std::size_t expected) {
    slotBits_ = 4;
    while (!fits(expected, std::size_t{1} << slotBits_)) ++slotBits_;
    slots_.reset(static_cast<std::uint64_t*>(std::calloc(slotCount(), sizeof(std::uint64_t))));
    if (!slots_) throw std::bad_alloc();
    count_ = 0;
    hasZero_ = false;
  }

  // Adds `key`; false when it was there already.
  bool insert(std::uint64_t key) {
    if (key == 0) return !std::exchange(hasZero_, true);
    if (!fits(count_ + 1, slotCount())) grow();
    const std::size_t mask = slotCount() - 1;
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
  struct Free {
    void operator()(std::uint64_t* p) const { std::free(p); }
  };
  std::unique_ptr<std::uint64_t[], Free> slots_;
  int slotBits_ = 0;  // a power of two of slots
  std::size_t count_ = 0;
  bool hasZero_ = false;

  // At most four fifths full: linear probing stays within a cache line or two.
  static bool fits(std::size_t keys, std::size_t slots) { return 5 * keys <= 4 * slots; }
  std::size_t slotCount() const { return std::size_t{1} << slotBits_; }

  // Fibonacci hashing: the top bits of the key times 2^64 / golden ratio.
  std::size_t slotOf(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - slotBits_));
  }

  void grow() {
    const auto old = std::move(slots_);
    const std::size_t oldCount = slotCount();
    const bool hadZero = hasZero_;
    reset(2 * count_ + 1);
    for (std::size_t i = 0; i < oldCount; ++i)
      if (old[i] != 0) insert(old[i]);
    hasZero_ = hadZero;
  }
};

// A stable sort of many records by a 33-bit unsigned key, for the sweep's
// events and the generator's drawn values: comparison sorts spend most of
// their time on these on mispredicted branches.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

// Sorts `items` by the low 33 bits of `keyOf(item)` (an unsigned 64-bit
// number), keeping the order of equal keys: stable passes over three 11-bit
// digits, least significant first.
template <class Item, class KeyOf>
void radixSortBy(std::vector<Item>& items, KeyOf keyOf) {
  constexpr int kDigitBits = 11, kDigits = 3;
  constexpr unsigned kBuckets = 1u << kDigitBits;
  const auto digitOf = [&](const Item& item, int d) {
    return static_cast<unsigned>(keyOf(item) >> (kDigitBits * d)) & (kBuckets - 1);
  };

  std::vector<unsigned> counts(kDigits * kBuckets, 0);
  for (const Item& item : items)
    for (int d = 0; d < kDigits; ++d) ++counts[d * kBuckets + digitOf(item, d)];

  std::vector<Item> spare(items.size());
  for (int d = 0; d < kDigits; ++d) {
    unsigned* start = &counts[d * kBuckets];
    // A digit that is the same for every item leaves the order as it is.
    if (std::count(start, start + kBuckets, static_cast<unsigned>(items.size())) == 1) continue;
    unsigned next = 0;
    for (unsigned b = 0; b < kBuckets; ++b) next += std::exchange(start[b], next);
    for (Item& item : items) spare[start[digitOf(item, d)]++] = std::move(item);
    items.swap(spare);
  }
}

// A signed 32-bit value as an unsigned key in the same order.
inline unsigned long long orderedKeyOf(int value) {
  return static_cast<unsigned>(value) ^ 0x80000000u;
}

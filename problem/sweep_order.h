// The order in which a left-to-right sweep takes the segment ends. Both the
// solutions and the generator's answer maker sort their own event records by
// it, so the rules live here once.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "segment.h"

// What the order looks at in an event: where it happens, whether it opens
// its segment, and that segment's two ends.
struct EventPoint {
  int coordinate;
  bool opening;
  Segment segment;
};

// Earlier coordinate first; at one coordinate openings before closings, the
// longer segment opening first and the shorter closing first. Distinct
// segments never tie, so the order is total on a valid test.
inline bool eventBefore(const EventPoint& a, const EventPoint& b) {
  if (a.coordinate != b.coordinate) return a.coordinate < b.coordinate;
  if (a.opening != b.opening) return a.opening;
  if (a.opening) return a.segment.r > b.segment.r;
  return a.segment.l > b.segment.l;
}

namespace sweep_order_detail {

// Coordinate, then kind, as one unsigned number: the coordinate mapped so
// that unsigned order is signed order, shifted up, with 1 for a closing.
inline unsigned long long placeKey(const EventPoint& p) {
  const unsigned biased = static_cast<unsigned>(p.coordinate) ^ 0x80000000u;
  return (static_cast<unsigned long long>(biased) << 1) | (p.opening ? 0u : 1u);
}

// The end that decides between events of one kind at one coordinate (the
// right end of an opening, the left end of a closing), larger first.
inline unsigned tieRank(const EventPoint& p) {
  return static_cast<unsigned>(p.opening ? p.segment.r : p.segment.l) ^ 0x7fffffffu;
}

}  // namespace sweep_order_detail

// Sorts any event record; `pointOf(event)` gives its EventPoint.
//
// A radix sort, since comparison sorts spend most of their time here on
// mispredicted branches and the sweep solutions are held to a cost close to
// just reading the test: stable passes over the 33 bits of coordinate and
// kind, least significant digit first, then each run of one kind at one
// coordinate (there are few on most tests) ordered by its deciding end.
template <class Event, class PointOf>
void sortEvents(std::vector<Event>& events, PointOf pointOf) {
  using namespace sweep_order_detail;
  constexpr int kDigitBits = 11, kDigits = 3;
  constexpr unsigned kBuckets = 1u << kDigitBits;
  const auto digitOf = [&](const Event& e, int d) {
    return static_cast<unsigned>(placeKey(pointOf(e)) >> (kDigitBits * d)) & (kBuckets - 1);
  };

  std::vector<unsigned> counts(kDigits * kBuckets, 0);
  for (const Event& e : events)
    for (int d = 0; d < kDigits; ++d) ++counts[d * kBuckets + digitOf(e, d)];

  std::vector<Event> spare(events.size());
  for (int d = 0; d < kDigits; ++d) {
    unsigned* start = &counts[d * kBuckets];
    // A digit that is the same for every event leaves the order as it is.
    if (std::count(start, start + kBuckets, static_cast<unsigned>(events.size())) == 1) continue;
    unsigned next = 0;
    for (unsigned b = 0; b < kBuckets; ++b) next += std::exchange(start[b], next);
    for (Event& e : events) spare[start[digitOf(e, d)]++] = std::move(e);
    events.swap(spare);
  }

  const auto sameRun = [&](const Event& a, const Event& b) {
    return placeKey(pointOf(a)) == placeKey(pointOf(b));
  };
  const auto byTie = [&](const Event& a, const Event& b) {
    return tieRank(pointOf(a)) < tieRank(pointOf(b));
  };
  for (auto run = events.begin(); run != events.end();) {
    auto end = run + 1;
    while (end != events.end() && sameRun(*end, *run)) ++end;
    if (end - run > 1) std::stable_sort(run, end, byTie);
    run = end;
  }
}

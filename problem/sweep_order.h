// The order in which a left-to-right sweep takes the segment ends. Both the
// solutions and the generator's answer maker sort their own event records by
// it, so the rules live here once.
#pragma once

#include <algorithm>
#include <vector>

#include "radix_sort.h"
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

// Coordinate, then kind, as one 33-bit unsigned number: the coordinate in
// unsigned order, shifted up, with 1 for a closing.
inline unsigned long long placeKey(const EventPoint& p) {
  return (orderedKeyOf(p.coordinate) << 1) | (p.opening ? 0u : 1u);
}

// The end that decides between events of one kind at one coordinate (the
// right end of an opening, the left end of a closing), larger first.
inline unsigned tieRank(const EventPoint& p) {
  return static_cast<unsigned>(p.opening ? p.segment.r : p.segment.l) ^ 0x7fffffffu;
}

}  // namespace sweep_order_detail

// Sorts any event record; `pointOf(event)` gives its EventPoint.
//
// The sweep solutions are held to a cost close to just reading the test, so
// this is a radix sort on coordinate and kind, then each run of one kind at
// one coordinate (there are few on most tests) ordered by its deciding end.
template <class Event, class PointOf>
void sortEvents(std::vector<Event>& events, PointOf pointOf) {
  using namespace sweep_order_detail;
  radixSortBy(events, [&](const Event& e) { return placeKey(pointOf(e)); });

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

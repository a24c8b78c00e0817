// The order in which a left-to-right sweep takes the segment ends. Both the
// solutions and the generator's answer maker sort their own event records by
// it, so the rules live here once.
#pragma once

#include <algorithm>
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

// Sorts any event record; `pointOf(event)` gives its EventPoint.
template <class Event, class PointOf>
void sortEvents(std::vector<Event>& events, PointOf pointOf) {
  std::sort(events.begin(), events.end(),
            [&](const Event& a, const Event& b) { return eventBefore(pointOf(a), pointOf(b)); });
}

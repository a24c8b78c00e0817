// The order of the end-point events, and what the open list holds before a
// closing segment's record when the sweep takes the events in that order.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "open_list.h"
#include "segment.h"
#include "sweep_kit.h"
#include "sweep_order.h"

namespace {

auto pointIn(const std::vector<Segment>& segments) {
  // The lambda keeps a reference, so the segments must outlive it. The whole segment goes into the
  // point because ties at one coordinate are settled by the other end.
  return [&segments](const EndPointEvent& e) {
    return EventPoint{e.coordinate, e.isOpening(), segments[e.segment]};
  };
}

// Closings first and in reverse, so that a sort has to do all the work.
std::vector<EndPointEvent> eventsInReverse(const std::vector<Segment>& segments) {
  std::vector<EndPointEvent> events;
  // The index is signed so that i >= 0 can fail; an unsigned one would wrap around below zero and
  // never end the loop.
  for (int i = static_cast<int>(segments.size()) - 1; i >= 0; --i)
    events.push_back({EventKind::Closing, i, segments[i].r});
  for (int i = static_cast<int>(segments.size()) - 1; i >= 0; --i)
    events.push_back({EventKind::Opening, i, segments[i].l});
  return events;
}

std::vector<EndPointEvent> sortedEvents(const std::vector<Segment>& segments) {
  std::vector<EndPointEvent> events = eventsInReverse(segments);
  sortEvents(events, pointIn(segments));
  return events;
}

// "+2" opens segment 2, "-2" closes it.
std::string describe(const std::vector<EndPointEvent>& events) {
  std::string out;
  for (const EndPointEvent& e : events)
    out += (out.empty() ? "" : " ") + std::string(e.isOpening() ? "+" : "-") +
           std::to_string(e.segment);
  return out;
}

struct OrderCase {
  const char* name;
  std::vector<Segment> segments;
  const char* expectedOrder;
  // For each closing segment, the segments whose records precede it.
  std::map<int, std::vector<int>> before;
};

// In the fourth case segment 0 opens at 4, then 1, 2 and 3 at 5, longest first. When 0 closes at
// 7, segments 1 and 2 are still open but stand after it, so nothing precedes it. By the time 2
// closes at 8, segment 0 is gone and only 1 is left in front.
const std::vector<OrderCase> kOrderCases = {
    {"touching segments: the opening at 3 comes first, but neither contains the other",
     {{1, 3}, {3, 5}},
     "+0 +1 -0 -1",
     {{0, {}}, {1, {}}}},
    {"shared left end: the longer segment opens first",
     {{1, 5}, {1, 9}},
     "+1 +0 -0 -1",
     {{0, {1}}, {1, {}}}},
    {"shared right end: the shorter segment closes first",
     {{1, 9}, {5, 9}},
     "+0 +1 -1 -0",
     {{1, {0}}, {0, {}}}},
    {"four segments opening at 4 and 5",
     {{4, 7}, {5, 9}, {5, 8}, {5, 6}},
     "+0 +1 +2 +3 -3 -0 -2 -1",
     {{3, {0, 1, 2}}, {0, {}}, {2, {1}}, {1, {}}}},
    {"negative coordinates and a segment inside two overlapping ones",
     {{-10, -2}, {-6, 0}, {-5, -3}},
     "+0 +1 +2 -2 -0 -1",
     {{2, {0, 1}}, {0, {}}, {1, {}}}},
};

// A record in front of the closing one was opened no later and has not closed yet, so its segment
// reaches at least as far on both sides. That is containment, and it holds only if ties are
// ordered as the cases demand.
TEST(SweepOrder, SortsEventsAndListsTheContainersBeforeEachClosing) {
  for (const OrderCase& c : kOrderCases) {
    SCOPED_TRACE(c.name);
    const std::vector<EndPointEvent> events = sortedEvents(c.segments);
    EXPECT_EQ(describe(events), c.expectedOrder);
    // sortedEndPointEvents makes its own events from the segments, so both ways to the sorted
    // order are checked against the same string.
    EXPECT_EQ(describe(sortedEndPointEvents(c.segments)), c.expectedOrder);

    OpenList list(static_cast<int>(c.segments.size()));
    std::map<int, std::vector<int>> before;
    std::map<int, int> predecessor;
    sweepEvents(
        events, list, [](int, int) {},
        [&](int s, int k, int p) {
          EXPECT_EQ(list.recordOf(s), k);
          // Walks from the sentinel up to k. The closing segment must still be linked while the
          // callback runs, or the walk would not meet k.
          for (int j = list.next(OpenList::kSentinel); j != k; j = list.next(j))
            before[s].push_back(list.segmentAt(j));
          predecessor[s] = p == OpenList::kSentinel ? -1 : list.segmentAt(p);
        });
    for (const auto& [segment, expected] : c.before) {
      // operator[] creates an empty list for a segment with nothing in front of it, which is what
      // an empty expectation compares with.
      EXPECT_EQ(before[segment], expected) << "closing segment " << segment;
      // The predecessor is the container opened last, or the sentinel.
      EXPECT_EQ(predecessor[segment], expected.empty() ? -1 : expected.back())
          << "closing segment " << segment;
    }
  }
}

TEST(SweepOrder, RecordsFollowTheOpeningOrder) {
  const std::vector<Segment> segments = {{5, 6}, {4, 7}, {5, 8}, {5, 9}};
  OpenList list(4);
  std::vector<std::pair<int, int>> opened;  // (segment, record)
  sweepEvents(
      sortedEvents(segments), list,
      [&](int s, int k) {
        opened.push_back({s, k});
      },
      [](int, int, int) {});
  // Segment 1 opens first, at 4. At 5 the longest goes first: [5, 9], [5, 8], [5, 6], which are
  // segments 3, 2 and 0. Record numbers start at 1.
  const std::vector<std::pair<int, int>> expected = {{1, 1}, {3, 2}, {2, 3}, {0, 4}};
  EXPECT_EQ(opened, expected);
}

TEST(SweepOrder, EventBeforeIsAStrictOrderOnEachRule) {
  struct Pair {
    const char* rule;
    EventPoint earlier, later;
  };
  // Each pair ties on the rules above its own, so that rule alone decides: the last two differ in
  // neither coordinate nor kind, only in the far end.
  const std::vector<Pair> pairs = {
      {"lower coordinate", {2, false, {0, 2}}, {3, true, {3, 4}}},
      {"opening before closing at one point", {3, true, {3, 5}}, {3, false, {1, 3}}},
      {"longer opens first", {1, true, {1, 9}}, {1, true, {1, 5}}},
      {"shorter closes first", {9, false, {5, 9}}, {9, false, {1, 9}}},
      {"signed comparison", {-5, true, {-5, 1}}, {-4, true, {-4, 0}}},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.rule);
    EXPECT_TRUE(eventBefore(p.earlier, p.later));
    // The reverse must be false as well. A comparison that is true both ways is no strict weak
    // ordering, and std::sort would be undefined with it.
    EXPECT_FALSE(eventBefore(p.later, p.earlier));
  }
}

// The sort must give the order of eventBefore on any distinct segments,
// over the whole int range and with long runs of shared ends.
TEST(SweepOrder, SortAgreesWithEventBefore) {
  struct Range {
    const char* name;
    int lo, hi;  // ends are drawn from lo .. hi
    int n;
    bool allLeftEndsAtZero;
  };
  // The coordinates -3..3 allow 7 * 6 / 2 = 21 different segments, and 20 are asked for. n must
  // not exceed what a range can offer, or the drawing loop below would never end. The second range
  // has 2000 possible right ends for 1500 segments.
  const std::vector<Range> ranges = {
      {"crowded: most events share a coordinate", -3, 3, 20, false},
      {"one long run of shared left ends", 1, 2000, 1500, true},
      {"the format's limits", -1000000000, 1000000000, 3000, false},
      {"the whole int range", INT_MIN, INT_MAX, 3000, false},
  };
  std::mt19937 random(11);
  for (const Range& range : ranges) {
    SCOPED_TRACE(range.name);
    std::uniform_int_distribution<int> end(range.lo, range.hi);
    std::set<std::pair<int, int>> seen;
    std::vector<Segment> segments;
    while (static_cast<int>(segments.size()) < range.n) {
      int l = range.allLeftEndsAtZero ? 0 : end(random);
      int r = end(random);
      if (l == r) continue;
      if (l > r) std::swap(l, r);
      // A repeated segment would give events that eventBefore cannot tell apart. Two sorts could
      // then order them differently and both be right, and the comparison of the strings would
      // mean nothing.
      if (seen.insert({l, r}).second) segments.push_back({l, r});
    }
    const auto pointOf = pointIn(segments);
    std::vector<EndPointEvent> expected = eventsInReverse(segments);
    std::sort(expected.begin(), expected.end(),
              [&](const EndPointEvent& a, const EndPointEvent& b) {
                return eventBefore(pointOf(a), pointOf(b));
              });
    EXPECT_EQ(describe(sortedEvents(segments)), describe(expected));
    EXPECT_EQ(describe(sortedEndPointEvents(segments)), describe(expected));
  }
}

}  // namespace

// What every sweep of the package is made of, beside the event order and the
// open list: its event record, the sorted events of a test, the tree that
// finds the smallest right end between two open records, and the test of a
// minimal container built on such a finder. The sweep solutions, the
// generator's answer maker and the benchmarks all use these.
#pragma once

#include <vector>

#include "open_list.h"
#include "right_end_min_tree.h"
#include "segment.h"
#include "sweep_order.h"

// One byte: a segment opens at its left end, or closes at its right end.
enum class EventKind : unsigned char { Closing = 0, Opening = 1 };

// Twelve bytes, so the sort moves little.
struct EndPointEvent {
  EventKind kind;
  int segment;     // its position in the test
  int coordinate;  // l for an opening, r for a closing
  bool isOpening() const { return kind == EventKind::Opening; }
};
static_assert(sizeof(EndPointEvent) == 12, "the sweep's event is kind, segment, coordinate");

// The 2n events of `segments` in sweep order. They are laid out opening
// then closing, segment by segment, and the sort is stable, so identical
// segments (never in a valid test, but a generator may draw them) keep
// their list order.
inline std::vector<EndPointEvent> sortedEndPointEvents(const std::vector<Segment>& segments) {
  std::vector<EndPointEvent> events;
  events.reserve(2 * segments.size());
  for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
    events.push_back({EventKind::Opening, i, segments[i].l});
    events.push_back({EventKind::Closing, i, segments[i].r});
  }
  sortEvents(events, [&](const EndPointEvent& e) {
    return EventPoint{e.coordinate, e.isOpening(), segments[e.segment]};
  });
  return events;
}

// A minimum finder is built as MinFinder(n, segments, list) and offers
// opened(record, rightEnd), closed(record) and minBetween(after, before):
// the smallest right end of the open records strictly between the two, or
// RightEndMinTree::kEmpty when there is none; prefetchFor(record) asks for
// what closing that record will touch. This one is logarithmic: a minimum
// tree over record numbers.
class TreeMinFinder {
 public:
  TreeMinFinder(int n, const std::vector<Segment>&, const OpenList&) : tree_(n) {}
  void opened(int record, int rightEnd) { tree_.setLeaf(record, rightEnd); }
  void closed(int record) { tree_.setLeaf(record, RightEndMinTree::kEmpty); }
  void prefetchFor(int record) const { tree_.prefetchLeaf(record); }
  int minBetween(int after, int before) const { return tree_.rangeMin(after + 1, before - 1); }

 private:
  RightEndMinTree tree_;
};

// Whether `container`, at record `containerRecord`, is a minimal container
// of the segment closing at record `closingRecord`. The open records between
// the two are the containers of the closing segment that opened after this
// one; one of them that ends no later than `container` lies inside it.
template <class MinFinder>
bool isMinimalContainer(const Segment& container, int containerRecord, int closingRecord,
                        const MinFinder& finder) {
  return container.r < finder.minBetween(containerRecord, closingRecord);
}

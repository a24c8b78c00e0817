// The segments open at the sweep's current point, in the order they opened,
// and the sweep loop that keeps it up to date.
#pragma once

#include <cstddef>
#include <vector>

#include "cache_prefetch.h"

// A circular doubly linked list of records in an array. Record 0 is the
// sentinel; records 1 .. n are handed out in opening order and never reused,
// so a record number is its segment's place in the opening order.
class OpenList {
 public:
  static constexpr int kSentinel = 0;

  explicit OpenList(int n)
      : records_(static_cast<size_t>(n) + 1), recordOfSegment_(static_cast<size_t>(n) + 1, 0) {
    records_[kSentinel] = {-1, kSentinel, kSentinel};
  }

  // Links a new record for `segment` at the tail; returns its number.
  int open(int segment) {
    const int k = nextFree_++;
    const int tail = records_[kSentinel].prev;
    records_[k] = {segment, tail, kSentinel};
    records_[tail].next = k;
    records_[kSentinel].prev = k;
    recordOfSegment_[segment] = k;
    return k;
  }

  // Unlinks record `k`.
  void close(int k) {
    Record& r = records_[k];
    records_[r.prev].next = r.next;
    records_[r.next].prev = r.prev;
  }

  int prev(int k) const { return records_[k].prev; }
  int next(int k) const { return records_[k].next; }
  int segmentAt(int k) const { return records_[k].segment; }
  // `rec`: the record number of a segment that has opened.
  int recordOf(int segment) const { return recordOfSegment_[segment]; }
  // Ask for the cache lines of a segment's `rec` entry and of a record
  // ahead of their use.
  void prefetchRecordOf(int segment) const { prefetchLine(&recordOfSegment_[segment]); }
  void prefetchRecord(int k) const { prefetchLine(&records_[k]); }

 private:
  struct Record {
    int segment;
    int prev;
    int next;
  };
  std::vector<Record> records_;
  std::vector<int> recordOfSegment_;  // `rec`: segment position -> record number
  int nextFree_ = 1;
};

// Takes sorted events in order. An event record needs `isOpening()` and a
// `segment` position. For an opening, the record is linked and then
// `onOpen(segment, record)` runs; for a closing, `onClose(segment, record,
// predecessor)` makes its decisions while every container of the segment is
// still before its record, and then the record is unlinked.
//
// Before event i is taken, `lookAhead(i)` runs, so the caller can fetch
// what later events will touch into the cache: events come in coordinate
// order, but their segments in any order.
template <class Event, class OnOpen, class OnClose, class LookAhead>
void sweepEvents(const std::vector<Event>& events, OpenList& list, OnOpen onOpen, OnClose onClose,
                 LookAhead lookAhead) {
  for (size_t i = 0; i < events.size(); ++i) {
    lookAhead(i);
    const Event& e = events[i];
    const int s = e.segment;
    if (e.isOpening()) {
      onOpen(s, list.open(s));
    } else {
      const int k = list.recordOf(s);
      onClose(s, k, list.prev(k));
      list.close(k);
    }
  }
}

template <class Event, class OnOpen, class OnClose>
void sweepEvents(const std::vector<Event>& events, OpenList& list, OnOpen onOpen, OnClose onClose) {
  sweepEvents(events, list, onOpen, onClose, [](size_t) {});
}

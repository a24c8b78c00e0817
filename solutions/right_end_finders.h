// The two slower ways to find the smallest right end among the open
// segments whose records lie strictly between two records of the open list
// (the tree, TreeMinFinder, is in sweep_kit.h: the generator uses it too).
#pragma once

#include <algorithm>
#include <vector>

#include "open_list.h"
#include "right_end_min_tree.h"
#include "segment.h"
#include "sweep_kit.h"

// Linear in the distance between the records: one entry per record number.
class ArrayMinFinder {
 public:
  ArrayMinFinder(int n, const std::vector<Segment>&, const OpenList&)
      : rightEnds_(static_cast<size_t>(n) + 10, RightEndMinTree::kEmpty) {}
  void opened(int record, int rightEnd) { rightEnds_[record] = rightEnd; }
  void closed(int record) { rightEnds_[record] = RightEndMinTree::kEmpty; }
  void prefetchFor(int) const {}
  int minBetween(int after, int before) const {
    int result = RightEndMinTree::kEmpty;
    for (int k = after + 1; k < before; ++k) result = std::min(result, rightEnds_[k]);
    return result;
  }

 private:
  std::vector<int> rightEnds_;
};

// Linear in the open records between the two: walks the list itself.
class ListWalkMinFinder {
 public:
  ListWalkMinFinder(int, const std::vector<Segment>& segments, const OpenList& list)
      : segments_(segments), list_(list) {}
  void opened(int, int) {}
  void closed(int) {}
  void prefetchFor(int) const {}
  int minBetween(int after, int before) const {
    int result = RightEndMinTree::kEmpty;
    for (int k = list_.next(after); k != before; k = list_.next(k))
      result = std::min(result, segments_[list_.segmentAt(k)].r);
    return result;
  }

 private:
  const std::vector<Segment>& segments_;
  const OpenList& list_;
};

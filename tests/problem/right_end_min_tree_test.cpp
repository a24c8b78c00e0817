// The minimum tree over record numbers: leaves set and reset, range minima.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "right_end_min_tree.h"

namespace {

// 2^30 = 1073741824 lies above every value these tests store, at most 1000000000, so an empty leaf
// never wins a minimum against a set one.
constexpr int kEmpty = 0x40000000;

TEST(RightEndMinTree, EmptyValueIsTwoToTheThirty) {
  EXPECT_EQ(RightEndMinTree::kEmpty, 1 << 30);
}

TEST(RightEndMinTree, AllRangesStartEmpty) {
  const RightEndMinTree tree(5);
  // A tree for n has records 0 to n + 9, so 14 is the last one here.
  EXPECT_EQ(tree.rangeMin(0, 14), kEmpty);
  EXPECT_EQ(tree.rangeMin(3, 3), kEmpty);
}

TEST(RightEndMinTree, RangeMinOverSetLeaves) {
  RightEndMinTree tree(6);
  tree.setLeaf(1, 9);
  tree.setLeaf(2, -4);
  tree.setLeaf(3, 7);
  tree.setLeaf(5, 3);
  struct Range {
    int lo, hi, expected;
  };
  // A range with lo > hi is legal and holds nothing, so it gives kEmpty just like a range of unset
  // leaves.
  const std::vector<Range> ranges = {
      {1, 1, 9},       {1, 5, -4},  {3, 5, 3},      {3, 4, 7},      {4, 4, kEmpty},
      {6, 15, kEmpty}, {0, 15, -4}, {4, 3, kEmpty}, {6, 5, kEmpty}, {5, 1, kEmpty},
  };
  for (const Range& r : ranges)
    EXPECT_EQ(tree.rangeMin(r.lo, r.hi), r.expected) << "records " << r.lo << ".." << r.hi;
}

TEST(RightEndMinTree, ResettingALeafRemovesItFromEveryRange) {
  RightEndMinTree tree(3);
  tree.setLeaf(1, 5);
  tree.setLeaf(2, 2);
  // Storing kEmpty is how a leaf is taken out again.
  tree.setLeaf(2, kEmpty);
  EXPECT_EQ(tree.rangeMin(1, 3), 5);
  tree.setLeaf(1, kEmpty);
  EXPECT_EQ(tree.rangeMin(0, 12), kEmpty);
  tree.setLeaf(1, 8);  // a leaf can take a larger value than before
  EXPECT_EQ(tree.rangeMin(0, 12), 8);
}

TEST(RightEndMinTree, AgreesWithAPlainArrayOnRandomUpdates) {
  std::mt19937 random(7);
  // With the ten extra records, 6, 22 and 54 give 16, 32 and 64, exact powers of two, while 1
  // gives 11.
  for (int n : {1, 6, 22, 54}) {
    const int records = n + 10;  // every record the tree has room for
    RightEndMinTree tree(n);
    std::vector<int> plain(records, kEmpty);
    for (int step = 0; step < 400; ++step) {
      const int k = static_cast<int>(random() % records);
      const int value =
          random() % 4 == 0 ? kEmpty : static_cast<int>(random() % 2000000001) - 1000000000;
      tree.setLeaf(k, value);
      plain[k] = value;
      const int lo = static_cast<int>(random() % records),
                hi = static_cast<int>(random() % records);
      // min_element excludes its end, hence the + 1. Reversed bounds must be sorted out first,
      // since a reversed iterator range is undefined.
      const int expected =
          lo > hi ? kEmpty : *std::min_element(plain.begin() + lo, plain.begin() + hi + 1);
      ASSERT_EQ(tree.rangeMin(lo, hi), expected) << "n " << n << " records " << lo << ".." << hi;
    }
  }
}

}  // namespace

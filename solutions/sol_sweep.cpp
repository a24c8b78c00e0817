// Judges the claimed answers by one sweep over the segment ends and verifies
// the reference answers; the minimality test is a range minimum in a tree,
// so the whole run takes O(n log n).
#include "judging_sweep.h"
#include "right_end_finders.h"

int main() {
  return runSweepSolution<TreeMinFinder>();
}

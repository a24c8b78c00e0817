// The sweep solution with the minimality test done by walking the open list
// itself: no extra array, quadratic in the worst case.
#include "judging_sweep.h"
#include "right_end_finders.h"

int main() {
  return runSweepSolution<ListWalkMinFinder>();
}

// The sweep solution with the minimality test done by scanning a plain
// array of right ends indexed by record number: quadratic in the worst case.
#include "judging_sweep.h"
#include "right_end_finders.h"

int main() {
  return runSweepSolution<ArrayMinFinder>();
}

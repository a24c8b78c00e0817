// The small random tests of a stress run. Each seed gives one test, the same
// on every run: a shape of the generator's (or two of them laid over each
// other), at most a given number of segments, and claimed answers of every
// kind, with the jury's answers of the generator's sweep.
#pragma once

#include <cstdint>
#include <string>

#include "test_case.h"

struct DrawnCase {
  TestCase test;
  std::string shape;  // "nested chain", "staircase + disjoint", ...
};

// `maxSegments` is at least 1; the test holds 1 to maxSegments distinct segments.
DrawnCase drawStressCase(std::uint64_t seed, int maxSegments);

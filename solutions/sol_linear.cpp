// Judges each claimed answer against the reference answer of the same
// segment only: any container that does not contain the reference answer is
// accepted, whether or not another segment lies in between.

#include "segment.h"
#include "test_file.h"
#include "verdict_file.h"

static bool acceptsClaim(const TestFile& test, int i) {
  const int c = test.claimed[i];
  const int r = test.reference[i];
  if (c == r) return true;
  if (c == kNoContainer || r == kNoContainer) return false;
  if (c == i) return false;
  const Segment& claimedSegment = test.segments[c];
  if (!contains(claimedSegment, test.segments[i])) return false;
  return !contains(claimedSegment, test.segments[r]);
}

int main() {
  static TestFile test;
  openTestStreams();
  readTestFile(test);
  for (int i = 0; i < test.n; ++i) writeVerdict(acceptsClaim(test, i));
  return closeVerdictFile();
}

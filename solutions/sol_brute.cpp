// Applies the full verdict rule by searching all segments for one lying
// between the segment and its claimed container: quadratic in the worst case.

#include "brute_verdict.h"
#include "test_file.h"
#include "verdict_file.h"

constexpr int kBruteCapacity = kMaxSegments + 5;
static int leftEnd[kBruteCapacity], rightEnd[kBruteCapacity];
static int claimedAnswer[kBruteCapacity], referenceAnswer[kBruteCapacity];

int main() {
  openTestStreams();
  const int n = readSegmentCount();
  if (n <= 0) return closeVerdictFile();
  for (int i = 0; i < n; ++i) {
    const Segment s = readSegment(i, "%lld%lld");
    leftEnd[i + 1] = s.l;
    rightEnd[i + 1] = s.r;
  }
  for (int i = 0; i < n; ++i) claimedAnswer[i] = readAnswer(AnswerLine::Claimed, i, n);
  for (int i = 0; i < n; ++i) referenceAnswer[i] = readAnswer(AnswerLine::Reference, i, n);

  const BruteTest test{n, leftEnd, rightEnd, claimedAnswer, referenceAnswer};
  for (int i = 0; i < n; ++i) writeVerdict(bruteAccepts(test, i));
  return closeVerdictFile();
}

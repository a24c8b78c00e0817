// The sweep that judges both answer lists of a test by the full verdict
// rule, and the output of the sweep solutions. The three sweep programs
// differ only in how they find the smallest right end among the open
// segments between two records of the open list; that is the `MinFinder`.
#pragma once

#include <array>
#include <cstdio>
#include <vector>

#include "open_list.h"
#include "segment.h"
#include "sweep_kit.h"
#include "test_file.h"
#include "verdict_file.h"

// How many events ahead the sweep fetches what an event will read.
constexpr size_t kPrefetchFar = 16, kPrefetchNear = 8;

// One flag per segment position: 1 when the answer is accepted.
using VerdictFlags = std::array<unsigned char, kAnswerCapacity>;

// A MinFinder is one of the minimum finders of sweep_kit.h.
template <class MinFinder>
class AnswerJudge {
 public:
  AnswerJudge(const TestFile& test, const OpenList& list, const MinFinder& finder)
      : segments_(test.segments), list_(list), finder_(finder) {}

  // Whether `answer` is a correct answer for segment `s`, which is closing
  // at record `k` with predecessor `p`: every container of s is before k in
  // the list, and the one opened last is p.
  bool accepts(int answer, int s, int k, int p) const {
    if (p == OpenList::kSentinel) return answer == kNoContainer;
    if (answer == kNoContainer) return false;
    const Segment& x = segments_[answer];
    const Segment& inner = segments_[s];
    if (x.l > inner.l) return false;
    if (inner.r > x.r) return false;
    if (answer == s) return false;
    // No segment is open between the predecessor's record and k, so the
    // container opened last is always minimal; this saves the search for the
    // most common answer, the jury's.
    if (answer == list_.segmentAt(p)) return true;
    return isMinimalContainer(x, list_.recordOf(answer), k, finder_);
  }

 private:
  const std::vector<Segment>& segments_;
  const OpenList& list_;
  const MinFinder& finder_;
};

// Sweeps the test once and gives every position its two flags.
template <class MinFinder>
void judgeAnswerLists(const TestFile& test, VerdictFlags& claimedOK, VerdictFlags& referenceOK) {
  const int n = test.n;
  if (n <= 0) return;
  const std::vector<Segment>& segments = test.segments;
  const std::vector<EndPointEvent> events = sortedEndPointEvents(segments);

  OpenList list(n);
  MinFinder finder(n, segments, list);
  const AnswerJudge<MinFinder> judge(test, list, finder);
  // Segments arrive in any order, so what an event will read is fetched
  // ahead: far ahead its segment, `rec` entry and answers; nearer, for a
  // closing, what those lead to (its record and leaf, and its answers'
  // segments and `rec` entries).
  const size_t count = events.size();
  const auto lookAhead = [&](size_t i) {
    if (i + kPrefetchFar < count) {
      const int s = events[i + kPrefetchFar].segment;
      prefetchLine(&segments[s]);
      list.prefetchRecordOf(s);
      prefetchLine(&test.claimed[s]);
      prefetchLine(&test.reference[s]);
    }
    if (i + kPrefetchNear < count && !events[i + kPrefetchNear].isOpening()) {
      const int s = events[i + kPrefetchNear].segment;
      const int k = list.recordOf(s);
      finder.prefetchFor(k);
      list.prefetchRecord(k);
      for (int answer : {test.claimed[s], test.reference[s]}) {
        if (answer == kNoContainer) continue;
        prefetchLine(&segments[answer]);
        list.prefetchRecordOf(answer);
      }
    }
  };
  sweepEvents(
      events, list, [&](int s, int k) { finder.opened(k, segments[s].r); },
      [&](int s, int k, int p) {
        claimedOK[s] = judge.accepts(test.claimed[s], s, k, p);
        referenceOK[s] = judge.accepts(test.reference[s], s, k, p);
        finder.closed(k);
      },
      lookAhead);
}

// Writes the claimed verdicts in file order and stops at the first wrong
// reference answer: a test with a broken jury answer must not pass, so the
// run ends abnormally through an exception nothing catches.
inline void writeSweepVerdicts(int n, const VerdictFlags& claimedOK,
                               const VerdictFlags& referenceOK) {
  for (int i = 0; i < n; ++i) {
    if (!referenceOK[i]) {
      std::fprintf(stderr, "#%d is wrong!\n", i);
      throw 42;
    }
    writeVerdict(claimedOK[i]);
  }
}

template <class MinFinder>
int runSweepSolution() {
  static TestFile test;
  static VerdictFlags claimedOK, referenceOK;
  // Larger than the default buffer: fewer writes for the 3-byte lines.
  static char outputBuffer[1 << 16];
  openTestStreams();
  std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
  readTestFile(test);
  judgeAnswerLists<MinFinder>(test, claimedOK, referenceOK);
  writeSweepVerdicts(test.n, claimedOK, referenceOK);
  return closeVerdictFile();
}

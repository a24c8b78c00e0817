// Completes a test: shuffles the segments, computes the jury's answers in one
// sweep and draws the claimed answers by kind, then writes the file.
#pragma once

#include <algorithm>
#include <vector>

#include "open_list.h"
#include "segment.h"
#include "sweep_kit.h"
#include "test_writer.h"
#include "umpira.h"

struct TestAnswers {
  AnswerList claimed;
  AnswerList reference;
};

// A segment [l, l] would be written as [l, l + 1]; raising it before the
// sweep makes the answers describe the segments as they are written.
inline void raiseSinglePoints(std::vector<Segment>& segments) {
  for (Segment& s : segments) {
    if (s.l == s.r) s.r = s.l + 1;
  }
}

// How hard the candidate search looks for containers of a closing segment:
// it stops at this many containers hit, or this many draws that missed.
constexpr int kHitLimit = 10;
// A large test stops earlier, and draws from the upper half of the positions
// until half of its hit limit is reached, then from the lower half.
constexpr int kLargeHitLimit = 8;
constexpr int kMissLimit = 100;

// The claimed answer's kind: t = next(kDraw), then by the range of t.
namespace claim_kind {
constexpr int kDraw = 205;
constexpr int kLastRandom = 3;   // 0..3: any position, or none (4 in 205)
constexpr int kItself = 4;       // 4: the segment itself (1 in 205)
constexpr int kLastOuter = 100;  // 5..100: the outer pick (96 in 205); above: the minimal pick
}  // namespace claim_kind

// The sweep of one test. Every draw comes from the test's private generator.
class AnswerSweep {
 public:
  AnswerSweep(const std::vector<Segment>& segments, bool largeMode, random_t& testRandom)
      : segments_(segments),
        n_(static_cast<int>(segments.size())),
        largeMode_(largeMode),
        hitLimit_(largeMode ? kLargeHitLimit : kHitLimit),
        testRandom_(testRandom),
        list_(n_),
        finder_(n_, segments, list_) {
    answers_.claimed.assign(n_, kNoContainer);
    answers_.reference.assign(n_, kNoContainer);
  }

  TestAnswers run() {
    sweepEvents(
        sortedEndPointEvents(segments_), list_,
        [&](int s, int k) { finder_.opened(k, segments_[s].r); },
        [&](int s, int k, int p) { close(s, k, p); });
    return std::move(answers_);
  }

 private:
  struct Picks {
    int outer;    // earliest-opened container hit that is not minimal
    int minimal;  // earliest-opened minimal container hit
  };

  void close(int s, int k, int p) {
    const bool hasContainer = p != OpenList::kSentinel;
    const int reference = hasContainer ? list_.segmentAt(p) : kNoContainer;
    answers_.reference[s] = reference;
    const Picks picks = searchCandidates(s, k, hasContainer, reference);
    answers_.claimed[s] = drawClaimed(s, picks);
    finder_.closed(k);
  }

  int drawCandidate(int hits) {
    if (!largeMode_) return testRandom_.next(n_);
    if (2 * hits < hitLimit_) return n_ / 2 + testRandom_.next(n_ - n_ / 2);
    return testRandom_.next(n_ / 2);
  }

  Picks searchCandidates(int s, int k, bool hasContainer, int reference) {
    Picks picks{s, largeMode_ && hasContainer ? reference : s};
    const Segment& seg = segments_[s];
    int hits = 0, misses = 0;
    while (hits < hitLimit_ && misses < kMissLimit) {
      const int c = drawCandidate(hits);
      const Segment& cand = segments_[c];
      if (!hasContainer || cand.l > seg.l || cand.r < seg.r || c == s) {
        ++misses;
        continue;
      }
      ++hits;
      const int rc = list_.recordOf(c);
      int& pick = isMinimalContainer(cand, rc, k, finder_) ? picks.minimal : picks.outer;
      if (rc < list_.recordOf(pick)) pick = c;
    }
    return picks;
  }

  int drawClaimed(int s, const Picks& picks) {
    const int t = testRandom_.next(claim_kind::kDraw);
    if (t <= claim_kind::kLastRandom) return testRandom_.next(n_ + 1) - 1;
    if (t == claim_kind::kItself) return s;
    if (t <= claim_kind::kLastOuter) return picks.outer;
    return picks.minimal;
  }

  const std::vector<Segment>& segments_;
  const int n_;
  const bool largeMode_;
  const int hitLimit_;
  random_t& testRandom_;
  OpenList list_;
  TreeMinFinder finder_;
  TestAnswers answers_;
};

// Shuffles `segments` in place with rnd and computes both answer lists for
// the shuffled order; rnd moves by the shuffle only.
inline TestAnswers prepareTest(std::vector<Segment>& segments, bool largeMode) {
  shuffle(segments.begin(), segments.end());
  random_t testRandom = rnd;
  raiseSinglePoints(segments);
  return AnswerSweep(segments, largeMode, testRandom).run();
}

inline void makeTest(std::vector<Segment>& segments, bool largeMode) {
  const TestAnswers answers = prepareTest(segments, largeMode);
  writeTest(segments, answers.claimed, answers.reference, largeMode);
}

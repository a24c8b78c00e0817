// Completes a test: shuffles the segments, computes the jury's answers in one
// sweep and draws the claimed answers by kind, then writes the file.
#pragma once

#include <algorithm>
#include <vector>

#include "open_list.h"
#include "right_end_min_tree.h"
#include "segment.h"
#include "sweep_order.h"
#include "test_writer.h"
#include "umpira.h"

struct SweepEvent {
  bool opening;
  int segment;  // position in the shuffled list
  int x;        // l for an opening, r for a closing
  int l;
  int r;
  bool isOpening() const { return opening; }
};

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

// The 2n events in sweep order. The shared sort is stable, so identical
// segments (which no valid test has, but a builder may draw) keep their
// list order.
inline std::vector<SweepEvent> sortedSweepEvents(const std::vector<Segment>& segments) {
  std::vector<SweepEvent> events;
  events.reserve(2 * segments.size());
  for (int s = 0; s < static_cast<int>(segments.size()); ++s) {
    const Segment& seg = segments[s];
    events.push_back({true, s, seg.l, seg.l, seg.r});
    events.push_back({false, s, seg.r, seg.l, seg.r});
  }
  sortEvents(events, [](const SweepEvent& e) { return EventPoint{e.x, e.opening, {e.l, e.r}}; });
  return events;
}

// The sweep of one test. Every draw comes from the private generator `g`.
class AnswerSweep {
 public:
  AnswerSweep(const std::vector<Segment>& segments, bool largeMode, random_t& g)
      : segments_(segments),
        n_(static_cast<int>(segments.size())),
        largeMode_(largeMode),
        hitLimit_(largeMode ? 8 : 10),
        g_(g),
        list_(n_),
        tree_(n_) {
    answers_.claimed.assign(n_, kNoContainer);
    answers_.reference.assign(n_, kNoContainer);
  }

  TestAnswers run() {
    sweepEvents(
        sortedSweepEvents(segments_), list_,
        [&](int s, int k) { tree_.setLeaf(k, segments_[s].r); },
        [&](int s, int k, int p) { close(s, k, p); });
    return std::move(answers_);
  }

 private:
  static constexpr int kMissLimit = 100;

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
    tree_.setLeaf(k, RightEndMinTree::kEmpty);
  }

  // A large test draws from the upper half of the positions until half of
  // the hit limit is reached, then from the lower half.
  int drawCandidate(int hits) {
    if (!largeMode_) return g_.next(n_);
    if (2 * hits < hitLimit_) return n_ / 2 + g_.next(n_ - n_ / 2);
    return g_.next(n_ / 2);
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
      const bool isMinimal = cand.r < tree_.rangeMin(rc + 1, k - 1);
      int& pick = isMinimal ? picks.minimal : picks.outer;
      if (rc < list_.recordOf(pick)) pick = c;
    }
    return picks;
  }

  int drawClaimed(int s, const Picks& picks) {
    const int t = g_.next(205);
    if (t <= 3) return g_.next(n_ + 1) - 1;
    if (t == 4) return s;
    if (t <= 100) return picks.outer;
    return picks.minimal;
  }

  const std::vector<Segment>& segments_;
  const int n_;
  const bool largeMode_;
  const int hitLimit_;
  random_t& g_;
  OpenList list_;
  RightEndMinTree tree_;
  TestAnswers answers_;
};

// Shuffles `segments` in place with rnd and computes both answer lists for
// the shuffled order; rnd moves by the shuffle only.
inline TestAnswers prepareTest(std::vector<Segment>& segments, bool largeMode) {
  shuffle(segments.begin(), segments.end());
  random_t g = rnd;
  raiseSinglePoints(segments);
  return AnswerSweep(segments, largeMode, g).run();
}

inline void makeTest(std::vector<Segment>& segments, bool largeMode) {
  const TestAnswers answers = prepareTest(segments, largeMode);
  writeTest(segments, answers.claimed, answers.reference, largeMode);
}

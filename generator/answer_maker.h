// Completes a test: shuffles the segments, computes the jury's answers in one
// sweep and draws the claimed answers by kind, then writes the file.
#pragma once

#include <algorithm>
#include <vector>

#include "cache_prefetch.h"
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
//
// The candidates drawn for a closing segment are tested against the open
// list rather than their ends: the open records before the closing one are
// exactly its containers, so a candidate is one when it is open at a
// smaller record. That needs one small table read per draw instead of the
// candidate's segment. Identical segments (which a builder may draw) are
// the exception: one contains the other, yet it is never before it in the
// list, so for a segment that has a twin the ends are compared as well.
class AnswerSweep {
  static constexpr size_t kPrefetchFar = 6, kPrefetchNear = 3;

 public:
  AnswerSweep(const std::vector<Segment>& segments, bool largeMode, random_t& testRandom)
      : segments_(segments),
        n_(static_cast<int>(segments.size())),
        largeMode_(largeMode),
        hitLimit_(largeMode ? kLargeHitLimit : kHitLimit),
        testRandom_(testRandom),
        list_(n_),
        finder_(n_, segments, list_),
        openRecord_(n_, OpenList::kSentinel),
        hasTwin_(n_, false),
        anyPosition_(n_),
        upperHalf_(n_ - n_ / 2),
        lowerHalf_(n_ / 2),
        claimKind_(claim_kind::kDraw),
        anyPositionOrNone_(n_ + 1) {
    answers_.claimed.assign(n_, kNoContainer);
    answers_.reference.assign(n_, kNoContainer);
  }

  TestAnswers run() {
    const std::vector<EndPointEvent> events = sortedEndPointEvents(segments_);
    // Segments arrive in any order, so what an event will read is fetched
    // ahead: its segment and table entries, and for a closing its record
    // and leaf. A closing takes long over its draws, so a few events ahead
    // is enough.
    const size_t count = events.size();
    const auto lookAhead = [&](size_t i) {
      if (i + kPrefetchFar < count) {
        const int s = events[i + kPrefetchFar].segment;
        prefetchLine(&segments_[s]);
        prefetchLine(&openRecord_[s]);
        list_.prefetchRecordOf(s);
      }
      if (i + kPrefetchNear < count && !events[i + kPrefetchNear].isOpening()) {
        const int k = list_.recordOf(events[i + kPrefetchNear].segment);
        finder_.prefetchFor(k);
        list_.prefetchRecord(k);
      }
    };
    sweepEvents(
        events, list_, [&](int s, int k) { open(s, k); },
        [&](int s, int k, int p) { close(s, k, p); }, lookAhead);
    return std::move(answers_);
  }

 private:
  // A candidate that contains the closing segment, with its record and,
  // once the hits are offered, its right end.
  struct Hit {
    int segment;
    int record;
    int rightEnd;
  };

  // The earliest-opened hit of one kind, or the pick's starting value.
  struct Pick {
    int segment;
    int record;
    void offer(const Hit& hit) {
      if (hit.record < record) *this = {hit.segment, hit.record};
    }
  };

  void open(int s, int k) {
    finder_.opened(k, segments_[s].r);
    openRecord_[s] = k;
    // Identical segments open one right after the other.
    if (k > 1) {
      const int previous = list_.segmentAt(k - 1);
      if (segments_[previous] == segments_[s]) hasTwin_[s] = hasTwin_[previous] = true;
    }
  }

  void close(int s, int k, int p) {
    const bool hasContainer = p != OpenList::kSentinel;
    const int reference = hasContainer ? list_.segmentAt(p) : kNoContainer;
    answers_.reference[s] = reference;
    Pick outer{s, k};
    Pick minimal = largeMode_ && hasContainer ? Pick{reference, p} : Pick{s, k};
    if (hasContainer) {
      Hit hits[std::max(kHitLimit, kLargeHitLimit)];
      const int hitCount =
          hasTwin_[s] ? drawCandidatesBesideTwins(s, k, hits) : drawCandidates(k, hits);
      offerHits(hits, hitCount, k, outer, minimal);
    } else {
      drawCandidatesWithoutContainer();
    }
    answers_.claimed[s] = drawClaimed(s, outer.segment, minimal.segment);
    finder_.closed(k);
    openRecord_[s] = OpenList::kSentinel;
  }

  // The draw loops take the generator into a local copy and hand it back:
  // a member would be stored and reloaded on every draw.
  int drawCandidate(random_t& draws, int hits) const {
    if (!largeMode_) return anyPosition_.draw(draws);
    if (2 * hits < hitLimit_) return n_ / 2 + upperHalf_.draw(draws);
    return lowerHalf_.draw(draws);
  }

  // A segment without a container misses on every draw, up to the limit;
  // the draws are still made, so that the draws do not depend on it.
  void drawCandidatesWithoutContainer() {
    (largeMode_ ? upperHalf_ : anyPosition_).skip(testRandom_, kMissLimit);
  }

  // Draws candidates for the segment closing at record k, which has a
  // container but no twin, until the hit or the miss limit; returns the
  // number of hits stored in `hits`. A hit is an open record below k. The
  // loop has no branch on the outcome of a draw, so the processor can go on
  // drawing while it waits for the table.
  int drawCandidates(int k, Hit* hits) {
    random_t draws = testRandom_;
    int hitCount = 0, misses = 0;
    while (hitCount < hitLimit_ && misses < kMissLimit) {
      const int c = drawCandidate(draws, hitCount);
      const int rc = openRecord_[c];
      // 1 <= rc < k, with the sentinel 0 wrapping round to the top.
      const bool isHit = static_cast<unsigned>(rc - 1) < static_cast<unsigned>(k - 1);
      hits[hitCount] = {c, rc, 0};
      hitCount += isHit;
      misses += !isHit;
    }
    testRandom_ = draws;
    return hitCount;
  }

  // The same for a segment s that has a twin, which is a hit as well.
  int drawCandidatesBesideTwins(int s, int k, Hit* hits) {
    random_t draws = testRandom_;
    int hitCount = 0, misses = 0;
    while (hitCount < hitLimit_ && misses < kMissLimit) {
      const int c = drawCandidate(draws, hitCount);
      const int rc = openRecord_[c];
      if (rc != OpenList::kSentinel && rc < k) {
        hits[hitCount++] = {c, rc, 0};
      } else if (c != s && segments_[c] == segments_[s]) {
        hits[hitCount++] = {c, list_.recordOf(c), 0};
      } else {
        ++misses;
      }
    }
    testRandom_ = draws;
    return hitCount;
  }

  // An insertion sort: there are at most ten hits.
  static void sortLatestFirst(Hit* hits, int count) {
    for (int i = 1; i < count; ++i) {
      const Hit hit = hits[i];
      int j = i;
      for (; j > 0 && hits[j - 1].record < hit.record; --j) hits[j] = hits[j - 1];
      hits[j] = hit;
    }
  }

  // Offers each hit to the pick of its kind. A hit at record rc is minimal
  // when its right end is below every open right end at records rc + 1 ..
  // k - 1. Taken from the latest-opened back, those ranges grow, so each
  // query covers only the stretch the previous ones left, and a hit whose
  // right end is not below the least value found so far is not minimal
  // without a query. The order of the offers does not matter: a pick keeps
  // the smallest record offered.
  void offerHits(Hit* hits, int count, int k, Pick& outer, Pick& minimal) const {
    // Read before any decision, so that the reads overlap.
    for (int i = 0; i < count; ++i) hits[i].rightEnd = segments_[hits[i].segment].r;
    sortLatestFirst(hits, count);
    int least = RightEndMinTree::kEmpty;  // over the open records known .. k - 1
    int known = k;
    for (int i = 0; i < count; ++i) {
      const Hit& hit = hits[i];
      bool isMinimal = false;
      if (hit.rightEnd < least) {
        least = std::min(least, finder_.minBetween(hit.record, known));
        // A twin opened after the closing segment has nothing between.
        known = std::min(hit.record + 1, k);
        isMinimal = hit.rightEnd < least;
      }
      (isMinimal ? minimal : outer).offer(hit);
    }
  }

  int drawClaimed(int s, int outerPick, int minimalPick) {
    const int t = claimKind_.draw(testRandom_);
    if (t <= claim_kind::kLastRandom) return anyPositionOrNone_.draw(testRandom_) - 1;
    if (t == claim_kind::kItself) return s;
    if (t <= claim_kind::kLastOuter) return outerPick;
    return minimalPick;
  }

  const std::vector<Segment>& segments_;
  const int n_;
  const bool largeMode_;
  const int hitLimit_;
  random_t& testRandom_;
  OpenList list_;
  TreeMinFinder finder_;
  // The record of each segment while it is open, the sentinel otherwise.
  std::vector<int> openRecord_;
  std::vector<bool> hasTwin_;
  // The bounds drawn below on every closing.
  const fixed_bound_t anyPosition_, upperHalf_, lowerHalf_, claimKind_, anyPositionOrNone_;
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

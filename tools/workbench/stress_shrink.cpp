/*
 * Shrinks greedily: each pass builds a changed copy of the test, asks stillFails about it and
 * moves it over the test only on a yes, so the test in hand is one that fails throughout. The
 * passes report whether they changed anything, and shrinkCase repeats the round until none did,
 * since one pass can open the way for another.
 */
#include "stress_shrink.h"

#include <algorithm>
#include <numeric>

namespace {

std::vector<int> positionsFrom(int first, int count) {
  std::vector<int> positions(count);
  std::iota(positions.begin(), positions.end(), first);
  return positions;
}

// Runs of segments removed at once, halving the run length down to one, as
// long as removing them keeps the test failing.
bool removeSegments(TestCase& test, const StillFails& stillFails) {
  bool removedAny = false;
  // For 5 segments the runs are 2, then 1. The floor of 1 matters for a single segment, where a
  // run of 0 would never move first on.
  for (int run = std::max(1, test.size() / 2);; run /= 2) {
    for (int first = 0; first < test.size();) {
      const int count = std::min(run, test.size() - first);
      if (count < test.size()) {
        TestCase smaller = withoutSegments(test, positionsFrom(first, count));
        if (stillFails(smaller)) {
          test = std::move(smaller);
          removedAny = true;
          // The segments after the removed run have moved down to first, so it stays put.
          continue;
        }
      }
      first += count;
    }
    if (run == 1) return removedAny;
  }
}

// A claimed answer equal to the jury's is one the reader can skip.
bool settleClaimedAnswers(TestCase& test, const StillFails& stillFails) {
  bool settledAny = false;
  for (int i = 0; i < test.size(); ++i) {
    if (test.claimed[i] == test.reference[i]) continue;
    TestCase settled = test;
    settled.claimed[i] = test.reference[i];
    if (stillFails(settled)) {
      test = std::move(settled);
      settledAny = true;
    }
  }
  return settledAny;
}

bool packCoordinates(TestCase& test, const StillFails& stillFails) {
  TestCase packed = withPackedCoordinates(test);
  // Coordinates already packed must count as no change, or shrinkCase would never stop.
  if (packed.segments == test.segments || !stillFails(packed)) return false;
  test = std::move(packed);
  return true;
}

}  // namespace

TestCase withoutSegments(const TestCase& test, const std::vector<int>& removed) {
  std::vector<int> newPosition(test.size(), 0);
  TestCase smaller;
  size_t next = 0;
  for (int i = 0; i < test.size(); ++i) {
    if (next < removed.size() && removed[next] == i) {
      newPosition[i] = kNoContainer;
      ++next;
      continue;
    }
    newPosition[i] = smaller.size();
    smaller.segments.push_back(test.segments[i]);
  }
  smaller.reference = sweptReferenceAnswers(smaller.segments);
  // A second loop, because a claim may name a later segment, whose new position is known only now.
  // With position 1 of 4 removed, newPosition is 0, none, 1, 2, so a claim of 3 becomes 2.
  for (int i = 0; i < test.size(); ++i) {
    if (newPosition[i] == kNoContainer) continue;
    const int claimed = test.claimed[i];
    if (claimed == kNoContainer)
      smaller.claimed.push_back(kNoContainer);
    else if (newPosition[claimed] == kNoContainer)
      smaller.claimed.push_back(smaller.reference[newPosition[i]]);
    else
      smaller.claimed.push_back(newPosition[claimed]);
  }
  return smaller;
}

TestCase withPackedCoordinates(const TestCase& test) {
  std::vector<int> ends;
  for (const Segment& s : test.segments) {
    ends.push_back(s.l);
    ends.push_back(s.r);
  }
  std::sort(ends.begin(), ends.end());
  ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
  // Distinct ends 5, 9, 20 get ranks 1, 2, 3.
  const auto rank = [&](int x) {
    return static_cast<int>(std::lower_bound(ends.begin(), ends.end(), x) - ends.begin()) + 1;
  };
  TestCase packed = test;
  for (Segment& s : packed.segments) s = {rank(s.l), rank(s.r)};
  return packed;
}

TestCase shrinkCase(TestCase test, const StillFails& stillFails) {
  for (bool changed = true; changed;) {
    changed = removeSegments(test, stillFails);
    // The pass stands left of || so that it runs even when changed is already true.
    changed = settleClaimedAnswers(test, stillFails) || changed;
    changed = packCoordinates(test, stillFails) || changed;
  }
  return test;
}

#include "stress_shapes.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "answer_maker.h"
#include "shape_builders.h"

namespace {

struct Shape {
  const char* name;
  std::vector<Segment> (*draw)(int n, int hi, int lo);
};

const Shape kShapes[] = {
    {"random", drawRandom},
    {"nested chain", drawNestedChain},
    {"disjoint", drawDisjoint},
    {"staircase", drawStaircase},
    {"crossing cover over disjoint",
     [](int n, int hi, int lo) { return drawCrossingCover(InnerPart::Disjoint, n, hi, lo); }},
    {"crossing cover over staircase",
     [](int n, int hi, int lo) { return drawCrossingCover(InnerPart::Staircase, n, hi, lo); }},
    {"shared left end",
     [](int n, int hi, int lo) { return drawSharedEndChain(ChainSide::SharedLeftEnd, n, hi, lo); }},
    {"shared right end",
     [](int n, int hi, int lo) {
       return drawSharedEndChain(ChainSide::SharedRightEnd, n, hi, lo);
     }},
    {"one minimal container each", drawFilteredRandom},
};
constexpr int kShapeCount = static_cast<int>(std::size(kShapes));

// Seeds 1, 2, 3, ... as generator states far apart.
std::uint64_t scrambled(std::uint64_t seed) {
  seed += 0x9E3779B97F4A7C15ULL;
  seed = (seed ^ (seed >> 30)) * 0xBF58476D1CE4E5B9ULL;
  seed = (seed ^ (seed >> 27)) * 0x94D049BB133111EBULL;
  return seed ^ (seed >> 31);
}

struct Range {
  int hi, lo;
};

// Mostly a span of 2n to 4n values near zero, so that ends coincide often;
// now and then the format's whole range, for programs that overflow.
Range drawRange(int n) {
  if (rnd.next(8) == 0) return {1000000000, -1000000000};
  const int lo = rnd.next(21) - 10;
  return {lo + 2 * n - 1 + rnd.next(2 * n + 1), lo};
}

std::vector<Segment> drawShape(const Shape& shape, int n) {
  Range range = drawRange(n);
  // Redrawing until no segment has two minimal containers needs room.
  if (shape.draw == drawFilteredRandom) range.hi = std::max(range.hi, range.lo + 100 * n);
  return shape.draw(n, range.hi, range.lo);
}

// Single points raised as the writer would write them, then every repeat of
// an earlier segment dropped: a test's segments are distinct.
void makeDistinct(std::vector<Segment>& segments) {
  raiseSinglePoints(segments);
  std::vector<Segment> kept;
  for (const Segment& s : segments)
    if (std::find(kept.begin(), kept.end(), s) == kept.end()) kept.push_back(s);
  segments.swap(kept);
}

// The answer maker draws claimed answers near the right ones; a quarter are
// drawn again here among the plain kinds: none, the segment itself, any
// segment, and the jury's answer.
void mixClaimedAnswers(TestCase& test) {
  const int n = test.size();
  for (int i = 0; i < n; ++i) {
    if (rnd.next(4) != 0) continue;
    switch (rnd.next(4)) {
      case 0:
        test.claimed[i] = kNoContainer;
        break;
      case 1:
        test.claimed[i] = i;
        break;
      case 2:
        test.claimed[i] = rnd.next(n);
        break;
      default:
        test.claimed[i] = test.reference[i];
    }
  }
}

}  // namespace

DrawnCase drawStressCase(std::uint64_t seed, int maxSegments) {
  rnd.seed = scrambled(seed) & random_t::mask;
  const int n = 1 + rnd.next(maxSegments);
  DrawnCase drawn;
  // The pick after the last shape lays two shapes over each other.
  const int pick = rnd.next(kShapeCount + 1);
  std::vector<Segment> segments;
  if (pick < kShapeCount || n < 2) {
    const Shape& shape = kShapes[pick % kShapeCount];
    segments = drawShape(shape, n);
    drawn.shape = shape.name;
  } else {
    const Shape& first = kShapes[rnd.next(kShapeCount)];
    const Shape& second = kShapes[rnd.next(kShapeCount)];
    segments = drawShape(first, n / 2);
    const std::vector<Segment> more = drawShape(second, n - n / 2);
    segments.insert(segments.end(), more.begin(), more.end());
    drawn.shape = std::string(first.name) + " + " + second.name;
  }
  makeDistinct(segments);
  const TestAnswers answers = prepareTest(segments, false);
  drawn.test = {segments, answers.claimed, answers.reference};
  mixClaimedAnswers(drawn.test);
  return drawn;
}

/*
 * Reads a test and its answer into a shape, works out how deep each segment nests, and boils the
 * shape down to counts. featuresOfTests runs that path for many tests at once, each task filling
 * only its own slot of the result. The lists of a shape are parallel: index i means the same
 * segment in all of them, and the size checks made while reading keep them equally long.
 */
#include "test_features.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "file_text.h"
#include "number_lines.h"
#include "parallel.h"
#include "right_end_min_tree.h"
#include "sweep_kit.h"
#include "test_files.h"

namespace {

constexpr int kMostDepthBins = 20;

// Takes the answer line by line; a last line without a line end counts too, while an empty line is
// refused like any other word. The final count check lets callers index the result by segment.
std::vector<bool> wrongClaimsOf(const std::string& answer, size_t n) {
  std::vector<bool> wrong;
  for (size_t at = 0; at < answer.size();) {
    size_t end = answer.find('\n', at);
    if (end == std::string::npos) end = answer.size();
    std::string line = answer.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line != "OK" && line != "WA")
      throw std::runtime_error("answer line " + std::to_string(wrong.size() + 1) +
                               " is not OK or WA");
    wrong.push_back(line == "WA");
    at = end + 1;
  }
  if (wrong.size() != n)
    throw std::runtime_error("the answer holds " + std::to_string(wrong.size()) + " verdicts for " +
                             std::to_string(n) + " segments");
  return wrong;
}

int lengthBin(const Segment& s) {
  long long length = static_cast<long long>(s.r) - s.l;
  int bin = 0;
  // Length 1234 is divided down to 1 in three steps and lands in bin 3. The limit on bin keeps the
  // greatest lengths in the last one.
  while (length >= 10 && bin + 1 < kLengthBins) {
    length /= 10;
    ++bin;
  }
  return bin;
}

}  // namespace

TestShape readTestShape(const std::string& test, const std::string& answer) {
  const auto lines = NumberLines::read(test);
  if (!lines || lines->size() < 4 || (*lines)[0].size() != 1)
    throw std::runtime_error("not a test in the plain form");
  const size_t n = static_cast<size_t>((*lines)[0][0]);
  // One line for n, n segment lines and two answer lines make n + 3. The size is tested first, so
  // index n + 2 is within the lines.
  if (lines->size() != n + 3 || (*lines)[n + 2].size() != n)
    throw std::runtime_error("not a test of n segments and two answer lines");
  TestShape shape;
  for (size_t i = 1; i <= n; ++i) {
    if ((*lines)[i].size() != 2) throw std::runtime_error("a segment line without two ends");
    shape.segments.push_back({static_cast<int>((*lines)[i][0]), static_cast<int>((*lines)[i][1])});
  }
  // The file counts segments from 1; a written 0 becomes -1.
  for (long long answer : (*lines)[n + 2]) shape.reference.push_back(static_cast<int>(answer) - 1);
  shape.depth = nestingDepths(shape.segments);
  shape.wrongClaim = wrongClaimsOf(answer, n);
  return shape;
}

std::vector<int> nestingDepths(const std::vector<Segment>& segments) {
  const int n = static_cast<int>(segments.size());
  // Each open segment has a leaf of its own, ranked by its right end; the
  // leaf holds minus its depth, so the tree's minimum is the deepest.
  std::vector<int> byRightEnd(n);
  std::iota(byRightEnd.begin(), byRightEnd.end(), 0);
  // Equal right ends are ordered by index, so each segment still gets a rank of its own.
  std::sort(byRightEnd.begin(), byRightEnd.end(), [&](int a, int b) {
    return segments[a].r != segments[b].r ? segments[a].r < segments[b].r : a < b;
  });
  std::vector<int> rank(n), rightEnds(n);
  for (int k = 0; k < n; ++k) {
    rank[byRightEnd[k]] = k;
    rightEnds[k] = segments[byRightEnd[k]].r;
  }
  RightEndMinTree open(n);
  std::vector<int> depth(n, 1);
  for (const EndPointEvent& e : sortedEndPointEvents(segments)) {
    const int s = e.segment;
    if (!e.isOpening()) {
      open.setLeaf(rank[s], RightEndMinTree::kEmpty);
      continue;
    }
    // With right ends 4, 5 and 10, a segment ending at 5 asks ranks 1 to 2. If the only open one
    // there has depth 1, its leaf holds -1 and the new depth is 1 - (-1) = 2. The segment's own
    // leaf is set after the query, so it does not count as its own container.
    const int first = static_cast<int>(
        std::lower_bound(rightEnds.begin(), rightEnds.end(), segments[s].r) - rightEnds.begin());
    const int deepest = open.rangeMin(first, n - 1);
    if (deepest != RightEndMinTree::kEmpty) depth[s] = 1 - deepest;
    open.setLeaf(rank[s], -depth[s]);
  }
  return depth;
}

TestFeatures featuresOf(const TestShape& shape) {
  TestFeatures f;
  f.n = static_cast<int>(shape.segments.size());
  f.lengthCounts.assign(kLengthBins, 0);
  for (size_t i = 0; i < shape.segments.size(); ++i) {
    f.deepestNesting = std::max(f.deepestNesting, shape.depth[i]);
    f.withoutContainer += shape.depth[i] == 1;
    f.wrongClaims += shape.wrongClaim[i];
    ++f.lengthCounts[lengthBin(shape.segments[i])];
  }
  // Rounded up so that the bins stay within kMostDepthBins: depth 45 gives (45 + 19) / 20 = 3,
  // then (45 + 2) / 3 = 15 bins, and depth 45 itself falls in bin 44 / 3 = 14, the last.
  f.depthBinWidth = (f.deepestNesting + kMostDepthBins - 1) / kMostDepthBins;
  // With no segments the width comes out as 0 and would be a divisor below.
  if (f.depthBinWidth < 1) f.depthBinWidth = 1;
  f.depthCounts.assign((f.deepestNesting + f.depthBinWidth - 1) / f.depthBinWidth, 0);
  for (int d : shape.depth) ++f.depthCounts[(d - 1) / f.depthBinWidth];
  return f;
}

std::vector<TestFeatures> featuresOfTests(const std::filesystem::path& testsDir, int count,
                                          unsigned jobs) {
  std::vector<TestFeatures> features(count);
  runInParallel(features.size(), jobs, [&](size_t t) {
    const int number = static_cast<int>(t) + 1;
    try {
      features[t] =
          featuresOf(readTestShape(readFileText(testsDir / testFileName(number, ".dat")),
                                   readFileText(testsDir / testFileName(number, ".ans"))));
    } catch (const std::exception& e) {
      throw std::runtime_error("test " + std::to_string(number) + ": " + e.what());
    }
  });
  return features;
}

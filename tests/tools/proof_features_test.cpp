// The features of a test the report shows: nesting depths against the
// longest chain found by direct search, and the counts read from the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "test_features.h"

namespace {

// The longest chain of containers ending at each segment, by direct search
// over the segments in order of length (a container is always longer).
std::vector<int> chainsByDirectSearch(const std::vector<Segment>& segments) {
  const size_t n = segments.size();
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return 1LL * segments[a].r - segments[a].l > 1LL * segments[b].r - segments[b].l;
  });
  std::vector<int> depth(n, 1);
  for (size_t i : order)
    for (size_t j = 0; j < n; ++j)
      if (j != i && contains(segments[j], segments[i]) && segments[j] != segments[i])
        depth[i] = std::max(depth[i], depth[j] + 1);
  return depth;
}

TEST(TestFeatures, NestingDepthsAreTheLongestChains) {
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    const int span = 2 + static_cast<int>(random() % 30);  // small: many shared ends
    // No more segments than there are distinct ones within the span.
    const int n = 1 + static_cast<int>(random() % std::min(40, span * span));
    std::set<std::pair<int, int>> distinct;
    while (static_cast<int>(distinct.size()) < n) {
      const int l = static_cast<int>(random() % span) - span / 2;
      distinct.insert({l, l + 1 + static_cast<int>(random() % span)});
    }
    std::vector<Segment> segments;
    for (const auto& [l, r] : distinct) segments.push_back({l, r});
    std::shuffle(segments.begin(), segments.end(), random);
    ASSERT_EQ(nestingDepths(segments), chainsByDirectSearch(segments)) << "round " << round;
  }
}

TEST(TestFeatures, OfTheSample) {
  const TestShape shape =
      readTestShape("4\r\n5 6\r\n4 7\r\n5 8\r\n5 9\r\n4 0 4 0\r\n2 0 4 0\r\n", "WA\nOK\nOK\nOK\n");
  EXPECT_EQ(shape.depth, (std::vector<int>{3, 1, 2, 1}));
  EXPECT_EQ(shape.reference, (std::vector<int>{1, -1, 3, -1}));
  const TestFeatures f = featuresOf(shape);
  EXPECT_EQ(f.n, 4);
  EXPECT_EQ(f.deepestNesting, 3);
  EXPECT_EQ(f.withoutContainer, 2);
  EXPECT_EQ(f.wrongClaims, 1);
  EXPECT_EQ(f.lengthCounts, (std::vector<long long>{4, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(f.depthCounts, (std::vector<long long>{2, 1, 1}));
  EXPECT_THROW(readTestShape("1\r\n0 1\r\n0\r\n0\r\n", "OK\nOK\n"), std::runtime_error);
}

TEST(TestFeatures, DeepTestsHaveTheirDepthsInAFewBins) {
  TestShape chain;
  for (int i = 0; i < 100; ++i) chain.segments.push_back({-1000000000 + i, 1000000000 - i});
  chain.depth = nestingDepths(chain.segments);
  chain.reference.assign(100, -1);
  chain.wrongClaim.assign(100, false);
  const TestFeatures f = featuresOf(chain);
  EXPECT_EQ(f.deepestNesting, 100);
  EXPECT_EQ(f.depthBinWidth, 5);
  EXPECT_EQ(f.depthCounts, std::vector<long long>(20, 5));
  EXPECT_EQ(f.lengthCounts.back(), 100);  // every length above 10^9
}

}  // namespace

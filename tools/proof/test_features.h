// What a test is made of, for the report: its segments with how deep each
// nests and what the jury says of its claimed answer, and the few numbers
// and distributions that tell tests apart.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "segment.h"

// A test with what its files say of each segment.
struct TestShape {
  std::vector<Segment> segments;
  std::vector<int> depth;        // 1 + the most segments nested around it
  std::vector<int> reference;    // the jury's container, 0-based, or kNoContainer
  std::vector<bool> wrongClaim;  // the jury's verdict on the claimed answer is WA
};

// From the bytes of an admitted test and of its answer (one OK or WA line
// per segment). Throws std::runtime_error when either is not of that form.
TestShape readTestShape(const std::string& test, const std::string& answer);

// For each segment, the number of segments in the longest chain that ends
// at it, each inside the next (1 for a segment with no container). One sweep
// in the package's event order: when a segment opens, the open segments
// whose right end is not before its own are exactly its containers.
std::vector<int> nestingDepths(const std::vector<Segment>& segments);

// Segments by length, a bin per power of ten: [1, 10), [10, 100), ...,
// [10^9, 2*10^9].
constexpr int kLengthBins = 10;

struct TestFeatures {
  int n = 0;
  int deepestNesting = 0;
  int withoutContainer = 0;
  int wrongClaims = 0;
  std::vector<long long> lengthCounts;  // kLengthBins bins
  int depthBinWidth = 1;                // depths 1..w, w+1..2w, ...
  std::vector<long long> depthCounts;
};

TestFeatures featuresOf(const TestShape& shape);

// The features of tests/NNN.dat with tests/NNN.ans, for tests 1 to `count`
// of `testsDir`, `jobs` at once. Throws std::runtime_error naming the test
// whose files cannot be read.
std::vector<TestFeatures> featuresOfTests(const std::filesystem::path& testsDir, int count,
                                          unsigned jobs);

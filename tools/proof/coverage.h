// Bound coverage: which ends of the ranges the format reads its numbers
// with the tests reach. The validator, asked with --coverage FILE, writes for
// each label (n, l, r, the answers) in the order it first read one
// "LABEL MIN MAX LOW HIGH": the least and the most value read, and the range
// asked. This gathers those files by group and over the whole set.
#pragma once

#include <optional>
#include <string>
#include <vector>

// One label of one test.
struct LabelRange {
  std::string label;
  long long least = 0, most = 0;  // the values read
  long long low = 0, high = 0;    // the range asked
};

using TestCoverage = std::vector<LabelRange>;  // in the order of first reading

// Throws std::runtime_error naming the line it cannot read.
TestCoverage readCoverage(const std::string& text);
std::string coverageText(const TestCoverage& coverage);

// One label over several tests. An end of the range that is the same in
// every test (l's -10^9) is a value; one that is not (the answers' n) is
// reached in a test when that test's own end is read.
struct LabelCoverage {
  std::string label;
  long long least = 0, most = 0;
  std::optional<long long> low, high;   // nothing when the end differs between tests
  int tests = 0;                        // the tests that read the label
  int testsAtLow = 0, testsAtHigh = 0;  // the tests that read their own end
};

struct CoverageGroup {
  std::string name;  // "small", or "all" for the whole set
  int first = 0, last = 0;
  std::vector<LabelCoverage> labels;  // in the order of first reading
  std::vector<int> unrecorded;        // tests of the group with no coverage
};

struct NamedRange {
  std::string name;
  int first = 0, last = 0;
};

// `perTest[t - 1]`: test t's coverage, or nothing when the validator wrote
// none. One entry per group, then "all" over every test.
std::vector<CoverageGroup> coverageByGroup(const std::vector<std::optional<TestCoverage>>& perTest,
                                           const std::vector<NamedRange>& groups);

// How one end of a label's range fares in a group: "reached", or the
// extreme reached ("4"), or "not reached" for an end that differs between
// tests; and the name of the bound: "n = 1", "claimed = its range's top".
enum class RangeEnd { Low, High };
struct BoundCell {
  std::string bound;
  bool reached = false;
  long long closest = 0;  // the least or the most value read
  std::string text;
};
BoundCell boundCell(const LabelCoverage& label, RangeEnd end);

// "-10^9", "10^5", "999999999": powers of ten from a thousand up as powers.
std::string numberText(long long value);

// "n = 1 never occurs (least 4); r = 10^9 not reached (most 999999998)": the
// bounds of `all` that no test reaches, or "" when every one is.
std::string missingBounds(const CoverageGroup& all);

// The table: a header ("bound", then the groups' names), then a row per
// bound with a cell per group, "all" last.
std::vector<std::vector<std::string>> coverageRows(const std::vector<CoverageGroup>& groups);

// The same table as aligned text, for the console.
std::string coverageTable(const std::vector<CoverageGroup>& groups);

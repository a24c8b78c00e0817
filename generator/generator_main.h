// The command line and the group order shared by both generator programs;
// each program supplies its file suffix and its third group.
#pragma once

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "problem_contract.h"
#include "shape_builders.h"
#include "test_writer.h"
#include "umpira.h"

// Tests written by one call of generateShapeSet and of generateLargeShapeSet.
constexpr int kShapeSetTests = 8;
constexpr int kLargeShapeSetTests = 4;

struct GeneratorVariant {
  const char* programName;   // for the usage line
  const char* fileSuffix;    // appended to every test file name
  void (*generateGroup3)();  // the large tests
  int group3Tests;           // how many generateGroup3 writes
};

// The leading decimal integer of `text`, as atoi reads it: leading blanks,
// an optional sign, digits; 0 when the text does not start with a number.
// Read in 64 bits, so that a longer number cannot wrap around into a small one
// (a switch of 4294967296 stays on); one beyond 64 bits stops at the limit.
inline long long readLeadingInteger(const char* text) {
  return std::strtoll(text, nullptr, 10);
}

constexpr int kSmallGroupSizes[] = {10, 25, 50, 75, 100};
constexpr int kMediumGroupSizes[] = {5000, 10000};

inline void generateSmallGroup() {
  for (int n : kSmallGroupSizes) buildFilteredRandom(n, 1000, -1000);
}

inline void generateMediumGroup() {
  for (int n : kMediumGroupSizes) generateShapeSet(n, kCoordinateLimit);
}

// Which of the three groups a command line turns on (nonzero switches).
struct GroupSwitches {
  bool small, medium, large;
};

inline int testsOfRun(const GroupSwitches& on, const GeneratorVariant& variant) {
  return (on.small ? static_cast<int>(std::size(kSmallGroupSizes)) : 0) +
         (on.medium ? static_cast<int>(std::size(kMediumGroupSizes)) * kShapeSetTests : 0) +
         (on.large ? variant.group3Tests : 0);
}

// Whether the run's `count` tests, numbered from `first` on, all get a
// number that fits in an int (a run without tests numbers nothing).
inline bool testNumbersFit(long long first, int count) {
  return count == 0 || (first >= INT_MIN && first <= INT_MAX - (count - 1));
}

inline int printUsage(const GeneratorVariant& variant) {
  std::fprintf(stderr, "usage: %s first g1 g2 g3\n", variant.programName);
  return kGeneratorUsage;
}

// `<program> first g1 g2 g3`: the number of the first test file, then a switch
// per group (nonzero turns the group on).
inline int runGenerator(int argc, char* argv[], const GeneratorVariant& variant) {
  registerGen(argc, argv);
  if (argc < 5) return printUsage(variant);
  const long long first = readLeadingInteger(argv[1]);
  const GroupSwitches on{readLeadingInteger(argv[2]) != 0, readLeadingInteger(argv[3]) != 0,
                         readLeadingInteger(argv[4]) != 0};
  const int count = testsOfRun(on, variant);
  if (!testNumbersFit(first, count)) {
    std::fprintf(stderr,
                 "%s: the %d tests of this run cannot be numbered from \"%s\": test numbers lie "
                 "within %d..%d\n",
                 variant.programName, count, argv[1], INT_MIN, INT_MAX);
    return printUsage(variant);
  }
  firstTestNumber = static_cast<int>(first);
  testFileSuffix = variant.fileSuffix;
  if (on.small) {
    std::fprintf(stderr, "group 1 generated...\n");
    generateSmallGroup();
  }
  if (on.medium) {
    std::fprintf(stderr, "group 2 generated...\n");
    generateMediumGroup();
  }
  if (on.large) {
    std::fprintf(stderr, "group 3 generated...\n");
    variant.generateGroup3();
  }
  return 0;
}

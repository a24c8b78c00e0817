// The command line and the group order shared by both generator programs;
// each program supplies its file suffix and its third group.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "problem_contract.h"
#include "shape_builders.h"
#include "test_writer.h"
#include "umpira.h"

struct GeneratorVariant {
  const char* programName;   // for the usage line
  const char* fileSuffix;    // appended to every test file name
  void (*generateGroup3)();  // the large tests
};

// The leading decimal integer of `text`, as atoi reads it: leading blanks,
// an optional sign, digits; 0 when the text does not start with a number.
inline int readLeadingInteger(const char* text) {
  return static_cast<int>(std::strtol(text, nullptr, 10));
}

inline void generateSmallGroup() {
  for (int n : {10, 25, 50, 75, 100}) buildFilteredRandom(n, 1000, -1000);
}

inline void generateMediumGroup() {
  generateShapeSet(5000, kCoordinateLimit);
  generateShapeSet(10000, kCoordinateLimit);
}

// `<program> first g1 g2 g3`: the number of the first test file, then a switch
// per group (nonzero turns the group on).
inline int runGenerator(int argc, char* argv[], const GeneratorVariant& variant) {
  registerGen(argc, argv);
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s first g1 g2 g3\n", variant.programName);
    return kGeneratorUsage;
  }
  firstTestNumber = readLeadingInteger(argv[1]);
  testFileSuffix = variant.fileSuffix;
  if (readLeadingInteger(argv[2]) != 0) {
    std::fprintf(stderr, "group 1 generated...\n");
    generateSmallGroup();
  }
  if (readLeadingInteger(argv[3]) != 0) {
    std::fprintf(stderr, "group 2 generated...\n");
    generateMediumGroup();
  }
  if (readLeadingInteger(argv[4]) != 0) {
    std::fprintf(stderr, "group 3 generated...\n");
    variant.generateGroup3();
  }
  return 0;
}

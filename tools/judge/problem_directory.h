// The prepared ejudge problem directory as the judge needs it: the limits
// from problem.cfg and the numbered tests with their answers.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "invoker.h"

struct ProblemTest {
  int number = 0;
  std::filesystem::path input;   // tests/NNN.dat
  std::filesystem::path answer;  // tests/NNN.ans
  long size = 0;                 // n, the first line of the test
};

struct ProblemDirectory {
  std::filesystem::path root;
  JudgeLimits limits;  // the output limit: max_file_size, or the default for the largest answer
  std::vector<ProblemTest> tests;  // 1, 2, ... up to the first missing number, as ejudge reads them
};

// Throws std::runtime_error with a message for the setter.
ProblemDirectory loadProblemDirectory(const std::filesystem::path& root);

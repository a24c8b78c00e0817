// What went wrong on a failing test, told so that a setter can see it at a
// glance: for a wrong answer the first differing line and the segment it
// concerns, for a run-time error how the program ended and the end of its
// standard error, for a time limit the CPU time it reached.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "verdict.h"

struct FailedRun {
  RunOutcome outcome;
  std::filesystem::path test;    // the test file
  std::filesystem::path answer;  // the jury's verdict file
  std::filesystem::path output;  // what the program wrote (may be missing)
  std::filesystem::path errors;  // its standard error
  long limitMillis = 0;
  long memoryBytes = 0;
};

// One line saying what went wrong, then any indented lines that show it.
std::string failureDetails(const FailedRun& run);

// The lines of a program's output or standard error, each without the
// spaces and carriage return at its end.
std::vector<std::string> trimmedLines(const std::string& text);

// Runs one solution on one test the way a judge does and decides its verdict.
#pragma once

#include <filesystem>
#include <string>

#include "verdict.h"

struct JudgeLimits {
  long timeMillis = 1000;                 // CPU time per test: above it the verdict is TL
  long memoryBytes = 256L * 1024 * 1024;  // address space per test
  long wallMillis = 0;                    // 0: the default below
  // The CPU time a run may reach before it is stopped, when that is more
  // than timeMillis (0: stopped at timeMillis). The verdict is still decided
  // against timeMillis, but a run past it goes on up to the cap, so the CPU
  // time it really needed is measured: a near miss shows as one.
  long killCapMillis = 0;
  // The most bytes a file the run writes may hold ("quelmar.out", standard
  // error); past it the verdict is OL. 0: no limit.
  long outputBytes = 0;
};

// The output limit of a problem whose largest answer file holds
// `largestAnswerBytes`: a generous multiple of it, and never less than 1 MiB.
long defaultOutputLimit(long largestAnswerBytes);

// The CPU time at which a run is stopped: the kill cap, or the time limit.
long stopMillis(const JudgeLimits& limits);

// The wall-clock limit: far above the CPU time at which a run is stopped, so
// that a loaded machine (a share of a core per run) never turns a run inside
// the CPU limit into a time-limit verdict, yet a program that sleeps or waits
// is still stopped. CPU-bound runs are stopped by the CPU limit long before it.
long wallLimitMillis(const JudgeLimits& limits);

// Runs `program` in a fresh folder under `runDir` (created, and left holding
// the program's standard error in "stderr.txt") that holds nothing but the
// test under the name "quelmar.in", with standard input empty, in a sandbox
// (sandbox.h) that shows it nothing else of the file system but the system
// and ends whatever it started with it, then compares its "quelmar.out" with
// the answer file. "quelmar.out" is read only when it is a regular file
// (anything else is a wrong answer). Without an answer file (an empty path)
// a run that ends well with a regular "quelmar.out" is OK whatever it holds.
// When `keptOutput` is not empty, a regular "quelmar.out" the program wrote
// is moved there.
RunOutcome invokeSolution(const std::string& program, const std::filesystem::path& testFile,
                          const std::filesystem::path& answerFile, const JudgeLimits& limits,
                          const std::filesystem::path& runDir,
                          const std::filesystem::path& keptOutput = {});

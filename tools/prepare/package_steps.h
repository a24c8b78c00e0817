// The steps that fill a problem directory, each on a fresh folder of its own.
#pragma once

#include <filesystem>
#include <string>

#include "prepare_options.h"
#include "step_progress.h"
#include "test_plan.h"

// The score ejudge gives a submission that passes every test.
constexpr int kFullScore = 100;

// "005.dat", "005.ans": the names of test `number` in the tests/ folder.
std::string testFileName(int number, const std::string& extension);

// Feeds the built valuer the results of all tests passed, then of all but the
// last, and checks that only the first gives the full score: its table scores
// exactly the plan's tests.
void checkValuerTable(const std::filesystem::path& binDir, int total,
                      const std::filesystem::path& scratch);

struct TestCost {
  double longestGeneratorSeconds = 0;  // the generator run the others wait for
  double solutionCpuSeconds = 0;       // sol_sweep's own time on all tests, added up
};

// Runs every source of the plan (generators in parallel), the validator on
// every test and the main solution to answer it, then places test t as
// tests/NNN.dat and tests/NNN.ans. Checks the numbering before placing
// anything; stops at the first failure.
TestCost makeTests(const TestPlan& plan, const PrepareOptions& options,
                   const std::filesystem::path& scratch, const std::filesystem::path& testsDir,
                   StepProgress& progress);

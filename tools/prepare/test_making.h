// Making the tests of the plan: every source run once, every test it made
// admitted by the validator and answered by the main solution, then each
// placed under its number.
#pragma once

#include <filesystem>

#include "prepare_options.h"
#include "reused_steps.h"
#include "step_progress.h"
#include "test_plan.h"

struct TestCost {
  double longestGeneratorSeconds = 0;  // the generator run the others wait for
  double solutionCpuSeconds = 0;       // sol_sweep's own time on all tests, added up
};

// Runs every source of the plan (the generators in parallel) and checks the
// numbering; then validates and answers all the tests in parallel, and
// places test t as tests/NNN.dat and tests/NNN.ans. A failure names the
// lowest source or test at fault, whatever order the runs ended in. Each
// step is taken from `reuse` where what it depends on is unchanged.
TestCost makeTests(const TestPlan& plan, const PrepareOptions& options,
                   const std::filesystem::path& scratch, const std::filesystem::path& testsDir,
                   StepProgress& progress, ReusedSteps& reuse);

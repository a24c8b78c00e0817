// What the preparation proves of its tests once they are made: the validator
// tried on bad files, and the bounds of the format the tests reach. The
// record of it goes into the problem directory.
#pragma once

#include <filesystem>

#include "prepare_options.h"
#include "reused_steps.h"
#include "step_progress.h"
#include "test_plan.h"

// Throws PrepareError when the validator admits a bad file or rejects one
// with another line; writes proof.txt (and, unless the tests are `judged`
// next, report.md and report.html) into `outDir`. Taken from `reuse` while
// the validator, the tests and the bad files are unchanged.
void proveTests(const TestPlan& plan, const PrepareOptions& options, bool judged,
                const std::filesystem::path& testsDir, const std::filesystem::path& scratch,
                const std::filesystem::path& outDir, StepProgress& progress, ReusedSteps& reuse);

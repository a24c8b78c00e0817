// The steps that check the plan against the valuer and write what ejudge
// reads besides the tests: problem.cfg and the sources it builds.
#pragma once

#include <filesystem>
#include <string>

#include "prepare_options.h"

// The score ejudge gives a submission that passes every test.
constexpr int kFullScore = 100;

// Feeds the built valuer the results of all tests passed, then of all but the
// last, and checks that only the first gives the full score: its table scores
// exactly the plan's tests.
void checkValuerTable(const std::filesystem::path& binDir, int total,
                      const std::filesystem::path& scratch);

// problem.cfg from package/problem.cfg.in with the limits filled in.
void writeProblemConfig(const PrepareOptions& options, const std::filesystem::path& outDir);

// valuer.cpp, validator.cpp and solution.cpp with their headers beside them.
void exportSources(const std::filesystem::path& sourceDir, const std::filesystem::path& outDir);

// The validator asked for the coverage of every test.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "coverage.h"

// Runs `validator --coverage FILE` on tests[t] in `scratch`, `jobs` at once;
// result t is that test's coverage, or nothing when the validator wrote none
// (a validator that does not record it). Throws std::runtime_error when the
// validator rejects a test or writes a file it cannot read.
std::vector<std::optional<TestCoverage>> collectCoverage(
    const std::filesystem::path& validator, const std::vector<std::filesystem::path>& tests,
    const std::filesystem::path& scratch, unsigned jobs);

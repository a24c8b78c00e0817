// Scoring a solution's run with the package's valuer, fed as ejudge feeds
// it: the number of tests, then "status score time" for each test in order.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "verdict.h"

// The valuer's standard input for one solution's runs (test k at index k - 1):
// ejudge's status number, the test's score (1 when passed, 0 otherwise) and
// the CPU time in milliseconds.
std::string ejudgeResultLines(const std::vector<RunOutcome>& outcomes);

// Runs the valuer on those lines in `workDir` and returns the score it
// prints. Throws std::runtime_error when it fails or prints anything else.
int scoreWithValuer(const std::string& valuer, const std::string& resultLines,
                    const std::filesystem::path& workDir);

// The validator tried on bad files as one step of the preparation: the
// mutations of a few of the prepared tests, then the hand-written files.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bad_files.h"

struct ValidatorTrial {
  std::vector<int> mutatedTests;         // the tests whose mutations were tried
  std::vector<BadFileVerdict> verdicts;  // the mutations test by test, then the hand-written files

  size_t failures() const;
  // "127 bad files (116 mutations of tests 1, 2, 12 and 28; 11 hand-written), each
  // rejected with its line"
  std::string summary() const;
  // The failures, one a line, for the message that stops the preparation.
  std::string failureList() const;
};

// `tests`: the number and path of each test to mutate; `invalidFolder`: the
// hand-written files (none when it does not exist).
ValidatorTrial tryValidatorOnBadFiles(
    const std::filesystem::path& validator,
    const std::vector<std::pair<int, std::filesystem::path>>& tests,
    const std::filesystem::path& invalidFolder, const std::filesystem::path& scratch,
    unsigned jobs);

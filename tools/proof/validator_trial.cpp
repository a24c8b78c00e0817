/*
 * Gathers bad files from two sources, tries the validator on all of them in one call and puts the
 * verdicts into words. The mutations go in first, test by test, then the hand-written files. The
 * summary tells the two apart again by the origin each verdict carries.
 */
#include "validator_trial.h"

#include <algorithm>
#include <stdexcept>

#include "file_text.h"

namespace fs = std::filesystem;

namespace {

// "1, 2, 12 and 28"
std::string numberList(const std::vector<int>& numbers) {
  // The check for the first number comes before the one for the last, so a single number gets no
  // "and" in front of it.
  std::string list;
  for (size_t i = 0; i < numbers.size(); ++i)
    list += (i == 0 ? "" : i + 1 == numbers.size() ? " and " : ", ") + std::to_string(numbers[i]);
  return list;
}

}  // namespace

size_t ValidatorTrial::failures() const {
  return std::count_if(verdicts.begin(), verdicts.end(),
                       [](const BadFileVerdict& v) { return !v.held; });
}

// A verdict whose origin starts with "test " counts as a mutation and the rest as hand-written, so
// the wording of the origins decides the split.
std::string ValidatorTrial::summary() const {
  const size_t handWritten =
      std::count_if(verdicts.begin(), verdicts.end(),
                    [](const BadFileVerdict& v) { return v.origin.rfind("test ", 0) != 0; });
  const size_t failed = failures();
  return std::to_string(verdicts.size()) + " bad files (" +
         std::to_string(verdicts.size() - handWritten) + " mutations of tests " +
         numberList(mutatedTests) + "; " + std::to_string(handWritten) + " hand-written), " +
         (failed == 0 ? "each rejected with its line"
                      : std::to_string(failed) + " not rejected as they must be");
}

// Every entry starts with a line end, so the list can follow a message directly; it is empty when
// all verdicts held.
std::string ValidatorTrial::failureList() const {
  std::string list;
  for (const BadFileVerdict& v : verdicts)
    if (!v.held) list += "\n  " + v.failure();
  return list;
}

ValidatorTrial tryValidatorOnBadFiles(const fs::path& validator,
                                      const std::vector<std::pair<int, fs::path>>& tests,
                                      const fs::path& invalidFolder, const fs::path& scratch,
                                      unsigned jobs) {
  std::vector<std::vector<BadFile>> mutations(tests.size());
  for (size_t t = 0; t < tests.size(); ++t) {
    const auto& [number, path] = tests[t];
    // Each test has a scratch folder named by its number, which keeps the mutations of different
    // tests apart.
    mutations[t] = mutatedBadFiles(number, readFileText(path),
                                   scratch / ("mutations-of-" + std::to_string(number)), jobs);
  }
  ValidatorTrial trial;
  std::vector<BadFile> files;
  for (size_t t = 0; t < tests.size(); ++t) {
    trial.mutatedTests.push_back(tests[t].first);
    files.insert(files.end(), mutations[t].begin(), mutations[t].end());
  }
  const auto handWritten = handWrittenBadFiles(invalidFolder);
  files.insert(files.end(), handWritten.begin(), handWritten.end());
  trial.verdicts = tryValidator(validator, files, scratch, jobs);
  return trial;
}

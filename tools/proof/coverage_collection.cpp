/*
 * Runs the validator once per test, several at a time, and parses the coverage file each run
 * leaves in the scratch directory. A run that fails or a file that does not parse ends in an
 * exception naming the test; a run that leaves no file gives an empty entry.
 */
#include "coverage_collection.h"

#include <stdexcept>

#include "file_text.h"
#include "parallel.h"
#include "process_run.h"

namespace fs = std::filesystem;

std::vector<std::optional<TestCoverage>> collectCoverage(const fs::path& validator,
                                                         const std::vector<fs::path>& tests,
                                                         const fs::path& scratch, unsigned jobs) {
  fs::create_directories(scratch);
  std::vector<std::optional<TestCoverage>> coverage(tests.size());
  runInParallel(tests.size(), jobs, [&](size_t t) {
    // Named by the test's number from 1, so parallel runs never share a file.
    const fs::path file = scratch / (std::to_string(t + 1) + ".coverage");
    ProcessSpec spec;
    spec.program = validator.string();
    spec.args = {"--coverage", file.string()};
    spec.stdinFile = tests[t];
    spec.ownGroup = false;  // Ctrl-C stops it with the preparation
    const ProcessEnd end = runProcess(spec);
    if (!end.succeeded())
      throw std::runtime_error("the validator asked for the coverage of " + tests[t].string() +
                               " ended with " + end.describe());
    if (const auto text = readFileTextIfAny(file)) {
      try {
        // Each task writes only its own element of a vector sized beforehand, so no lock is
        // needed.
        coverage[t] = readCoverage(*text);
      } catch (const std::exception& e) {
        throw std::runtime_error("the validator's coverage of " + tests[t].string() + ": " +
                                 e.what());
      }
    }
  });
  return coverage;
}

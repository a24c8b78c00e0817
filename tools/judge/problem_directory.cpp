/*
 * Loads a problem folder into the limits and the list of tests that judging works from. The
 * configuration is first read into a map of texts, from which each limit is then parsed, and the
 * tests are collected by counting upwards from 1. The output limit may have to wait until the end,
 * because its default depends on the answer files found on the way. A missing setting, test or
 * answer that judging cannot do without ends the load with an exception.
 */
#include "problem_directory.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>

#include "number_text.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace {

// What a setting may be at most.
constexpr long kLargestSetting = 999999999;

std::string trimmed(const std::string& text) {
  // The carriage return is among the trimmed characters, so a file with Windows line ends gives
  // the same keys and values.
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The "key = value" lines of problem.cfg, quotes taken off the values.
std::map<std::string, std::string> readConfig(const fs::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::map<std::string, std::string> values;
  for (std::string line; std::getline(in, line);) {
    const size_t equals = line.find('=');
    // Lines without an equals sign, such as blank ones, are skipped. The split is at the first
    // sign, so a value may contain more of them.
    if (equals == std::string::npos) continue;
    std::string value = trimmed(line.substr(equals + 1));
    // The length check keeps a value that is one lone quote from counting as both its opening and
    // its closing quote.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    // When a key is repeated, its last value wins.
    values[trimmed(line.substr(0, equals))] = value;
  }
  return values;
}

long positiveSetting(const std::string& key, const std::string& text) {
  const auto value = parseWholeNumber(text, 1, kLargestSetting);
  if (!value)
    throw std::runtime_error("problem.cfg: " + key + " is not a positive number: " + text);
  return *value;
}

JudgeLimits readLimits(const fs::path& configPath) {
  const auto config = readConfig(configPath);
  JudgeLimits limits;
  // The setting in milliseconds wins when both are present; "time_limit = 2" alone gives 2000.
  if (auto it = config.find("time_limit_millis"); it != config.end()) {
    limits.timeMillis = positiveSetting(it->first, it->second);
  } else if (auto seconds = config.find("time_limit"); seconds != config.end()) {
    limits.timeMillis = 1000 * positiveSetting(seconds->first, seconds->second);
  } else {
    throw std::runtime_error(configPath.string() + " sets no time limit (time_limit_millis)");
  }
  if (auto it = config.find("max_vm_size"); it != config.end()) {
    auto bytes = parseMemorySize(it->second);
    if (!bytes) throw std::runtime_error("problem.cfg: max_vm_size is not a size: " + it->second);
    limits.memoryBytes = *bytes;
  }
  if (auto it = config.find("max_file_size"); it != config.end()) {
    auto bytes = parseMemorySize(it->second);
    if (!bytes) throw std::runtime_error("problem.cfg: max_file_size is not a size: " + it->second);
    limits.outputBytes = *bytes;
  }
  return limits;
}

}  // namespace

ProblemDirectory loadProblemDirectory(const fs::path& root) {
  ProblemDirectory problem;
  problem.root = root;
  problem.limits = readLimits(root / "problem.cfg");
  const fs::path folder = root / "tests";
  for (int number = 1; fs::exists(folder / testFileName(number, ".dat")); ++number) {
    ProblemTest test{number, folder / testFileName(number, ".dat"),
                     folder / testFileName(number, ".ans"), 0};
    if (!fs::exists(test.answer)) throw std::runtime_error("missing " + test.answer.string());
    test.size = segmentCount(test.input);
    problem.tests.push_back(test);
  }
  if (problem.tests.empty()) throw std::runtime_error("no tests in " + folder.string());
  // An output limit still at zero counts as unset.
  if (problem.limits.outputBytes == 0) {
    uintmax_t largest = 0;
    for (const ProblemTest& test : problem.tests)
      largest = std::max(largest, fs::file_size(test.answer));
    problem.limits.outputBytes = defaultOutputLimit(static_cast<long>(largest));
  }
  return problem;
}

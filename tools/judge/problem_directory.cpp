#include "problem_directory.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The "key = value" lines of problem.cfg, quotes taken off the values.
std::map<std::string, std::string> readConfig(const fs::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  static const std::regex setting(R"re(\s*([A-Za-z_][A-Za-z0-9_]*)\s*=\s*"?([^"]*?)"?\s*)re");
  std::map<std::string, std::string> values;
  std::string line;
  std::smatch m;
  while (std::getline(in, line))
    if (std::regex_match(line, m, setting)) values[m[1]] = m[2];
  return values;
}

long positiveSetting(const std::string& key, const std::string& text) {
  static const std::regex number("[1-9][0-9]{0,8}");
  if (!std::regex_match(text, number))
    throw std::runtime_error("problem.cfg: " + key + " is not a positive number: " + text);
  return std::stol(text);
}

JudgeLimits readLimits(const fs::path& configPath) {
  const auto config = readConfig(configPath);
  JudgeLimits limits;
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
  return limits;
}

fs::path numbered(const fs::path& folder, int number, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "%03d.%s", number, extension);
  return folder / name;
}

long testSize(const fs::path& input) {
  std::ifstream in(input);
  long n = 0;
  if (!(in >> n)) throw std::runtime_error(input.string() + " does not begin with a number");
  return n;
}

}  // namespace

std::optional<long> parseMemorySize(const std::string& text) {
  static const std::regex size("([1-9][0-9]{0,12})([KMG]?)");
  std::smatch m;
  if (!std::regex_match(text, m, size)) return std::nullopt;
  long value = std::stol(m[1]);
  const std::string unit = m[2];
  if (unit == "K") value *= 1024L;
  if (unit == "M") value *= 1024L * 1024;
  if (unit == "G") value *= 1024L * 1024 * 1024;
  return value;
}

ProblemDirectory loadProblemDirectory(const fs::path& root) {
  ProblemDirectory problem;
  problem.root = root;
  problem.limits = readLimits(root / "problem.cfg");
  const fs::path folder = root / "tests";
  for (int number = 1; fs::exists(numbered(folder, number, "dat")); ++number) {
    ProblemTest test{number, numbered(folder, number, "dat"), numbered(folder, number, "ans"), 0};
    if (!fs::exists(test.answer)) throw std::runtime_error("missing " + test.answer.string());
    test.size = testSize(test.input);
    problem.tests.push_back(test);
  }
  if (problem.tests.empty()) throw std::runtime_error("no tests in " + folder.string());
  return problem;
}

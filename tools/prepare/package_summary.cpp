/*
 * Gathers the segment counts and file sizes of each group from the finished tests, then prints
 * them as a table with totals and timings. The first function reads the files and the second only
 * formats what it is given, so the totals are sums over the groups passed in, not over the plan.
 * Both the test file and its answer must exist for each number, because asking for the size of a
 * missing file throws.
 */
#include "package_summary.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "test_files.h"

namespace fs = std::filesystem;

namespace {

std::string sizeText(std::uintmax_t bytes) {
  char text[32];
  // 1023 prints as "1023 B" and 1536 as "1.5 KiB".
  if (bytes < 1024)
    std::snprintf(text, sizeof text, "%ju B", bytes);
  else if (bytes < 1024 * 1024)
    std::snprintf(text, sizeof text, "%.1f KiB", bytes / 1024.0);
  else
    std::snprintf(text, sizeof text, "%.1f MiB", bytes / (1024.0 * 1024.0));
  return text;
}

}  // namespace

std::vector<GroupSummary> summarise(const TestPlan& plan, const fs::path& testsDir) {
  std::vector<PlanGroup> groups = plan.groups;
  // A plan without groups is shown as one group of all its tests.
  if (groups.empty()) {
    PlanGroup all;
    all.name = "all";
    all.first = 1;
    all.last = plan.total;
    groups.push_back(all);
  }
  std::vector<GroupSummary> summary;
  for (const PlanGroup& g : groups) {
    GroupSummary s{g};
    for (int t = g.first; t <= g.last; ++t) {
      const fs::path test = testsDir / testFileName(t, ".dat");
      const long n = segmentCount(test);
      // The first test sets the minimum, so the field's starting value does not matter.
      s.minSegments = t == g.first ? n : std::min(s.minSegments, n);
      s.maxSegments = std::max(s.maxSegments, n);
      s.testBytes += fs::file_size(test);
      s.answerBytes += fs::file_size(testsDir / testFileName(t, ".ans"));
    }
    summary.push_back(s);
  }
  return summary;
}

void printSummary(const std::vector<GroupSummary>& groups, const fs::path& outDir,
                  const TestCost& cost, double preparationSeconds) {
  std::printf("\n%-8s %-7s %-6s %-13s %-11s %s\n", "group", "tests", "count", "segments", "tests",
              "answers");
  std::uintmax_t total = 0;
  int tests = 0;
  for (const GroupSummary& g : groups) {
    const std::string segments =
        g.minSegments == g.maxSegments
            ? std::to_string(g.minSegments)
            : std::to_string(g.minSegments) + "-" + std::to_string(g.maxSegments);
    // Both ends belong to the group: tests 4 to 9 are 6.
    const int count = g.group.last - g.group.first + 1;
    std::printf("%-8s %-7s %-6d %-13s %-11s %s\n", g.group.name.c_str(),
                g.group.rangeText().c_str(), count, segments.c_str(), sizeText(g.testBytes).c_str(),
                sizeText(g.answerBytes).c_str());
    total += g.testBytes + g.answerBytes;
    tests += count;
  }
  std::printf("\n%d tests and their answers, %s, in %s\n", tests, sizeText(total).c_str(),
              outDir.c_str());
  std::printf(
      "preparation after the build: %.2f s (the longest generator run: %.2f s); "
      "sol_sweep on the %d tests: %.2f s CPU\n",
      preparationSeconds, cost.longestGeneratorSeconds, tests, cost.solutionCpuSeconds);
  std::fflush(stdout);
}

// The summary printed at the end of a preparation: per group, its tests,
// their sizes in segments and in bytes; then the totals and the time taken.
#pragma once

#include <filesystem>
#include <vector>

#include "test_making.h"
#include "test_plan.h"

struct GroupSummary {
  PlanGroup group;
  long minSegments = 0, maxSegments = 0;
  std::uintmax_t testBytes = 0, answerBytes = 0;
};

// Reads the placed tests of every group of the plan (one group "all" for a
// plan without groups).
std::vector<GroupSummary> summarise(const TestPlan& plan, const std::filesystem::path& testsDir);

void printSummary(const std::vector<GroupSummary>& groups, const std::filesystem::path& outDir,
                  const TestCost& cost, double preparationSeconds);

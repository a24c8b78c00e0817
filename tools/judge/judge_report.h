// The summary of a judging: the table of solutions against test groups, its
// Markdown form, and the chart of CPU time against test size.
#pragma once

#include <string>
#include <vector>

#include "expectations.h"
#include "problem_directory.h"
#include "verdict.h"

struct SolutionResult {
  std::string solution;
  std::vector<RunOutcome> outcomes;  // test k at index k - 1
  int score = 0;
  std::vector<std::string> broken;  // the expectations that did not hold
};

// "OK 12 ms" when the whole group got one verdict, "14 OK, 2 TL 2004 ms"
// otherwise; the time is the group's slowest CPU time.
std::string groupCell(const std::vector<RunOutcome>& outcomes, const PlanGroup& group);

// The table printed at the end of a judging, with the broken expectations below it.
std::string textTable(const std::vector<SolutionResult>& results,
                      const std::vector<PlanGroup>& groups);

std::string markdownReport(const std::vector<SolutionResult>& results,
                           const std::vector<PlanGroup>& groups, const ProblemDirectory& problem,
                           const std::string& chartFile);

// A hand-written SVG: each solution's CPU time per test against n on a
// logarithmic axis, with the time limit drawn as a line.
std::string svgChart(const std::vector<SolutionResult>& results, const ProblemDirectory& problem);

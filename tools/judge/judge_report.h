// The summary of a judging: the table of solutions against test groups, its
// Markdown and HTML forms, and the chart of CPU time against test size.
#pragma once

#include <string>
#include <vector>

#include "expectations.h"
#include "problem_directory.h"
#include "report_page.h"
#include "verdict.h"

struct SolutionResult {
  std::string solution;
  std::vector<RunOutcome> outcomes;  // test k at index k - 1
  int score = 0;
  std::vector<std::string> broken;  // the expectations that did not hold
};

// A table as its rows of cells, the header first.
using TableRow = std::vector<std::string>;

// Solutions against groups: "solution", the groups, "score", "expectations";
// then a row per solution.
std::vector<TableRow> summaryRows(const std::vector<SolutionResult>& results,
                                  const std::vector<PlanGroup>& groups);

// Every test: "test", "n", the solutions; then a row per test with each
// solution's verdict and CPU time ("TL 1001").
std::vector<TableRow> everyTestRows(const std::vector<SolutionResult>& results,
                                    const ProblemDirectory& problem);

// "Time limit 1000 ms of CPU time, memory limit 256 MiB, 35 tests."
std::string limitsSentence(const ProblemDirectory& problem);

// "beta: score 1, expected 5": every expectation that did not hold.
std::vector<std::string> brokenExpectationLines(const std::vector<SolutionResult>& results);

// "sol_brute, test 29: TL, 985 ms, 3412 KiB": every run that did not pass.
std::vector<std::string> runsThatDidNotPass(const std::vector<SolutionResult>& results,
                                            const ProblemDirectory& problem);

// "OK" when the whole group got one verdict, "14 OK, 2 TL" otherwise.
std::string groupVerdicts(const std::vector<RunOutcome>& outcomes, const PlanGroup& group);

// "OK 12 ms" when the whole group got one verdict, "14 OK, 2 TL 2004 ms"
// otherwise; the time is the group's slowest CPU time.
std::string groupCell(const std::vector<RunOutcome>& outcomes, const PlanGroup& group);

// Rows of cells as a Markdown table, `rows[0]` its header.
std::string markdownTable(const std::vector<TableRow>& rows);

// The table printed at the end of a judging, with the broken expectations below it.
std::string textTable(const std::vector<SolutionResult>& results,
                      const std::vector<PlanGroup>& groups);

std::string markdownReport(const std::vector<SolutionResult>& results,
                           const std::vector<PlanGroup>& groups, const ProblemDirectory& problem,
                           const std::string& chartFile);

// A hand-written SVG: each solution's CPU time per test against n on a
// logarithmic axis, with the time limit drawn as a line.
std::string svgChart(const std::vector<SolutionResult>& results, const ProblemDirectory& problem);

// The judging as sections of report.html: the table of solutions against
// groups with the expectations, every test, the chart `chartSvg` inline, and
// the runs that did not pass.
std::vector<ReportSection> judgingSections(const std::vector<SolutionResult>& results,
                                           const std::vector<PlanGroup>& groups,
                                           const ProblemDirectory& problem,
                                           const std::string& chartSvg);

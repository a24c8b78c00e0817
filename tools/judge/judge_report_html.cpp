// The judging's sections of report.html, from the same rows and lines as
// report.md.
#include "judge_report.h"
#include "markup.h"

namespace {

// A run or a group that did not get OK, or an expectation that broke.
bool isBadCell(const std::string& text) {
  // `rfind(word, 0)` can match only at position 0, so this asks whether the text begins with one
  // of the words: "TL 1001" does, "OK 12 ms" does not.
  for (const char* word : {"WA", "TL", "ML", "RE", "BROKEN"})
    if (text.rfind(word, 0) == 0) return true;
  return false;
}

// Returns markup, not text: both branches pass the text through htmlText, and the span is put
// around the result so that its own tags stay tags.
std::vector<std::string> markedCells(const TableRow& row) {
  std::vector<std::string> cells;
  for (const std::string& text : row)
    cells.push_back(isBadCell(text) ? "<span class=\"bad\">" + htmlText(text) + "</span>"
                                    : htmlText(text));
  return cells;
}

std::string summaryBody(const std::vector<SolutionResult>& results,
                        const std::vector<PlanGroup>& groups, const ProblemDirectory& problem) {
  const auto rows = summaryRows(results, groups);
  // The header skips markedCells, because a group whose name happens to begin with "RE" or "ML" is
  // no failure.
  std::vector<std::vector<std::string>> cells{htmlTexts(rows[0])};
  for (size_t r = 1; r < rows.size(); ++r) cells.push_back(markedCells(rows[r]));
  const auto broken = brokenExpectationLines(results);
  return "<p>" + htmlText(limitsSentence(problem)) +
         " Each cell: the group's verdicts and its slowest CPU time.</p>\n" + htmlTable(cells) +
         (broken.empty()
              ? "<p class=\"ok\">Every expectation held.</p>\n"
              : "<p class=\"bad\">Expectations that did not hold:</p>\n" + htmlList(broken));
}

// Each test's number leads to its picture.
std::string everyTestBody(const std::vector<SolutionResult>& results,
                          const ProblemDirectory& problem) {
  const auto rows = everyTestRows(results, problem);
  std::vector<std::vector<std::string>> cells{htmlTexts(rows[0])};
  for (size_t r = 1; r < rows.size(); ++r) {
    cells.push_back(markedCells(rows[r]));
    // The first cell is replaced after marking, so test 7 becomes a link to "#test-7". The page
    // has to carry an element with that very id for the link to lead anywhere.
    cells.back()[0] = "<a href=\"#test-" + rows[r][0] + "\">" + rows[r][0] + "</a>";
  }
  return "<p>Verdict and CPU time in ms.</p>\n" + htmlTable(cells);
}

}  // namespace

std::vector<ReportSection> judgingSections(const std::vector<SolutionResult>& results,
                                           const std::vector<PlanGroup>& groups,
                                           const ProblemDirectory& problem,
                                           const std::string& chartSvg) {
  // The order here is the order in which the caller receives the sections, and it appends its own
  // after them. `chartSvg` goes in as it is, so it must already be markup.
  std::vector<ReportSection> sections{
      {"solutions", "Solutions against the tests", summaryBody(results, groups, problem)},
      {"every-test", "Every test", everyTestBody(results, problem)},
      {"time-chart", "CPU time per test against n", chartSvg}};
  const auto runs = runsThatDidNotPass(results, problem);
  // When every run passed the section is left out altogether, so nothing may count on a section
  // "runs" being there.
  if (!runs.empty())
    sections.push_back({"runs", "Runs that did not pass",
                        "<details><summary>" + std::to_string(runs.size()) +
                            " runs, each with why</summary>\n" + htmlList(runs) + "</details>\n"});
  return sections;
}

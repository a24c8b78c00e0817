/*
 * Renders judged runs as a plain text table, a Markdown report and an SVG chart, all returned as
 * strings; nothing is written to disk here. The text table and the report both start from
 * summaryRows, so they show the same figures. The report adds the verdict of every test, the
 * broken expectations and the runs that did not pass, and links to the chart by name without
 * drawing it. Outcomes are looked up by test number less one with at(), so a result that is short
 * of a test throws.
 */
#include "judge_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "markup.h"
#include "text_columns.h"

namespace {

using Row = TableRow;

std::string expectationCell(const SolutionResult& r) {
  return r.broken.empty() ? "held" : "BROKEN";
}

Row headerRow(const std::vector<PlanGroup>& groups) {
  Row header{"solution"};
  for (const auto& g : groups) header.push_back(g.label());
  header.push_back("score");
  header.push_back("expectations");
  return header;
}

// The cells must follow the order of headerRow, since rows and header are matched by position
// alone.
Row resultRow(const SolutionResult& r, const std::vector<PlanGroup>& groups) {
  Row row{r.solution};
  for (const auto& g : groups) row.push_back(groupCell(r.outcomes, g));
  row.push_back(std::to_string(r.score));
  row.push_back(expectationCell(r));
  return row;
}

std::string brokenList(const std::vector<SolutionResult>& results, const std::string& bullet) {
  std::string text;
  for (const auto& b : brokenExpectationLines(results)) text += bullet + b + "\n";
  return text;
}

// Tick spacing of about a fifth of the range: 1, 2 or 5 times a power of ten.
double niceStep(double range) {
  const double rough = range / 5;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * power >= rough) return m * power;
  // Reached when the rough step is more than five times the power: a range of 3500 gives 700, and
  // the step becomes 1000.
  return 10 * power;
}

// Why each run that did not pass failed, for a setter who wants to look closer.
std::string runDetails(const std::vector<SolutionResult>& results,
                       const ProblemDirectory& problem) {
  std::string text;
  for (const auto& run : runsThatDidNotPass(results, problem)) text += "- " + run + "\n";
  // With no run to list, the heading is left out too.
  return text.empty() ? "" : "\n## Runs that did not pass\n\n" + text;
}

}  // namespace

std::vector<std::string> brokenExpectationLines(const std::vector<SolutionResult>& results) {
  std::vector<std::string> texts;
  for (const auto& r : results)
    for (const auto& b : r.broken) texts.push_back(r.solution + ": " + b);
  return texts;
}

// Goes by the verdict alone, so a run that failed just as its solution was expected to is listed
// as well.
std::vector<std::string> runsThatDidNotPass(const std::vector<SolutionResult>& results,
                                            const ProblemDirectory& problem) {
  std::vector<std::string> runs;
  for (const auto& r : results)
    for (const auto& test : problem.tests) {
      const RunOutcome& o = r.outcomes.at(test.number - 1);
      if (o.verdict == Verdict::Ok) continue;
      runs.push_back(r.solution + ", test " + std::to_string(test.number) + ": " +
                     verdictName(o.verdict) + ", " + std::to_string(o.cpuMillis) + " ms, " +
                     std::to_string(o.peakKib) + " KiB" +
                     (o.detail.empty() ? "" : ", " + o.detail));
    }
  return runs;
}

std::vector<Row> summaryRows(const std::vector<SolutionResult>& results,
                             const std::vector<PlanGroup>& groups) {
  std::vector<Row> rows{headerRow(groups)};
  for (const auto& r : results) rows.push_back(resultRow(r, groups));
  return rows;
}

// Here each solution is a column and each test a row, the other way round from the summary. The
// cells give the verdict and the CPU time without a unit.
std::vector<Row> everyTestRows(const std::vector<SolutionResult>& results,
                               const ProblemDirectory& problem) {
  Row header{"test", "n"};
  for (const auto& r : results) header.push_back(r.solution);
  std::vector<Row> rows{header};
  for (const auto& test : problem.tests) {
    Row row{std::to_string(test.number), std::to_string(test.size)};
    for (const auto& r : results) {
      const RunOutcome& o = r.outcomes.at(test.number - 1);
      row.push_back(std::string(verdictName(o.verdict)) + " " + std::to_string(o.cpuMillis));
    }
    rows.push_back(row);
  }
  return rows;
}

// The memory limit is divided in whole numbers, dropping any part of a MiB: 268435456 bytes reads
// as 256 MiB.
std::string limitsSentence(const ProblemDirectory& problem) {
  return "Time limit " + std::to_string(problem.limits.timeMillis) +
         " ms of CPU time, memory limit " +
         std::to_string(problem.limits.memoryBytes / (1024 * 1024)) + " MiB, " +
         std::to_string(problem.tests.size()) + " tests.";
}

// A group whose tests all agree shows the bare verdict, a mixed one shows counts such as "3 OK, 2
// TL". The counts follow the order of kAllVerdicts, not that of the tests, and a verdict absent
// from that array would drop out of the text.
std::string groupVerdicts(const std::vector<RunOutcome>& outcomes, const PlanGroup& group) {
  std::map<Verdict, int> counts;
  for (int t = group.first; t <= group.last; ++t) ++counts[outcomes.at(t - 1).verdict];
  if (counts.size() == 1) return verdictName(counts.begin()->first);
  std::string summary;
  for (Verdict v : kAllVerdicts)
    if (counts.count(v))
      summary += (summary.empty() ? "" : ", ") + std::to_string(counts[v]) + " " + verdictName(v);
  return summary;
}

// The slowest time is taken over every test of the group, whatever its verdict, so a run that
// failed can set it. Three OK runs of 120, 900 and 40 ms read "OK 900 ms".
std::string groupCell(const std::vector<RunOutcome>& outcomes, const PlanGroup& group) {
  long slowest = 0;
  for (int t = group.first; t <= group.last; ++t)
    slowest = std::max(slowest, outcomes.at(t - 1).cpuMillis);
  return groupVerdicts(outcomes, group) + " " + std::to_string(slowest) + " ms";
}

std::string markdownTable(const std::vector<Row>& rows) {
  std::string table;
  for (size_t r = 0; r < rows.size(); ++r) {
    table += "|";
    for (const auto& cell : rows[r]) table += " " + cell + " |";
    table += "\n";
    // The line of dashes under the first row is what makes Markdown read the lines as a table with
    // that row as its header.
    if (r == 0) {
      table += "|";
      for (size_t c = 0; c < rows[0].size(); ++c) table += " --- |";
      table += "\n";
    }
  }
  return table;
}

std::string textTable(const std::vector<SolutionResult>& results,
                      const std::vector<PlanGroup>& groups) {
  std::string text = alignedColumns(summaryRows(results, groups));
  const std::string broken = brokenList(results, "  ");
  if (!broken.empty()) text += "\nExpectations that did not hold:\n" + broken;
  return text;
}

std::string markdownReport(const std::vector<SolutionResult>& results,
                           const std::vector<PlanGroup>& groups, const ProblemDirectory& problem,
                           const std::string& chartFile) {
  std::string md = "# Solutions against the tests\n\n" + limitsSentence(problem) +
                   " Each cell: the group's verdicts and its slowest CPU time.\n\n";
  md += markdownTable(summaryRows(results, groups));
  const std::string broken = brokenList(results, "- ");
  md += broken.empty() ? "\nEvery expectation held.\n"
                       : "\n## Expectations that did not hold\n\n" + broken;
  md += "\n## Every test\n\nVerdict and CPU time in ms.\n\n";
  md += markdownTable(everyTestRows(results, problem));
  // The name goes into the link as given, so a relative one is resolved from the place of the
  // report.
  md += "\n![CPU time per test against n](" + chartFile + ")\n";
  md += runDetails(results, problem);
  return md;
}

// Plots CPU time on a linear axis against test size on a logarithmic one. The grid comes first,
// then the limit line, then the points, because SVG paints later elements over earlier ones.
std::string svgChart(const std::vector<SolutionResult>& results, const ProblemDirectory& problem) {
  // None of these is the red of the time limit line, so no solution's points can be mistaken for
  // it.
  static const char* const kColours[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#9467bd",
                                         "#8c564b", "#e377c2", "#17becf", "#bcbd22"};
  // The wide right margin holds the legend. The plot itself is 580 by 385 pixels.
  const double width = 820, height = 480, left = 70, right = 170, top = 40, bottom = 55;
  const double plotW = width - left - right, plotH = height - top - bottom;

  // Starting at 1 keeps the logarithm below defined when there are no tests or all sizes are 0.
  long largestN = 1, slowest = 0;
  for (const auto& t : problem.tests) largestN = std::max(largestN, t.size);
  for (const auto& r : results)
    for (const auto& o : r.outcomes) slowest = std::max(slowest, o.cpuMillis);
  // The axis ends at a whole power of ten and spans at least one: a largest n of 200000 has a
  // logarithm of about 5.3, so the axis runs to 1e6.
  const double xMax = std::max(1.0, std::ceil(std::log10(static_cast<double>(largestN))));
  // The quarter added to the time limit keeps its line inside the plot, and slower runs stretch
  // the axis further. With a limit of 1000 ms, a slowest run of 900 gives 1250 and one of 2000
  // gives 2100.
  const double yMax =
      std::max(1.25 * problem.limits.timeMillis, 1.05 * static_cast<double>(slowest));
  // Sizes below 1 are drawn at the left edge. With xMax at 6, n = 1000 lands at 70 + 580 * 3 / 6 =
  // 360.
  auto x = [&](long n) { return left + plotW * std::log10(std::max(1L, n)) / xMax; };
  // SVG's y grows downwards, hence the subtraction: 0 ms lies on the bottom edge at 425 and yMax
  // on the top edge at 40.
  auto y = [&](double ms) { return top + plotH * (1 - ms / yMax); };

  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + fixedPoint(width) +
                    "\" height=\"" + fixedPoint(height) +
                    "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += "<text x=\"" + fixedPoint(left) +
         "\" y=\"24\" font-size=\"15\">CPU time per test against n</text>\n";
  svg += "<rect x=\"" + fixedPoint(left) + "\" y=\"" + fixedPoint(top) + "\" width=\"" +
         fixedPoint(plotW) + "\" height=\"" + fixedPoint(plotH) +
         "\" fill=\"none\" stroke=\"#444\"/>\n";
  // One line for each power of ten, including both edges, since xMax is a whole number.
  for (int p = 0; p <= xMax; ++p) {
    const double px = x(static_cast<long>(std::pow(10.0, p)));
    svg += "<line x1=\"" + fixedPoint(px) + "\" y1=\"" + fixedPoint(top) + "\" x2=\"" +
           fixedPoint(px) + "\" y2=\"" + fixedPoint(top + plotH) + "\" stroke=\"#ddd\"/>\n";
    svg += "<text x=\"" + fixedPoint(px) + "\" y=\"" + fixedPoint(top + plotH + 18) +
           "\" text-anchor=\"middle\">1e" + std::to_string(p) + "</text>\n";
  }
  // With yMax at 1250 the step is 500, which draws lines at 0, 500 and 1000.
  const double step = niceStep(yMax);
  for (double ms = 0; ms <= yMax; ms += step) {
    svg += "<line x1=\"" + fixedPoint(left) + "\" y1=\"" + fixedPoint(y(ms)) + "\" x2=\"" +
           fixedPoint(left + plotW) + "\" y2=\"" + fixedPoint(y(ms)) + "\" stroke=\"#eee\"/>\n";
    svg += "<text x=\"" + fixedPoint(left - 6) + "\" y=\"" + fixedPoint(y(ms) + 4) +
           "\" text-anchor=\"end\">" + std::to_string(static_cast<long>(ms)) + "</text>\n";
  }
  svg += "<text x=\"" + fixedPoint(left + plotW / 2) + "\" y=\"" + fixedPoint(height - 12) +
         "\" text-anchor=\"middle\">n (segments in the test)</text>\n";
  svg += "<text x=\"16\" y=\"" + fixedPoint(top + plotH / 2) +
         "\" text-anchor=\"middle\" transform=\"rotate(-90 16 " + fixedPoint(top + plotH / 2) +
         ")\">CPU time, ms</text>\n";

  const double limitY = y(static_cast<double>(problem.limits.timeMillis));
  svg += "<line x1=\"" + fixedPoint(left) + "\" y1=\"" + fixedPoint(limitY) + "\" x2=\"" +
         fixedPoint(left + plotW) + "\" y2=\"" + fixedPoint(limitY) +
         "\" stroke=\"#d62728\" stroke-width=\"1.5\" stroke-dasharray=\"6 4\"/>\n";
  svg += "<text x=\"" + fixedPoint(left + 4) + "\" y=\"" + fixedPoint(limitY - 5) +
         "\" fill=\"#d62728\">time limit " + std::to_string(problem.limits.timeMillis) +
         " ms</text>\n";

  // The shifts are centred on zero: three solutions move by -2.5, 0 and 2.5 pixels. Colours start
  // over at the ninth solution.
  for (size_t s = 0; s < results.size(); ++s) {
    const std::string colour = kColours[s % std::size(kColours)];
    // A small sideways shift per solution keeps equal points apart.
    const double shift = (static_cast<double>(s) - (results.size() - 1) / 2.0) * 2.5;
    for (const auto& test : problem.tests) {
      const RunOutcome& o = results[s].outcomes.at(test.number - 1);
      // The title inside the circle is what browsers show when the pointer rests on it. Solution
      // names are escaped because they become part of the markup.
      svg += "<circle cx=\"" + fixedPoint(x(test.size) + shift) + "\" cy=\"" +
             fixedPoint(y(static_cast<double>(o.cpuMillis))) + "\" r=\"3.5\" fill=\"" + colour +
             "\" fill-opacity=\"0.8\"><title>" + markupEscaped(results[s].solution) + ", test " +
             std::to_string(test.number) + ": " + verdictName(o.verdict) + " " +
             std::to_string(o.cpuMillis) + " ms</title></circle>\n";
    }
    // Legend entries stand 20 pixels apart, at 50, 70, 90 and so on, in the order of the results.
    const double ly = top + 10 + 20 * static_cast<double>(s);
    svg += "<circle cx=\"" + fixedPoint(left + plotW + 20) + "\" cy=\"" + fixedPoint(ly) +
           "\" r=\"5\" fill=\"" + colour + "\"/>\n";
    svg += "<text x=\"" + fixedPoint(left + plotW + 32) + "\" y=\"" + fixedPoint(ly + 4) + "\">" +
           markupEscaped(results[s].solution) + "</text>\n";
  }
  svg += "</svg>\n";
  return svg;
}

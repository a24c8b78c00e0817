#include "judge_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "text_columns.h"

namespace {

using Row = std::vector<std::string>;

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

Row resultRow(const SolutionResult& r, const std::vector<PlanGroup>& groups) {
  Row row{r.solution};
  for (const auto& g : groups) row.push_back(groupCell(r.outcomes, g));
  row.push_back(std::to_string(r.score));
  row.push_back(expectationCell(r));
  return row;
}

std::string brokenList(const std::vector<SolutionResult>& results, const std::string& bullet) {
  std::string text;
  for (const auto& r : results)
    for (const auto& b : r.broken) text += bullet + r.solution + ": " + b + "\n";
  return text;
}

std::string escapeXml(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

std::string fixed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// Tick spacing of about a fifth of the range: 1, 2 or 5 times a power of ten.
double niceStep(double range) {
  const double rough = range / 5;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * power >= rough) return m * power;
  return 10 * power;
}

// Why each run that did not pass failed, for a setter who wants to look closer.
std::string runDetails(const std::vector<SolutionResult>& results,
                       const ProblemDirectory& problem) {
  std::string text;
  for (const auto& r : results)
    for (const auto& test : problem.tests) {
      const RunOutcome& o = r.outcomes.at(test.number - 1);
      if (o.verdict == Verdict::Ok) continue;
      text += "- " + r.solution + ", test " + std::to_string(test.number) + ": " +
              verdictName(o.verdict) + ", " + std::to_string(o.cpuMillis) + " ms, " +
              std::to_string(o.peakKib) + " KiB" + (o.detail.empty() ? "" : ", " + o.detail) + "\n";
    }
  return text.empty() ? "" : "\n## Runs that did not pass\n\n" + text;
}

}  // namespace

std::string groupCell(const std::vector<RunOutcome>& outcomes, const PlanGroup& group) {
  std::map<Verdict, int> counts;
  long slowest = 0;
  for (int t = group.first; t <= group.last; ++t) {
    ++counts[outcomes.at(t - 1).verdict];
    slowest = std::max(slowest, outcomes.at(t - 1).cpuMillis);
  }
  std::string summary;
  if (counts.size() == 1) {
    summary = verdictName(counts.begin()->first);
  } else {
    for (Verdict v : kAllVerdicts)
      if (counts.count(v))
        summary += (summary.empty() ? "" : ", ") + std::to_string(counts[v]) + " " + verdictName(v);
  }
  return summary + " " + std::to_string(slowest) + " ms";
}

std::string textTable(const std::vector<SolutionResult>& results,
                      const std::vector<PlanGroup>& groups) {
  std::vector<Row> rows{headerRow(groups)};
  for (const auto& r : results) rows.push_back(resultRow(r, groups));
  std::string text = alignedColumns(rows);
  const std::string broken = brokenList(results, "  ");
  if (!broken.empty()) text += "\nExpectations that did not hold:\n" + broken;
  return text;
}

std::string markdownReport(const std::vector<SolutionResult>& results,
                           const std::vector<PlanGroup>& groups, const ProblemDirectory& problem,
                           const std::string& chartFile) {
  std::string md = "# Solutions against the tests\n\n";
  md += "Time limit " + std::to_string(problem.limits.timeMillis) +
        " ms of CPU time, memory limit " +
        std::to_string(problem.limits.memoryBytes / (1024 * 1024)) + " MiB, " +
        std::to_string(problem.tests.size()) +
        " tests. Each cell: the group's verdicts and its slowest CPU time.\n\n";
  auto markdownRow = [](const Row& row) {
    std::string line = "|";
    for (const auto& cell : row) line += " " + cell + " |";
    return line + "\n";
  };
  const Row header = headerRow(groups);
  md += markdownRow(header);
  md += markdownRow(Row(header.size(), "---"));
  for (const auto& r : results) md += markdownRow(resultRow(r, groups));
  const std::string broken = brokenList(results, "- ");
  md += broken.empty() ? "\nEvery expectation held.\n"
                       : "\n## Expectations that did not hold\n\n" + broken;

  md += "\n## Every test\n\nVerdict and CPU time in ms.\n\n";
  Row testHeader{"test", "n"};
  for (const auto& r : results) testHeader.push_back(r.solution);
  md += markdownRow(testHeader);
  md += markdownRow(Row(testHeader.size(), "---"));
  for (const auto& test : problem.tests) {
    Row row{std::to_string(test.number), std::to_string(test.size)};
    for (const auto& r : results) {
      const RunOutcome& o = r.outcomes.at(test.number - 1);
      row.push_back(std::string(verdictName(o.verdict)) + " " + std::to_string(o.cpuMillis));
    }
    md += markdownRow(row);
  }
  md += "\n![CPU time per test against n](" + chartFile + ")\n";
  md += runDetails(results, problem);
  return md;
}

std::string svgChart(const std::vector<SolutionResult>& results, const ProblemDirectory& problem) {
  static const char* const kColours[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#9467bd",
                                         "#8c564b", "#e377c2", "#17becf", "#bcbd22"};
  const double width = 820, height = 480, left = 70, right = 170, top = 40, bottom = 55;
  const double plotW = width - left - right, plotH = height - top - bottom;

  long largestN = 1, slowest = 0;
  for (const auto& t : problem.tests) largestN = std::max(largestN, t.size);
  for (const auto& r : results)
    for (const auto& o : r.outcomes) slowest = std::max(slowest, o.cpuMillis);
  const double xMax = std::max(1.0, std::ceil(std::log10(static_cast<double>(largestN))));
  const double yMax =
      std::max(1.25 * problem.limits.timeMillis, 1.05 * static_cast<double>(slowest));
  auto x = [&](long n) { return left + plotW * std::log10(std::max(1L, n)) / xMax; };
  auto y = [&](double ms) { return top + plotH * (1 - ms / yMax); };

  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + fixed(width) +
                    "\" height=\"" + fixed(height) +
                    "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += "<text x=\"" + fixed(left) +
         "\" y=\"24\" font-size=\"15\">CPU time per test against n</text>\n";
  svg += "<rect x=\"" + fixed(left) + "\" y=\"" + fixed(top) + "\" width=\"" + fixed(plotW) +
         "\" height=\"" + fixed(plotH) + "\" fill=\"none\" stroke=\"#444\"/>\n";
  for (int p = 0; p <= xMax; ++p) {
    const double px = x(static_cast<long>(std::pow(10.0, p)));
    svg += "<line x1=\"" + fixed(px) + "\" y1=\"" + fixed(top) + "\" x2=\"" + fixed(px) +
           "\" y2=\"" + fixed(top + plotH) + "\" stroke=\"#ddd\"/>\n";
    svg += "<text x=\"" + fixed(px) + "\" y=\"" + fixed(top + plotH + 18) +
           "\" text-anchor=\"middle\">1e" + std::to_string(p) + "</text>\n";
  }
  const double step = niceStep(yMax);
  for (double ms = 0; ms <= yMax; ms += step) {
    svg += "<line x1=\"" + fixed(left) + "\" y1=\"" + fixed(y(ms)) + "\" x2=\"" +
           fixed(left + plotW) + "\" y2=\"" + fixed(y(ms)) + "\" stroke=\"#eee\"/>\n";
    svg += "<text x=\"" + fixed(left - 6) + "\" y=\"" + fixed(y(ms) + 4) +
           "\" text-anchor=\"end\">" + std::to_string(static_cast<long>(ms)) + "</text>\n";
  }
  svg += "<text x=\"" + fixed(left + plotW / 2) + "\" y=\"" + fixed(height - 12) +
         "\" text-anchor=\"middle\">n (segments in the test)</text>\n";
  svg += "<text x=\"16\" y=\"" + fixed(top + plotH / 2) +
         "\" text-anchor=\"middle\" transform=\"rotate(-90 16 " + fixed(top + plotH / 2) +
         ")\">CPU time, ms</text>\n";

  const double limitY = y(static_cast<double>(problem.limits.timeMillis));
  svg += "<line x1=\"" + fixed(left) + "\" y1=\"" + fixed(limitY) + "\" x2=\"" +
         fixed(left + plotW) + "\" y2=\"" + fixed(limitY) +
         "\" stroke=\"#d62728\" stroke-width=\"1.5\" stroke-dasharray=\"6 4\"/>\n";
  svg += "<text x=\"" + fixed(left + 4) + "\" y=\"" + fixed(limitY - 5) +
         "\" fill=\"#d62728\">time limit " + std::to_string(problem.limits.timeMillis) +
         " ms</text>\n";

  for (size_t s = 0; s < results.size(); ++s) {
    const std::string colour = kColours[s % std::size(kColours)];
    // A small sideways shift per solution keeps equal points apart.
    const double shift = (static_cast<double>(s) - (results.size() - 1) / 2.0) * 2.5;
    for (const auto& test : problem.tests) {
      const RunOutcome& o = results[s].outcomes.at(test.number - 1);
      svg += "<circle cx=\"" + fixed(x(test.size) + shift) + "\" cy=\"" +
             fixed(y(static_cast<double>(o.cpuMillis))) + "\" r=\"3.5\" fill=\"" + colour +
             "\" fill-opacity=\"0.8\"><title>" + escapeXml(results[s].solution) + ", test " +
             std::to_string(test.number) + ": " + verdictName(o.verdict) + " " +
             std::to_string(o.cpuMillis) + " ms</title></circle>\n";
    }
    const double ly = top + 10 + 20 * static_cast<double>(s);
    svg += "<circle cx=\"" + fixed(left + plotW + 20) + "\" cy=\"" + fixed(ly) +
           "\" r=\"5\" fill=\"" + colour + "\"/>\n";
    svg += "<text x=\"" + fixed(left + plotW + 32) + "\" y=\"" + fixed(ly + 4) + "\">" +
           escapeXml(results[s].solution) + "</text>\n";
  }
  svg += "</svg>\n";
  return svg;
}

/*
 * Merges the label ranges recorded for single tests into one summary per group, and turns the
 * summaries into a table and a sentence on the bounds left unread. readCoverage parses one test's
 * text; coverageByGroup folds the parsed tests together through gather, startLabel and addRange.
 * boundCell words one end of one label, and both coverageRows and missingBounds go through it, so
 * the table and the sentence agree. The table takes its rows from the last group, which
 * coverageByGroup makes the one over the whole set.
 */
#include "coverage.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>

#include "text_columns.h"

namespace {

// Leaves the test count at zero, which tells addRange that the extremes and ends already are those
// of the range it is about to add.
LabelCoverage startLabel(const LabelRange& r) {
  LabelCoverage c;
  c.label = r.label;
  c.least = r.least;
  c.most = r.most;
  c.low = r.low;
  c.high = r.high;
  return c;
}

void addRange(LabelCoverage& c, const LabelRange& r) {
  if (c.tests > 0) {
    c.least = std::min(c.least, r.least);
    c.most = std::max(c.most, r.most);
    // An end once reset stays empty, since only startLabel sets it: high ends 5, 7, 5 over three
    // tests leave nothing, although the last equals the first.
    if (c.low && *c.low != r.low) c.low.reset();
    if (c.high && *c.high != r.high) c.high.reset();
  }
  ++c.tests;
  // Compared with the test's own end, not the merged one, so an end that varies is counted too:
  // most 5 of high 5, then most 7 of high 7, give testsAtHigh 2.
  c.testsAtLow += r.least == r.low;
  c.testsAtHigh += r.most == r.high;
}

CoverageGroup gather(const std::string& name, int first, int last,
                     const std::vector<std::optional<TestCoverage>>& perTest) {
  CoverageGroup g{name, first, last, {}, {}};
  std::map<std::string, size_t> index;
  for (int t = first; t <= last; ++t) {
    // Tests count from 1, entries from 0. A number outside the vector is listed as unrecorded
    // instead of being looked up.
    const auto& coverage = t >= 1 && t <= static_cast<int>(perTest.size())
                               ? perTest[t - 1]
                               : std::optional<TestCoverage>();
    if (!coverage) {
      g.unrecorded.push_back(t);
      continue;
    }
    for (const LabelRange& r : *coverage) {
      // emplace leaves a known label's position as it is, so labels keep the order of first
      // reading. Positions stay right when push_back moves the elements.
      auto [at, fresh] = index.emplace(r.label, g.labels.size());
      if (fresh) g.labels.push_back(startLabel(r));
      addRange(g.labels[at->second], r);
    }
  }
  return g;
}

std::string countOf(int reached, int tests) {
  return std::to_string(reached) + " of " + std::to_string(tests) + " tests";
}

}  // namespace

TestCoverage readCoverage(const std::string& text) {
  TestCoverage coverage;
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::istringstream fields(line);
    LabelRange r;
    std::string rest;
    // The extraction into rest has to fail: a sixth field is rejected just like a missing one.
    if (!(fields >> r.label >> r.least >> r.most >> r.low >> r.high) || (fields >> rest))
      throw std::runtime_error("coverage line " + std::to_string(number) +
                               " is not \"LABEL MIN MAX LOW HIGH\": " + line);
    coverage.push_back(r);
  }
  return coverage;
}

std::string coverageText(const TestCoverage& coverage) {
  std::string text;
  for (const LabelRange& r : coverage)
    text += r.label + " " + std::to_string(r.least) + " " + std::to_string(r.most) + " " +
            std::to_string(r.low) + " " + std::to_string(r.high) + "\n";
  return text;
}

std::vector<CoverageGroup> coverageByGroup(const std::vector<std::optional<TestCoverage>>& perTest,
                                           const std::vector<NamedRange>& groups) {
  std::vector<CoverageGroup> result;
  for (const NamedRange& g : groups) result.push_back(gather(g.name, g.first, g.last, perTest));
  result.push_back(gather("all", 1, static_cast<int>(perTest.size()), perTest));
  return result;
}

std::string numberText(long long value) {
  // Unsigned, so that the magnitude of the least long long is no overflow.
  const unsigned long long magnitude = value < 0 ? 0 - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
  int power = 0;
  unsigned long long p = 1;
  // Stops at 10^18, the largest power of ten a long long holds. 100000 ends with p equal to it and
  // power 5, so "10^5"; 999999999 ends with p = 10^9, which differs, so its digits are written;
  // 100 matches at power 2, too small for the power form.
  while (p < magnitude && power < 18) {
    p *= 10;
    ++power;
  }
  if (p == magnitude && power >= 3) return (value < 0 ? "-10^" : "10^") + std::to_string(power);
  return std::to_string(value);
}

BoundCell boundCell(const LabelCoverage& c, RangeEnd end) {
  const bool low = end == RangeEnd::Low;
  const std::optional<long long>& bound = low ? c.low : c.high;
  const int testsAt = low ? c.testsAtLow : c.testsAtHigh;
  BoundCell cell;
  cell.reached = testsAt > 0;
  cell.closest = low ? c.least : c.most;
  // With one end common to the tests, the closest value can be set against it. With differing ends
  // it cannot, so the cell counts the tests that read their own end.
  if (bound) {
    cell.bound = c.label + " = " + numberText(*bound);
    cell.text = cell.reached ? "reached" : numberText(cell.closest);
  } else {
    cell.bound = c.label + (low ? " = its range's bottom" : " = its range's top");
    cell.text = cell.reached ? "reached in " + countOf(testsAt, c.tests) : "not reached";
  }
  return cell;
}

std::string missingBounds(const CoverageGroup& all) {
  std::string text;
  for (const LabelCoverage& c : all.labels)
    for (RangeEnd end : {RangeEnd::Low, RangeEnd::High}) {
      const BoundCell cell = boundCell(c, end);
      if (cell.reached) continue;
      text += (text.empty() ? "" : "; ") + cell.bound + " never occurs (" +
              (end == RangeEnd::Low ? "least " : "most ") + numberText(cell.closest) + ")";
    }
  return text;
}

std::vector<std::vector<std::string>> coverageRows(const std::vector<CoverageGroup>& groups) {
  std::vector<std::vector<std::string>> rows;
  if (groups.empty()) return rows;
  std::vector<std::string> header{"bound"};
  for (const CoverageGroup& g : groups) header.push_back(g.name);
  rows.push_back(header);
  auto cellIn = [](const CoverageGroup& g, const std::string& label, RangeEnd end) -> std::string {
    for (const LabelCoverage& c : g.labels)
      if (c.label == label) return boundCell(c, end).text;
    // The group has no test that read this label.
    return "-";
  };
  for (const LabelCoverage& c : groups.back().labels)
    for (RangeEnd end : {RangeEnd::Low, RangeEnd::High}) {
      std::vector<std::string> row{boundCell(c, end).bound};
      for (const CoverageGroup& g : groups) row.push_back(cellIn(g, c.label, end));
      rows.push_back(row);
    }
  return rows;
}

std::string coverageTable(const std::vector<CoverageGroup>& groups) {
  return alignedColumns(coverageRows(groups));
}

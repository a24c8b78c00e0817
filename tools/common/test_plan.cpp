/*
 * Parses a test plan line by line into a TestPlan, and checks the numbers of the tests made
 * against it. readTestPlan passes group lines to readGroup and turns lines with no keyword of
 * their own into generator sources; whatever depends on the whole file is checked after the loop.
 * Errors tied to one line go through fail, which puts the path and line number in front.
 * checkNumbering comes later, once the sources have run, and needs one list in yielded for each
 * source, in plan order.
 */
#include "test_plan.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "number_text.h"
#include "problem_contract.h"
#include "text_words.h"

namespace fs = std::filesystem;

namespace {

// A test number or count of the plan, or 0 when `text` is not one.
int planNumber(std::string_view text) {
  // The upper bound fits an int, and the lower bound of 1 leaves 0 free to mean failure.
  return static_cast<int>(parseWholeNumber(text, 1, 999999999).value_or(0));
}

[[noreturn]] void fail(const TestPlan& plan, int line, const std::string& message) {
  throw std::runtime_error(plan.path.string() + ":" + std::to_string(line) + ": " + message);
}

// Read in both directions: readGroup finds the kind by its word, kindName the word by its kind. A
// new kind needs a row here for either to know it.
const std::pair<PlanGroup::Kind, const char*> kKindNames[] = {
    {PlanGroup::Kind::AllOrNothing, "all-or-nothing"},
    {PlanGroup::Kind::PerTest, "per-test"},
    {PlanGroup::Kind::PerTestList, "per-test-list"}};

// group NAME FIRST-LAST KIND SCORE [conditional]
void readGroup(TestPlan& plan, int line, const std::vector<std::string>& w) {
  const bool shaped = (w.size() == 5 || (w.size() == 6 && w[5] == "conditional")) &&
                      w[2].find('-') != std::string::npos;
  // Shape, kind and score are all worked out before the single check below, so this lookup and the
  // next test the word count themselves.
  const auto kind = std::find_if(std::begin(kKindNames), std::end(kKindNames),
                                 [&](const auto& k) { return w.size() > 3 && w[3] == k.second; });
  const auto score = w.size() > 4 ? parseWholeNumber(w[4], 0, 999999999) : std::nullopt;
  if (!shaped || kind == std::end(kKindNames) || !score)
    fail(plan, line,
         "a group line is \"group NAME FIRST-LAST KIND SCORE\", then \"conditional\" for a "
         "group that counts only once the others reach the valuer's threshold; KIND is "
         "all-or-nothing, per-test or per-test-list");
  const std::string_view range = w[2];
  const size_t dash = range.find('-');
  PlanGroup g;
  g.name = w[1];
  g.first = planNumber(range.substr(0, dash));
  g.last = planNumber(range.substr(dash + 1));
  g.kind = kind->first;
  g.score = static_cast<int>(*score);
  g.conditional = w.size() == 6;
  g.line = line;
  // A bound that planNumber rejects is 0 and fails here too: "4-x" gives last 0, below first 4.
  if (g.first == 0 || g.last < g.first) fail(plan, line, "group " + g.name + " has no tests");
  // After a group that ends at test 5 the next must start at 6. Together with the check of the
  // last group in readTestPlan, this makes the groups cover 1 to total exactly.
  const int expectedFirst = plan.groups.empty() ? 1 : plan.groups.back().last + 1;
  if (g.first != expectedFirst)
    fail(plan, line,
         "group " + g.name + " should start at test " + std::to_string(expectedFirst) +
             ": the groups must follow one another from test 1 without gap or overlap");
  for (const PlanGroup& other : plan.groups)
    if (other.name == g.name) fail(plan, line, "group " + g.name + " is stated twice");
  plan.groups.push_back(g);
}

}  // namespace

const char* PlanGroup::kindName() const {
  for (const auto& [k, name] : kKindNames)
    if (k == kind) return name;
  return "";
}

std::string PlanGroup::rangeText() const {
  return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

std::string PlanGroup::label() const {
  return name + " (" + rangeText() + ")";
}

std::string PlanSource::where() const {
  return "line " + std::to_string(line) + " (" + text + ")";
}

TestPlan readTestPlan(const fs::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read the test plan " + path.string());
  TestPlan plan;
  plan.path = path;
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    // getline leaves the carriage return of a CRLF line end in place.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto w = wordsOf(line);
    // A # opens a comment only at the start of the line's first word; further on it is part of an
    // ordinary word.
    if (w.empty() || w[0][0] == '#') continue;
    if (w[0] == "unscored" && w.size() == 1) {
      plan.unscored = true;
    } else if (w[0] == "tests") {
      // total stays 0 until a tests line is accepted, so any other value means a second one.
      if (plan.total != 0) fail(plan, lineNumber, "the number of tests is given twice");
      // The word count is tested first, so w[1] exists when it is read; the assignment then
      // precedes the comparison with kMostTests.
      if (w.size() != 2 || (plan.total = planNumber(w[1])) == 0 || plan.total > kMostTests)
        fail(plan, lineNumber,
             "a tests line is \"tests N\" with N from 1 to " + std::to_string(kMostTests));
    } else if (w[0] == "group") {
      readGroup(plan, lineNumber, w);
    } else {
      PlanSource s;
      s.line = lineNumber;
      // Rejoins the words with one blank each, whatever stood between them in the file.
      for (const auto& word : w) s.text += (s.text.empty() ? "" : " ") + word;
      if (w[0] == "file") {
        if (w.size() != 3 || (s.testNumber = planNumber(w[1])) == 0)
          fail(plan, lineNumber, "a file line is \"file N PATH\" with N at least 1");
        s.isFile = true;
        // A relative path is taken from the plan's folder, not the current one; an absolute path
        // replaces that folder altogether.
        s.file = path.parent_path() / w[2];
      } else {
        if (w[0].find('/') != std::string::npos)
          fail(plan, lineNumber, "a generator is named as in the build's bin/, without a folder");
        s.command = w;
      }
      plan.sources.push_back(s);
    }
  }
  if (plan.total == 0)
    throw std::runtime_error(path.string() + ": the plan has no \"tests N\" line");
  if (plan.sources.empty())
    throw std::runtime_error(path.string() + ": the plan has no source of tests");
  // Groups are optional. readGroup has already ruled out gaps and overlaps, so comparing the last
  // end with total is enough.
  if (!plan.groups.empty() && plan.groups.back().last != plan.total)
    throw std::runtime_error(path.string() + ": the groups end at test " +
                             std::to_string(plan.groups.back().last) + ", not at test " +
                             std::to_string(plan.total));
  return plan;
}

int testNumberOfFileName(const std::string& name) {
  std::string_view number = name;
  const std::string_view old = kOldTestSuffix;
  // The strict comparison leaves a name that is nothing but the suffix unstripped.
  if (number.size() > old.size() && number.substr(number.size() - old.size()) == old)
    number.remove_suffix(old.size());
  const int value = planNumber(number);
  // Printing the value back rejects other spellings of a number: "012" parses as 12, prints as
  // "12", and so gives 0.
  return std::to_string(value) == number ? value : 0;
}

void checkNumbering(const TestPlan& plan, const std::vector<std::vector<int>>& yielded) {
  // Points into plan.sources, which does not change during the call.
  std::map<int, const PlanSource*> owner;
  for (size_t s = 0; s < plan.sources.size(); ++s) {
    const PlanSource& source = plan.sources[s];
    if (yielded[s].empty()) throw std::runtime_error(source.where() + " yields no test");
    for (int t : yielded[s]) {
      if (t > plan.total)
        throw std::runtime_error(source.where() + " yields test " + std::to_string(t) +
                                 ", beyond the " + std::to_string(plan.total) +
                                 " tests the plan declares");
      // emplace leaves an existing entry alone, so on a duplicate the iterator still names the
      // source that came first.
      auto [it, fresh] = owner.emplace(t, &source);
      if (!fresh)
        throw std::runtime_error("test " + std::to_string(t) + " comes twice: from " +
                                 it->second->where() + " and from " + source.where());
    }
  }
  // Reports the first gap in full and stops: with total 10 and tests 4 to 6 absent, t is 4, last
  // runs on to 6, and the message says "tests 4-6" and that the set would end at test 3.
  for (int t = 1; t <= plan.total; ++t) {
    if (owner.count(t)) continue;
    int last = t;
    while (last < plan.total && !owner.count(last + 1)) ++last;
    const std::string missing = t == last
                                    ? "test " + std::to_string(t)
                                    : "tests " + std::to_string(t) + "-" + std::to_string(last);
    throw std::runtime_error("no line of the plan yields " + missing +
                             " (ejudge would end the set at test " + std::to_string(t - 1) + ")");
  }
}

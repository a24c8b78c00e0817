#include "expectations.h"

#include <algorithm>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace {

class ParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::set<Verdict> parseVerdicts(const std::string& text) {
  std::set<Verdict> verdicts;
  std::stringstream list(text);
  std::string name;
  while (std::getline(list, name, ',')) {
    auto v = verdictFromName(name);
    if (!v) throw ParseError("unknown verdict \"" + name + "\" (OK, WA, TL, ML or RE)");
    verdicts.insert(*v);
  }
  return verdicts;
}

int parseTestNumber(const std::string& text) {
  if (text.size() > 6) throw ParseError("test number too large: " + text);
  return std::stoi(text);
}

void addGroup(Expectations& e, const std::smatch& m) {
  GroupRange g{m[1], parseTestNumber(m[2]), parseTestNumber(m[3])};
  if (g.first > g.last) throw ParseError("group " + g.name + " ends before it begins");
  if (g.first != e.testCount() + 1)
    throw ParseError("group " + g.name + " must begin at test " +
                     std::to_string(e.testCount() + 1) +
                     " (groups follow one another with no gap or overlap)");
  for (const auto& other : e.groups)
    if (other.name == g.name) throw ParseError("group " + g.name + " is declared twice");
  e.groups.push_back(g);
}

SolutionExpectation& solutionNamed(Expectations& e, const std::string& name) {
  for (auto& s : e.solutions)
    if (s.solution == name) return s;
  e.solutions.push_back(SolutionExpectation{name, {}, -1, -1});
  return e.solutions.back();
}

void addGroupExpectation(Expectations& e, const std::smatch& m) {
  const std::string group = m[2];
  if (std::none_of(e.groups.begin(), e.groups.end(),
                   [&](const GroupRange& g) { return g.name == group; }))
    throw ParseError("unknown group " + group + " (declare it with a group line first)");
  GroupExpectation ge{parseVerdicts(m[3]), parseVerdicts(m[5])};
  for (Verdict v : ge.required)
    if (!ge.permitted.count(v))
      throw ParseError(std::string("required verdict ") + verdictName(v) + " is not permitted");
  auto& s = solutionNamed(e, m[1]);
  if (!s.groups.emplace(group, ge).second)
    throw ParseError(s.solution + " states group " + group + " twice");
}

void addScore(Expectations& e, const std::smatch& m) {
  auto& s = solutionNamed(e, m[1]);
  if (s.scoreLow >= 0) throw ParseError(s.solution + " states its score twice");
  s.scoreLow = std::stoi(m[2]);
  s.scoreHigh = m[4].matched ? std::stoi(m[4]) : s.scoreLow;
  if (s.scoreLow > s.scoreHigh) throw ParseError("score range " + std::string(m[0]) + " is empty");
}

void checkComplete(const Expectations& e) {
  if (e.groups.empty()) throw ParseError("no groups declared");
  if (e.solutions.empty()) throw ParseError("no solutions stated");
  for (const auto& s : e.solutions) {
    for (const auto& g : e.groups)
      if (!s.groups.count(g.name)) throw ParseError(s.solution + " does not state group " + g.name);
    if (s.scoreLow < 0) throw ParseError(s.solution + " does not state its score");
  }
}

std::string verdictList(const std::set<Verdict>& verdicts) {
  std::string text;
  for (Verdict v : verdicts) text += (text.empty() ? "" : ",") + std::string(verdictName(v));
  return text;
}

}  // namespace

std::string GroupRange::label() const {
  return name + " (" + std::to_string(first) + (first == last ? "" : "-" + std::to_string(last)) +
         ")";
}

Expectations parseExpectations(std::istream& in, const std::string& fileName) {
  static const std::regex groupLine(R"(group\s+(\S+)\s+(\d+)-(\d+))");
  static const std::regex verdictLine(
      R"((\S+)\s+(\S+)\s+permit\s+([A-Z,]+)(\s+require\s+([A-Z,]+))?)");
  static const std::regex scoreLine(R"((\S+)\s+score\s+(\d{1,6})(-(\d{1,6}))?)");
  Expectations e;
  std::string line;
  int lineNumber = 0;
  try {
    while (std::getline(in, line)) {
      ++lineNumber;
      line = line.substr(0, line.find('#'));
      line.erase(line.find_last_not_of(" \t\r") + 1);
      line.erase(0, line.find_first_not_of(" \t"));
      std::smatch m;
      if (line.empty()) continue;
      if (std::regex_match(line, m, groupLine)) {
        addGroup(e, m);
      } else if (std::regex_match(line, m, scoreLine)) {
        addScore(e, m);
      } else if (std::regex_match(line, m, verdictLine)) {
        addGroupExpectation(e, m);
      } else {
        throw ParseError("cannot read this line: " + line);
      }
    }
    lineNumber = 0;
    checkComplete(e);
  } catch (const ParseError& error) {
    throw std::runtime_error(fileName + (lineNumber ? ":" + std::to_string(lineNumber) : "") +
                             ": " + error.what());
  }
  return e;
}

std::vector<std::string> brokenExpectations(const SolutionExpectation& expected,
                                            const std::vector<GroupRange>& groups,
                                            const std::vector<RunOutcome>& outcomes, int score) {
  std::vector<std::string> broken;
  for (const auto& g : groups) {
    const GroupExpectation& ge = expected.groups.at(g.name);
    std::set<Verdict> seen;
    std::string strays;
    for (int t = g.first; t <= g.last; ++t) {
      const RunOutcome& o = outcomes.at(t - 1);
      seen.insert(o.verdict);
      if (ge.permitted.count(o.verdict)) continue;
      strays += (strays.empty() ? "" : "; ") + std::string("test ") + std::to_string(t) + " " +
                verdictName(o.verdict) + (o.detail.empty() ? "" : " (" + o.detail + ")");
    }
    if (!strays.empty())
      broken.push_back(g.label() + ": " + strays + "; permitted " + verdictList(ge.permitted));
    for (Verdict v : ge.required)
      if (!seen.count(v))
        broken.push_back(g.label() + ": no test got " + verdictName(v) + ", which is required");
  }
  if (score < expected.scoreLow || score > expected.scoreHigh) {
    std::string range = std::to_string(expected.scoreLow);
    if (expected.scoreHigh != expected.scoreLow)
      range += " to " + std::to_string(expected.scoreHigh);
    broken.push_back("score " + std::to_string(score) + ", expected " + range);
  }
  return broken;
}

/*
 * Turns the statements of an expectations file into permitted verdicts and score ranges per
 * solution, and compares a run's outcomes with them. Reading goes line by line through
 * addStatement, which hands each statement to the function for its form; these share one
 * FileReading. An include runs the same reader on the other file, takes over its result and marks
 * what may be restated. The helpers throw ParseError without a position, and readExpectations adds
 * the file and line. Completeness is checked once the last line is read.
 */
#include "expectations.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "number_text.h"
#include "text_words.h"

namespace {

// A mistake in the text, not yet tied to a place. Having its own type lets readExpectations catch
// it and add the position, while the plain runtime_error from an included file, which already
// names its place, passes through the outer file's catch unchanged.
class ParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::set<Verdict> parseVerdicts(const std::string& text) {
  std::set<Verdict> verdicts;
  for (const std::string& name : commaItems(text)) {
    auto v = verdictFromName(name);
    if (!v) throw ParseError("unknown verdict \"" + name + "\" (OK, WA, TL, ML or RE)");
    verdicts.insert(*v);
  }
  return verdicts;
}

int parseNumber(const std::string& text, const char* what) {
  auto value = parseWholeNumber(text, 0, 999999);
  if (!value) throw ParseError(std::string(what) + " is not a number: " + text);
  return static_cast<int>(*value);
}

// "A-B", or "A" alone.
std::pair<int, int> parseRange(const std::string& text, const char* what) {
  // The first dash splits the text: "40-60" gives 40 and 60, and "-5" leaves an empty low part for
  // parseNumber to judge.
  const size_t dash = text.find('-');
  if (dash == std::string::npos) {
    int value = parseNumber(text, what);
    return {value, value};
  }
  return {parseNumber(text.substr(0, dash), what), parseNumber(text.substr(dash + 1), what)};
}

// What one file has stated so far. The statements of an included file may
// each be stated once more, which replaces them.
struct FileReading {
  Expectations e;
  std::set<std::pair<std::string, std::string>> inherited;  // (solution, group); "" for its score
  bool nested = false;                                      // this file is itself included
  bool anyStatement = false;                                // an include must come before them
  std::filesystem::path folder;                             // where included files are looked for

  // Whether (solution, part) may be stated now; true once only for inherited ones.
  bool mayRestate(const std::string& solution, const std::string& part) {
    // The erase both answers and uses up the permission: a first restatement finds the pair and
    // removes it, a second finds nothing and is refused.
    return inherited.erase({solution, part}) > 0;
  }
};

// Declared ahead because the reader and addInclude call each other, by way of addStatement.
Expectations readExpectations(std::istream& in, const std::string& fileName, bool nested,
                              const std::vector<PlanGroup>& groups);

// include FILE: everything FILE states, which the lines after may restate.
void addInclude(FileReading& r, const std::vector<std::string>& words) {
  // This also bounds the recursion: a file that includes itself fails at the second level instead
  // of being read without end.
  if (r.nested) throw ParseError("an included file cannot include another");
  if (r.anyStatement) throw ParseError("include must come before every other statement");
  const std::filesystem::path file = r.folder / words[1];
  std::ifstream in(file);
  if (!in) throw ParseError("cannot read the included file " + file.string());
  // Replacing the whole of r.e loses nothing, since no statement has come before; the groups are
  // handed down and come back with the result.
  r.e = readExpectations(in, file.string(), true, r.e.groups);
  // Each group and the score are entered separately, so restating one of them leaves the
  // solution's other inherited statements in force.
  for (const auto& s : r.e.solutions) {
    for (const auto& g : s.groups) r.inherited.insert({s.solution, g.first});
    r.inherited.insert({s.solution, ""});
  }
}

// Finds the solution or appends it, which keeps file order. The reference points into e.solutions,
// so it holds only until another solution is appended.
SolutionExpectation& solutionNamed(Expectations& e, const std::string& name) {
  for (auto& s : e.solutions)
    if (s.solution == name) return s;
  // A score of -1 means not stated yet; addScore and checkComplete both test for a negative low
  // bound.
  e.solutions.push_back(SolutionExpectation{name, {}, -1, -1});
  return e.solutions.back();
}

// SOLUTION GROUP permit V,V... [require V,V...]
void addGroupExpectation(FileReading& r, const std::vector<std::string>& words) {
  Expectations& e = r.e;
  const std::string& group = words[1];
  if (std::none_of(e.groups.begin(), e.groups.end(),
                   [&](const PlanGroup& g) { return g.name == group; })) {
    std::string known;
    for (const PlanGroup& g : e.groups) known += (known.empty() ? "" : ", ") + g.name;
    throw ParseError("unknown group " + group + " (the test plan's groups are " + known + ")");
  }
  // addStatement lets only 4 or 6 words through to here, so more than four means that words[5]
  // exists.
  GroupExpectation ge{parseVerdicts(words[3]),
                      words.size() > 4 ? parseVerdicts(words[5]) : std::set<Verdict>{}};
  // A required verdict outside the permitted set could not be met without breaking the
  // expectation, because the test that got it would be a stray.
  for (Verdict v : ge.required)
    if (!ge.permitted.count(v))
      throw ParseError(std::string("required verdict ") + verdictName(v) + " is not permitted");
  auto& s = solutionNamed(e, words[0]);
  // A group already present is either inherited, and may be replaced once, or a repetition within
  // this file.
  if (s.groups.count(group) && !r.mayRestate(s.solution, group))
    throw ParseError(s.solution + " states group " + group + " twice");
  s.groups[group] = ge;
}

// SOLUTION score LOW[-HIGH]
void addScore(FileReading& r, const std::vector<std::string>& words) {
  auto& s = solutionNamed(r.e, words[0]);
  if (s.scoreLow >= 0 && !r.mayRestate(s.solution, ""))
    throw ParseError(s.solution + " states its score twice");
  std::tie(s.scoreLow, s.scoreHigh) = parseRange(words[2], "the score");
  if (s.scoreLow > s.scoreHigh) throw ParseError("score range " + words[2] + " is empty");
}

// Forms are told apart by word count and keyword. A line starting with "group" is refused before
// the solution forms are tried, so no solution can have that name.
void addStatement(FileReading& r, const std::vector<std::string>& words) {
  const size_t n = words.size();
  if (n == 2 && words[0] == "include") {
    addInclude(r, words);
  } else if (words[0] == "group") {
    throw ParseError("groups are stated in the test plan, not here");
  } else if (n == 3 && words[1] == "score") {
    addScore(r, words);
  } else if ((n == 4 || (n == 6 && words[4] == "require")) && words[2] == "permit") {
    addGroupExpectation(r, words);
  } else {
    std::string line;
    for (const auto& w : words) line += (line.empty() ? "" : " ") + w;
    throw ParseError("cannot read this line: " + line);
  }
}

// Runs for an included file as well, which is why that file must be complete on its own.
// brokenExpectations relies on the result, as it looks up every group with at().
void checkComplete(const Expectations& e) {
  if (e.groups.empty()) throw ParseError("no groups to judge by: the test plan states none");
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

Expectations readExpectations(std::istream& in, const std::string& fileName, bool nested,
                              const std::vector<PlanGroup>& groups) {
  FileReading r;
  r.nested = nested;
  r.e.groups = groups;
  r.folder = std::filesystem::path(fileName).parent_path();
  std::string line;
  int lineNumber = 0;
  try {
    while (std::getline(in, line)) {
      ++lineNumber;
      // Without a '#', find gives npos and substr keeps the whole line; a line holding only a
      // comment yields no words and is skipped.
      const auto words = wordsOf(line.substr(0, line.find('#')));
      if (words.empty()) continue;
      addStatement(r, words);
      // Set after the statement is handled, so that a leading include passes its own check and a
      // second one is refused.
      r.anyStatement = true;
    }
    // Completeness concerns the file as a whole, and a line number of 0 leaves the ":line" part
    // out of the message.
    lineNumber = 0;
    checkComplete(r.e);
  } catch (const ParseError& error) {
    throw std::runtime_error(fileName + (lineNumber ? ":" + std::to_string(lineNumber) : "") +
                             ": " + error.what());
  }
  return r.e;
}

}  // namespace

Expectations parseExpectations(std::istream& in, const std::string& fileName,
                               const std::vector<PlanGroup>& groups) {
  return readExpectations(in, fileName, false, groups);
}

Expectations loadExpectations(const std::filesystem::path& file,
                              const std::vector<PlanGroup>& groups) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read the expectations file " + file.string());
  return parseExpectations(in, file.string(), groups);
}

// Strays of a group share one message, each missing required verdict gets its own, and the score
// comes last. For a group of tests 3 to 5 that permits OK, a TL on test 4 is read from index 3 and
// gives one message naming test 4.
std::vector<std::string> brokenExpectations(const SolutionExpectation& expected,
                                            const std::vector<PlanGroup>& groups,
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

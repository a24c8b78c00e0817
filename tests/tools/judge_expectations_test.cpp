// Reading the expectations file and checking a run against it.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "expectations.h"
#include "run_program.h"

namespace {

// Checks how expectations are read from text and files, and how a finished run is held against
// them. parse feeds a string to parseExpectations, while the include tests write real files to a
// temporary folder for loadExpectations. kTwoGroups is shared: it is parsed directly, included as
// base.txt and used as the rules for hand-made runs, so a change to it reaches most of the tests
// here. One test reads the package's own expectations and plans instead, and ties their contents
// to fixed values.
PlanGroup group(const std::string& name, int first, int last) {
  PlanGroup g;
  g.name = name;
  g.first = first;
  g.last = last;
  return g;
}

// The groups of a plan, as judge_solutions reads them from it.
const std::vector<PlanGroup> kPlanGroups = {group("first", 1, 1), group("rest", 2, 4)};

// The name "expect.txt" is only a label that error messages begin with; the text comes from the
// string stream and no such file is opened.
Expectations parse(const std::string& text, const std::vector<PlanGroup>& groups = kPlanGroups) {
  std::istringstream in(text);
  return parseExpectations(in, "expect.txt", groups);
}

// Tests rely on the order and numbers here: fast is solutions[0] and slow is solutions[1], fast
// states a single score and slow a range, and only slow's rest group has a required verdict.
const char kTwoGroups[] =
    "# a comment line\n"
    "\n"
    "fast first permit OK\n"
    "fast rest permit OK\n"
    "fast score 100\n"
    "slow first permit OK\n"
    "slow rest permit OK,TL require TL\n"
    "slow score 60-95\n";

TEST(JudgeExpectationsFile, ReadsVerdictsAndScoresForThePlansGroups) {
  const Expectations e = parse(kTwoGroups);
  ASSERT_EQ(e.groups.size(), 2u);
  EXPECT_EQ(e.groups[1].label(), "rest (2-4)");
  EXPECT_EQ(e.groups[0].label(), "first (1)");
  // Group first covers test 1 and group rest tests 2 to 4, so 1 + 3 = 4.
  EXPECT_EQ(e.testCount(), 4);
  ASSERT_EQ(e.solutions.size(), 2u);
  EXPECT_EQ(e.solutions[0].solution, "fast");
  const SolutionExpectation& slow = e.solutions[1];
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments; a
  // set of one verdict does not need them.
  EXPECT_EQ(slow.groups.at("rest").permitted, (std::set<Verdict>{Verdict::Ok, Verdict::TimeLimit}));
  EXPECT_EQ(slow.groups.at("rest").required, std::set<Verdict>{Verdict::TimeLimit});
  EXPECT_TRUE(slow.groups.at("first").required.empty());
  EXPECT_EQ(slow.scoreLow, 60);
  EXPECT_EQ(slow.scoreHigh, 95);
  // A score stated as one number becomes a range with equal ends, 100 to 100.
  EXPECT_EQ(e.solutions[0].scoreLow, 100);
  EXPECT_EQ(e.solutions[0].scoreHigh, 100);
}

// Mistakes within a statement are reported with its line number. Something left out, such as a
// score or a group, belongs to no line, so those messages carry the file name alone.
TEST(JudgeExpectationsFile, RejectsMistakesNamingTheLine) {
  const std::vector<PlanGroup> ab = {group("a", 1, 1), group("b", 2, 2)};
  const struct {
    std::string text, message;
  } cases[] = {
      {"s a permit OK,XX\n", "expect.txt:1: unknown verdict \"XX\""},
      {"s other permit OK\n",
       "expect.txt:1: unknown group other (the test plan's groups are a, b)"},
      {"s a permit OK require TL\n", "expect.txt:1: required verdict TL is not permitted"},
      {"s a permit OK\ns a permit WA\n", "expect.txt:2: s states group a twice"},
      {"s score 90-80\n", "expect.txt:1: score range"},
      {"s a allow OK\n", "expect.txt:1: cannot read this line"},
      {"s a permit OK\ns b permit OK\n", "expect.txt: s does not state its score"},
      {"s a permit OK\ns score 1\n", "expect.txt: s does not state group b"},
      {"# nothing\n", "expect.txt: no solutions stated"},
      {"group a 1-1\n", "expect.txt:1: groups are stated in the test plan, not here"},
  };
  for (const auto& c : cases) {
    try {
      parse(c.text, ab);
      ADD_FAILURE() << "accepted:\n" << c.text;
    } catch (const std::runtime_error& error) {
      // rfind with position 0 matches only at the start, so this is a prefix test: the table may
      // give just the opening of a message, as with "score range".
      EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u)
          << "got: " << error.what() << "\nwanted a message starting: " << c.message;
    }
  }
  // The explicit empty list replaces the default kPlanGroups.
  EXPECT_THROW(parse("s score 1\n", {}), std::runtime_error);  // a plan without groups
}

// The including file's lines restate some of what the included one states.
TEST(JudgeExpectationsFile, IncludesAFileAndReplacesWhatIsStatedAgain) {
  testing_support::TempDir dir;
  testing_support::writeFile(dir / "base.txt", kTwoGroups);
  testing_support::writeFile(dir / "other.txt",
                             "include base.txt  # the same, but\n"
                             "slow rest permit OK,TL\n"
                             "slow score 50-100\n");
  const Expectations base = loadExpectations(dir / "base.txt", kPlanGroups);
  const Expectations other = loadExpectations(dir / "other.txt", kPlanGroups);
  ASSERT_EQ(other.groups.size(), 2u);
  EXPECT_EQ(other.groups[1].label(), "rest (2-4)");
  // Restating slow changes the included entry in place; it neither adds a third solution nor
  // alters the order.
  ASSERT_EQ(other.solutions.size(), 2u);
  EXPECT_EQ(other.solutions[0].solution, "fast");
  EXPECT_EQ(other.solutions[0].groups.at("rest").permitted,
            base.solutions[0].groups.at("rest").permitted);
  EXPECT_EQ(other.solutions[0].scoreLow, 100);
  const SolutionExpectation& slow = other.solutions[1];
  EXPECT_EQ(slow.solution, "slow");
  EXPECT_EQ(slow.groups.at("rest").permitted, (std::set<Verdict>{Verdict::Ok, Verdict::TimeLimit}));
  // A restated line replaces the group's whole entry. The new line has no require part, so the TL
  // required in base.txt is gone, while the group first, not restated, keeps its included value.
  EXPECT_TRUE(slow.groups.at("rest").required.empty());
  EXPECT_EQ(slow.groups.at("first").permitted, std::set<Verdict>{Verdict::Ok});
  EXPECT_EQ(slow.scoreLow, 50);
  EXPECT_EQ(slow.scoreHigh, 100);
}

TEST(JudgeExpectationsFile, RejectsIncludeMistakesNamingTheLine) {
  testing_support::TempDir dir;
  testing_support::writeFile(dir / "base.txt", kTwoGroups);
  testing_support::writeFile(dir / "inner.txt", "include base.txt\n");
  testing_support::writeFile(dir / "broken.txt", "\ns first permit OK,XX\n");
  const std::string base = (dir / "base.txt").string();
  const struct {
    std::string text, message;
  } cases[] = {
      {"include base.txt\nslow score 70\nslow score 80\n",
       "outer.txt:3: slow states its score twice"},
      {"include base.txt\nfast rest permit OK\nfast rest permit WA\n",
       "outer.txt:3: fast states group rest twice"},
      {"# first\nfast first permit OK\ninclude base.txt\n",
       "outer.txt:3: include must come before every other statement"},
      {"include base.txt\ninclude base.txt\n",
       "outer.txt:2: include must come before every other statement"},
      {"include inner.txt\n",
       (dir / "inner.txt").string() + ":1: an included file cannot include another"},
      {"include none.txt\n",
       "outer.txt:1: cannot read the included file " + (dir / "none.txt").string()},
      {"include broken.txt\n", (dir / "broken.txt").string() + ":2: unknown verdict \"XX\""},
      {"include base.txt\nnew first permit OK\nnew score 1\n",
       "outer.txt: new does not state group rest"},
  };
  for (const auto& c : cases) {
    testing_support::writeFile(dir / "outer.txt", c.text);
    try {
      loadExpectations(dir / "outer.txt", kPlanGroups);
      ADD_FAILURE() << "accepted:\n" << c.text;
    } catch (const std::runtime_error& error) {
      // The including file is named by its full path; the table by its name.
      std::string message = error.what();
      const std::string outer = (dir / "outer.txt").string();
      // Only a leading path is shortened. Messages about inner.txt or broken.txt keep their full
      // path, and the table spells it out for them.
      if (message.rfind(outer, 0) == 0) message.replace(0, outer.size(), "outer.txt");
      EXPECT_EQ(message.rfind(c.message, 0), 0u)
          << "got: " << error.what() << "\nwanted a message starting: " << c.message;
    }
  }
}

// The older set's file states the main file's expectations with sol_brute's
// large group and score replaced.
TEST(JudgeExpectationsFile, OlderSetDiffersFromTheMainSetInSolBruteAlone) {
  const std::string package = std::string(QUELMAR_SOURCE_DIR) + "/package/";
  const Expectations main =
      loadExpectations(package + "expectations.txt", readTestPlan(package + "tests.plan").groups);
  const Expectations old = loadExpectations(package + "expectations-old.txt",
                                            readTestPlan(package + "tests-old.plan").groups);
  // Must stop the test on failure, since the loop uses one index for both lists.
  ASSERT_EQ(old.solutions.size(), main.solutions.size());
  for (size_t s = 0; s < main.solutions.size(); ++s) {
    const SolutionExpectation &m = main.solutions[s], &o = old.solutions[s];
    ASSERT_EQ(o.solution, m.solution);
    for (const auto& [group, expected] : m.groups) {
      // Only this group is passed over; sol_brute's other groups are still compared, and its score
      // is skipped further down.
      if (m.solution == "sol_brute" && group == "large") continue;
      EXPECT_EQ(o.groups.at(group).permitted, expected.permitted) << m.solution << " " << group;
      EXPECT_EQ(o.groups.at(group).required, expected.required) << m.solution << " " << group;
    }
    if (m.solution == "sol_brute") continue;
    EXPECT_EQ(o.scoreLow, m.scoreLow) << m.solution;
    EXPECT_EQ(o.scoreHigh, m.scoreHigh) << m.solution;
  }
  // Taken by position, so the name is asserted next, before its values are checked.
  const SolutionExpectation& brute = old.solutions.at(1);
  ASSERT_EQ(brute.solution, "sol_brute");
  EXPECT_EQ(brute.groups.at("large").permitted,
            (std::set<Verdict>{Verdict::Ok, Verdict::TimeLimit}));
  EXPECT_TRUE(brute.groups.at("large").required.empty());
  EXPECT_EQ(brute.scoreLow, 60);
  EXPECT_EQ(brute.scoreHigh, 100);
}

// The two numbers are the same in every outcome, so the runs built here differ only in verdict and
// detail.
RunOutcome outcome(Verdict v, std::string detail = "") {
  return RunOutcome{v, 10, 100, detail};
}

TEST(JudgeExpectationsCheck, HoldsWhenEveryVerdictIsPermittedAndEveryRequiredOneOccurs) {
  const Expectations e = parse(kTwoGroups);
  // Entry 0 is test 1, so the TL at index 2 is test 3, inside rest (2-4). One such test satisfies
  // the requirement, and the other two may be OK.
  const std::vector<RunOutcome> run = {outcome(Verdict::Ok), outcome(Verdict::Ok),
                                       outcome(Verdict::TimeLimit), outcome(Verdict::Ok)};
  // 60 and 95 are the ends of slow's range, and both count as inside it.
  EXPECT_TRUE(brokenExpectations(e.solutions[1], e.groups, run, 60).empty());
  EXPECT_TRUE(brokenExpectations(e.solutions[1], e.groups, run, 95).empty());
}

TEST(JudgeExpectationsCheck, NamesEveryExpectationThatDidNotHold) {
  const Expectations e = parse(kTwoGroups);
  const SolutionExpectation& fast = e.solutions[0];
  const SolutionExpectation& slow = e.solutions[1];
  const std::vector<RunOutcome> allOk(4, outcome(Verdict::Ok));
  const std::vector<RunOutcome> strays = {outcome(Verdict::Ok),
                                          outcome(Verdict::WrongAnswer, "line 3 differs"),
                                          outcome(Verdict::Ok), outcome(Verdict::RuntimeError)};

  // A score of 75 lies within 60 to 95, so the missing TL is the only complaint.
  EXPECT_EQ(brokenExpectations(slow, e.groups, allOk, 75),
            std::vector<std::string>{"rest (2-4): no test got TL, which is required"});
  EXPECT_EQ(brokenExpectations(fast, e.groups, allOk, 30),
            std::vector<std::string>{"score 30, expected 100"});
  // One broken expectation does not hide another: the group's message comes first, then the
  // score's.
  EXPECT_EQ(brokenExpectations(slow, e.groups, allOk, 100),
            (std::vector<std::string>{"rest (2-4): no test got TL, which is required",
                                      "score 100, expected 60 to 95"}));
  // Stray verdicts of one group share a single message. Indexes 1 and 3 are reported as tests 2
  // and 4, and the detail appears in parentheses only where there is one.
  EXPECT_EQ(
      brokenExpectations(fast, e.groups, strays, 100),
      std::vector<std::string>{"rest (2-4): test 2 WA (line 3 differs); test 4 RE; permitted OK"});
}

}  // namespace

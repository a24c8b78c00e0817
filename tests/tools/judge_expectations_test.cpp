// Reading the expectations file and checking a run against it.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "expectations.h"

namespace {

Expectations parse(const std::string& text) {
  std::istringstream in(text);
  return parseExpectations(in, "expect.txt");
}

const char kTwoGroups[] =
    "# a comment line\n"
    "group first 1-1\n"
    "group rest 2-4   # tests 2 to 4\n"
    "\n"
    "fast first permit OK\n"
    "fast rest permit OK\n"
    "fast score 100\n"
    "slow first permit OK\n"
    "slow rest permit OK,TL require TL\n"
    "slow score 60-95\n";

TEST(JudgeExpectationsFile, ReadsGroupsVerdictsAndScores) {
  const Expectations e = parse(kTwoGroups);
  ASSERT_EQ(e.groups.size(), 2u);
  EXPECT_EQ(e.groups[1].label(), "rest (2-4)");
  EXPECT_EQ(e.groups[0].label(), "first (1)");
  EXPECT_EQ(e.testCount(), 4);
  ASSERT_EQ(e.solutions.size(), 2u);
  EXPECT_EQ(e.solutions[0].solution, "fast");
  const SolutionExpectation& slow = e.solutions[1];
  EXPECT_EQ(slow.groups.at("rest").permitted, (std::set<Verdict>{Verdict::Ok, Verdict::TimeLimit}));
  EXPECT_EQ(slow.groups.at("rest").required, std::set<Verdict>{Verdict::TimeLimit});
  EXPECT_TRUE(slow.groups.at("first").required.empty());
  EXPECT_EQ(slow.scoreLow, 60);
  EXPECT_EQ(slow.scoreHigh, 95);
  EXPECT_EQ(e.solutions[0].scoreLow, 100);
  EXPECT_EQ(e.solutions[0].scoreHigh, 100);
}

TEST(JudgeExpectationsFile, RejectsMistakesNamingTheLine) {
  const std::string oneGroup = "group all 1-2\n";
  const struct {
    std::string text, message;
  } cases[] = {
      {"group a 1-2\ngroup b 4-5\n", "expect.txt:2: group b must begin at test 3"},
      {"group a 1-2\ngroup b 2-5\n", "expect.txt:2: group b must begin at test 3"},
      {"group a 2-3\n", "expect.txt:1: group a must begin at test 1"},
      {"group a 3-1\n", "expect.txt:1: group a ends before it begins"},
      {oneGroup + "s all permit OK,XX\n", "expect.txt:2: unknown verdict \"XX\""},
      {oneGroup + "s other permit OK\n", "expect.txt:2: unknown group other"},
      {oneGroup + "s all permit OK require TL\n",
       "expect.txt:2: required verdict TL is not permitted"},
      {oneGroup + "s all permit OK\ns all permit WA\n", "expect.txt:3: s states group all twice"},
      {oneGroup + "s score 90-80\n", "expect.txt:2: score range"},
      {oneGroup + "s all allow OK\n", "expect.txt:2: cannot read this line"},
      {oneGroup + "s all permit OK\n", "expect.txt: s does not state its score"},
      {"group a 1-1\ngroup b 2-2\ns a permit OK\ns score 1\n",
       "expect.txt: s does not state group b"},
      {oneGroup, "expect.txt: no solutions stated"},
  };
  for (const auto& c : cases) {
    try {
      parse(c.text);
      ADD_FAILURE() << "accepted:\n" << c.text;
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u)
          << "got: " << error.what() << "\nwanted a message starting: " << c.message;
    }
  }
}

RunOutcome outcome(Verdict v, std::string detail = "") {
  return RunOutcome{v, 10, 100, detail};
}

TEST(JudgeExpectationsCheck, HoldsWhenEveryVerdictIsPermittedAndEveryRequiredOneOccurs) {
  const Expectations e = parse(kTwoGroups);
  const std::vector<RunOutcome> run = {outcome(Verdict::Ok), outcome(Verdict::Ok),
                                       outcome(Verdict::TimeLimit), outcome(Verdict::Ok)};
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

  EXPECT_EQ(brokenExpectations(slow, e.groups, allOk, 75),
            std::vector<std::string>{"rest (2-4): no test got TL, which is required"});
  EXPECT_EQ(brokenExpectations(fast, e.groups, allOk, 30),
            std::vector<std::string>{"score 30, expected 100"});
  EXPECT_EQ(brokenExpectations(slow, e.groups, allOk, 100),
            (std::vector<std::string>{"rest (2-4): no test got TL, which is required",
                                      "score 100, expected 60 to 95"}));
  EXPECT_EQ(
      brokenExpectations(fast, e.groups, strays, 100),
      std::vector<std::string>{"rest (2-4): test 2 WA (line 3 differs); test 4 RE; permitted OK"});
}

}  // namespace

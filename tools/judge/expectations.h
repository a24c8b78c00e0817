// What each solution is designed to do, read from the expectations file, and
// the check of a run against it.
//
// The file, one statement a line ('#' starts a comment):
//   include FILE                                  everything FILE (beside this file)
//                                                 states; the lines after may state
//                                                 a solution's group or score once
//                                                 more, which replaces FILE's
//   SOLUTION NAME permit V,V... [require V,V...]  every test of the group gets one of
//                                                 the permitted verdicts, and each
//                                                 required verdict occurs in it
//   SOLUTION score LOW[-HIGH]                     the valuer's score lies in LOW..HIGH
// Verdicts are OK, WA, TL, ML and RE. The groups are the test plan's, named
// here and defined there; every solution states every group and its score.
// An include comes before every other statement, and the included file is
// complete on its own and includes no other.
#pragma once

#include <filesystem>
#include <istream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "test_plan.h"
#include "verdict.h"

struct GroupExpectation {
  std::set<Verdict> permitted, required;
};

struct SolutionExpectation {
  std::string solution;
  std::map<std::string, GroupExpectation> groups;  // by group name
  int scoreLow = 0, scoreHigh = 0;
};

struct Expectations {
  std::vector<PlanGroup> groups;               // the plan's, in test order
  std::vector<SolutionExpectation> solutions;  // in file order
  int testCount() const { return groups.empty() ? 0 : groups.back().last; }
};

// What is expected in the groups `groups` (the plan's). Throws
// std::runtime_error naming the file and line of the first mistake. Included
// files are looked for in the folder of `fileName`.
Expectations parseExpectations(std::istream& in, const std::string& fileName,
                               const std::vector<PlanGroup>& groups);
Expectations loadExpectations(const std::filesystem::path& file,
                              const std::vector<PlanGroup>& groups);

// What went against the expectations, one message each; empty when they held.
// `outcomes` holds the run of test k at index k - 1.
std::vector<std::string> brokenExpectations(const SolutionExpectation& expected,
                                            const std::vector<PlanGroup>& groups,
                                            const std::vector<RunOutcome>& outcomes, int score);

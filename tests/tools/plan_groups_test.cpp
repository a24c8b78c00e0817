// The scoring groups are written twice: in the test plan, which the tools
// read, and in the valuer's compiled table, which ejudge runs. Each group of
// the one must be the same group of the other, or the package's tests fail
// with a message that names both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.h"
#include "test_plan.h"
#include "valuer_flow.h"

namespace {

namespace fs = std::filesystem;

// This text goes into every difference message, and the cases below spell it out literally, so a
// change of wording must be made in both places.
const char kTable[] = "the valuer's table (valuer/valuer_flow.h, buildProblemTable)";

// Both sides are put into words here, so equal strings mean equal range, kind, score and
// condition. Tests 28 to 35 give "tests 28-35, per-test, 40 points, conditional". A field left out
// here would no longer be compared.
std::string description(std::uint64_t first, std::uint64_t last, const std::string& kind,
                        long score, bool conditional) {
  return "tests " + std::to_string(first) + "-" + std::to_string(last) + ", " + kind + ", " +
         std::to_string(score) + " points" + (conditional ? ", conditional" : "");
}

std::string describePlanGroup(const PlanGroup& g) {
  return description(g.first, g.last, g.kindName(), g.score, g.conditional);
}

// The condition is kept apart from the group, in a list with the same index, so i must be within
// both lists.
std::string describeTableGroup(const GroupTable& table, size_t i) {
  const TestGroup& g = table.groups[i];
  // These words must match those of PlanGroup::kindName, because the sides are compared as text.
  // An unknown kind is shown by its number.
  const std::string kind = g.kind == AllOrNothing  ? "all-or-nothing"
                           : g.kind == PerTest     ? "per-test"
                           : g.kind == PerTestList ? "per-test-list"
                                                   : "of kind " + std::to_string(g.kind);
  return description(g.first, g.last, kind, g.score, table.conditional[i] != 0);
}

// Where the plan `planName` (read from `planFile`) and the table differ, group by group.
std::vector<std::string> differences(const fs::path& planFile, const std::string& planName) {
  const TestPlan plan = readTestPlan(planFile);
  const GroupTable table = buildProblemTable();
  std::vector<std::string> found;
  // Going to the end of the longer list reports a group that only one side has, as "no such group"
  // on the other.
  const size_t groups = std::max(plan.groups.size(), table.groups.size());
  for (size_t i = 0; i < groups; ++i) {
    const std::string planSide =
        i < plan.groups.size() ? describePlanGroup(plan.groups[i]) : "no such group";
    const std::string tableSide =
        i < table.groups.size() ? describeTableGroup(table, i) : "no such group";
    // The group's name is not part of the description, so renaming a group in the plan alone is no
    // difference.
    if (planSide == tableSide) continue;
    // Only a group that the plan holds has a line and a name to point to; otherwise the plan's
    // name stands alone.
    const std::string where = i < plan.groups.size()
                                  ? planName + ":" + std::to_string(plan.groups[i].line) + " (" +
                                        plan.groups[i].name + ")"
                                  : planName;
    found.push_back("group " + std::to_string(i + 1) + ": " + where + " states " + planSide +
                    ", but " + kTable + " states " + tableSide);
  }
  return found;
}

std::string packageFile(const std::string& name) {
  return std::string(QUELMAR_SOURCE_DIR) + "/package/" + name;
}

TEST(PlanGroups, AreTheValuersTableGroupByGroup) {
  for (const char* plan : {"tests.plan", "tests-old.plan"}) {
    const auto found = differences(packageFile(plan), std::string("package/") + plan);
    // ADD_FAILURE does not end the test, so one run lists every difference of both plans.
    for (const std::string& difference : found) ADD_FAILURE() << difference;
  }
}

// A change made to the plan alone is caught and named.
TEST(PlanGroups, AChangeInThePlanAloneIsNamedWithBothSides) {
  const std::string plan = testing_support::readFile(packageFile("tests.plan"));
  const struct {
    // The messages start after the plan's line number, so lines added above a group in the plan do
    // not break them.
    std::string from, to, message;
  } cases[] = {
      {"large  28-35  per-test       40  conditional", "large  28-35  per-test  40",
       " (large) states tests 28-35, per-test, 40 points, but the valuer's table "
       "(valuer/valuer_flow.h, buildProblemTable) states tests 28-35, per-test, 40 points, "
       "conditional"},
      {"small  2-11   all-or-nothing 30", "small  2-11   per-test 30",
       " (small) states tests 2-11, per-test, 30 points, but the valuer's table "
       "(valuer/valuer_flow.h, buildProblemTable) states tests 2-11, all-or-nothing, 30 points"},
      {"medium 12-27  all-or-nothing 30", "medium 12-27  all-or-nothing 25",
       " (medium) states tests 12-27, all-or-nothing, 25 points, but"},
      {"medium 12-27", "medium 12-26",
       " (medium) states tests 12-26, all-or-nothing, 30 points, but"},
      {"group large  28-35  per-test       40  conditional\n", "",
       "group 4: changed.plan states no such group, but the valuer's table "
       "(valuer/valuer_flow.h, buildProblemTable) states tests 28-35"},
  };
  for (const auto& c : cases) {
    std::string changed = plan;
    const size_t at = changed.find(c.from);
    // The search is for exact text, spacing included, so realigning the plan's columns stops the
    // test here instead of leaving a case that changes nothing.
    ASSERT_NE(at, std::string::npos) << c.from;
    changed.replace(at, c.from.size(), c.to);
    // A plan of fewer tests, so that its own checks still pass.
    if (c.to.empty()) changed.replace(changed.find("tests 35"), 8, "tests 27");
    // With medium ending at 26, test 27 would belong to no group, so large is made to start there.
    // Two groups then differ from the table, and medium comes first.
    if (c.to == "medium 12-26") changed.replace(changed.find("large  28-35"), 12, "large  27-35");
    testing_support::TempDir dir;
    testing_support::writeFile(dir / "changed.plan", changed);
    const auto found = differences(dir / "changed.plan", "changed.plan");
    // This must be an ASSERT, since the lines below read found[0]. It allows more than one
    // difference because the medium 12-26 case yields two.
    ASSERT_GE(found.size(), 1u) << c.to;
    EXPECT_NE(found[0].find(c.message), std::string::npos) << found[0];
    // With position 0, rfind can match only at the start, so this checks the prefix.
    EXPECT_EQ(found[0].rfind("group ", 0), 0u) << found[0];
    EXPECT_NE(found[0].find("changed.plan"), std::string::npos) << found[0];
  }
}

}  // namespace

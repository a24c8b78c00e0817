// The test plan: a plain text file that says how many tests the problem has,
// how the valuer groups and scores them, and where each test comes from.
// prepare_package makes the tests from it; judge_solutions reads its groups.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// The most tests a plan may declare: far more than any problem needs, and few
// enough that nothing sized by the count can exhaust the machine.
constexpr int kMostTests = 9999;

// A scoring group of the valuer, as the plan states it.
struct PlanGroup {
  // How the group's passed tests turn into points: its whole score when
  // every test passed, an equal share per passed test, or a listed score
  // per test (the list itself is the valuer's).
  enum class Kind { AllOrNothing, PerTest, PerTestList };

  std::string name;
  int first = 0, last = 0;  // its tests
  Kind kind = Kind::AllOrNothing;
  int score = 0;
  bool conditional = false;  // counts only once the others reach the valuer's threshold
  int line = 0;              // where the plan states it

  const char* kindName() const;   // as the plan writes it: "per-test"
  std::string rangeText() const;  // "12-27", or "1" for one test
  std::string label() const;      // "medium (12-27)"
};

// One line of the plan that yields tests.
struct PlanSource {
  int line = 0;                      // line number in the plan file
  std::string text;                  // the line as the setter wrote it
  bool isFile = false;               // a hand-written test, or a generator run
  int testNumber = 0;                // hand-written: the number it takes
  std::filesystem::path file;        // hand-written: where it is
  std::vector<std::string> command;  // generator: program name, then arguments

  // "line 9 (gen 12 0 1 0)", to name the source in messages.
  std::string where() const;
};

struct TestPlan {
  std::filesystem::path path;
  int total = 0;
  std::vector<PlanGroup> groups;  // in test order, covering 1..total
  std::vector<PlanSource> sources;
  // Extra tests beside the scored set: no valuer table scores them and no
  // expectations judge the solutions on them.
  bool unscored = false;
};

// Reads and checks the plan's own consistency; throws std::runtime_error
// naming the line at fault.
TestPlan readTestPlan(const std::filesystem::path& path);

// The test number a generator's output file stands for ("12" or "12.old"),
// or 0 when the name is not one of those.
int testNumberOfFileName(const std::string& name);

// Checks that the tests the sources yielded are numbered 1..total with no gap
// and no overlap. `yielded[s]` lists the numbers source s produced.
void checkNumbering(const TestPlan& plan, const std::vector<std::vector<int>>& yielded);

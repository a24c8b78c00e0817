// judge: one program (a C++ source or an executable) judged on the tests of
// the prepared problem directory as ejudge would judge it, with the
// invoker and the valuer of judge_solutions.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "expectations.h"
#include "failure_details.h"
#include "invoker.h"
#include "judge_report.h"
#include "number_text.h"
#include "option_table.h"
#include "own_folder.h"
#include "parallel.h"
#include "problem_contract.h"
#include "problem_directory.h"
#include "run_progress.h"
#include "scratch_dir.h"
#include "shown_path.h"
#include "submission.h"
#include "test_files.h"
#include "test_plan.h"
#include "text_columns.h"
#include "time_margins.h"
#include "tool_main.h"
#include "valuer_feed.h"

namespace fs = std::filesystem;

namespace {

const char kIntro[] =
    "Usage: judge FILE [OPTION]...\n"
    "Judges one program on the prepared tests as ejudge would. FILE is a C++\n"
    "source, compiled the way the problem directory's Makefile compiles the\n"
    "solution, or an executable. Prints each group's verdicts, slowest CPU time\n"
    "and peak memory, the valuer's score, and what went wrong on the first\n"
    "failing test of each group.\n"
    "\n";
const char kOutro[] =
    "\n"
    "Exit status: 0 when every test passed, 1 when some test failed or FILE does\n"
    "not compile, 2 on an error of the tool.\n";

// The most a time limit of the command line may be.
constexpr long kLargestTimeLimit = 1000000;
constexpr unsigned kMostJobs = 1024;

// Empty paths and a time limit of 0 mean "not given": parseOptions fills the paths in after
// reading the command line, and judge leaves the problem's own limit in place.
// hardware_concurrency may return 0 when the count is unknown, hence the floor of one job.
struct Options {
  fs::path file;
  fs::path problem;
  fs::path bin;
  fs::path plan;      // where the groups come from
  std::string tests;  // empty: all
  long timeLimitMillis = 0;
  bool keep = false;
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
};

// Reads the command line first and sets the defaults that depend on the tool's own folder or the
// source tree afterwards, so that an option given by the user is not overwritten.
Options parseOptions(int argc, char** argv) {
  Options o;
  OptionTable table("judge", kIntro, kOutro, kWorkbenchError);
  table.operand("no FILE to judge", storeInto(o.file));
  table.value("--tests", "A-B|N|GROUP", "only these tests: a range, one test, or a group",
              storeInto(o.tests));
  table.number("--time-limit", "MS", "CPU time limit per test (default: problem.cfg's)",
               o.timeLimitMillis, kLargestTimeLimit);
  table.value("--problem", "DIR", "the problem directory (default build/package/quelmar)",
              storeInto(o.problem));
  table.value("--plan", "FILE",
              "the test plan whose groups are shown and can be chosen\n"
              "(default package/tests.plan)",
              storeInto(o.plan));
  table.flag("--keep", "keep the run folders of the failing tests, and say where",
             [&o] { o.keep = true; });
  table.number("--jobs", "N", "tests run at once (default: the machine's cores)", o.jobs,
               kMostJobs);
  table.parse(argc, argv);
  o.bin = ownFolder(argv[0]);
  // Found from the executable and not from the current folder: a tool in build/tools uses
  // build/package/quelmar, wherever it is started.
  if (o.problem.empty()) o.problem = o.bin.parent_path() / "package" / "quelmar";
  if (o.plan.empty()) o.plan = fs::path(QUELMAR_SOURCE_DIR) / "package" / "tests.plan";
  return o;
}

// The scoring groups of the plan, or one group of every test when the plan
// has none or numbers another set of tests.
std::vector<PlanGroup> problemGroups(const fs::path& planFile, size_t testCount) {
  const TestPlan plan = readTestPlan(planFile);
  // Group ranges are only of use when they number the same tests. A plan of 40 tests beside a
  // directory of 38 gives one group "all" from 1 to 38, and the note is printed only if there were
  // groups to lose.
  if (plan.groups.empty() || plan.total != static_cast<int>(testCount)) {
    if (!plan.groups.empty())
      std::printf("The plan %s holds %d tests, the problem directory %zu: one group of all.\n",
                  planFile.c_str(), plan.total, testCount);
    return {{"all", 1, static_cast<int>(testCount)}};
  }
  std::vector<PlanGroup> groups;
  for (const PlanGroup& g : plan.groups) groups.push_back({g.name, g.first, g.last});
  return groups;
}

// "--tests" as a range of test numbers: "A-B", "N" or a group's name.
PlanGroup selectedTests(const std::string& text, const std::vector<PlanGroup>& groups,
                        int testCount) {
  if (text.empty()) return {"", 1, testCount};
  // Names are tried before numbers, so a group whose name has a dash in it, or is a number, is
  // still found by that name.
  for (const PlanGroup& g : groups)
    if (g.name == text) return g;
  const size_t dash = text.find('-');
  // Without a dash substr takes the whole text, so "7" becomes 7 to 7, while "5-9" is read as "5"
  // and "9". Each number has to lie between 1 and testCount.
  const auto first = parseWholeNumber(std::string_view(text).substr(0, dash), 1, testCount);
  const auto last = dash == std::string::npos
                        ? first
                        : parseWholeNumber(std::string_view(text).substr(dash + 1), 1, testCount);
  if (!first || !last || *first > *last) {
    std::string names;
    for (const PlanGroup& g : groups) names += ", " + g.name;
    // Each name was added with ", " before it, and substr(2) drops the first of these. That needs
    // at least one group, which problemGroups provides in both of its branches.
    throw std::runtime_error("--tests " + text + " is neither a range of tests 1-" +
                             std::to_string(testCount) + " nor a group (" + names.substr(2) + ")");
  }
  return {"", static_cast<int>(*first), static_cast<int>(*last)};
}

// The groups as far as they lie in the selected tests.
std::vector<PlanGroup> groupsWithin(const std::vector<PlanGroup>& groups,
                                    const PlanGroup& selected) {
  // Cuts each group to the selection: with tests 10-20 selected, a group 5-12 becomes 10-12, and a
  // group 1-4 becomes 10-4, which is empty and left out.
  std::vector<PlanGroup> within;
  for (PlanGroup g : groups) {
    g.first = std::max(g.first, selected.first);
    g.last = std::min(g.last, selected.last);
    if (g.first <= g.last) within.push_back(g);
  }
  return within;
}

// The one place that names a run's folder, such as "test-007" for test 7. runTests fills these
// folders, while printFailures and keepFailingRuns look them up later by the same name.
fs::path runFolder(const fs::path& scratch, int test) {
  return scratch / ("test-" + testFileName(test, "").substr(0, 3));
}

// Runs the selected tests in parallel and returns a slot for each test of the problem, selected or
// not, with test t at index t - 1. Slots of tests that did not run keep their default outcome, so
// callers have to stay within the selection.
std::vector<RunOutcome> runTests(const std::string& program, const ProblemDirectory& problem,
                                 const PlanGroup& selected, unsigned jobs,
                                 const fs::path& scratch) {
  std::vector<RunOutcome> outcomes(problem.tests.size());
  std::vector<const ProblemTest*> chosen;
  for (const ProblemTest& t : problem.tests)
    if (t.number >= selected.first && t.number <= selected.last) chosen.push_back(&t);
  // The largest first, so that the slow runs do not all come at the end.
  std::stable_sort(chosen.begin(), chosen.end(),
                   [](const ProblemTest* a, const ProblemTest* b) { return a->size > b->size; });
  RunProgress progress(chosen.size(), isatty(STDOUT_FILENO) != 0);
  runInParallel(chosen.size(), jobs, [&](size_t i) {
    const ProblemTest& test = *chosen[i];
    const fs::path folder = runFolder(scratch, test.number);
    const RunOutcome outcome = invokeSolution(program, test.input, test.answer, problem.limits,
                                              folder, folder / "quelmar.out");
    // Stored by test number and not by `i`, since `chosen` is sorted by size. Each job writes a
    // slot of its own in a vector that is already full size, so no lock is needed.
    outcomes[test.number - 1] = outcome;
    progress.finished("test " + std::to_string(test.number) + ": " + verdictName(outcome.verdict) +
                      " " + std::to_string(outcome.cpuMillis) + " ms");
  });
  return outcomes;
}

std::string mebibytes(long kib) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MiB", kib / 1024.0);
  return text;
}

// Expects groups already cut to the selection; otherwise the default outcomes of tests that did
// not run would enter the verdicts and maxima.
void printGroupTable(const std::vector<RunOutcome>& outcomes,
                     const std::vector<PlanGroup>& groups) {
  std::vector<std::vector<std::string>> rows{{"group", "verdicts", "slowest", "peak memory"}};
  for (const PlanGroup& g : groups) {
    long slowest = 0, peak = 0;
    for (int t = g.first; t <= g.last; ++t) {
      slowest = std::max(slowest, outcomes[t - 1].cpuMillis);
      peak = std::max(peak, outcomes[t - 1].peakKib);
    }
    rows.push_back(
        {g.label(), groupVerdicts(outcomes, g), std::to_string(slowest) + " ms", mebibytes(peak)});
  }
  std::printf("\n%s", alignedColumns(rows).c_str());
}

void printScore(const Options& o, const std::vector<RunOutcome>& outcomes,
                const PlanGroup& selected, const fs::path& scratch) {
  // The valuer is fed a result for each test of the problem, so a partial run has nothing real to
  // give it for the rest.
  if (selected.first != 1 || selected.last != static_cast<int>(outcomes.size())) {
    std::printf("\nScore: not computed, since only tests %d-%d ran.\n", selected.first,
                selected.last);
    return;
  }
  try {
    const int score = scoreWithValuer((o.bin / "valuer").string(), ejudgeResultLines(outcomes),
                                      scratch / "valuer");
    std::printf("\nScore: %d of %d\n", score, kFullScore);
  } catch (const std::exception& e) {
    // Not the program's fault: its verdicts above still stand.
    std::printf("\nScore: none, the valuer could not score these tests: %s\n", e.what());
  }
}

// At most one test per group: the break leaves only the loop over the group's tests, and the
// search goes on with the next group. An empty result means that no test in these groups failed,
// which judge uses for its exit status.
std::vector<int> firstFailures(const std::vector<RunOutcome>& outcomes,
                               const std::vector<PlanGroup>& groups) {
  std::vector<int> failing;
  for (const PlanGroup& g : groups)
    for (int t = g.first; t <= g.last; ++t)
      if (outcomes[t - 1].verdict != Verdict::Ok) {
        failing.push_back(t);
        break;
      }
  return failing;
}

void printFailures(const std::vector<RunOutcome>& outcomes, const std::vector<PlanGroup>& groups,
                   const ProblemDirectory& problem, const fs::path& scratch) {
  const std::vector<int> failing = firstFailures(outcomes, groups);
  if (failing.empty()) return;
  std::printf("\nThe first failing test of each group:\n");
  for (int t : failing) {
    const ProblemTest& test = problem.tests[t - 1];
    const fs::path folder = runFolder(scratch, t);
    // Carries paths and not contents: failureDetails opens the files itself, so this has to happen
    // while the scratch folder exists.
    const FailedRun run{outcomes[t - 1],
                        test.input,
                        test.answer,
                        folder / "quelmar.out",
                        folder / "stderr.txt",
                        problem.limits.timeMillis,
                        problem.limits.memoryBytes};
    // Finds a group in any case, because `t` was taken from these same groups, so the result can
    // be dereferenced without a check.
    const auto group = std::find_if(groups.begin(), groups.end(), [&](const PlanGroup& g) {
      return g.first <= t && t <= g.last;
    });
    std::printf("  %s, test %d: %s\n", group->name.c_str(), t, failureDetails(run).c_str());
  }
}

// Leaves the run folders of the failing tests, each ready for a run by
// hand, and removes the others.
void keepFailingRuns(ScratchDir& scratch, const std::vector<RunOutcome>& outcomes,
                     const ProblemDirectory& problem, const PlanGroup& selected,
                     const fs::path& program) {
  int kept = 0;
  for (int t = selected.first; t <= selected.last; ++t) {
    const fs::path folder = runFolder(scratch.path(), t);
    if (outcomes[t - 1].verdict == Verdict::Ok) {
      fs::remove_all(folder);
      continue;
    }
    fs::copy_file(problem.tests[t - 1].input, folder / "quelmar.in");
    fs::copy_file(problem.tests[t - 1].answer, folder / "answer.ans");
    ++kept;
  }
  // With nothing kept, the scratch folder stays owned by its object and is removed when judge
  // returns.
  if (kept == 0) return;
  std::printf(
      "\nKept the run folders of the %d failing tests in %s (test-NNN: quelmar.in, the "
      "program's quelmar.out, the jury's answer.ans, stderr.txt); the program: %s\n",
      kept, scratch.path().c_str(), program.c_str());
  // Done last: if a copy above throws, the folder still belongs to the object and is cleared away.
  // What else lies in it, such as a program compiled there, is kept as well.
  scratch.release();
}

// The plan and the selection are settled before the scratch folder is made and anything is
// compiled, so a wrong --tests ends the tool at once. After that the order is compile, run, table,
// score, failures, and last the folders to keep.
int judge(const Options& o) {
  ProblemDirectory problem = loadProblemDirectory(o.problem);
  if (o.timeLimitMillis > 0) problem.limits.timeMillis = o.timeLimitMillis;
  // A run past the limit goes on to the cap, so a near miss shows as one.
  problem.limits.killCapMillis = kMeasureCapFactor * problem.limits.timeMillis;
  const int testCount = static_cast<int>(problem.tests.size());
  const std::vector<PlanGroup> allGroups = problemGroups(o.plan, problem.tests.size());
  const PlanGroup selected = selectedTests(o.tests, allGroups, testCount);
  const std::vector<PlanGroup> groups = groupsWithin(allGroups, selected);

  ScratchDir scratch("quelmar-judge");
  fs::path program;
  try {
    program = submissionProgram(o.file, o.problem, scratch.path());
  } catch (const CompileError& e) {
    std::printf("Compilation error: %s\n", e.what());
    return kWorkbenchJudgeFailed;
  }
  std::printf(
      "Judging %s on tests %d-%d of %s: %ld ms CPU time (runs go on to %ld ms), %ld MiB, %u runs "
      "at once\n",
      o.file.c_str(), selected.first, selected.last, shownPath(o.problem).c_str(),
      problem.limits.timeMillis, stopMillis(problem.limits),
      problem.limits.memoryBytes / (1024 * 1024), o.jobs);
  // When stdout is not a terminal it is buffered in blocks, and this line would otherwise appear
  // only long after the runs began.
  std::fflush(stdout);

  const auto outcomes = runTests(program.string(), problem, selected, o.jobs, scratch.path());
  printGroupTable(outcomes, groups);
  printScore(o, outcomes, selected, scratch.path());
  printFailures(outcomes, groups, problem, scratch.path());
  if (o.keep) keepFailingRuns(scratch, outcomes, problem, selected, program);

  const bool passed = firstFailures(outcomes, groups).empty();
  std::printf(passed ? "\nEvery test passed.\n" : "\nSome tests failed.\n");
  return passed ? kWorkbenchJudgePassed : kWorkbenchJudgeFailed;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parseOptions(argc, argv);
  return runTool("judge: ", kWorkbenchError, [&] { return judge(options); });
}

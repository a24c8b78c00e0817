// judge_solutions: runs every solution of the package on every test of a
// prepared problem directory, as ejudge would, scores each with the valuer,
// and checks the results against what each solution is designed to do.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <stdexcept>

#include "expectations.h"
#include "file_text.h"
#include "invoker.h"
#include "judge_options.h"
#include "judge_report.h"
#include "margins_report.h"
#include "parallel.h"
#include "problem_contract.h"
#include "problem_directory.h"
#include "proof_html.h"
#include "proof_markdown.h"
#include "proof_record.h"
#include "reused_runs.h"
#include "run_progress.h"
#include "scratch_dir.h"
#include "test_plan.h"
#include "time_margins.h"
#include "tool_main.h"
#include "valuer_feed.h"

namespace fs = std::filesystem;

namespace {

// The solutions to judge, in the order of the expectations file.
std::vector<SolutionExpectation> chosenSolutions(const Expectations& e, const JudgeOptions& o) {
  // Names are checked before anything is chosen, so a misspelt name stops the judging instead of
  // quietly leaving a solution out.
  for (const auto& name : o.solutions)
    if (std::none_of(e.solutions.begin(), e.solutions.end(),
                     [&](const SolutionExpectation& s) { return s.solution == name; }))
      throw std::runtime_error("the expectations file states nothing for " + name);
  std::vector<SolutionExpectation> chosen;
  // The walk goes over the file's list, not the options': asking for "c", "a", "c" when the file
  // holds a, b, c gives a, c, each once. No names at all means every solution.
  for (const auto& s : e.solutions)
    if (o.solutions.empty() ||
        std::find(o.solutions.begin(), o.solutions.end(), s.solution) != o.solutions.end())
      chosen.push_back(s);
  return chosen;
}

// Called before the first run, so that an unbuilt program is reported at once and not after
// minutes of judging.
void requireProgram(const fs::path& program) {
  if (access(program.c_str(), X_OK) != 0)
    throw std::runtime_error("no program " + program.string() + " (is the package built?)");
}

// Both are indices from 0, into the solutions and into problem.tests; the number a test is shown
// by is ProblemTest's `number`.
struct Run {
  size_t solution, test;
};

// Every (solution, test) pair, the largest tests first so that the slow runs
// do not all come at the end.
std::vector<Run> plannedRuns(size_t solutions, const ProblemDirectory& problem) {
  std::vector<Run> runs;
  for (size_t t = 0; t < problem.tests.size(); ++t)
    for (size_t s = 0; s < solutions; ++s) runs.push_back({s, t});
  // The sort is stable, so tests of equal size keep their order and the runs of one test stay
  // together. With two solutions and tests of sizes 10 and 500, the order is (0,1), (1,1), (0,0),
  // (1,0), written as (solution, test).
  std::stable_sort(runs.begin(), runs.end(), [&](const Run& a, const Run& b) {
    return problem.tests[a.test].size > problem.tests[b.test].size;
  });
  return runs;
}

// Every solution on every test, in parallel; result r holds solution r's runs.
std::vector<SolutionResult> runEverySolution(const std::vector<SolutionExpectation>& solutions,
                                             const ProblemDirectory& problem, const JudgeOptions& o,
                                             const fs::path& work, ReusedRuns& reuse) {
  std::vector<SolutionResult> results(solutions.size());
  // Every slot is made before the parallel part starts. The workers then only assign to existing
  // elements, and no vector grows while another thread holds a reference into it.
  for (size_t s = 0; s < solutions.size(); ++s) {
    results[s].solution = solutions[s].solution;
    results[s].outcomes.resize(problem.tests.size());
  }
  const auto runs = plannedRuns(solutions.size(), problem);
  RunProgress progress(runs.size(), isatty(STDOUT_FILENO) != 0);
  // Each i stands for a different pair, so no two calls write the same outcome and `results` needs
  // no lock. `reuse` and `progress` are shared by all calls, so whatever they do here must stand
  // being called from several threads.
  runInParallel(runs.size(), o.jobs, [&](size_t i) {
    const ProblemTest& test = problem.tests[runs[i].test];
    SolutionResult& result = results[runs[i].solution];
    const fs::path program = o.bin / result.solution;
    // The real run is handed over as a function, so that `reuse` can decide whether it has to
    // happen. Whatever else may change an outcome belongs among the arguments before it, as the
    // limits do, the cap set in judge() included.
    const RunOutcome outcome = reuse.run(program, test.input, test.answer, problem.limits, [&] {
      // The path names both solution and test, as in "beta-7", so that runs going on at the same
      // time do not share it.
      return invokeSolution(program.string(), test.input, test.answer, problem.limits,
                            work / (result.solution + "-" + std::to_string(test.number)));
    });
    result.outcomes[runs[i].test] = outcome;
    progress.finished(result.solution + " test " + std::to_string(test.number) + ": " +
                      verdictName(outcome.verdict) + " " + std::to_string(outcome.cpuMillis) +
                      " ms");
  });
  return results;
}

// Pairs results[s] with solutions[s], so both must be in the same order and of the same length. It
// needs every outcome in place and therefore comes after runEverySolution.
void scoreAndCheck(std::vector<SolutionResult>& results,
                   const std::vector<SolutionExpectation>& solutions,
                   const Expectations& expectations, const JudgeOptions& o, const fs::path& work) {
  for (size_t s = 0; s < results.size(); ++s) {
    SolutionResult& r = results[s];
    // The score has to be set first, since the check of the expectations below takes it as an
    // argument.
    r.score = scoreWithValuer(o.valuer.string(), ejudgeResultLines(r.outcomes),
                              work / ("valuer-" + r.solution));
    r.broken = brokenExpectations(solutions[s], expectations.groups, r.outcomes, r.score);
  }
}

// How near each solution comes to the limit, from runs measured up to the cap.
TimeMargins timeMargins(const std::vector<SolutionResult>& results,
                        const std::vector<SolutionExpectation>& solutions,
                        const Expectations& expectations, const ProblemDirectory& problem) {
  std::vector<TimedSolution> timed;
  // Only pointers are stored, so `solutions` and `results` must neither be resized nor go away
  // before the measuring is done.
  for (size_t s = 0; s < results.size(); ++s)
    timed.push_back({&solutions[s], &results[s].outcomes});
  // The limit and the time at which runs are stopped go in separately: a run that was stopped
  // shows only that it needs at least that long.
  return measureTimeMargins(timed, expectations.groups, problem.limits.timeMillis,
                            stopMillis(problem.limits));
}

// Shows one set of results three ways: on the terminal, in report.md and in report.html. With
// `staged` the files are written just the same, and only the closing line that names them is left
// out.
void report(const std::vector<SolutionResult>& results, const Expectations& expectations,
            const ProblemDirectory& problem, const TimeMargins& margins, bool staged) {
  std::printf("\n%s", textTable(results, expectations.groups).c_str());
  std::printf("\n%s", marginsText(margins).c_str());
  const std::string chart = svgChart(results, problem);
  writeFileText(problem.root / "report.svg", chart);
  // The Markdown names the chart by its bare file name, so report.svg has to lie beside report.md.
  // The HTML page gets the chart's markup itself.
  std::string markdown = markdownReport(results, expectations.groups, problem, "report.svg");
  markdown += marginsMarkdown(margins);
  auto sections = judgingSections(results, expectations.groups, problem, chart);
  sections.push_back(marginsSection(margins));
  // The proof record is optional; without one both reports end with the time margins.
  if (const auto proof = loadProofRecord(problem.root)) {
    markdown += proofMarkdown(*proof);
    for (ReportSection& s : proofSections(*proof, problem.root / "tests"))
      sections.push_back(std::move(s));
  }
  writeFileText(problem.root / "report.md", markdown);
  writeFileText(problem.root / "report.html",
                reportPage("The solutions against the tests, and the tests", sections));
  if (!staged)
    std::printf("\nReport: %s, %s and %s\n", (problem.root / "report.md").c_str(),
                (problem.root / "report.svg").c_str(), (problem.root / "report.html").c_str());
}

// The measuring pass's end: the margins, and the suggestion in its file.
int measured(const TimeMargins& margins, const JudgeOptions& o) {
  std::printf("\n%s", marginsText(margins).c_str());
  const long suggested = margins.suggestion.millis;
  // The file is written in either case: "1500\n" for a suggestion of 1500 ms, and empty when
  // millis is 0, which stands for no suggestion. The exit code tells the two apart as well.
  writeFileText(o.measure, suggested ? std::to_string(suggested) + "\n" : "");
  return suggested ? kJudgeLimitSuggested : kJudgeNoSeparatingLimit;
}

// Everything that can be checked without running a solution comes first, then the runs, the
// scores, the clearing of kept runs and the output. The steps after runEverySolution all read the
// same `results`, which scoreAndCheck completes.
int judge(const JudgeOptions& o) {
  const TestPlan plan = readTestPlan(o.plan);
  const Expectations expectations = loadExpectations(o.expectations, plan.groups);
  ProblemDirectory problem = loadProblemDirectory(o.problem);
  // Runs past the limit go on to the cap, so that a near miss shows.
  problem.limits.killCapMillis = kMeasureCapFactor * problem.limits.timeMillis;
  // Groups refer to outcomes by test number, so the plan and the directory must agree on the
  // count: groups reaching test 35 over 34 prepared tests would point past the last outcome.
  if (static_cast<size_t>(expectations.testCount()) != problem.tests.size())
    throw std::runtime_error("the test plan's groups cover tests 1 to " +
                             std::to_string(expectations.testCount()) + ", but " +
                             o.problem.string() + " holds " + std::to_string(problem.tests.size()) +
                             " tests");
  const auto solutions = chosenSolutions(expectations, o);
  for (const auto& s : solutions) requireProgram(o.bin / s.solution);
  requireProgram(o.valuer);

  std::printf("%s %zu solutions on %zu tests: %ld ms CPU time, %ld MiB, %u runs at once\n",
              o.measure.empty() ? "Judging" : "Measuring", solutions.size(), problem.tests.size(),
              problem.limits.timeMillis, problem.limits.memoryBytes / (1024 * 1024), o.jobs);
  // Output to a pipe or a file is buffered, and without the flush this line could appear only long
  // after the runs began.
  std::fflush(stdout);

  // Lives until judge() returns, because both the runs and the valuer work below it.
  const ScratchDir work("quelmar-judge");
  // Without a cache directory `reuse` gets a null pointer. With one, `force` selects the mode Redo
  // instead of Reuse.
  ReusedRuns reuse(o.cache.empty()
                       ? nullptr
                       : std::make_unique<StepCache>(
                             o.cache, o.force ? StepCache::Mode::Redo : StepCache::Mode::Reuse));
  auto results = runEverySolution(solutions, problem, o, work.path(), reuse);
  if (const std::string reused = reuse.reusedText(); !reused.empty())
    std::printf("%s\n", reused.c_str());
  scoreAndCheck(results, solutions, expectations, o, work.path());
  // A solution that broke its expectations is judged anew next time, so
  // that a run spoilt by a busy machine is not kept as its result.
  for (const SolutionResult& r : results)
    if (!r.broken.empty()) reuse.forgetRunsOf(o.bin / r.solution);
  // A judging of some solutions only leaves the others' runs in place.
  if (o.solutions.empty()) reuse.dropUnused();
  const TimeMargins margins = timeMargins(results, solutions, expectations, problem);
  // Measuring ends here: no report is written, and broken expectations do not affect the exit
  // code, which tells only whether a limit was suggested.
  if (!o.measure.empty()) return measured(margins, o);
  report(results, expectations, problem, margins, o.staged);

  // Relies on scoreAndCheck having filled `broken`; one unmet expectation of one solution is
  // enough to change the closing sentence and the exit code.
  const bool held = std::all_of(results.begin(), results.end(),
                                [](const SolutionResult& r) { return r.broken.empty(); });
  std::printf(held ? "Every solution did what it is expected to.\n"
                   : "Some solutions did not do what they are expected to (see above).\n");
  return held ? kJudgeExpectationsHeld : kJudgeExpectationBroken;
}

}  // namespace

int main(int argc, char** argv) {
  const JudgeOptions options = parseJudgeOptions(argc, argv);
  // The checks in judge() report by throwing, so it runs inside runTool, which is given the
  // message prefix and the exit code kJudgeError.
  return runTool("judge_solutions: ", kJudgeError, [&] { return judge(options); });
}

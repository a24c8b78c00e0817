// judge_solutions: runs every solution of the package on every test of a
// prepared problem directory, as ejudge would, scores each with the valuer,
// and checks the results against what each solution is designed to do.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "decimal_text.h"
#include "expectations.h"
#include "file_text.h"
#include "invoker.h"
#include "judge_report.h"
#include "parallel.h"
#include "problem_directory.h"
#include "proof_markdown.h"
#include "proof_record.h"
#include "run_progress.h"
#include "scratch_dir.h"
#include "valuer_feed.h"

namespace fs = std::filesystem;

namespace {

const char kUsage[] =
    "Usage: judge_solutions [OPTION]...\n"
    "Runs every solution on every test of a prepared problem directory the way\n"
    "ejudge does, scores each with the valuer, prints the table of verdicts by\n"
    "test group, writes it with a chart into the directory (report.md and\n"
    "report.svg), and fails when a solution does not do what it is expected to.\n"
    "\n"
    "  --problem DIR        the problem directory (default build/package/quelmar)\n"
    "  --expectations FILE  what each solution is expected to do\n"
    "                       (default: package/expectations.txt of the repository)\n"
    "  --bin DIR            where the solutions are (default: this program's folder)\n"
    "  --valuer PATH        the valuer (default: BIN/valuer)\n"
    "  --solutions A,B,...  judge only these solutions of the expectations file\n"
    "  --jobs N             runs at once (default: the machine's cores)\n"
    "  --staged             the problem directory is staged, to be installed\n"
    "                       elsewhere by the caller, who tells where the report is\n"
    "  --measure FILE       a measuring pass: print the time margins and write the\n"
    "                       suggested time limit (ms) to FILE, with no report and\n"
    "                       no check of the expectations; exit status 1 when no\n"
    "                       limit separates the solutions\n"
    "  --help               show this text\n"
    "\n"
    "Exit status: 0 when every expectation held, 1 when one did not, 2 on an error.\n";

struct Options {
  fs::path problem = "build/package/quelmar";
  fs::path expectations = QUELMAR_EXPECTATIONS_FILE;
  fs::path bin;
  fs::path valuer;
  std::vector<std::string> solutions;  // empty: all
  bool staged = false;                 // the caller names the report's place
  fs::path measure;                    // a measuring pass: where the suggestion goes
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
};

[[noreturn]] void usageError(const std::string& message) {
  std::fprintf(stderr, "judge_solutions: %s\nTry --help.\n", message.c_str());
  std::exit(2);
}

fs::path ownFolder(const char* argv0) {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) self = fs::absolute(argv0);
  return self.parent_path();
}

std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream list(text);
  for (std::string item; std::getline(list, item, ',');)
    if (!item.empty()) items.push_back(item);
  return items;
}

Options parseOptions(int argc, char** argv) {
  Options o;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) usageError(a + " needs a value");
      return args[++i];
    };
    if (a == "--help") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else if (a == "--problem") {
      o.problem = value();
    } else if (a == "--expectations") {
      o.expectations = value();
    } else if (a == "--bin") {
      o.bin = value();
    } else if (a == "--valuer") {
      o.valuer = value();
    } else if (a == "--solutions") {
      o.solutions = splitList(value());
    } else if (a == "--staged") {
      o.staged = true;
    } else if (a == "--measure") {
      o.measure = value();
    } else if (a == "--jobs") {
      const std::string n = value();
      const auto jobs = parseDecimal(n, 4);
      if (!jobs || *jobs == 0) usageError("--jobs needs a positive number, not " + n);
      o.jobs = static_cast<unsigned>(*jobs);
    } else {
      usageError("unknown option " + a);
    }
  }
  if (o.bin.empty()) o.bin = ownFolder(argv[0]);
  if (o.valuer.empty()) o.valuer = o.bin / "valuer";
  return o;
}

// The solutions to judge, in the order of the expectations file.
std::vector<SolutionExpectation> chosenSolutions(const Expectations& e, const Options& o) {
  for (const auto& name : o.solutions)
    if (std::none_of(e.solutions.begin(), e.solutions.end(),
                     [&](const SolutionExpectation& s) { return s.solution == name; }))
      throw std::runtime_error("the expectations file states nothing for " + name);
  std::vector<SolutionExpectation> chosen;
  for (const auto& s : e.solutions)
    if (o.solutions.empty() ||
        std::find(o.solutions.begin(), o.solutions.end(), s.solution) != o.solutions.end())
      chosen.push_back(s);
  return chosen;
}

void requireProgram(const fs::path& program) {
  if (access(program.c_str(), X_OK) != 0)
    throw std::runtime_error("no program " + program.string() + " (is the package built?)");
}

struct Run {
  size_t solution, test;
};

// Every (solution, test) pair, the largest tests first so that the slow runs
// do not all come at the end.
std::vector<Run> plannedRuns(size_t solutions, const ProblemDirectory& problem) {
  std::vector<Run> runs;
  for (size_t t = 0; t < problem.tests.size(); ++t)
    for (size_t s = 0; s < solutions; ++s) runs.push_back({s, t});
  std::stable_sort(runs.begin(), runs.end(), [&](const Run& a, const Run& b) {
    return problem.tests[a.test].size > problem.tests[b.test].size;
  });
  return runs;
}

// Every solution on every test, in parallel; result r holds solution r's runs.
std::vector<SolutionResult> runEverySolution(const std::vector<SolutionExpectation>& solutions,
                                             const ProblemDirectory& problem, const Options& o,
                                             const fs::path& work) {
  std::vector<SolutionResult> results(solutions.size());
  for (size_t s = 0; s < solutions.size(); ++s) {
    results[s].solution = solutions[s].solution;
    results[s].outcomes.resize(problem.tests.size());
  }
  const auto runs = plannedRuns(solutions.size(), problem);
  RunProgress progress(runs.size(), isatty(STDOUT_FILENO) != 0);
  runInParallel(runs.size(), o.jobs, [&](size_t i) {
    const ProblemTest& test = problem.tests[runs[i].test];
    SolutionResult& result = results[runs[i].solution];
    const RunOutcome outcome =
        invokeSolution((o.bin / result.solution).string(), test.input, test.answer, problem.limits,
                       work / (result.solution + "-" + std::to_string(test.number)));
    result.outcomes[runs[i].test] = outcome;
    progress.finished(result.solution + " test " + std::to_string(test.number) + ": " +
                      verdictName(outcome.verdict) + " " + std::to_string(outcome.cpuMillis) +
                      " ms");
  });
  return results;
}

void scoreAndCheck(std::vector<SolutionResult>& results,
                   const std::vector<SolutionExpectation>& solutions,
                   const Expectations& expectations, const Options& o, const fs::path& work) {
  for (size_t s = 0; s < results.size(); ++s) {
    SolutionResult& r = results[s];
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
  for (size_t s = 0; s < results.size(); ++s)
    timed.push_back({&solutions[s], &results[s].outcomes});
  return measureTimeMargins(timed, expectations.groups, problem.limits.timeMillis,
                            stopMillis(problem.limits));
}

void report(const std::vector<SolutionResult>& results, const Expectations& expectations,
            const ProblemDirectory& problem, const TimeMargins& margins, bool staged) {
  std::printf("\n%s", textTable(results, expectations.groups).c_str());
  std::printf("\n%s", marginsText(margins).c_str());
  writeFileText(problem.root / "report.svg", svgChart(results, problem));
  std::string markdown = markdownReport(results, expectations.groups, problem, "report.svg");
  markdown += marginsMarkdown(margins);
  if (const auto proof = loadProofRecord(problem.root)) markdown += proofMarkdown(*proof);
  writeFileText(problem.root / "report.md", markdown);
  if (!staged)
    std::printf("\nReport: %s and %s\n", (problem.root / "report.md").c_str(),
                (problem.root / "report.svg").c_str());
}

// The measuring pass's end: the margins, and the suggestion in its file.
int measured(const TimeMargins& margins, const Options& o) {
  std::printf("\n%s", marginsText(margins).c_str());
  const long suggested = margins.suggestion.millis;
  writeFileText(o.measure, suggested ? std::to_string(suggested) + "\n" : "");
  return suggested ? 0 : 1;
}

int judge(const Options& o) {
  const Expectations expectations = loadExpectations(o.expectations);
  ProblemDirectory problem = loadProblemDirectory(o.problem);
  // Runs past the limit go on to the cap, so that a near miss shows.
  problem.limits.killCapMillis = kMeasureCapFactor * problem.limits.timeMillis;
  if (static_cast<size_t>(expectations.testCount()) != problem.tests.size())
    throw std::runtime_error("the expectations' groups cover tests 1 to " +
                             std::to_string(expectations.testCount()) + ", but " +
                             o.problem.string() + " holds " + std::to_string(problem.tests.size()) +
                             " tests");
  const auto solutions = chosenSolutions(expectations, o);
  for (const auto& s : solutions) requireProgram(o.bin / s.solution);
  requireProgram(o.valuer);

  std::printf(
      "%s %zu solutions on %zu tests: %ld ms CPU time (runs go on to %ld ms), %ld MiB, %u runs "
      "at once\n",
      o.measure.empty() ? "Judging" : "Measuring", solutions.size(), problem.tests.size(),
      problem.limits.timeMillis, stopMillis(problem.limits),
      problem.limits.memoryBytes / (1024 * 1024), o.jobs);
  std::fflush(stdout);

  const ScratchDir work("quelmar-judge");
  auto results = runEverySolution(solutions, problem, o, work.path());
  const TimeMargins margins = timeMargins(results, solutions, expectations, problem);
  if (!o.measure.empty()) return measured(margins, o);
  scoreAndCheck(results, solutions, expectations, o, work.path());
  report(results, expectations, problem, margins, o.staged);

  const bool held = std::all_of(results.begin(), results.end(),
                                [](const SolutionResult& r) { return r.broken.empty(); });
  std::printf(held ? "Every solution did what it is expected to.\n"
                   : "Some solutions did not do what they are expected to (see above).\n");
  return held ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parseOptions(argc, argv);
  try {
    return judge(options);
  } catch (const std::exception& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "judge_solutions: %s\n", error.what());
    return 2;
  }
}

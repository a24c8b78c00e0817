// Prepares the ejudge problem directory of quelmar from the test plan. All of
// it is written into a fresh folder beside the target, which takes the
// target's place only once every step, the judging included, has passed.
#include <unistd.h>

#include <cstdio>
#include <limits>

#include "ejudge_files.h"
#include "ejudge_settings.h"
#include "file_text.h"
#include "live_runs.h"
#include "number_text.h"
#include "output_lock.h"
#include "package_programs.h"
#include "package_proof.h"
#include "package_steps.h"
#include "package_summary.h"
#include "prepare_error.h"
#include "prepare_options.h"
#include "problem_contract.h"
#include "problem_install.h"
#include "process_run.h"
#include "reused_steps.h"
#include "scratch_dir.h"
#include "step_progress.h"
#include "test_making.h"
#include "test_plan.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {

// judge_solutions on the staged directory, with `extra` arguments and its
// runs cached in the cache's folder `cacheName`; the judge leaves naming the
// report's place to us, since the directory has yet to be installed.
ProcessEnd runJudgeSolutions(const PrepareOptions& options, const fs::path& staged,
                             const std::string& cacheName, const std::vector<std::string>& extra) {
  const fs::path judge = options.binDir / "judge_solutions";
  if (!fs::is_regular_file(judge))
    throw PrepareError("missing program " + judge.string() +
                       " to run every solution on the tests (use --no-judge to skip it)");
  ProcessSpec spec;
  spec.program = judge.string();
  spec.args = {
      "--problem",      staged.string(),
      "--bin",          options.binDir.string(),
      "--plan",         options.planFile.string(),
      "--expectations", (options.sourceDir / "package" / options.set.expectationsFile).string(),
      "--jobs",         std::to_string(options.jobs),
      "--cache",        (cacheFolderOf(options.outDir) / cacheName).string(),
      "--staged"};
  if (options.force) spec.args.push_back("--force");
  spec.args.insert(spec.args.end(), extra.begin(), extra.end());
  spec.sharesOutput = true;
  spec.ownGroup = false;  // Ctrl-C stops it with the preparation
  // An interrupt sent to this process alone reaches it too, and waits for it
  // to end its runs and remove its folders.
  spec.onInterrupt = live_runs::Ending::Forward;
  return runProcess(spec);
}

void runJudge(const PrepareOptions& options, const fs::path& staged) {
  std::printf("\nrunning every solution on the tests\n");
  std::fflush(stdout);
  const ProcessEnd result = runJudgeSolutions(options, staged, "judge", {});
  if (!result.succeeded())
    throw PrepareError("the solutions did not behave as expected (judge_solutions ended with " +
                       result.describe() + ")");
}

// --time-limit auto: a measuring pass of every solution at the limit given
// so far finds the limit their time margins suggest; problem.cfg and
// serve.cfg are written again with it, and the judging proper runs at it.
// It costs one more run of every solution on every test.
PrepareOptions withSuggestedTimeLimit(const PrepareOptions& options, const fs::path& staged) {
  std::printf("\nmeasuring every solution at %d ms for the time limit\n", options.timeLimitMillis);
  std::fflush(stdout);
  const ScratchDir scratch("quelmar-measure");
  const fs::path suggestion = scratch / "suggested-limit";
  // Its runs are cached apart, so that each judging keeps the other's.
  const ProcessEnd end =
      runJudgeSolutions(options, staged, "measure", {"--measure", suggestion.string()});
  if (end.signal == 0 && end.exitStatus == kJudgeNoSeparatingLimit)
    throw PrepareError(
        "no time limit separates the solutions (see the margins above); give one "
        "with --time-limit MS");
  if (!end.succeeded())
    throw PrepareError("the measuring pass failed (judge_solutions ended with " + end.describe() +
                       ")");
  std::string written = readFileText(suggestion);
  while (!written.empty() && written.back() == '\n') written.pop_back();
  const auto millis = parseWholeNumber(written, 1, std::numeric_limits<int>::max());
  if (!millis)
    throw PrepareError("the measuring pass suggested no time limit in " + suggestion.string());
  PrepareOptions measured = options;
  measured.timeLimitMillis = static_cast<int>(*millis);
  if (!measured.realTimeLimitGiven)
    measured.realTimeLimitSeconds = defaultRealTimeLimitSeconds(measured.timeLimitMillis);
  else if (measured.realTimeLimitSeconds * 1000LL < measured.timeLimitMillis)
    throw PrepareError("the suggested time limit of " + std::to_string(measured.timeLimitMillis) +
                       " ms is above the --real-time-limit of " +
                       std::to_string(measured.realTimeLimitSeconds) + " s");
  writeProblemConfig(measured, staged);
  writeServeConfig(measured, staged);
  std::printf("\ntime limit: %d ms, as the margins suggest\n", measured.timeLimitMillis);
  return measured;
}

// A judging that fails leaves the whole directory aside, its report in it.
void judgeStaged(const PrepareOptions& options, ScratchDir& staging) {
  try {
    runJudge(options, staging.path());
  } catch (const PrepareError& e) {
    const bool hadOne = fs::exists(options.outDir);
    const fs::path kept = keepAside(staging, options.outDir);
    throw PrepareError(std::string(e.what()) + "\nthe judged problem directory is kept in " +
                       kept.string() + " for inspection; " +
                       (hadOne ? options.outDir.string() + " is as it was"
                               : "nothing is installed as " + options.outDir.string()));
  }
}

void prepare(const PrepareOptions& options) {
  auto start = std::chrono::steady_clock::now();
  StepProgress progress(isatty(STDOUT_FILENO));

  progress.begin("reading the plan " + options.planFile.string());
  const TestPlan plan = readTestPlan(options.planFile);
  progress.end(std::to_string(plan.total) + " tests from " + std::to_string(plan.sources.size()) +
               " sources");

  if (fs::exists(options.outDir) && !fs::is_directory(options.outDir))
    throw PrepareError(options.outDir.string() + " exists and is not a directory");
  fs::create_directories(options.outDir.parent_path());
  const OutputLock lock(options.outDir, options.waitForLock ? OutputLock::WhenBusy::Wait
                                                            : OutputLock::WhenBusy::Fail);
  start = std::chrono::steady_clock::now();  // the wait for another run does not count
  removeLeftovers(options.outDir);
  ScratchDir staging(options.outDir.parent_path(), stagingName(options.outDir));
  openToReaders(staging);
  const fs::path scratch = staging / ".scratch";
  const fs::path testsDir = staging / "tests";
  fs::create_directories(scratch);
  fs::create_directories(testsDir);

  StepCache cache(cacheFolderOf(options.outDir) / "prepare",
                  options.force ? StepCache::Mode::Redo : StepCache::Mode::Reuse);
  ReusedSteps reuse(cache, options.checkDeterministic);

  // A plan of extra tests is neither scored by the valuer nor judged.
  const bool judged = options.judge && !plan.unscored;
  if (options.autoTimeLimit && plan.unscored)
    throw PrepareError(
        "--time-limit auto measures the solutions on the tests, which a plan of "
        "unscored tests does not judge; give a limit in ms");
  if (options.valuerCheck && !plan.unscored) {
    progress.begin("checking the plan against the valuer's table");
    reuse.valuerCheck(requireProgram(options.binDir, "valuer"), plan.total,
                      [&] { checkValuerTable(options.binDir, plan.total, scratch); });
    progress.end("it scores exactly tests 1-" + std::to_string(plan.total));
  }

  const TestCost cost = makeTests(plan, options, scratch, testsDir, progress, reuse);
  proveTests(plan, options, judged, testsDir, scratch, staging.path(), progress, reuse);
  if (const std::string reused = reuse.reusedText(); !reused.empty())
    std::printf("%s\n", reused.c_str());

  progress.begin("writing problem.cfg, the Makefile and the sources ejudge builds");
  writeProblemConfig(options, staging.path());
  writeMakefile(options, staging.path());
  exportSources(options.sourceDir, staging.path());
  writeServeConfig(options, staging.path());
  progress.end("valuer.cpp, validator.cpp, solution.cpp; serve.cfg for the contest");

  const auto summary = summarise(plan, testsDir);
  fs::remove_all(scratch);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  printSummary(summary, options.outDir, cost, seconds);

  if (judged)
    judgeStaged(options.autoTimeLimit ? withSuggestedTimeLimit(options, staging.path()) : options,
                staging);
  install(staging, options.outDir);
  cache.dropUnused();
  if (judged)
    std::printf("Report: %s, %s and %s\n", (options.outDir / "report.md").c_str(),
                (options.outDir / "report.svg").c_str(), (options.outDir / "report.html").c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const PrepareOptions options = parsePrepareOptions(argc, argv);
  return runTool("\nprepare: error: ", kPrepareFailure, [&options] {
    prepare(options);
    return 0;
  });
}

// Prepares the ejudge problem directory of quelmar from the test plan. All of
// it is written into a fresh folder beside the target, which takes the
// target's place only once every step, the judging included, has passed.
#include <unistd.h>

#include <cstdio>

#include "ejudge_files.h"
#include "live_runs.h"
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
#include "step_progress.h"
#include "test_making.h"
#include "test_plan.h"

namespace fs = std::filesystem;

namespace {

// Runs every solution on the staged directory; the judge leaves naming the
// report's place to us, since the directory has yet to be installed.
void runJudge(const PrepareOptions& options, const fs::path& staged) {
  const fs::path judge = options.binDir / "judge_solutions";
  if (!fs::is_regular_file(judge))
    throw PrepareError("missing program " + judge.string() +
                       " to run every solution on the tests (use --no-judge to skip it)");
  std::printf("\nrunning every solution on the tests\n");
  std::fflush(stdout);
  ProcessSpec spec;
  spec.program = judge.string();
  spec.args = {
      "--problem",      staged.string(),
      "--bin",          options.binDir.string(),
      "--plan",         options.planFile.string(),
      "--expectations", (options.sourceDir / "package" / options.set.expectationsFile).string(),
      "--jobs",         std::to_string(options.jobs),
      "--cache",        (cacheFolderOf(options.outDir) / "judge").string(),
      "--staged"};
  if (options.force) spec.args.push_back("--force");
  spec.sharesOutput = true;
  spec.ownGroup = false;  // Ctrl-C stops it with the preparation
  // An interrupt sent to this process alone reaches it too, and waits for it
  // to end its runs and remove its folders.
  spec.onInterrupt = live_runs::Ending::Forward;
  const ProcessEnd result = runProcess(spec);
  if (!result.succeeded())
    throw PrepareError("the solutions did not behave as expected (judge_solutions ended with " +
                       result.describe() + ")");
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

  if (judged) judgeStaged(options, staging);
  install(staging, options.outDir);
  cache.dropUnused();
  if (judged)
    std::printf("Report: %s, %s and %s\n", (options.outDir / "report.md").c_str(),
                (options.outDir / "report.svg").c_str(), (options.outDir / "report.html").c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const PrepareOptions options = parsePrepareOptions(argc, argv);
  try {
    live_runs::endRunsOnInterrupt();
    prepare(options);
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "\nprepare: error: %s\n", e.what());
    return kPrepareFailure;
  }
  return 0;
}

// Prepares the ejudge problem directory of quelmar from the test plan. All of
// it is written into a fresh folder beside the target, which takes the
// target's place only once everything has succeeded.
#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ejudge_files.h"
#include "package_proof.h"
#include "package_steps.h"
#include "package_summary.h"
#include "prepare_error.h"
#include "prepare_options.h"
#include "process_run.h"
#include "step_progress.h"
#include "test_making.h"
#include "test_plan.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder beside the target; removed with what it holds unless it
// has been moved into place.
class StagingDir {
 public:
  explicit StagingDir(const fs::path& target) {
    fs::create_directories(target.parent_path());
    removeLeftovers(target);
    std::string pattern = target.string() + ".tmp-XXXXXX";
    if (!mkdtemp(pattern.data()))
      throw PrepareError("cannot create a folder beside " + target.string() + ": " +
                         std::strerror(errno));
    path_ = pattern;
    // mkdtemp keeps the folder private; the problem directory is for ejudge to read.
    fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
  }
  ~StagingDir() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  StagingDir(const StagingDir&) = delete;
  StagingDir& operator=(const StagingDir&) = delete;
  const fs::path& path() const { return path_; }

  // Puts the staged folder in the target's place. An existing target is
  // swapped out in one step, so there is always a whole directory there.
  void moveInto(const fs::path& target) {
    if (!fs::exists(target)) {
      fs::rename(path_, target);
    } else if (renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
      // No atomic swap on this file system: move the old one aside first.
      const fs::path aside = path_.string() + ".previous";
      fs::rename(target, aside);
      fs::rename(path_, target);
      fs::remove_all(aside);
      path_.clear();
      return;
    }
    if (!fs::exists(path_)) path_.clear();  // nothing was there before
  }

 private:
  // A run that was killed (Ctrl-C, a closed pipe) leaves its staging folder
  // behind; the next run clears it away.
  static void removeLeftovers(const fs::path& target) {
    const std::string prefix = target.filename().string() + ".tmp-";
    for (const auto& entry : fs::directory_iterator(target.parent_path())) {
      const std::string name = entry.path().filename().string();
      if (entry.is_directory() && name.size() == prefix.size() + 6 && name.rfind(prefix, 0) == 0)
        fs::remove_all(entry.path());
    }
  }

  fs::path path_;
};

void runJudge(const PrepareOptions& options) {
  const fs::path judge = options.binDir / "judge_solutions";
  if (!fs::is_regular_file(judge))
    throw PrepareError("missing program " + judge.string() +
                       " to run every solution on the tests (use --no-judge to skip it)");
  std::printf("\nrunning every solution on the tests\n");
  std::fflush(stdout);
  ProcessSpec spec;
  spec.program = judge.string();
  spec.args = {
      "--problem",      options.outDir.string(),
      "--bin",          options.binDir.string(),
      "--expectations", (options.sourceDir / "package" / options.set.expectationsFile).string(),
      "--jobs",         std::to_string(options.jobs)};
  spec.sharesOutput = true;
  spec.ownGroup = false;  // Ctrl-C stops it with the preparation
  const ProcessEnd result = runProcess(spec);
  if (!result.succeeded())
    throw PrepareError("the solutions did not behave as expected (judge_solutions ended with " +
                       result.describe() + ")");
}

void prepare(const PrepareOptions& options) {
  const auto start = std::chrono::steady_clock::now();
  StepProgress progress(isatty(STDOUT_FILENO));

  progress.begin("reading the plan " + options.planFile.string());
  const TestPlan plan = readTestPlan(options.planFile);
  progress.end(std::to_string(plan.total) + " tests from " + std::to_string(plan.sources.size()) +
               " sources");

  if (fs::exists(options.outDir) && !fs::is_directory(options.outDir))
    throw PrepareError(options.outDir.string() + " exists and is not a directory");
  StagingDir staging(options.outDir);
  const fs::path scratch = staging.path() / ".scratch";
  const fs::path testsDir = staging.path() / "tests";
  fs::create_directories(scratch);
  fs::create_directories(testsDir);

  if (options.valuerCheck) {
    progress.begin("checking the plan against the valuer's table");
    checkValuerTable(options.binDir, plan.total, scratch);
    progress.end("it scores exactly tests 1-" + std::to_string(plan.total));
  }

  const TestCost cost = makeTests(plan, options, scratch, testsDir, progress);
  proveTests(plan, options, testsDir, scratch, staging.path(), progress);

  progress.begin("writing problem.cfg, the Makefile and the sources ejudge builds");
  writeProblemConfig(options, staging.path());
  writeMakefile(options, staging.path());
  exportSources(options.sourceDir, staging.path());
  writeServeConfig(options, staging.path());
  progress.end("valuer.cpp, validator.cpp, solution.cpp; serve.cfg for the contest");

  const auto summary = summarise(plan, testsDir);
  fs::remove_all(scratch);
  staging.moveInto(options.outDir);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  printSummary(summary, options.outDir, cost, seconds);

  if (options.judge) runJudge(options);
}

}  // namespace

int main(int argc, char** argv) {
  const PrepareOptions options = parsePrepareOptions(argc, argv);
  try {
    prepare(options);
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "\nprepare: error: %s\n", e.what());
    return 1;
  }
  return 0;
}

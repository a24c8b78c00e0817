// Prepares the ejudge problem directory of quelmar from the test plan. All of
// it is written into a fresh folder beside the target, which takes the
// target's place only once everything has succeeded.
#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "file_bytes.h"
#include "package_steps.h"
#include "prepare_error.h"
#include "prepare_options.h"
#include "process_run.h"
#include "proof_markdown.h"
#include "proof_record.h"
#include "step_progress.h"
#include "test_plan.h"
#include "validator_trial.h"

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

struct GroupSummary {
  PlanGroup group;
  int minSegments = 0, maxSegments = 0;
  std::uintmax_t testBytes = 0, answerBytes = 0;
};

int segmentCount(const fs::path& test) {
  std::ifstream in(test);
  int n = 0;
  in >> n;
  return n;
}

std::string sizeText(std::uintmax_t bytes) {
  char text[32];
  if (bytes < 1024)
    std::snprintf(text, sizeof text, "%ju B", bytes);
  else if (bytes < 1024 * 1024)
    std::snprintf(text, sizeof text, "%.1f KiB", bytes / 1024.0);
  else
    std::snprintf(text, sizeof text, "%.1f MiB", bytes / (1024.0 * 1024.0));
  return text;
}

std::vector<GroupSummary> summarise(const TestPlan& plan, const fs::path& testsDir) {
  std::vector<PlanGroup> groups = plan.groups;
  if (groups.empty()) groups.push_back({"all", 1, plan.total});
  std::vector<GroupSummary> summary;
  for (const PlanGroup& g : groups) {
    GroupSummary s{g};
    for (int t = g.first; t <= g.last; ++t) {
      const fs::path test = testsDir / testFileName(t, ".dat");
      const int n = segmentCount(test);
      s.minSegments = t == g.first ? n : std::min(s.minSegments, n);
      s.maxSegments = std::max(s.maxSegments, n);
      s.testBytes += fs::file_size(test);
      s.answerBytes += fs::file_size(testsDir / testFileName(t, ".ans"));
    }
    summary.push_back(s);
  }
  return summary;
}

void printSummary(const std::vector<GroupSummary>& groups, const fs::path& outDir,
                  const TestCost& cost, double preparationSeconds) {
  std::printf("\n%-8s %-7s %-6s %-13s %-11s %s\n", "group", "tests", "count", "segments", "tests",
              "answers");
  std::uintmax_t total = 0;
  int tests = 0;
  for (const GroupSummary& g : groups) {
    const std::string range = g.group.first == g.group.last ? std::to_string(g.group.first)
                                                            : std::to_string(g.group.first) + "-" +
                                                                  std::to_string(g.group.last);
    const std::string segments =
        g.minSegments == g.maxSegments
            ? std::to_string(g.minSegments)
            : std::to_string(g.minSegments) + "-" + std::to_string(g.maxSegments);
    const int count = g.group.last - g.group.first + 1;
    std::printf("%-8s %-7s %-6d %-13s %-11s %s\n", g.group.name.c_str(), range.c_str(), count,
                segments.c_str(), sizeText(g.testBytes).c_str(), sizeText(g.answerBytes).c_str());
    total += g.testBytes + g.answerBytes;
    tests += count;
  }
  std::printf("\n%d tests and their answers, %s, in %s\n", tests, sizeText(total).c_str(),
              outDir.c_str());
  std::printf(
      "preparation after the build: %.2f s (the longest generator run: %.2f s); "
      "sol_sweep on the %d tests: %.2f s CPU\n",
      preparationSeconds, cost.longestGeneratorSeconds, tests, cost.solutionCpuSeconds);
  std::fflush(stdout);
}

// The hand-written tests and the first test of each group: a few tests, of
// every size the plan has, to make the validator's bad files from.
std::vector<std::pair<int, fs::path>> testsToMutate(const TestPlan& plan,
                                                    const fs::path& testsDir) {
  std::vector<int> numbers;
  for (const PlanSource& s : plan.sources)
    if (s.isFile) numbers.push_back(s.testNumber);
  for (const PlanGroup& g : plan.groups) numbers.push_back(g.first);
  if (plan.groups.empty()) numbers.push_back(1);
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  std::vector<std::pair<int, fs::path>> tests;
  for (int n : numbers) tests.emplace_back(n, testsDir / testFileName(n, ".dat"));
  return tests;
}

ValidatorTrial tryValidator(const TestPlan& plan, const PrepareOptions& options,
                            const fs::path& testsDir, const fs::path& scratch,
                            StepProgress& progress) {
  progress.begin("trying the validator on bad files");
  const ValidatorTrial trial = tryValidatorOnBadFiles(
      options.binDir / "validator", testsToMutate(plan, testsDir),
      options.sourceDir / "package" / "invalid", scratch / "bad-files", options.jobs);
  if (trial.failures() != 0)
    throw PrepareError("the validator does not reject every bad file as it must: " +
                       trial.summary() + trial.failureList());
  progress.end(trial.summary());
  return trial;
}

// proof.txt, and without a judging to come, report.md of it alone.
void writeProof(const ProofRecord& record, const PrepareOptions& options, const fs::path& dir) {
  writeBytes(dir / kProofRecordName, proofRecordText(record));
  if (!options.judge)
    writeBytes(dir / "report.md",
               "# What the preparation proved of the tests\n" + proofMarkdown(record));
}

void runJudge(const PrepareOptions& options) {
  const fs::path judge = options.binDir / "judge_solutions";
  if (!fs::is_regular_file(judge))
    throw PrepareError("missing program " + judge.string() +
                       " to run every solution on the tests (use --no-judge to skip it)");
  std::printf("\nrunning every solution on the tests\n");
  std::fflush(stdout);
  ProcessSpec spec;
  spec.program = judge.string();
  spec.args = {"--problem",
               options.outDir.string(),
               "--bin",
               options.binDir.string(),
               "--expectations",
               (options.sourceDir / "package" /
                (options.oldSet ? "expectations-old.txt" : "expectations.txt"))
                   .string(),
               "--jobs",
               std::to_string(options.jobs)};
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
  ProofRecord proof;
  proof.validator = tryValidator(plan, options, testsDir, scratch, progress);
  writeProof(proof, options, staging.path());

  progress.begin("writing problem.cfg and the sources ejudge builds");
  writeProblemConfig(options, staging.path());
  exportSources(options.sourceDir, staging.path());
  progress.end("valuer.cpp, validator.cpp, solution.cpp");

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

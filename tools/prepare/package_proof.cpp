/*
 * Proves the finished tests in three steps: the validator is tried on bad files, the bounds
 * reached by the tests are collected, and the features of the tests are gathered. The result is
 * kept as the text of a proof record, which is either made anew or taken from `reuse`. In both
 * cases that text is parsed back, written into the output folder and used for the printed coverage
 * table. The tests must already stand in the tests folder under the names for numbers 1 to the
 * plan's total.
 */
#include "package_proof.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "coverage_collection.h"
#include "file_text.h"
#include "prepare_error.h"
#include "proof_html.h"
#include "proof_markdown.h"
#include "proof_record.h"
#include "test_files.h"
#include "validator_trial.h"

namespace fs = std::filesystem;

namespace {

// The hand-written tests and the first test of each group: a few tests, of
// every size the plan has, to make the validator's bad files from.
std::vector<std::pair<int, fs::path>> testsToMutate(const TestPlan& plan,
                                                    const fs::path& testsDir) {
  std::vector<int> numbers;
  for (const PlanSource& s : plan.sources)
    if (s.isFile) numbers.push_back(s.testNumber);
  for (const PlanGroup& g : plan.groups) numbers.push_back(g.first);
  // A plan without groups still gives test 1, so the list is never empty.
  if (plan.groups.empty()) numbers.push_back(1);
  // A hand-written test can also be the first of its group, and unique drops only neighbours, so
  // the numbers are sorted first. Files 1 and 4 with groups starting at 1 and 3 give 1, 3, 4.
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
  // A single failure stops the preparation here, so a record is made only from a trial without
  // failures.
  if (trial.failures() != 0)
    throw PrepareError("the validator does not reject every bad file as it must: " +
                       trial.summary() + trial.failureList());
  progress.end(trial.summary());
  return trial;
}

// proof.txt, and without a judging to come, report.md and report.html of it
// alone (the judging writes them otherwise).
void writeProof(const ProofRecord& record, bool judged, const fs::path& testsDir,
                const fs::path& dir) {
  writeFileText(dir / kProofRecordName, proofRecordText(record));
  if (judged) return;
  const std::string heading = "What the preparation proved of the tests";
  writeFileText(dir / "report.md", "# " + heading + "\n" + proofMarkdown(record));
  writeFileText(dir / "report.html", reportPage(heading, proofSections(record, testsDir)));
}

// Every test's bound coverage, and the table of it by group.
std::vector<std::optional<TestCoverage>> collectEveryCoverage(const TestPlan& plan,
                                                              const PrepareOptions& options,
                                                              const fs::path& testsDir,
                                                              const fs::path& scratch,
                                                              StepProgress& progress) {
  progress.begin("collecting the bounds the tests reach");
  std::vector<fs::path> tests;
  for (int t = 1; t <= plan.total; ++t) tests.push_back(testsDir / testFileName(t, ".dat"));
  auto coverage =
      collectCoverage(options.binDir / "validator", tests, scratch / "coverage", options.jobs);
  const size_t recorded =
      std::count_if(coverage.begin(), coverage.end(), [](const auto& c) { return c.has_value(); });
  progress.end(recorded == 0 ? "the validator recorded none"
                             : "recorded for " + std::to_string(recorded) + " tests");
  return coverage;
}

void printCoverage(const ProofRecord& record) {
  const auto groups = record.coverageGroups();
  // The last entry decides both whether anything is printed and which bounds are named as missing.
  // back() needs at least one entry, even for a plan without groups.
  if (groups.back().labels.empty()) return;
  const std::string missing = missingBounds(groups.back());
  std::printf(
      "\nbound coverage: each end of the range a number is read with, \"reached\" or the "
      "value closest to it\n%s%s\n",
      coverageTable(groups).c_str(),
      missing.empty() ? "every bound is reached" : ("not reached: " + missing).c_str());
  std::fflush(stdout);
}

// What the proof reads besides the program's own checks, by what each file is to it.
std::vector<std::pair<std::string, fs::path>> proofInputs(const TestPlan& plan,
                                                          const PrepareOptions& options,
                                                          const fs::path& testsDir) {
  // A file that can change the proof has to be listed here, or a record made from its older
  // content could be reused.
  std::vector<std::pair<std::string, fs::path>> inputs{{"validator", options.binDir / "validator"},
                                                       {"plan", plan.path}};
  for (int t = 1; t <= plan.total; ++t)
    inputs.emplace_back("test " + std::to_string(t), testsDir / testFileName(t, ".dat"));
  // Directory order is unspecified, so the set sorts the paths and equal folders give an equal
  // list.
  std::set<fs::path> badFiles;
  std::error_code none;
  // With the error code, a folder that cannot be opened gives no entries instead of an exception.
  for (const auto& e : fs::directory_iterator(options.sourceDir / "package" / "invalid", none))
    if (e.is_regular_file()) badFiles.insert(e.path());
  for (const fs::path& file : badFiles)
    inputs.emplace_back("bad file " + file.filename().string(), file);
  return inputs;
}

ProofRecord proveAnew(const TestPlan& plan, const PrepareOptions& options, const fs::path& testsDir,
                      const fs::path& scratch, StepProgress& progress) {
  ProofRecord proof;
  for (const PlanGroup& g : plan.groups) proof.groups.push_back({g.name, g.first, g.last});
  // The trial comes first: if it throws, the coverage and the features are not computed.
  proof.validator = tryValidator(plan, options, testsDir, scratch, progress);
  proof.coverage = collectEveryCoverage(plan, options, testsDir, scratch, progress);
  progress.begin("describing the tests: their nesting, containers and wrong claims");
  proof.features = featuresOfTests(testsDir, plan.total, options.jobs);
  progress.end("for the report");
  return proof;
}

}  // namespace

void proveTests(const TestPlan& plan, const PrepareOptions& options, bool judged,
                const fs::path& testsDir, const fs::path& scratch, const fs::path& outDir,
                StepProgress& progress, ReusedSteps& reuse) {
  const ReusedSteps::Proof made = reuse.proof(proofInputs(plan, options, testsDir), [&] {
    return proofRecordText(proveAnew(plan, options, testsDir, scratch, progress));
  });
  // A new proof also goes through its text form, so the reports see exactly what a reused record
  // would give them.
  const ProofRecord proof = proofRecordFromText(made.recordText);
  if (made.reused) {
    progress.begin("proving the tests");
    progress.end("the validator and the tests are unchanged: " + proof.validator.summary());
  }
  // The files are written for a reused proof too, since they belong in this run's output folder.
  writeProof(proof, judged, testsDir, outDir);
  printCoverage(proof);
}

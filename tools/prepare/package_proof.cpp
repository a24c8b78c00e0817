#include "package_proof.h"

#include <algorithm>

#include "file_text.h"
#include "prepare_error.h"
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
  writeFileText(dir / kProofRecordName, proofRecordText(record));
  if (!options.judge)
    writeFileText(dir / "report.md",
                  "# What the preparation proved of the tests\n" + proofMarkdown(record));
}

}  // namespace

void proveTests(const TestPlan& plan, const PrepareOptions& options, const fs::path& testsDir,
                const fs::path& scratch, const fs::path& outDir, StepProgress& progress) {
  ProofRecord proof;
  proof.validator = tryValidator(plan, options, testsDir, scratch, progress);
  writeProof(proof, options, outDir);
}

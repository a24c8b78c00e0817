// The steps of a preparation that it takes from its cache when what they
// depend on is unchanged, and the count of what it took:
//   a generator run   on the generator's bytes and its arguments;
//   a validation      on the validator's bytes and the test's;
//   an answer         on the main solution's bytes and the test's;
//   the valuer check  on the valuer's bytes and the number of tests;
//   the proof         (the validator tried on bad files, the tests' bounds and
//                     features) on the bytes of every file it reads.
// All but the first are decided by this program's checks too, so its own
// bytes are part of their keys.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "step_cache.h"

// The cache of the preparations of `target`, TARGET.cache beside it (and
// guarded by its lock): "prepare" in it for this program's steps, "judge"
// for judge_solutions' runs.
std::filesystem::path cacheFolderOf(const std::filesystem::path& target);

class ReusedSteps {
 public:
  // With `generatorsAnew` (the determinism check) every generator is run,
  // and what it made recorded.
  ReusedSteps(StepCache& cache, bool generatorsAnew);

  // Fills the empty folder `dir` with the files the generator wrote when it
  // was last run with these arguments, or runs it there through `run`,
  // which returns the run's wall-clock seconds and throws when the run or
  // what it wrote is wrong. Returns those seconds.
  double generatorRun(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& dir, const std::function<double()>& run);

  // `validate` throws when the validator rejects the test.
  void validation(const std::filesystem::path& validator, const std::filesystem::path& test,
                  const std::function<void()>& validate);

  // Puts the answer as `answerFile`, through `answer` (which writes it there
  // and returns the solution's CPU seconds) or from the cache. Returns the
  // CPU seconds, as measured when it was made.
  double answer(const std::filesystem::path& solution, const std::filesystem::path& test,
                const std::filesystem::path& answerFile, const std::function<double()>& answer);

  void valuerCheck(const std::filesystem::path& valuer, int tests,
                   const std::function<void()>& check);

  struct Proof {
    std::string recordText;
    bool reused = false;
  };
  // `inputs` names each file the proof reads, by what it is to the proof
  // (not by its path, which differs from run to run); `prove` returns the
  // proof's record as text, or throws when the tests fail it.
  Proof proof(const std::vector<std::pair<std::string, std::filesystem::path>>& inputs,
              const std::function<std::string()>& prove);

  // "reused: 4 of 4 generator runs (34 tests), 35 of 35 validations, ...",
  // with a word that the times shown are the recorded ones where any are;
  // or "" when nothing was reused.
  std::string reusedText() const;

 private:
  struct Tally {
    std::atomic<int> reused{0}, done{0};
  };
  // Takes the step from the cache when `restore` accepts what is recorded
  // for the key; otherwise does it and records what `doStep` returns.
  // Returns whether it was taken.
  bool reuseOrDo(Tally& tally, bool mayReuse, const StepKey& key,
                 const std::function<bool(const StepResult&)>& restore,
                 const std::function<StepResult()>& doStep);
  StepKey checkedStep(const std::string& kind);

  StepCache& cache_;
  const bool generatorsAnew_;
  Tally generatorRuns_, validations_, answers_, valuerChecks_, proofs_;
  std::atomic<int> reusedTests_{0};  // made by the generator runs reused
};

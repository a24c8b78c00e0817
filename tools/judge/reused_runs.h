// Judging runs taken from a cache when nothing they depend on has changed:
// the solution's bytes, the test's and the answer's, the limits, and this
// judge's own bytes, which decide the verdict.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "invoker.h"
#include "step_cache.h"

class ReusedRuns {
 public:
  // No cache: every run is made.
  explicit ReusedRuns(std::unique_ptr<StepCache> cache) : cache_(std::move(cache)) {}

  // The outcome of `program` on the test as recorded, or `invoke`'s, recorded.
  RunOutcome run(const std::filesystem::path& program, const std::filesystem::path& test,
                 const std::filesystem::path& answer, const JudgeLimits& limits,
                 const std::function<RunOutcome()>& invoke);

  // "reused: 210 of 210 judging runs ...", or "" when none was.
  std::string reusedText() const;

  // Takes back every run of `program` this judging recorded or reused.
  void forgetRunsOf(const std::filesystem::path& program);

  // Drops from the cache what this judging did not use.
  void dropUnused();

 private:
  std::unique_ptr<StepCache> cache_;
  std::mutex mutex_;                                            // guards keys_
  std::map<std::filesystem::path, std::vector<StepKey>> keys_;  // by program
  std::atomic<int> reused_{0}, made_{0};
};

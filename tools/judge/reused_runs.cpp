/*
 * Answers a request for a judging run from the cache when its key is recorded there, and otherwise
 * makes the run and records it. An outcome is stored as a map of named texts and converted back
 * when found. Every key asked for is also listed under its program, so that the program's runs can
 * be withdrawn later, and two counters feed the closing summary. Without a cache, each run is
 * simply made and nothing is counted.
 */
#include "reused_runs.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

StepResult resultOf(const RunOutcome& outcome) {
  return {{"verdict", verdictName(outcome.verdict)},
          {"cpu ms", std::to_string(outcome.cpuMillis)},
          {"peak KiB", std::to_string(outcome.peakKib)},
          {"detail", outcome.detail},
          {"stopped", outcome.stopped ? "yes" : "no"}};
}

// The field names must match those written by resultOf. A missing field or an unknown verdict name
// yields nothing, and the run is then made again as if it had not been recorded.
std::optional<RunOutcome> outcomeOf(const StepResult& result) {
  auto field = [&](const char* name) -> const std::string* {
    const auto found = result.find(name);
    return found == result.end() ? nullptr : &found->second;
  };
  const std::string *verdict = field("verdict"), *cpu = field("cpu ms"), *peak = field("peak KiB"),
                    *detail = field("detail"), *stopped = field("stopped");
  if (!verdict || !cpu || !peak || !detail || !stopped) return std::nullopt;
  const auto decided = verdictFromName(*verdict);
  if (!decided) return std::nullopt;
  return RunOutcome{*decided, std::atol(cpu->c_str()), std::atol(peak->c_str()), *detail,
                    *stopped == "yes"};
}

}  // namespace

RunOutcome ReusedRuns::run(const fs::path& program, const fs::path& test, const fs::path& answer,
                           const JudgeLimits& limits, const std::function<RunOutcome()>& invoke) {
  if (!cache_) return invoke();
  StepKey key("judging run");
  // This path is the running judge's own executable, so a judge with different bytes finds none of
  // the earlier runs.
  key.add("judge", cache_->fileDigest("/proc/self/exe"))
      .add("solution", cache_->fileDigest(program))
      .add("test", cache_->fileDigest(test))
      .add("answer", cache_->fileDigest(answer))
      .add("time limit ms", limits.timeMillis)
      .add("memory limit bytes", limits.memoryBytes)
      .add("wall limit ms", wallLimitMillis(limits))
      .add("stopped at ms", stopMillis(limits))
      .add("output limit bytes", limits.outputBytes);
  {
    // The key is listed before the lookup, so forgetRunsOf covers reused runs as well as new ones.
    // The lock ends before invoke, which lets other threads judge meanwhile.
    const std::lock_guard<std::mutex> lock(mutex_);
    keys_[program].push_back(key);
  }
  if (const auto recorded = cache_->find(key))
    if (const auto outcome = outcomeOf(*recorded)) {
      ++reused_;
      return *outcome;
    }
  // If invoke throws, nothing is recorded or counted.
  const RunOutcome outcome = invoke();
  cache_->remember(key, resultOf(outcome));
  ++made_;
  return outcome;
}

std::string ReusedRuns::reusedText() const {
  if (reused_ == 0) return "";
  return "reused: " + std::to_string(reused_) + " of " + std::to_string(reused_ + made_) +
         " judging runs (their times are the ones measured when they were made)";
}

void ReusedRuns::forgetRunsOf(const fs::path& program) {
  if (!cache_) return;
  const std::lock_guard<std::mutex> lock(mutex_);
  for (const StepKey& key : keys_[program]) cache_->forget(key);
}

void ReusedRuns::dropUnused() {
  if (cache_) cache_->dropUnused();
}

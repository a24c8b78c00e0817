/*
 * Puts a cache lookup in front of the steps of a preparation. Each method builds a key from
 * digests of the programs and inputs the step depends on, and passes reuseOrDo two callbacks: one
 * that restores a recorded result, one that does the real work and describes it for the record.
 * The caller gets the same kind of result either way. Tallies of reused and done steps build up
 * along the way for reusedText, which is therefore called last.
 */
#include "reused_steps.h"

#include <cmath>
#include <cstdlib>

namespace fs = std::filesystem;

namespace {

// Keeps file entries apart from the run's time: a file called seconds is recorded as "file
// seconds".
const char kFilePrefix[] = "file ";

// A name a record gives a generator's file: one within the folder.
bool isPlainFileName(const std::string& name) {
  // Without this, a name such as ../x, or an absolute path, which replaces the folder when joined
  // to it, would be written outside the folder.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Records hold text, so times are kept as whole microseconds: 1.2345678 s is stored as 1234568 and
// read back by secondsOf as 1.234568.
std::string microseconds(double seconds) {
  return std::to_string(std::llround(seconds * 1e6));
}

double secondsOf(const StepResult& result, const std::string& name) {
  const auto value = result.find(name);
  return value == result.end() ? 0 : std::atoll(value->second.c_str()) / 1e6;
}

std::string countText(int reused, int all, const std::string& what) {
  return std::to_string(reused) + " of " + std::to_string(all) + " " + what;
}

}  // namespace

fs::path cacheFolderOf(const fs::path& target) {
  return target.string() + ".cache";
}

ReusedSteps::ReusedSteps(StepCache& cache, bool generatorsAnew)
    : cache_(cache), generatorsAnew_(generatorsAnew) {}

// Starts the key of a step whose outcome also depends on this program's own code: /proc/self/exe
// is the running executable, so a rebuilt one that differs does not reuse earlier verdicts.
StepKey ReusedSteps::checkedStep(const std::string& kind) {
  StepKey key(kind);
  key.add("checked by", cache_.fileDigest("/proc/self/exe"));
  return key;
}

// Returns true when the step was reused. restore may turn a record down, for instance when a kept
// file cannot be put back, and the step is then done as if nothing had been found. With mayReuse
// false the lookup is skipped, but the new result is still recorded.
bool ReusedSteps::reuseOrDo(Tally& tally, bool mayReuse, const StepKey& key,
                            const std::function<bool(const StepResult&)>& restore,
                            const std::function<StepResult()>& doStep) {
  if (const auto recorded = mayReuse ? cache_.find(key) : std::nullopt;
      recorded && restore(*recorded)) {
    ++tally.reused;
    return true;
  }
  // doStep runs before remember, so a step that throws is neither recorded nor counted.
  cache_.remember(key, doStep());
  ++tally.done;
  return false;
}

double ReusedSteps::generatorRun(const fs::path& program, const std::vector<std::string>& args,
                                 const fs::path& dir, const std::function<double()>& run) {
  StepKey key("generator run");
  key.add("generator", cache_.fileDigest(program));
  for (const std::string& arg : args) key.add("argument", arg);
  double seconds = 0;
  int files = 0;
  auto restore = [&](const StepResult& recorded) {
    files = 0;
    for (const auto& [name, digest] : recorded) {
      if (name.rfind(kFilePrefix, 0) != 0) continue;
      const std::string file = name.substr(sizeof kFilePrefix - 1);
      if (!isPlainFileName(file) || !cache_.restoreFile(digest, dir / file)) {
        fs::remove_all(dir);  // a file of it is damaged: the run is made again
        fs::create_directories(dir);
        return false;
      }
      ++files;
    }
    seconds = secondsOf(recorded, "seconds");
    return true;
  };
  auto doStep = [&] {
    seconds = run();
    StepResult result{{"seconds", microseconds(seconds)}};
    files = 0;
    // Whatever is in dir counts as made by this run, so the folder must be empty when the run
    // starts.
    for (const auto& entry : fs::directory_iterator(dir)) {
      result[kFilePrefix + entry.path().filename().string()] = cache_.keepFile(entry.path());
      ++files;
    }
    return result;
  };
  if (reuseOrDo(generatorRuns_, !generatorsAnew_, key, restore, doStep)) reusedTests_ += files;
  return seconds;
}

void ReusedSteps::validation(const fs::path& validator, const fs::path& test,
                             const std::function<void()>& validate) {
  StepKey key = checkedStep("validation");
  // The key holds digests and no test number, so a test that only moves to another number keeps
  // its validation.
  key.add("validator", cache_.fileDigest(validator)).add("test", cache_.fileDigest(test));
  reuseOrDo(
      validations_, true, key, [](const StepResult&) { return true; },
      [&] {
        validate();
        return StepResult{{"admitted", "yes"}};
      });
}

double ReusedSteps::answer(const fs::path& solution, const fs::path& test,
                           const fs::path& answerFile, const std::function<double()>& answer) {
  StepKey key = checkedStep("answer");
  key.add("solution", cache_.fileDigest(solution)).add("test", cache_.fileDigest(test));
  double cpuSeconds = 0;
  reuseOrDo(
      answers_, true, key,
      [&](const StepResult& recorded) {
        // The answer file must be back in place before the step counts as reused; the time alone
        // is not enough.
        const auto digest = recorded.find("answer");
        if (digest == recorded.end() || !cache_.restoreFile(digest->second, answerFile))
          return false;
        cpuSeconds = secondsOf(recorded, "cpu");
        return true;
      },
      [&] {
        cpuSeconds = answer();
        return StepResult{{"answer", cache_.keepFile(answerFile)},
                          {"cpu", microseconds(cpuSeconds)}};
      });
  return cpuSeconds;
}

void ReusedSteps::valuerCheck(const fs::path& valuer, int tests,
                              const std::function<void()>& check) {
  StepKey key = checkedStep("valuer check");
  // The number of tests belongs in the key: the same valuer checked for 40 tests says nothing
  // about 41.
  key.add("valuer", cache_.fileDigest(valuer)).add("tests", tests);
  reuseOrDo(
      valuerChecks_, true, key, [](const StepResult&) { return true; },
      [&] {
        check();
        return StepResult{{"scores", "exactly these tests"}};
      });
}

ReusedSteps::Proof ReusedSteps::proof(const std::vector<std::pair<std::string, fs::path>>& inputs,
                                      const std::function<std::string()>& prove) {
  StepKey key = checkedStep("proof");
  // Each digest goes in under its input's name, so two files that trade places give another key.
  for (const auto& [name, file] : inputs) key.add(name, cache_.fileDigest(file));
  Proof proof;
  proof.reused = reuseOrDo(
      proofs_, true, key,
      [&](const StepResult& recorded) {
        const auto text = recorded.find("record");
        if (text == recorded.end()) return false;
        proof.recordText = text->second;
        return true;
      },
      [&] {
        proof.recordText = prove();
        return StepResult{{"record", proof.recordText}};
      });
  return proof;
}

std::string ReusedSteps::reusedText() const {
  std::vector<std::string> parts;
  auto count = [&](const Tally& tally, const std::string& what) {
    if (tally.reused > 0) parts.push_back(countText(tally.reused, tally.reused + tally.done, what));
  };
  count(generatorRuns_, "generator runs");
  // Must directly follow the first count: only then is the last part, if there is one, the
  // generators'.
  if (!parts.empty()) parts.back() += " (" + std::to_string(reusedTests_) + " tests)";
  count(validations_, "validations");
  count(answers_, "answers");
  if (valuerChecks_.reused > 0) parts.push_back("the valuer check");
  if (proofs_.reused > 0) parts.push_back("the proof of the tests");
  // Gives, for example, "reused: 3 of 4 generator runs (12 tests), 5 of 9 answers", and stays
  // empty when nothing was reused.
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "reused: " : ", ") + part;
  // The summary shows the generators' and the solution's times.
  if (generatorRuns_.reused > 0 || answers_.reused > 0)
    text += " (their times are the ones measured when they were made)";
  return text;
}

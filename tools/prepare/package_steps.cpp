#include "package_steps.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <map>
#include <mutex>
#include <sstream>

#include "file_text.h"
#include "job_slots.h"
#include "parallel.h"
#include "prepare_error.h"
#include "process_run.h"

namespace fs = std::filesystem;

namespace {

std::string firstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// The end of a program's error output, enough to see why it failed.
std::string tailOf(const std::string& text) {
  const size_t keep = 600;
  std::string tail = text.size() > keep ? "..." + text.substr(text.size() - keep) : text;
  while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r')) tail.pop_back();
  return tail.empty() ? "" : "\n" + tail;
}

fs::path requireProgram(const fs::path& binDir, const std::string& name) {
  const fs::path program = binDir / name;
  if (!fs::is_regular_file(program))
    throw PrepareError("missing program " + program.string() + " (is the build complete?)");
  return program;
}

// The errors of tasks run in parallel; the one with the lowest key (source or
// test number) is reported, whatever order they failed in.
class ErrorList {
 public:
  void add(int order, const std::string& message) {
    std::lock_guard<std::mutex> lock(mutex_);
    errors_.emplace(order, message);
    failed_ = true;
  }
  bool failed() const { return failed_; }
  void throwFirst() const {
    if (!errors_.empty()) throw PrepareError(errors_.begin()->second);
  }

 private:
  std::mutex mutex_;
  std::map<int, std::string> errors_;
  std::atomic<bool> failed_{false};
};

// A program of the package run in `workDir` with its streams bound to files
// (/dev/null for an empty path). It stays in this process's group, so that
// Ctrl-C stops it with the preparation.
ProcessSpec packageProgram(const fs::path& program, const fs::path& workDir,
                           const fs::path& stdinFile, const fs::path& stdoutFile,
                           const fs::path& stderrFile) {
  ProcessSpec spec;
  spec.program = program.string();
  spec.workDir = workDir;
  spec.stdinFile = stdinFile;
  spec.stdoutFile = stdoutFile;
  spec.stderrFile = stderrFile;
  spec.ownGroup = false;
  return spec;
}

double seconds(std::chrono::microseconds time) {
  return std::chrono::duration<double>(time).count();
}

// Runs a generator in its own folder; `numbers` gets the tests it wrote.
ProcessEnd runGenerator(const PlanSource& source, const PrepareOptions& options,
                        const fs::path& workDir, std::vector<int>& numbers) {
  fs::create_directories(workDir);
  ProcessSpec spec = packageProgram(requireProgram(options.binDir, source.command[0]), workDir, {},
                                    {}, workDir.string() + ".stderr");
  spec.args.assign(source.command.begin() + 1, source.command.end());
  const ProcessEnd result = runProcess(spec);
  if (!result.succeeded())
    throw PrepareError(source.where() + " failed with " + result.describe() +
                       tailOf(readText(spec.stderrFile)));
  for (const auto& entry : fs::directory_iterator(workDir)) {
    const std::string name = entry.path().filename().string();
    const int number = testNumberOfFileName(name);
    if (number == 0)
      throw PrepareError(source.where() + " wrote " + name + ", which names no test");
    numbers.push_back(number);
  }
  std::sort(numbers.begin(), numbers.end());
  return result;
}

fs::path generatorOutput(const fs::path& workDir, int number) {
  const fs::path plain = workDir / std::to_string(number);
  return fs::exists(plain) ? plain : workDir / (std::to_string(number) + ".old");
}

void checkValidator(int number, const fs::path& validator, const fs::path& test,
                    const fs::path& workDir) {
  const ProcessSpec spec = packageProgram(validator, workDir, test, workDir / "validator.stdout",
                                          workDir / "validator.stderr");
  const ProcessEnd result = runProcess(spec);
  const std::string verdict = readText(spec.stdoutFile);
  const std::string name = "test " + std::to_string(number);
  if (result.exitStatus == 3)
    throw PrepareError(name + " is rejected by the validator: " + firstLine(verdict));
  if (!result.succeeded() || !verdict.empty())
    throw PrepareError("the validator failed on " + name + " with " + result.describe() +
                       tailOf(verdict + readText(spec.stderrFile)));
}

// The 0-based position in the sweep solution's line "#%d is wrong!", or -1.
long long wrongReference(const std::string& errors) {
  std::istringstream lines(errors);
  for (std::string line; std::getline(lines, line);) {
    long long position = -1;
    const char* end = line.data() + line.size();
    if (line.empty() || line[0] != '#') continue;
    const auto [rest, error] = std::from_chars(line.data() + 1, end, position);
    if (error == std::errc() && position >= 0 && std::string_view(rest, end - rest) == " is wrong!")
      return position;
  }
  return -1;
}

// Runs the main solution on `test` in `workDir`, leaving its "quelmar.out"
// there; returns its CPU time.
double answerTest(int number, const fs::path& solution, const fs::path& test,
                  const fs::path& workDir) {
  std::error_code linkFailed;
  fs::create_hard_link(test, workDir / "quelmar.in", linkFailed);
  if (linkFailed) fs::copy_file(test, workDir / "quelmar.in");
  const ProcessSpec spec = packageProgram(solution, workDir, {}, workDir / "solution.stdout",
                                          workDir / "solution.stderr");
  const ProcessEnd result = runProcess(spec);
  const std::string errors = readText(spec.stderrFile);
  const std::string name = "test " + std::to_string(number);
  const long long wrong = wrongReference(errors);
  if (!result.succeeded() && wrong >= 0)
    throw PrepareError(name + ": the jury's answer for segment " + std::to_string(wrong + 1) +
                       " is wrong (sol_sweep: \"#" + std::to_string(wrong) + " is wrong!\")");
  if (!result.succeeded() || !fs::exists(workDir / "quelmar.out"))
    throw PrepareError("sol_sweep failed on " + name + " with " + result.describe() +
                       tailOf(errors));
  return seconds(result.cpuTime);
}

}  // namespace

std::string testFileName(int number, const std::string& extension) {
  char name[32];
  std::snprintf(name, sizeof name, "%03d", number);
  return name + extension;
}

void checkValuerTable(const fs::path& binDir, int total, const fs::path& scratch) {
  const fs::path valuer = requireProgram(binDir, "valuer");
  auto scoreOf = [&](bool lastPassed) {
    std::string results = std::to_string(total) + "\n";
    for (int t = 1; t <= total; ++t) results += (t < total || lastPassed) ? "0 0 0\n" : "5 0 0\n";
    const fs::path in = scratch / "valuer.in", out = scratch / "valuer.out";
    writeText(in, results);
    const ProcessEnd result = runProcess(packageProgram(valuer, scratch, in, out, {}));
    if (!result.succeeded()) throw PrepareError("the valuer failed with " + result.describe());
    return readText(out);
  };
  const std::string full = std::to_string(kFullScore);
  const std::string all = scoreOf(true);
  if (all != full)
    throw PrepareError("the plan does not match the valuer's table: with all " +
                       std::to_string(total) + " tests passed the valuer gives " + all + ", not " +
                       full);
  if (scoreOf(false) == full)
    throw PrepareError("the plan does not match the valuer's table: test " + std::to_string(total) +
                       " counts for nothing in it");
}

TestCost makeTests(const TestPlan& plan, const PrepareOptions& options, const fs::path& scratch,
                   const fs::path& testsDir, StepProgress& progress) {
  for (const PlanSource& s : plan.sources) {
    if (s.isFile && !fs::is_regular_file(s.file))
      throw PrepareError(s.where() + ": no such file " + s.file.string());
    if (!s.isFile) requireProgram(options.binDir, s.command[0]);
  }
  const fs::path validator = requireProgram(options.binDir, "validator");
  const fs::path solution = requireProgram(options.binDir, "sol_sweep");

  // Each source's tests are checked as soon as the source has made them,
  // while the other generators still run; the slots bound the programs at work.
  const size_t count = plan.sources.size();
  std::vector<std::vector<int>> yielded(count);
  std::vector<std::vector<double>> solutionCpu(count);
  std::vector<double> generatorSeconds(count, 0.0);
  auto workDirOf = [&](size_t s) { return scratch / ("source-" + std::to_string(s + 1)); };
  auto testOf = [&](size_t s, int number) {
    return plan.sources[s].isFile ? plan.sources[s].file : generatorOutput(workDirOf(s), number);
  };
  auto answerDirOf = [&](size_t s, int number) {
    return workDirOf(s) / ("answer-" + std::to_string(number));
  };
  JobSlots slots(options.jobs);
  ErrorList sourceErrors, testErrors;
  progress.begin("making, validating and answering the tests", plan.total, "tests");
  runInParallel(count, static_cast<unsigned>(count), [&](size_t s) {
    const PlanSource& source = plan.sources[s];
    try {
      if (source.isFile) {
        yielded[s] = {source.testNumber};
      } else {
        SlotGuard slot(slots);
        const ProcessEnd run = runGenerator(source, options, workDirOf(s), yielded[s]);
        generatorSeconds[s] = seconds(run.wallTime);
      }
    } catch (const std::exception& e) {
      sourceErrors.add(static_cast<int>(s), e.what());
      return;
    }
    solutionCpu[s].assign(yielded[s].size(), 0.0);
    runInParallel(yielded[s].size(), options.jobs, [&](size_t k) {
      if (testErrors.failed()) return;  // one failure stops the rest
      const int number = yielded[s][k];
      const fs::path answerDir = answerDirOf(s, number);
      try {
        fs::create_directories(answerDir);
        {
          SlotGuard slot(slots);
          checkValidator(number, validator, testOf(s, number), answerDir);
        }
        SlotGuard slot(slots);
        solutionCpu[s][k] = answerTest(number, solution, testOf(s, number), answerDir);
      } catch (const std::exception& e) {
        testErrors.add(number, e.what());
      }
      progress.advance();
    });
  });
  sourceErrors.throwFirst();
  checkNumbering(plan, yielded);
  testErrors.throwFirst();

  TestCost cost;
  for (size_t s = 0; s < count; ++s) {
    cost.longestGeneratorSeconds = std::max(cost.longestGeneratorSeconds, generatorSeconds[s]);
    for (size_t k = 0; k < yielded[s].size(); ++k) {
      const int number = yielded[s][k];
      const fs::path test = testsDir / testFileName(number, ".dat");
      if (plan.sources[s].isFile)
        fs::copy_file(plan.sources[s].file, test);
      else
        fs::rename(testOf(s, number), test);
      fs::rename(answerDirOf(s, number) / "quelmar.out", testsDir / testFileName(number, ".ans"));
      cost.solutionCpuSeconds += solutionCpu[s][k];
    }
  }
  progress.end("all " + std::to_string(plan.total) + " tests made, admitted and answered");
  return cost;
}

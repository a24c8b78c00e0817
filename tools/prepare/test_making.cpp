#include "test_making.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <sstream>

#include "determinism_check.h"
#include "file_text.h"
#include "package_programs.h"
#include "parallel.h"
#include "prepare_error.h"
#include "problem_contract.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace {

// A test as its source made it, on its way into the problem directory.
struct MadeTest {
  int number = 0;
  fs::path file;             // the plan's own file, or where its generator wrote it
  bool handWritten = false;  // copied from the plan's folder rather than moved
  fs::path workDir;          // where the validator and the solution run on it
  std::uintmax_t bytes = 0;
  double solutionCpuSeconds = 0;
};

// What one source of the plan made.
struct SourceYield {
  std::vector<MadeTest> tests;  // by number
  double seconds = 0;           // the generator's run
};

// Runs work(i) for every i below count on `jobs` threads, every one of them
// even when some fail, and then throws the failure with the lowest key(i):
// which run is reported does not depend on which thread came first.
void runEach(size_t count, unsigned jobs, const std::function<void(size_t)>& work,
             const std::function<int(size_t)>& key) {
  std::vector<std::string> failures(count);
  std::vector<char> failed(count, 0);
  runInParallel(count, jobs, [&](size_t i) {
    try {
      work(i);
    } catch (const std::exception& e) {
      failures[i] = e.what();
      failed[i] = 1;
    }
  });
  const size_t none = count;
  size_t first = none;
  for (size_t i = 0; i < count; ++i)
    if (failed[i] && (first == none || key(i) < key(first))) first = i;
  if (first != none) throw PrepareError(failures[first]);
}

double seconds(std::chrono::microseconds time) {
  return std::chrono::duration<double>(time).count();
}

// Runs a generator in a folder of its own; returns its wall-clock seconds.
double runGeneratorIn(const PlanSource& source, const fs::path& program, const fs::path& workDir) {
  fs::create_directories(workDir);
  ProcessSpec spec = packageProgram(program, workDir, {}, {}, workDir.string() + ".stderr");
  spec.args.assign(source.command.begin() + 1, source.command.end());
  const ProcessEnd result = runProcess(spec);
  if (!result.succeeded())
    throw PrepareError(source.where() + " failed with " + result.describe() +
                       tailOf(readFileText(spec.stderrFile)));
  return seconds(result.wallTime);
}

// Every file in the generator's folder, as the test its name gives.
std::vector<MadeTest> testsWritten(const PlanSource& source, const fs::path& workDir) {
  std::vector<MadeTest> tests;
  for (const auto& entry : fs::directory_iterator(workDir)) {
    const std::string name = entry.path().filename().string();
    MadeTest test;
    test.number = testNumberOfFileName(name);
    if (test.number == 0 || !entry.is_regular_file())
      throw PrepareError(source.where() + " wrote " + name + ", which names no test");
    test.file = entry.path();
    tests.push_back(test);
  }
  std::sort(tests.begin(), tests.end(),
            [](const MadeTest& a, const MadeTest& b) { return a.number < b.number; });
  return tests;
}

// The generator's run, or its files from the cache when the generator and
// its arguments are what they were; with the determinism check, run twice
// (never from the cache) and compared.
SourceYield runGenerator(const PlanSource& source, const PrepareOptions& options,
                         const fs::path& workDir, ReusedSteps& reuse) {
  const fs::path program = requireProgram(options.binDir, source.command[0]);
  const std::vector<std::string> args(source.command.begin() + 1, source.command.end());
  fs::create_directories(workDir);
  SourceYield yield;
  auto run = [&] {
    const double time = runGeneratorIn(source, program, workDir);
    testsWritten(source, workDir);
    if (options.checkDeterministic) {
      const fs::path again = workDir.string() + ".again";
      runGeneratorIn(source, program, again);
      requireSameTests(workDir, again, source.where());
    }
    return time;
  };
  yield.seconds = reuse.generatorRun(program, args, workDir, run);
  yield.tests = testsWritten(source, workDir);
  return yield;
}

SourceYield runSource(const PlanSource& source, const PrepareOptions& options,
                      const fs::path& workDir, ReusedSteps& reuse) {
  if (!source.isFile) return runGenerator(source, options, workDir, reuse);
  SourceYield yield;
  MadeTest test;
  test.number = source.testNumber;
  test.file = source.file;
  test.handWritten = true;
  yield.tests.push_back(test);
  return yield;
}

void checkValidator(const MadeTest& test, const fs::path& validator) {
  const ProcessSpec spec =
      packageProgram(validator, test.workDir, test.file, test.workDir / "validator.stdout",
                     test.workDir / "validator.stderr");
  const ProcessEnd result = runProcess(spec);
  const std::string verdict = readFileText(spec.stdoutFile);
  const std::string name = "test " + std::to_string(test.number);
  if (result.exitStatus == kValidatorRejected)
    throw PrepareError(name + " is rejected by the validator: " + firstLine(verdict));
  if (!result.succeeded() || !verdict.empty())
    throw PrepareError("the validator failed on " + name + " with " + result.describe() +
                       tailOf(verdict + readFileText(spec.stderrFile)));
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

fs::path answerOf(const MadeTest& test) {
  return test.workDir / kVerdictFileName;
}

// The answer must hold one verdict line per segment of the test: a file cut
// short (a full disk) would otherwise be shipped as the jury's answer.
void checkAnswerLines(const MadeTest& test) {
  const long segments = segmentCount(test.file);
  const std::string text = readFileText(answerOf(test));
  const std::string name = "test " + std::to_string(test.number);
  long lines = 0;
  for (size_t at = 0; at < text.size(); ++lines) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end == std::string::npos ? end : end - at);
    if (end == std::string::npos || (line != "OK" && line != "WA"))
      throw PrepareError(name + ": line " + std::to_string(lines + 1) +
                         " of sol_sweep's answer is not a verdict line (\"" + line.substr(0, 40) +
                         "\")");
    at = end + 1;
  }
  if (lines != segments)
    throw PrepareError(name + " has " + std::to_string(segments) +
                       " segments, but sol_sweep's answer holds " + std::to_string(lines) +
                       " verdict lines");
}

// Runs the main solution on the test in its folder, leaving "quelmar.out"
// there, and checks that it is a whole answer; returns its CPU seconds.
double answerTest(const MadeTest& test, const fs::path& solution) {
  std::error_code linkFailed;
  fs::create_hard_link(test.file, test.workDir / kTestFileName, linkFailed);
  if (linkFailed) fs::copy_file(test.file, test.workDir / kTestFileName);
  const ProcessSpec spec =
      packageProgram(solution, test.workDir, {}, test.workDir / "solution.stdout",
                     test.workDir / "solution.stderr");
  const ProcessEnd result = runProcess(spec);
  const std::string errors = readFileText(spec.stderrFile);
  const std::string name = "test " + std::to_string(test.number);
  const long long wrong = wrongReference(errors);
  if (!result.succeeded() && wrong >= 0)
    throw PrepareError(name + ": the jury's answer for segment " + std::to_string(wrong + 1) +
                       " is wrong (sol_sweep: \"#" + std::to_string(wrong) + " is wrong!\")");
  if (!result.succeeded() || !fs::exists(answerOf(test)))
    throw PrepareError("sol_sweep failed on " + name + " with " + result.describe() +
                       tailOf(errors));
  checkAnswerLines(test);
  return seconds(result.cpuTime);
}

void requireSources(const TestPlan& plan, const PrepareOptions& options) {
  for (const PlanSource& s : plan.sources) {
    if (s.isFile && !fs::is_regular_file(s.file))
      throw PrepareError(s.where() + ": no such file " + s.file.string());
    if (!s.isFile) requireProgram(options.binDir, s.command[0]);
  }
}

// Every source once, the generators in parallel; checks that the tests they
// made are numbered 1 to the plan's total.
std::vector<SourceYield> runSources(const TestPlan& plan, const PrepareOptions& options,
                                    const fs::path& scratch, ReusedSteps& reuse) {
  std::vector<SourceYield> yields(plan.sources.size());
  runEach(
      yields.size(), options.jobs,
      [&](size_t s) {
        yields[s] = runSource(plan.sources[s], options,
                              scratch / ("source-" + std::to_string(s + 1)), reuse);
      },
      [](size_t s) { return static_cast<int>(s); });
  std::vector<std::vector<int>> numbers;
  for (const SourceYield& y : yields) {
    numbers.emplace_back();
    for (const MadeTest& t : y.tests) numbers.back().push_back(t.number);
  }
  checkNumbering(plan, numbers);
  return yields;
}

// All the tests in one list, the largest first, so that the long runs do not
// all come at the end.
std::vector<MadeTest> flatList(const std::vector<SourceYield>& yields, const fs::path& scratch) {
  std::vector<MadeTest> tests;
  for (const SourceYield& y : yields)
    for (MadeTest t : y.tests) {
      t.workDir = scratch / ("test-" + std::to_string(t.number));
      t.bytes = fs::file_size(t.file);
      tests.push_back(t);
    }
  std::stable_sort(tests.begin(), tests.end(),
                   [](const MadeTest& a, const MadeTest& b) { return a.bytes > b.bytes; });
  return tests;
}

void placeTest(const MadeTest& test, const fs::path& testsDir) {
  const fs::path placed = testsDir / testFileName(test.number, ".dat");
  if (test.handWritten)
    fs::copy_file(test.file, placed);
  else
    fs::rename(test.file, placed);
  fs::rename(answerOf(test), testsDir / testFileName(test.number, ".ans"));
}

}  // namespace

TestCost makeTests(const TestPlan& plan, const PrepareOptions& options, const fs::path& scratch,
                   const fs::path& testsDir, StepProgress& progress, ReusedSteps& reuse) {
  requireSources(plan, options);
  const fs::path validator = requireProgram(options.binDir, "validator");
  const fs::path solution = requireProgram(options.binDir, "sol_sweep");

  progress.begin("making, validating and answering the tests", plan.total, "tests");
  const std::vector<SourceYield> yields = runSources(plan, options, scratch, reuse);
  std::vector<MadeTest> tests = flatList(yields, scratch);
  runEach(
      tests.size(), options.jobs,
      [&](size_t i) {
        MadeTest& test = tests[i];
        fs::create_directories(test.workDir);
        reuse.validation(validator, test.file, [&] { checkValidator(test, validator); });
        test.solutionCpuSeconds = reuse.answer(solution, test.file, answerOf(test),
                                               [&] { return answerTest(test, solution); });
        progress.advance();
      },
      [&](size_t i) { return tests[i].number; });

  TestCost cost;
  for (const SourceYield& y : yields)
    cost.longestGeneratorSeconds = std::max(cost.longestGeneratorSeconds, y.seconds);
  std::sort(tests.begin(), tests.end(),
            [](const MadeTest& a, const MadeTest& b) { return a.number < b.number; });
  for (const MadeTest& test : tests) {
    placeTest(test, testsDir);
    cost.solutionCpuSeconds += test.solutionCpuSeconds;
  }
  progress.end("all " + std::to_string(plan.total) + " tests made, admitted and answered");
  return cost;
}

// stress: a program and a reference run on many small random tests, one per
// seed, until they first disagree; that test is shrunk while they still
// disagree and written as a test file ready for the test plan.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <thread>

#include "failure_details.h"
#include "file_text.h"
#include "judge_report.h"
#include "option_table.h"
#include "own_folder.h"
#include "parallel.h"
#include "problem_contract.h"
#include "process_run.h"
#include "progress.h"
#include "scratch_dir.h"
#include "shown_path.h"
#include "stress_shapes.h"
#include "stress_shrink.h"
#include "stress_trial.h"
#include "submission.h"
#include "test_plan.h"
#include "text_columns.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {

const char kIntro[] =
    "Usage: stress FILE [OPTION]...\n"
    "Runs FILE (a C++ source or an executable) and a reference on small random\n"
    "tests, one per seed, until they first disagree. That test is then shrunk\n"
    "while they still disagree, shown, and written as a test file ready for\n"
    "package/tests.plan, with both programs' outputs beside it.\n"
    "\n";
const char kOutro[] =
    "\n"
    "Exit status: 0 when they agreed on every seed, 1 when they disagreed (the\n"
    "test is written), 2 on an error (the reference failing on a test included).\n";

constexpr long long kLargestSeed = 999999999999LL;
constexpr long kLargestTimeLimit = 1000000;
constexpr unsigned kMostJobs = 1024;

// The seeds are an inclusive range, and `problem` and `out` stay empty until parseOptions has read
// the command line, so that it can tell whether they were given. The floor of one job is for
// machines where hardware_concurrency returns 0.
struct Options {
  fs::path file;
  std::string against = "sol_brute";
  std::string referenceName;  // as the messages name the reference: its file name
  long firstSeed = 1, lastSeed = 2000;
  int maxSegments = 10;
  long timeLimitMillis = 1000;
  fs::path out;
  fs::path problem;
  fs::path bin;
  fs::path source;  // the repository
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
};

// "A-B", or "N" for one seed.
void readSeeds(const std::string& range, Options& o) {
  // "5-90" gives the seeds 5 to 90. With no dash find returns npos, substr keeps the whole text,
  // and "7" becomes both the first and the last seed.
  const size_t dash = range.find('-');
  o.firstSeed = OptionTable::positiveNumberOf("--seeds", range.substr(0, dash), kLargestSeed);
  o.lastSeed = dash == std::string::npos
                   ? o.firstSeed
                   : OptionTable::positiveNumberOf("--seeds", range.substr(dash + 1), kLargestSeed);
  if (o.lastSeed < o.firstSeed) throw UsageError("--seeds needs A-B with A <= B, not " + range);
}

Options parseOptions(int argc, char** argv) {
  Options o;
  OptionTable table("stress", kIntro, kOutro, kWorkbenchError);
  table.operand("no FILE to stress", storeInto(o.file));
  table.value("--against", "PROGRAM",
              "the reference: a program of the package, or a source or\n"
              "executable (default sol_brute, exact on small tests)",
              storeInto(o.against));
  table.value("--seeds", "A-B",
              "the seeds to try, in order (default 1-2000); a seed\n"
              "gives the same test on every run",
              [&o](const std::string& v) { readSeeds(v, o); });
  table.number("--max-n", "N", "at most N segments in a test (default 10)", o.maxSegments,
               kMaxSegments);
  table.number("--time-limit", "MS", "CPU time limit of each program on each test (default 1000)",
               o.timeLimitMillis, kLargestTimeLimit);
  table.value("--out", "DIR", "where the failing test goes (default package/stress)",
              storeInto(o.out));
  table.value("--problem", "DIR",
              "whose Makefile compiles a source (default\n"
              "build/package/quelmar; without one, ejudge's flags)",
              storeInto(o.problem));
  table.number("--jobs", "N", "tests run at once (default: the machine's cores)", o.jobs,
               kMostJobs);
  table.parse(argc, argv);
  // From here on come the values that depend on others: the folders follow from the tool's own
  // place and the source tree, and the reference's shown name from --against, where "dir/slow.cpp"
  // becomes "slow".
  o.bin = ownFolder(argv[0]);
  o.source = QUELMAR_SOURCE_DIR;
  o.referenceName = fs::path(o.against).stem().string();
  if (o.problem.empty()) o.problem = o.bin.parent_path() / "package" / "quelmar";
  if (o.out.empty()) o.out = o.source / "package" / "stress";
  return o;
}

// A bare name is a program of the package; anything else a file of the setter's.
fs::path referenceProgram(const Options& o, const fs::path& folder) {
  // So "sol_brute" is looked up among the built programs, while "./ref" and "ref.cpp" go the way
  // of a submission. A program of one's own in the current folder needs the "./" to be found.
  if (o.against.find('/') == std::string::npos && !isCppSource(o.against)) {
    const fs::path program = o.bin / o.against;
    // Checked before the first seed, so that a package that is not built gives one clear message
    // and not a failure on each test.
    if (access(program.c_str(), X_OK) != 0)
      throw std::runtime_error("no program " + program.string() + " (is the package built?)");
    return program;
  }
  return submissionProgram(o.against, o.problem, folder);
}

// A seed worth stopping for, which is either a disagreement or a failure of the reference; stress
// tells the two apart by the result.
struct Finding {
  long seed = 0;
  DrawnCase drawn;
  TrialResult result;
};

// The seeds in order, a batch at a time on all jobs; the first seed of a
// batch on which they disagree is the finding, so that a run gives the same
// one whatever the number of jobs.
std::optional<Finding> searchSeeds(const Options& o, const StressPrograms& programs,
                                   const fs::path& scratch) {
  const long total = o.lastSeed - o.firstSeed + 1;
  // Four tests per job, so that a slow one leaves the other jobs some work before the batch ends.
  // With 8 jobs a batch is 32 seeds, and the seeds 1-2000 take 62 full batches and a last one of
  // 16.
  const long batch = 4L * o.jobs;
  ProgressLine progress(isatty(STDOUT_FILENO) != 0);
  progress.startCount(static_cast<size_t>(total));
  for (long start = o.firstSeed; start <= o.lastSeed; start += batch) {
    const long count = std::min(batch, o.lastSeed - start + 1);
    // Drawn here, one after the other: they share the generator's rnd.
    std::vector<DrawnCase> drawn;
    for (long i = 0; i < count; ++i) drawn.push_back(drawStressCase(start + i, o.maxSegments));
    // One slot per seed of the batch: each job writes only its own, so no lock is needed, and the
    // slots stay in seed order whichever job ends first.
    std::vector<std::optional<Finding>> found(count);
    runInParallel(count, o.jobs, [&](size_t i) {
      const long seed = start + static_cast<long>(i);
      const TrialFiles files{scratch / ("seed-" + std::to_string(seed))};
      TrialResult result = runTrial(programs, drawn[i].test, files);
      // A failing reference stops the search too, since it leaves nothing to compare with. Either
      // way the seed's folder stays, because stress reads its files later; folders of seeds that
      // passed are removed to keep the scratch folder small.
      if (result.referenceFailed() || result.disagree())
        found[i] = Finding{seed, std::move(drawn[i]), result};
      else
        fs::remove_all(files.folder);
      progress.countOne(
          [&](size_t done, size_t all) {
            // Counts finished tests and does not name the one that just ended, as jobs end out of
            // order: with a first seed of 101, the third to finish shows "seed 103".
            return "seed " + std::to_string(o.firstSeed + static_cast<long>(done) - 1) + " (" +
                   std::to_string(done) + " of " + std::to_string(all) + ")";
          },
          ProgressLine::Elsewhere::Skip);
    });
    // Reached only when the whole batch has ended, so the first filled slot is the lowest failing
    // seed of the batch, and earlier batches had none.
    for (auto& f : found)
      if (f) {
        progress.close();
        return std::move(f);
      }
  }
  progress.close();
  return std::nullopt;
}

// The drawn test, shrunk for as long as the program keeps failing with the
// same verdict; `tries` counts the candidates run.
TestCase shrunkTest(const Finding& finding, const StressPrograms& programs, const fs::path& scratch,
                    int& tries) {
  // Held fixed during the shrinking, so that a wrong answer is not traded for a crash or a time
  // limit, which may be another bug altogether.
  const Verdict verdict = finding.result.program.verdict;
  ProgressLine progress(isatty(STDOUT_FILENO) != 0);
  return shrinkCase(finding.drawn.test, [&](const TestCase& candidate) {
    ++tries;
    progress.show("shrinking: try " + std::to_string(tries) + ", " +
                  std::to_string(candidate.size()) + " segments");
    // Each candidate reuses the one folder and overwrites the files of the candidate before it.
    // That and the plain counter `tries` mean that candidates have to be tried one at a time.
    const TrialResult r = runTrial(programs, candidate, {scratch / "shrink"});
    return r.disagree() && r.program.verdict == verdict;
  });
}

std::string answerNumber(int answer) {
  return std::to_string(answer + 1);
}

// A missing file counts as one with no lines, so a program that wrote nothing still gets its
// column in the table.
std::vector<std::string> outputLines(const fs::path& file) {
  return trimmedLines(readFileTextIfAny(file).value_or(""));
}

// The test as a table, a segment a line, with both programs' verdict lines.
void printTest(const TestCase& test, const TrialFiles& files, const std::string& program,
               const std::string& reference) {
  const auto expected = outputLines(files.referenceOutput());
  const auto got = outputLines(files.programOutput());
  std::vector<std::vector<std::string>> rows{
      {"segment", "ends", "claimed", "jury's", reference, program}};
  for (int i = 0; i < test.size(); ++i) {
    const Segment& s = test.segments[i];
    // A program that stopped early has fewer lines than there are segments; "-" stands for those
    // that are missing and differs from any line the other program did write there.
    const std::string e = i < static_cast<int>(expected.size()) ? expected[i] : "-";
    const std::string g = i < static_cast<int>(got.size()) ? got[i] : "-";
    rows.push_back({std::to_string(i + 1),
                    "[" + std::to_string(s.l) + ", " + std::to_string(s.r) + "]",
                    answerNumber(test.claimed[i]), answerNumber(test.reference[i]), e, g,
                    e == g ? "" : "<- differs"});
  }
  std::string table = alignedColumns(rows), indented;
  // The table comes as one text with its columns already aligned, so it is split again to indent
  // each line by the same two spaces.
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);) indented += "  " + line + "\n";
  std::fputs(indented.c_str(), stdout);
}

// Runs the package's validator with the test on its standard input. Its output goes to a file so
// that the exception can quote the reason for a rejection, and the wall-clock limit of 60 seconds
// keeps a hanging validator from blocking the tool.
void validate(const fs::path& test, const Options& o, const fs::path& scratch) {
  ProcessSpec spec;
  spec.program = (o.bin / "validator").string();
  spec.stdinFile = test;
  spec.stdoutFile = scratch / "validator.txt";
  spec.limits.wallMillis = 60000;
  const ProcessEnd end = runProcess(spec);
  if (!end.succeeded())
    throw std::runtime_error("the validator rejects the shrunk test " + test.string() + " (" +
                             end.describe() +
                             "): " + readFileTextIfAny(spec.stdoutFile).value_or(""));
}

// Written beside and renamed into place: an interrupted run leaves what was there.
void placeFile(const fs::path& file, const std::string& text) {
  // Lies in the same folder as the final file, so that the rename stays within one file system and
  // replaces an older file in a single step.
  const fs::path partial = file.string() + ".partial";
  writeFileText(partial, text);
  fs::rename(partial, file);
}

// The test and both outputs in the out folder; prints the plan line.
void keepTest(const TestCase& test, const TrialFiles& files, const Options& o,
              const std::string& name, long seed, const fs::path& scratch) {
  fs::create_directories(o.out);
  const std::string base = name + "-seed" + std::to_string(seed);
  const fs::path testFile = o.out / (base + ".dat");
  placeFile(testFile, testFileBytes(test));
  // Comes before the messages below, so a test is called admitted, and its plan line printed, only
  // once the validator has accepted it.
  validate(testFile, o, scratch);
  // The program may have ended without writing its output, and an empty file then stands for it.
  // The reference has succeeded by this point, so its output is read as one that must exist.
  placeFile(o.out / (base + ".program.out"), readFileTextIfAny(files.programOutput()).value_or(""));
  placeFile(o.out / (base + ".reference.out"), readFileText(files.referenceOutput()));
  std::printf("\nWritten (admitted by the validator): %s\n", shownPath(testFile).c_str());
  std::printf("with the outputs %s.program.out (%s) and %s.reference.out (%s) beside it.\n",
              base.c_str(), name.c_str(), base.c_str(), o.referenceName.c_str());

  const fs::path planFolder = o.source / "package";
  // A test in package/stress is named "stress/x.dat" in the plan line. One outside the package
  // folder gives a path that starts with "..", and its absolute path is printed instead.
  const fs::path relative = fs::absolute(testFile).lexically_relative(planFolder);
  const bool inside = !relative.empty() && *relative.begin() != "..";
  std::string number = "N";
  try {
    // The new test goes at the end: with 57 tests in the plan it becomes 58. If the plan cannot be
    // read the letter N stays, since the test itself is already written and worth reporting.
    number = std::to_string(readTestPlan(planFolder / "tests.plan").total + 1);
  } catch (const std::exception&) {
  }
  std::printf(
      "To keep it as test %s, add to package/tests.plan (and count it in its \"tests\" "
      "line and the valuer's group table):\n  file %s %s\n",
      number.c_str(), number.c_str(), (inside ? relative : fs::absolute(testFile)).c_str());
}

std::string programName(const fs::path& file) {
  return file.stem().string();
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Compiles both programs, searches the seeds, then shrinks, shows and writes the first
// disagreement. The scratch folder is declared first, so it outlives the programs and run files
// used in all these steps.
int stress(const Options& o) {
  ScratchDir scratch("quelmar-stress");
  StressPrograms programs;
  programs.limits.timeMillis = o.timeLimitMillis;
  try {
    programs.program = submissionProgram(o.file, o.problem, scratch.path()).string();
    programs.reference = referenceProgram(o, scratch / "reference-build").string();
  } catch (const CompileError& e) {
    std::printf("Compilation error: %s\n", e.what());
    // Nothing was compared if either program does not compile, so this is the status of an error
    // and not the one of a disagreement.
    return kWorkbenchError;
  }
  const std::string name = programName(o.file);
  std::printf(
      "Stressing %s against %s on seeds %ld-%ld, at most %d segments a test, %u runs "
      "at once\n",
      name.c_str(), o.referenceName.c_str(), o.firstSeed, o.lastSeed, o.maxSegments, o.jobs);
  std::fflush(stdout);

  const auto start = std::chrono::steady_clock::now();
  const auto finding = searchSeeds(o, programs, scratch.path());
  if (!finding) {
    std::printf("They agreed on all %ld tests (%.1f s).\n", o.lastSeed - o.firstSeed + 1,
                secondsSince(start));
    return kWorkbenchStressAgreed;
  }
  // Has to match the folder name searchSeeds used, as the files of that run are read again here.
  const TrialFiles found{scratch / ("seed-" + std::to_string(finding->seed))};
  if (finding->result.referenceFailed()) {
    // Needed before the throw: unwinding runs the destructor of `scratch`, which would otherwise
    // delete the folder along with the test.
    scratch.release();  // the test named below stays for a look
    throw std::runtime_error("the reference " + o.referenceName + " failed on seed " +
                             std::to_string(finding->seed) + ": " +
                             failureDetails({finding->result.reference,
                                             found.test(),
                                             {},
                                             found.referenceOutput(),
                                             found.referenceErrors(),
                                             programs.limits.timeMillis,
                                             programs.limits.memoryBytes}) +
                             "\n  the test: " + found.test().string());
  }
  std::printf("Seed %ld (%s, %d segments) after %.1f s: %s gets %s against %s\n", finding->seed,
              finding->drawn.shape.c_str(), finding->drawn.test.size(), secondsSince(start),
              name.c_str(), verdictName(finding->result.program.verdict), o.referenceName.c_str());

  int tries = 0;
  const TestCase smallest = shrunkTest(*finding, programs, scratch.path(), tries);
  // Run once more in a folder of its own, because "shrink" holds the files of the last candidate
  // tried, and that may be one on which the programs agreed.
  const TrialFiles files{scratch / "smallest"};
  const TrialResult result = runTrial(programs, smallest, files);
  // A program that depends on timing or chance may pass this time; then there is no output worth
  // showing, and no test is written. Any disagreement is enough here, even with another verdict
  // than before.
  if (!result.disagree()) throw std::runtime_error("the shrunk test no longer fails");
  std::printf("Shrunk from %d to %d segments in %d tries (%.1f s in all):\n",
              finding->drawn.test.size(), smallest.size(), tries, secondsSince(start));
  printTest(smallest, files, name, o.referenceName);
  // The reference's output takes the place of the jury's answer file, so the expected line in the
  // message is the reference's.
  std::printf("%s\n", failureDetails({result.program, files.test(), files.referenceOutput(),
                                      files.programOutput(), files.programErrors(),
                                      programs.limits.timeMillis, programs.limits.memoryBytes})
                          .c_str());
  keepTest(smallest, files, o, name, finding->seed, scratch.path());
  return kWorkbenchStressDisagreed;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parseOptions(argc, argv);
  return runTool("stress: ", kWorkbenchError, [&] { return stress(options); });
}

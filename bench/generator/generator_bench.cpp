// How long the generator takes: a whole `gen 1 1 1 1` run, each group on its
// own, and the two comparisons the generator is held to, each measured
// within one iteration: the large group against sol_sweep judging the same
// eight files, and the small group against one 100000-segment test.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "generator_main.h"
#include "problem_contract.h"
#include "run_program.h"

namespace {

using testing_support::programPath;
using testing_support::RunOptions;
using testing_support::runProgram;
using testing_support::TempDir;

template <typename Work>
double secondsOf(Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs the generator's pieces inside a fresh folder, from a seed of its own,
// with their progress lines kept off the benchmark's report.
class InFolder {
 public:
  InFolder() : savedStderr_(dup(2)) {
    if (chdir(dir_.path().c_str()) != 0) std::abort();
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, 2);
    close(devNull);
    rnd.seed = 0x5DEECE66D;
    testNumberStarted = false;
  }
  ~InFolder() {
    dup2(savedStderr_, 2);
    close(savedStderr_);
    if (chdir("/") != 0) std::abort();
  }

 private:
  TempDir dir_;
  int savedStderr_;
};

RunOptions inFolder(const TempDir& dir) {
  RunOptions options;
  options.workDir = dir.path();
  return options;
}

void runGen(const TempDir& dir, const std::vector<std::string>& args) {
  if (!runProgram(programPath("gen"), args, inFolder(dir)).exitedWith(0)) std::abort();
}

// Times two pieces of work in every iteration, both in one fresh Setting
// (a folder), and reports the seconds of each per iteration and the ratio
// of the first to the second.
template <typename Setting, typename First, typename Second>
void timePair(benchmark::State& state, const char* firstName, First first, const char* secondName,
              Second second) {
  double firstSeconds = 0, secondSeconds = 0;
  for (auto _ : state) {
    const Setting setting;
    firstSeconds += secondsOf([&] { first(setting); });
    secondSeconds += secondsOf([&] { second(setting); });
  }
  state.counters[firstName] = firstSeconds / state.iterations();
  state.counters[secondName] = secondSeconds / state.iterations();
  state.counters["ratio"] = firstSeconds / secondSeconds;
}

void generateLargeGroup() {
  generateLargeShapeSet(75000, kCoordinateLimit);
  generateLargeShapeSet(100000, kCoordinateLimit);
}

void buildOneLargeTest() {
  buildRandom(100000, kCoordinateLimit, -kCoordinateLimit, true);
}

void WholeRun(benchmark::State& state) {
  for (auto _ : state) {
    TempDir dir;
    runGen(dir, {"1", "1", "1", "1"});
  }
}
BENCHMARK(WholeRun)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void Group(benchmark::State& state) {
  void (*const groups[])() = {generateSmallGroup, generateMediumGroup, generateLargeGroup};
  for (auto _ : state) {
    InFolder folder;
    groups[state.range(0) - 1]();
  }
}
BENCHMARK(Group)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

// The large group written by gen, then each of its files judged by sol_sweep.
void LargeGroupAgainstSweepSolution(benchmark::State& state) {
  timePair<TempDir>(
      state, "gen_s",
      [](const TempDir& dir) {
        runGen(dir, {"1", "0", "0", "1"});
      },
      "sol_sweep_s",
      [](const TempDir& dir) {
        for (int k = 1; k <= 8; ++k) {
          std::filesystem::rename(dir / std::to_string(k), dir / kTestFileName);
          if (!runProgram(programPath("sol_sweep"), {}, inFolder(dir)).exitedWith(0)) std::abort();
        }
      });  // the ratio held to at most 3
}
BENCHMARK(LargeGroupAgainstSweepSolution)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

void SmallGroupAgainstOneLargeTest(benchmark::State& state) {
  timePair<InFolder>(
      state, "group1_s", [](const InFolder&) { generateSmallGroup(); }, "large_test_s",
      [](const InFolder&) { buildOneLargeTest(); });  // the ratio held to at most 1
}
BENCHMARK(SmallGroupAgainstOneLargeTest)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();

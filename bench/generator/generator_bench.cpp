// How long the generator takes: a whole `gen 1 1 1 1` run, each group on its
// own, and the two comparisons the generator is held to, each measured
// within one round so that both sides see the same load:
//   - `gen 1 0 0 1` (the large group) against sol_sweep judging the same
//     eight files, in CPU time of the processes (at most 1.2);
//   - the small group against one 100000-segment test (at most 1).
// The summary at the end gives the medians over the rounds and the ratios.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "generator_main.h"
#include "problem_contract.h"
#include "process_run.h"
#include "run_program.h"

namespace {

using testing_support::programPath;
using testing_support::TempDir;

constexpr int kRounds = 7;

double secondsOf(void (*work)()) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double secondsOf(std::chrono::microseconds t) {
  return std::chrono::duration<double>(t).count();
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

// One built program in `dir`, its output thrown away; a failure ends the
// benchmark, since its figures would mean nothing.
ProcessEnd runIn(const TempDir& dir, const std::string& program,
                 const std::vector<std::string>& args = {}) {
  ProcessSpec spec;
  spec.program = programPath(program);
  spec.args = args;
  spec.workDir = dir.path();
  spec.ownGroup = false;
  const ProcessEnd end = runProcess(spec);
  if (!end.succeeded()) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), end.describe().c_str());
    std::abort();
  }
  return end;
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
    runIn(dir, "gen", {"1", "1", "1", "1"});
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

// One round of the large group against the sweep solution, in seconds.
struct LargeRound {
  double genCpu = 0, genWall = 0;
  double sweepCpu = 0, sweepWall = 0;  // all eight files
};
std::vector<LargeRound> largeRounds;

// The large group written by gen, then each of its files judged by sol_sweep.
void LargeGroupAgainstSweepSolution(benchmark::State& state) {
  for (auto _ : state) {
    TempDir dir;
    LargeRound round;
    const ProcessEnd gen = runIn(dir, "gen", {"1", "0", "0", "1"});
    round.genCpu = secondsOf(gen.cpuTime);
    round.genWall = secondsOf(gen.wallTime);
    for (int k = 1; k <= 8; ++k) {
      std::filesystem::rename(dir / std::to_string(k), dir / kTestFileName);
      const ProcessEnd sweep = runIn(dir, "sol_sweep");
      round.sweepCpu += secondsOf(sweep.cpuTime);
      round.sweepWall += secondsOf(sweep.wallTime);
    }
    state.SetIterationTime(round.genCpu);
    state.counters["gen_cpu_s"] = round.genCpu;
    state.counters["sol_sweep_cpu_s"] = round.sweepCpu;
    state.counters["ratio"] = round.genCpu / round.sweepCpu;
    largeRounds.push_back(round);
  }
}
BENCHMARK(LargeGroupAgainstSweepSolution)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(kRounds);

struct SmallRound {
  double small = 0, large = 0;
};
std::vector<SmallRound> smallRounds;

void SmallGroupAgainstOneLargeTest(benchmark::State& state) {
  for (auto _ : state) {
    InFolder folder;
    SmallRound round;
    round.small = secondsOf(generateSmallGroup);
    round.large = secondsOf(buildOneLargeTest);
    state.counters["group1_s"] = round.small;
    state.counters["large_test_s"] = round.large;
    state.counters["ratio"] = round.small / round.large;
    smallRounds.push_back(round);
  }
}
BENCHMARK(SmallGroupAgainstOneLargeTest)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(kRounds);

template <class Round>
double medianOf(const std::vector<Round>& rounds, double (*value)(const Round&)) {
  std::vector<double> values;
  for (const Round& r : rounds) values.push_back(value(r));
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t h = values.size() / 2;
  return values.size() % 2 ? values[h] : (values[h - 1] + values[h]) / 2;
}

void printSummary() {
  using L = LargeRound;
  if (!largeRounds.empty()) {
    std::printf(
        "\ngen group 3 against sol_sweep on its eight files, medians of %zu rounds\n"
        "  gen 1 0 0 1           CPU %.3f s  (wall %.3f s)\n"
        "  sol_sweep, 8 files    CPU %.3f s  (wall %.3f s)\n"
        "  ratio gen / sol_sweep CPU %.2f    (wall %.2f)    target <= 1.2\n",
        largeRounds.size(), medianOf<L>(largeRounds, [](const L& r) { return r.genCpu; }),
        medianOf<L>(largeRounds, [](const L& r) { return r.genWall; }),
        medianOf<L>(largeRounds, [](const L& r) { return r.sweepCpu; }),
        medianOf<L>(largeRounds, [](const L& r) { return r.sweepWall; }),
        medianOf<L>(largeRounds, [](const L& r) { return r.genCpu / r.sweepCpu; }),
        medianOf<L>(largeRounds, [](const L& r) { return r.genWall / r.sweepWall; }));
  }
  using S = SmallRound;
  if (!smallRounds.empty()) {
    std::printf(
        "\ngroup 1 against one 100000-segment test, medians of %zu rounds\n"
        "  group 1 %.4f s, one large test %.4f s, ratio %.3f    target <= 1\n",
        smallRounds.size(), medianOf<S>(smallRounds, [](const S& r) { return r.small; }),
        medianOf<S>(smallRounds, [](const S& r) { return r.large; }),
        medianOf<S>(smallRounds, [](const S& r) { return r.small / r.large; }));
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printSummary();
  return 0;
}

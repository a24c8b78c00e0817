// The validator against sol_linear on the same 100000-segment test files:
// the solution's formatted scan of the numbers is the yardstick of the
// validator's strict reading. The files are the package's own large tests
// with 100000 segments (made by `gen 28 0 0 1`, as the test plan makes them)
// and two shapes of its own: random segments, and one nested chain.
//
//   validator_bench [--runs=N] [Google Benchmark flags]
//
// Each program runs as its own process, N times (15 by default) on each
// file, the programs and files taking turns, so that a burst of load falls
// on both alike. Times are CPU seconds (user + system); the closing table
// gives the medians, their ratio per file, the median ratio over the
// package's tests, and the validator's peak memory.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "file_text.h"
#include "problem_contract.h"
#include "process_run.h"
#include "samples.h"
#include "scratch_dir.h"
#include "test_files.h"

namespace fs = std::filesystem;
using bench_support::Sample;

namespace {

// Every test has the most segments the format allows.
constexpr int kSegments = kMaxSegments;

using Segments = std::vector<std::pair<int, int>>;

// Distinct segments with ends drawn over the whole coordinate range.
Segments randomSegments(std::mt19937& gen) {
  std::uniform_int_distribution<int> coordinate(-kCoordinateLimit, kCoordinateLimit);
  std::set<std::pair<int, int>> seen;
  Segments segments;
  while (static_cast<int>(segments.size()) < kSegments) {
    int l = coordinate(gen), r = coordinate(gen);
    if (l == r) continue;
    if (l > r) std::swap(l, r);
    if (seen.emplace(l, r).second) segments.emplace_back(l, r);
  }
  return segments;
}

// Segments each inside the previous one, widest first, in shuffled order.
Segments nestedSegments(std::mt19937& gen) {
  Segments segments;
  for (int i = 0; i < kSegments; ++i)
    segments.emplace_back(-kCoordinateLimit + i * 7919, kCoordinateLimit - i * 6007);
  std::shuffle(segments.begin(), segments.end(), gen);
  return segments;
}

std::string answerLine(std::mt19937& gen) {
  std::uniform_int_distribution<int> answer(0, kSegments);
  std::string line;
  for (int k = 1; k <= kSegments; ++k)
    line += std::to_string(answer(gen)) + (k < kSegments ? " " : "\r\n");
  return line;
}

std::string testText(const Segments& segments, std::mt19937& gen) {
  std::string text = std::to_string(segments.size()) + "\r\n";
  for (const auto& [l, r] : segments) text += std::to_string(l) + " " + std::to_string(r) + "\r\n";
  text += answerLine(gen);
  text += answerLine(gen);
  return text;
}

struct BenchFile {
  std::string name;
  fs::path dir;  // holds the test as "quelmar.in", where sol_linear reads it
  bool ofPackage = false;
};

// Made in a child process: a program started from here begins its life with
// a copy of this process's memory, which its peak would count, so this
// process never holds a test.
BenchFile writeShape(const fs::path& root, const std::string& shape) {
  const fs::path dir = root / shape;
  fs::create_directories(dir);
  const pid_t child = fork();
  if (child == 0) {
    std::mt19937 gen(20261221);
    const Segments segments = shape == "random" ? randomSegments(gen) : nestedSegments(gen);
    try {
      writeFileText(dir / kTestFileName, testText(segments, gen));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "cannot write the %s test\n", shape.c_str());
    std::exit(1);
  }
  return {shape, dir, false};
}

// The package's large group, as the test plan makes it; the tests with
// fewer segments are left out.
std::vector<BenchFile> writePackageTests(const fs::path& root) {
  const fs::path made = root / "gen";
  fs::create_directories(made);
  ProcessSpec spec;
  spec.program = QUELMAR_BIN_DIR "/gen";
  spec.args = {"28", "0", "0", "1"};
  spec.workDir = made;
  spec.ownGroup = false;
  const ProcessEnd end = runProcess(spec);
  if (!end.succeeded()) {
    std::fprintf(stderr, "gen 28 0 0 1: %s\n", end.describe().c_str());
    std::exit(1);
  }
  std::vector<BenchFile> files;
  for (int test = 28; fs::exists(made / std::to_string(test)); ++test) {
    const fs::path file = made / std::to_string(test);
    if (segmentCount(file) != kSegments) continue;
    const fs::path dir = root / ("test" + std::to_string(test));
    fs::create_directories(dir);
    fs::rename(file, dir / kTestFileName);
    files.push_back({"test " + std::to_string(test), dir, true});
  }
  return files;
}

const std::vector<std::string> kPrograms = {"validator", "sol_linear"};

Sample runOnce(const std::string& program, const BenchFile& file) {
  ProcessSpec spec;
  spec.program = std::string(QUELMAR_BIN_DIR) + "/" + program;
  spec.workDir = file.dir;
  spec.ownGroup = false;
  if (program == "validator") spec.stdinFile = file.dir / kTestFileName;
  const ProcessEnd end = runProcess(spec);
  if (!end.succeeded()) {
    std::fprintf(stderr, "%s on %s: %s\n", program.c_str(), file.name.c_str(),
                 end.describe().c_str());
    std::exit(1);
  }
  Sample s;
  s.seconds = end.cpuTime.count() * 1e-6;
  s.counters["wall_ms"] = end.wallTime.count() * 1e-3;
  s.counters["peak_KiB"] = static_cast<double>(end.peakKib);
  return s;
}

std::map<std::pair<std::string, std::string>, std::vector<Sample>> samples;  // (program, file)

void measureAll(const std::vector<BenchFile>& files, int runs) {
  for (int run = 0; run < runs; ++run) {
    std::fprintf(stderr, "run %d of %d\n", run + 1, runs);
    for (const BenchFile& f : files)
      for (const std::string& p : kPrograms) samples[{p, f.name}].push_back(runOnce(p, f));
  }
}

double medianSeconds(const std::string& program, const BenchFile& f) {
  return bench_support::median(bench_support::secondsOf(samples[{program, f.name}]));
}

double peakKib(const std::string& program, const BenchFile& f) {
  double peak = 0;
  for (const Sample& s : samples[{program, f.name}])
    peak = std::max(peak, s.counters.at("peak_KiB"));
  return peak;
}

void printRatios(const std::vector<BenchFile>& files, int runs) {
  std::printf("\nCPU medians of %d runs\n%-10s %14s %15s %8s %19s\n", runs, "file", "validator ms",
              "sol_linear ms", "ratio", "validator peak KiB");
  std::vector<double> packageRatios;
  double packagePeak = 0;
  for (const BenchFile& f : files) {
    const double v = medianSeconds("validator", f), s = medianSeconds("sol_linear", f);
    std::printf("%-10s %14.2f %15.2f %8.3f %19.0f\n", f.name.c_str(), v * 1e3, s * 1e3, v / s,
                peakKib("validator", f));
    if (f.ofPackage) {
      packageRatios.push_back(v / s);
      packagePeak = std::max(packagePeak, peakKib("validator", f));
    }
  }
  std::printf(
      "\nvalidator / sol_linear on the package's %zu tests of %d segments: median ratio %.3f "
      "(target <= 0.3); validator peak %.0f KiB\n",
      packageRatios.size(), kSegments, bench_support::median(packageRatios), packagePeak);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = bench_support::initializeWithRuns(argc, argv, 15);

  const ScratchDir scratch("quelmar-validator-bench");
  const fs::path& root = scratch.path();
  std::vector<BenchFile> files = writePackageTests(root);
  for (const std::string shape : {"random", "nested"}) files.push_back(writeShape(root, shape));

  measureAll(files, runs);
  for (const BenchFile& f : files)
    for (const std::string& p : kPrograms)
      bench_support::registerSamples(p + "/" + f.name, samples[{p, f.name}]);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printRatios(files, runs);
  return 0;
}

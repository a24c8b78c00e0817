// The validator against sol_linear on the same 100000-segment test files: the
// solution's formatted scan is the floor the validator's byte-by-byte strict
// reading is compared with. Each program runs as its own process, so the
// times are wall-clock; the closing lines give the ratio of the medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "file_text.h"
#include "process_run.h"
#include "scratch_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSegments = 100000;
constexpr int kMaxCoordinate = 1000000000;

using Segments = std::vector<std::pair<int, int>>;

// Distinct segments with ends drawn over the whole coordinate range.
Segments randomSegments(std::mt19937& gen) {
  std::uniform_int_distribution<int> coordinate(-kMaxCoordinate, kMaxCoordinate);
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
    segments.emplace_back(-kMaxCoordinate + i * 7919, kMaxCoordinate - i * 6007);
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

std::string testFile(const Segments& segments, std::mt19937& gen) {
  std::string text = std::to_string(segments.size()) + "\r\n";
  for (const auto& [l, r] : segments) text += std::to_string(l) + " " + std::to_string(r) + "\r\n";
  text += answerLine(gen);
  text += answerLine(gen);
  return text;
}

// One folder per shape, holding the test as "quelmar.in".
fs::path writeTest(const std::string& shape) {
  std::mt19937 gen(20261221);
  const Segments segments = shape == "random" ? randomSegments(gen) : nestedSegments(gen);
  static const ScratchDir scratch("quelmar-bench");
  const fs::path dir = scratch / shape;
  fs::create_directories(dir);
  writeFileText(dir / "quelmar.in", testFile(segments, gen));
  return dir;
}

std::map<std::string, fs::path> folders;  // shape -> folder, made on first use

const fs::path& testFolder(const std::string& shape) {
  auto found = folders.find(shape);
  if (found == folders.end()) found = folders.emplace(shape, writeTest(shape)).first;
  return found->second;
}

std::map<std::string, std::vector<double>> secondsByRun;  // "program/shape" -> times

// Runs `spec` once per iteration; the time is the wall clock of the run.
void runTimed(benchmark::State& state, const std::string& key, const ProcessSpec& spec) {
  for (auto _ : state) {
    const ProcessEnd end = runProcess(spec);
    if (!end.succeeded()) {
      state.SkipWithError((key + " failed with " + end.describe()).c_str());
      return;
    }
    const double took = std::chrono::duration<double>(end.wallTime).count();
    state.SetIterationTime(took);
    secondsByRun[key].push_back(took);
  }
}

ProcessSpec program(const std::string& name) {
  ProcessSpec spec;
  spec.program = QUELMAR_BIN_DIR "/" + name;
  spec.ownGroup = false;
  return spec;
}

void validatorRun(benchmark::State& state, const std::string& shape) {
  ProcessSpec spec = program("validator");
  spec.stdinFile = testFolder(shape) / "quelmar.in";
  runTimed(state, "validator/" + shape, spec);
}

void solLinearRun(benchmark::State& state, const std::string& shape) {
  ProcessSpec spec = program("sol_linear");
  spec.workDir = testFolder(shape);
  runTimed(state, "sol_linear/" + shape, spec);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void registerRuns() {
  for (const std::string shape : {"random", "nested"}) {
    for (auto [name, run] : {std::pair{"validator", validatorRun}, {"sol_linear", solLinearRun}})
      benchmark::RegisterBenchmark((std::string(name) + "/" + shape).c_str(), run, shape)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(5)
          ->Repetitions(5)
          ->ReportAggregatesOnly(true);
  }
}

void printRatios() {
  for (const std::string shape : {"random", "nested"}) {
    const auto& v = secondsByRun["validator/" + shape];
    const auto& s = secondsByRun["sol_linear/" + shape];
    if (v.empty() || s.empty()) continue;
    std::printf("%s: validator %.1f ms, sol_linear %.1f ms, ratio validator/sol_linear %.2f\n",
                shape.c_str(), median(v) * 1e3, median(s) * 1e3, median(v) / median(s));
  }
}

}  // namespace

int main(int argc, char** argv) {
  registerRuns();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printRatios();
  return 0;
}

// What the benchmarks that take their own samples share: the median, and
// handing samples measured beforehand (programs and readers taking turns) to
// Google Benchmark for its report, one repetition per sample.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bench_support {

inline double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t half = values.size() / 2;
  return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

struct Sample {
  double seconds = 0;
  std::map<std::string, double> counters;  // reported beside the time
};

// Registers `name`, reporting `samples` as its repetitions with the sample's
// seconds as the time. The samples must outlive the benchmark run.
inline void registerSamples(const std::string& name, const std::vector<Sample>& samples) {
  if (samples.empty()) return;
  auto next = std::make_shared<std::size_t>(0);
  benchmark::RegisterBenchmark(name.c_str(),
                               [&samples, next](benchmark::State& state) {
                                 for (auto _ : state) {
                                   const Sample& s = samples[*next % samples.size()];
                                   ++*next;
                                   state.SetIterationTime(s.seconds);
                                   for (const auto& [key, value] : s.counters)
                                     state.counters[key] = value;
                                 }
                               })
      ->UseManualTime()
      ->Iterations(1)
      ->Repetitions(static_cast<int>(samples.size()))
      ->ReportAggregatesOnly(true)
      ->Unit(benchmark::kMillisecond);
}

inline std::vector<double> secondsOf(const std::vector<Sample>& samples) {
  std::vector<double> seconds;
  for (const Sample& s : samples) seconds.push_back(s.seconds);
  return seconds;
}

// Takes "--runs=N" off the command line (N at least 1, `defaultRuns` when it
// is absent) and hands the rest to Google Benchmark. Returns the runs.
inline int initializeWithRuns(int argc, char** argv, int defaultRuns) {
  int runs = defaultRuns;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--runs=", 0) == 0)
      runs = std::max(1, std::atoi(arg.c_str() + 7));
    else
      rest.push_back(argv[i]);
  }
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  return runs;
}

}  // namespace bench_support

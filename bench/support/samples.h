// What the benchmarks that take their own samples share: their command line,
// the median, and handing samples measured beforehand (programs and readers
// taking turns) to Google Benchmark for its report, one repetition per sample.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "number_text.h"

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

// An option of the benchmark's own, "PREFIXVALUE" such as "--cap=5": `apply`
// is given the VALUE.
struct OwnOption {
  std::string prefix;
  std::function<void(const std::string&)> apply;
};

// "--runs=N" as a benchmark takes it; a count it cannot use ends the program.
inline int runsFrom(const std::string& value) {
  const auto runs = parseWholeNumber(value, 1, 999999);
  if (!runs) {
    std::fprintf(stderr, "--runs needs a whole number from 1 to 999999, not \"%s\"\n",
                 value.c_str());
    std::exit(2);
  }
  return static_cast<int>(*runs);
}

// Takes "--runs=N" (`defaultRuns` when it is absent) and the benchmark's own
// options off the command line, and hands the rest to Google Benchmark.
// Returns the runs.
inline int initializeWithRuns(int argc, char** argv, int defaultRuns,
                              const std::vector<OwnOption>& own = {}) {
  int runs = defaultRuns;
  std::vector<OwnOption> options = own;
  options.push_back({"--runs=", [&runs](const std::string& value) { runs = runsFrom(value); }});
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto option = std::find_if(options.begin(), options.end(), [&](const OwnOption& o) {
      return i > 0 && arg.rfind(o.prefix, 0) == 0;
    });
    if (option == options.end())
      rest.push_back(argv[i]);
    else
      option->apply(arg.substr(option->prefix.size()));
  }
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  return runs;
}

}  // namespace bench_support

// A checker's lenient reading of 10^6 integers against the plain loop a
// contestant would write: getchar_unlocked, skip the blanks, an optional
// minus sign, the digits. Both read the same file through standard input and
// add up the numbers, which must agree.
//
//   reader_bench [--runs=N] [Google Benchmark flags]
//
// The two readers take turns, N times each (21 by default), so a burst of
// load falls on both alike; the closing line gives the ratio of the median
// CPU times.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "file_text.h"
#include "samples.h"
#include "scratch_dir.h"
#include "umpira.h"

namespace fs = std::filesystem;
using bench_support::Sample;

namespace {

constexpr int kNumbers = 1000000;
constexpr int kPerLine = 10;

// Values over the whole 32-bit range, ten to a line, LF line ends.
void writeNumbers(const fs::path& file) {
  std::mt19937 gen(20260101);
  std::uniform_int_distribution<int> value(INT32_MIN, INT32_MAX);
  std::string text;
  for (int i = 1; i <= kNumbers; ++i)
    text += std::to_string(value(gen)) + (i % kPerLine == 0 ? "\n" : " ");
  writeFileText(file, text);
}

long long plainLoop() {
  long long sum = 0;
  int c = getchar_unlocked();
  for (;;) {
    while (c == ' ' || c == '\n' || c == '\r' || c == '\t') c = getchar_unlocked();
    if (c == EOF) break;
    const bool negative = c == '-';
    if (negative) c = getchar_unlocked();
    long long v = 0;
    while (c >= '0' && c <= '9') {
      v = v * 10 + (c - '0');
      c = getchar_unlocked();
    }
    sum += negative ? -v : v;
  }
  return sum;
}

long long lenientReader() {
  outputStream.attach(stdin, Output);
  long long sum = 0;
  for (int i = 0; i < kNumbers; ++i) sum += outputStream.readInt();
  return sum;
}

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

Sample timeOnce(const fs::path& file, long long (*reader)(), long long& sum) {
  if (!std::freopen(file.c_str(), "rb", stdin)) {
    std::perror("reopening standard input");
    std::exit(1);
  }
  const double start = cpuSeconds();
  sum = reader();
  return {cpuSeconds() - start, {}};
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = bench_support::initializeWithRuns(argc, argv, 21);

  const ScratchDir scratch("quelmar-reader-bench");
  const fs::path file = scratch / "numbers.txt";
  writeNumbers(file);

  std::map<std::string, std::vector<Sample>> samples;
  for (int run = 0; run < runs; ++run) {
    long long plainSum = 0, readerSum = 0;
    samples["getchar_unlocked"].push_back(timeOnce(file, plainLoop, plainSum));
    samples["umpira_readInt"].push_back(timeOnce(file, lenientReader, readerSum));
    if (plainSum != readerSum) {
      std::fprintf(stderr, "the readers disagree: %lld against %lld\n", plainSum, readerSum);
      return 1;
    }
  }
  for (const auto& [name, taken] : samples) bench_support::registerSamples(name, taken);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  const double plain = bench_support::median(bench_support::secondsOf(samples["getchar_unlocked"]));
  const double reader = bench_support::median(bench_support::secondsOf(samples["umpira_readInt"]));
  std::printf(
      "\n10^6 integers, CPU medians of %d runs: getchar_unlocked loop %.2f ms, lenient readInt "
      "%.2f ms, ratio %.2f (target <= 1.5)\n",
      runs, plain * 1e3, reader * 1e3, reader / plain);
  return 0;
}

// Times the six solution programs on large test files of several shapes
// and reports, from one session, the median times, the ratios the sweep
// solution is held to, and peak memory.
//
//   solutions_bench [--cap=SECONDS] [--runs=N] [--programs=a,b,...]
//                   [Google Benchmark flags]
//
// Each program runs N times (7 by default) on each file, the programs and
// files taking turns. A run longer than the cap (10 s by default) is stopped and reported
// as over the cap; that program is not run again on that file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "file_text.h"
#include "open_list.h"
#include "problem_contract.h"
#include "process_run.h"
#include "samples.h"
#include "scratch_dir.h"
#include "segment.h"
#include "sweep_kit.h"
#include "text_words.h"

namespace {

namespace fs = std::filesystem;

struct BenchTest {
  std::vector<Segment> segments;
  std::vector<int> claimed;  // 0-based positions, kNoContainer for none
  std::vector<int> reference;
};

// The correct answer of every segment: the container opened last, which is
// always a minimal one, or none.
std::vector<int> referenceAnswers(const std::vector<Segment>& segments) {
  const int n = static_cast<int>(segments.size());
  std::vector<int> reference(n, kNoContainer);
  OpenList list(n);
  sweepEvents(
      sortedEndPointEvents(segments), list, [](int, int) {},
      [&](int s, int, int p) {
        reference[s] = p == OpenList::kSentinel ? kNoContainer : list.segmentAt(p);
      });
  return reference;
}

// Cheap claims for shapes where nothing else is known: the reference, the
// segment itself, none, or any segment.
std::vector<int> plainClaims(const std::vector<int>& reference, std::mt19937_64& random) {
  const int n = static_cast<int>(reference.size());
  std::vector<int> claimed(n);
  for (int i = 0; i < n; ++i) {
    switch (random() % 5) {
      case 0:
        claimed[i] = i;
        break;
      case 1:
        claimed[i] = kNoContainer;
        break;
      case 2:
        claimed[i] = static_cast<int>(random() % n);
        break;
      default:
        claimed[i] = reference[i];
    }
  }
  return claimed;
}

BenchTest randomShape(int n, std::mt19937_64& random) {
  std::uniform_int_distribution<int> coordinate(-kCoordinateLimit, kCoordinateLimit);
  std::vector<std::pair<int, int>> ends;
  while (static_cast<int>(ends.size()) < n) {
    int l = coordinate(random), r = coordinate(random);
    if (l == r) continue;
    ends.push_back({std::min(l, r), std::max(l, r)});
    if (static_cast<int>(ends.size()) == n) {
      std::sort(ends.begin(), ends.end());
      ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    }
  }
  BenchTest t;
  for (auto [l, r] : ends) t.segments.push_back({l, r});
  t.reference = referenceAnswers(t.segments);
  t.claimed = plainClaims(t.reference, random);
  return t;
}

// [i, 2n - i]: every segment holds the next one, n levels deep.
BenchTest chainShape(int n, std::mt19937_64& random) {
  BenchTest t;
  for (int i = 0; i < n; ++i) t.segments.push_back({i, 2 * n - i});
  t.reference = referenceAnswers(t.segments);
  t.claimed = plainClaims(t.reference, random);
  return t;
}

// A few hundred outer segments crossing one another, all over many short
// disjoint inner ones: every outer segment is a minimal container of every
// inner one. Inner segments claim an outer one other than the reference.
BenchTest crossingShape(int n, std::mt19937_64& random) {
  const int outer = 300;
  BenchTest t;
  for (int j = 0; j < outer; ++j) t.segments.push_back({j, 3 * n + j});
  for (int i = outer; i < n; ++i) t.segments.push_back({outer + 2 * i, outer + 2 * i + 1});
  t.reference = referenceAnswers(t.segments);
  t.claimed.assign(n, kNoContainer);
  for (int i = outer; i < n; ++i) {
    int c = static_cast<int>(random() % outer);
    if (c == t.reference[i]) c = (c + 1) % outer;
    t.claimed[i] = c;
  }
  return t;
}

// Blocks A ⊃ {B, C} ⊃ D inside one global segment G, where B and C cross:
// D has two minimal containers and two non-minimal ones, so the claims can
// be of every kind: the reference, another minimal container, a
// non-minimal container, the segment itself, none, and a non-container.
BenchTest everyKindShape(int n, std::mt19937_64&) {
  const int blocks = (n - 1) / 4;
  const int extra = n - 1 - 4 * blocks;
  BenchTest t;
  const int g = 0;
  t.segments.push_back({-1, 10 * blocks + 2 * extra + 2});
  std::vector<int> claims = {kNoContainer};
  for (int b = 0; b < blocks; ++b) {
    const int base = 10 * b;
    const int a = static_cast<int>(t.segments.size()), bb = a + 1, c = a + 2, d = a + 3;
    t.segments.insert(
        t.segments.end(),
        {{base, base + 9}, {base + 1, base + 7}, {base + 2, base + 8}, {base + 3, base + 6}});
    const int otherA = b > 0 ? a - 4 : a + 4 < n ? a + 4 : g;
    const int kind = b % 6;
    const int claimA[] = {g, a, kNoContainer, otherA, g, g};
    const int claimB[] = {a, g, bb, kNoContainer, c, a};
    const int claimC[] = {a, bb, g, c, kNoContainer, a};
    const int claimD[] = {c, bb, a, g, d, kNoContainer};
    claims.insert(claims.end(), {claimA[kind], claimB[kind], claimC[kind], claimD[kind]});
  }
  for (int e = 0; e < extra; ++e) {
    const int at = 10 * blocks + 2 * e;
    t.segments.push_back({at, at + 1});
    claims.push_back(g);
  }
  t.reference = referenceAnswers(t.segments);
  t.claimed = claims;
  return t;
}

// The file order is shuffled, as the generator does, so no shape arrives sorted.
BenchTest shuffled(const BenchTest& t, std::mt19937_64& random) {
  const int n = static_cast<int>(t.segments.size());
  std::vector<int> place(n);  // old position -> new position
  std::iota(place.begin(), place.end(), 0);
  std::shuffle(place.begin(), place.end(), random);
  auto moved = [&](int answer) { return answer == kNoContainer ? kNoContainer : place[answer]; };
  BenchTest out{std::vector<Segment>(n), std::vector<int>(n), std::vector<int>(n)};
  for (int i = 0; i < n; ++i) {
    out.segments[place[i]] = t.segments[i];
    out.claimed[place[i]] = moved(t.claimed[i]);
    out.reference[place[i]] = moved(t.reference[i]);
  }
  return out;
}

void writeTestFile(const fs::path& path, const BenchTest& t) {
  std::string text = std::to_string(t.segments.size()) + "\r\n";
  for (const Segment& s : t.segments)
    text += std::to_string(s.l) + " " + std::to_string(s.r) + "\r\n";
  for (const std::vector<int>* list : {&t.claimed, &t.reference}) {
    for (size_t i = 0; i < list->size(); ++i)
      text += (i ? " " : "") + std::to_string((*list)[i] + 1);
    text += "\r\n";
  }
  writeFileText(path, text);
}

struct RunMeasure {
  bool finished = false;  // exited with status 0 within the cap
  double cpuSeconds = 0;  // user + system time of the program
  double wallSeconds = 0;
  long maxRssKiB = 0;
  std::string problem;
};

double cap = 10;
int runs = 7;

double secondsOf(std::chrono::microseconds t) {
  return std::chrono::duration<double>(t).count();
}

RunMeasure runIn(const std::string& program, const fs::path& dir) {
  ProcessSpec spec;
  spec.program = program;
  spec.workDir = dir;  // standard error to /dev/null: an abort message would clutter the report
  spec.ownGroup = false;
  spec.limits.wallMillis = static_cast<long>(cap * 1000);
  const ProcessEnd end = runProcess(spec);
  RunMeasure m;
  m.cpuSeconds = secondsOf(end.cpuTime);
  m.wallSeconds = secondsOf(end.wallTime);
  m.maxRssKiB = end.peakKib;
  if (end.wallKilled)
    m.problem = "over the cap";
  else if (!end.succeeded())
    m.problem = "ended abnormally";
  m.finished = m.problem.empty();
  return m;
}

std::vector<std::string> programs = {"sol_linear",  "sol_linear_b", "sol_sweep",
                                     "sol_sweep_b", "sol_sweep_c",  "sol_brute"};
const std::vector<int> kSizes = {50000, 100000};

struct Shape {
  const char* name;
  BenchTest (*build)(int, std::mt19937_64&);
};
const std::vector<Shape> kShapes = {{"random", randomShape},
                                    {"chain", chainShape},
                                    {"crossing", crossingShape},
                                    {"every_kind", everyKindShape}};

// Samples of every (shape, n, program).
struct Key {
  std::string shape;
  int n;
  std::string program;
  bool operator<(const Key& o) const {
    return std::tie(shape, n, program) < std::tie(o.shape, o.n, o.program);
  }
};
std::map<Key, std::vector<RunMeasure>> samples;

struct BenchFile {
  std::string shape;
  int n;
  fs::path dir;
};

// Every program takes its turn on every file, run after run, so a burst of
// load or a change of clock speed falls on all of them alike; a program
// over the cap is not run on that file again.
void measureAll(const std::vector<BenchFile>& files) {
  for (int run = 0; run < runs; ++run) {
    std::fprintf(stderr, "run %d of %d\n", run + 1, runs);
    for (const BenchFile& f : files) {
      for (const std::string& p : programs) {
        std::vector<RunMeasure>& mine = samples[{f.shape, f.n, p}];
        if (!mine.empty() && !mine.back().finished) continue;
        mine.push_back(runIn(std::string(QUELMAR_BIN_DIR) + "/" + p, f.dir));
      }
    }
  }
}

// Hands the samples taken to Google Benchmark, one repetition per run, for
// its report and statistics: CPU seconds as the time, wall time and peak
// memory as counters.
void reportSamples(benchmark::State& state, const Key& key) {
  const std::vector<RunMeasure>& mine = samples[key];
  static std::map<Key, size_t> nextRun;
  size_t& at = nextRun[key];
  for (auto _ : state) {
    if (at >= mine.size() || !mine[at].finished) {
      state.SkipWithError(mine.empty() ? "not run" : mine.back().problem.c_str());
      break;
    }
    const RunMeasure& m = mine[at++];
    state.SetIterationTime(m.cpuSeconds);
    state.counters["wall_ms"] = m.wallSeconds * 1e3;
    state.counters["maxrss_MiB"] = m.maxRssKiB / 1024.0;
  }
}

// Median of the finished runs, or a negative value when none finished.
double medianOf(const Key& key, double RunMeasure::*seconds) {
  std::vector<double> values;
  for (const RunMeasure& m : samples[key])
    if (m.finished) values.push_back(m.*seconds);
  return values.empty() ? -1 : bench_support::median(values);
}

long peakOf(const Key& key) {
  long peak = 0;
  for (const RunMeasure& m : samples[key]) peak = std::max(peak, m.maxRssKiB);
  return peak;
}

void printTable(const char* title, double RunMeasure::*seconds) {
  std::printf("\n%s, median of %d runs (\"cap\": over the %.0f s cap)\n%-11s %7s", title, runs, cap,
              "shape", "n");
  for (const std::string& p : programs) std::printf(" %12s", p.c_str());
  std::printf("\n");
  for (const Shape& s : kShapes) {
    for (int n : kSizes) {
      std::printf("%-11s %7d", s.name, n);
      for (const std::string& p : programs) {
        const double t = medianOf({s.name, n, p}, seconds);
        if (t < 0)
          std::printf(" %12s", samples[{s.name, n, p}].empty() ? "-" : "cap");
        else
          std::printf(" %12.4f", t);
      }
      std::printf("\n");
    }
  }
}

void printTargets() {
  std::printf("\nsol_sweep targets (CPU medians; wall in brackets)\n%-11s %24s %26s %16s\n",
              "shape", "vs sol_linear (<=1.5)", "100000 vs 50000 (<=2.3)", "peak MiB (<=16)");
  for (const Shape& s : kShapes) {
    const Key sweep{s.name, 100000, "sol_sweep"}, linear{s.name, 100000, "sol_linear"},
        half{s.name, 50000, "sol_sweep"};
    const auto ratio = [](const Key& a, const Key& b, double RunMeasure::*seconds) {
      return medianOf(a, seconds) / medianOf(b, seconds);
    };
    std::printf("%-11s %14.2f (%6.2f) %16.2f (%6.2f) %16.1f\n", s.name,
                ratio(sweep, linear, &RunMeasure::cpuSeconds),
                ratio(sweep, linear, &RunMeasure::wallSeconds),
                ratio(sweep, half, &RunMeasure::cpuSeconds),
                ratio(sweep, half, &RunMeasure::wallSeconds), peakOf(sweep) / 1024.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  runs = bench_support::initializeWithRuns(
      argc, argv, runs,
      {{"--cap=", [](const std::string& value) { cap = std::atof(value.c_str()); }},
       {"--programs=", [](const std::string& value) { programs = commaItems(value); }}});

  const ScratchDir scratch("quelmar-bench");
  const fs::path& root = scratch.path();
  std::mt19937_64 random(20240601);
  std::vector<BenchFile> files;
  for (const Shape& s : kShapes) {
    for (int n : kSizes) {
      const fs::path dir = root / (std::string(s.name) + "_" + std::to_string(n));
      fs::create_directories(dir);
      writeTestFile(dir / kTestFileName, shuffled(s.build(n, random), random));
      files.push_back({s.name, n, dir});
    }
  }
  measureAll(files);
  for (const BenchFile& f : files) {
    for (const std::string& p : programs) {
      const Key key{f.shape, f.n, p};
      benchmark::RegisterBenchmark((p + "/" + f.shape + "/" + std::to_string(f.n)).c_str(),
                                   [key](benchmark::State& st) { reportSamples(st, key); })
          ->UseManualTime()
          ->Iterations(1)
          ->Repetitions(runs)
          ->ReportAggregatesOnly(true)
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printTable("CPU seconds (user + system)", &RunMeasure::cpuSeconds);
  printTable("Wall seconds", &RunMeasure::wallSeconds);
  printTargets();
  return 0;
}

// Reading the test file "quelmar.in" with formatted scans, and the checks
// that stop a malformed file before any number indexes an array.
//
// The solutions trust the validator for everything a valid test needs; the
// checks here only keep a missing file, an unreadable number (one beyond
// 32 bits included), too many
// segments or an answer outside 0..n from turning into out-of-bounds
// accesses or verdicts computed from garbage. Each one writes a single line
// to standard error and ends the program with kSolutionInputOutputError.
#pragma once

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "int32_scan.h"
#include "problem_contract.h"
#include "segment.h"

// Room of every fixed per-segment array (answers, verdict flags).
constexpr int kAnswerCapacity = 131072;

// The test as the solutions keep it: segments in file order, answers as
// 0-based positions with kNoContainer for none.
struct TestFile {
  int n = 0;
  std::vector<Segment> segments;
  std::array<int, kAnswerCapacity> claimed;
  std::array<int, kAnswerCapacity> reference;
};

// Which of the two answer lines an answer belongs to.
enum class AnswerLine { Claimed, Reference };

namespace test_file_checks {

// Writes one line, "<what is wrong>" with its place, and ends the program.
[[noreturn, gnu::format(printf, 1, 2)]] inline void stop(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  std::exit(kSolutionInputOutputError);
}

inline const char* nameOf(AnswerLine line) {
  return line == AnswerLine::Claimed ? "claimed" : "reference";
}

// The line of the test file that holds the answers of `line`, for n segments.
inline int lineNumberOf(AnswerLine line, int n) {
  return n + (line == AnswerLine::Claimed ? 2 : 3);
}

}  // namespace test_file_checks

// Standard input from "quelmar.in", standard output to "quelmar.out".
inline void openTestStreams() {
  using test_file_checks::stop;
  if (!std::freopen(kTestFileName, "r", stdin)) stop("cannot open the test file %s", kTestFileName);
  if (!std::freopen(kVerdictFileName, "w", stdout))
    stop("cannot create the verdict file %s", kVerdictFileName);
}

// Scans n; a value <= 0 is returned as it is (the test then has no verdicts).
inline int readSegmentCount() {
  using test_file_checks::stop;
  long long n = 0;
  if (std::scanf("%lld", &n) != 1 || !fitsInt32(n))
    stop("%s, line 1: cannot read the number of segments", kTestFileName);
  if (n > kMaxSegments)
    stop("%s, line 1: %lld segments are more than the limit of %d", kTestFileName, n, kMaxSegments);
  return static_cast<int>(n);
}

// Scans segment `index` (0-based) with `pairFormat`, which must convert two
// long longs: one scan per line, as cheap as the plain "%d %d" it stands for.
inline Segment readSegment(int index, const char* pairFormat = "%lld %lld") {
  long long l = 0, r = 0;
  if (std::scanf(pairFormat, &l, &r) != 2 || !fitsInt32(l) || !fitsInt32(r))
    test_file_checks::stop("%s, line %d: cannot read the two ends of segment %d", kTestFileName,
                           index + 2, index + 1);
  return {static_cast<int>(l), static_cast<int>(r)};
}

// Scans answer `index` (0-based) of `line` and returns it as written: a
// segment number in 1..n, or 0 for none.
inline int readAnswer(AnswerLine line, int index, int n) {
  using namespace test_file_checks;
  long long answer = 0;
  if (std::scanf("%lld", &answer) != 1 || !fitsInt32(answer))
    stop("%s, line %d: cannot read answer %d of the %s answers", kTestFileName,
         lineNumberOf(line, n), index + 1, nameOf(line));
  if (answer < 0 || answer > n)
    stop("%s, line %d: answer %d of the %s answers is %lld, outside 0..%d", kTestFileName,
         lineNumberOf(line, n), index + 1, nameOf(line), answer, n);
  return static_cast<int>(answer);
}

// The reader shared by the solutions that keep a TestFile.
inline void readTestFile(TestFile& test) {
  const int n = readSegmentCount();
  test.n = n;
  test.segments.clear();
  if (n <= 0) return;
  test.segments.reserve(n);
  for (int i = 0; i < n; ++i) test.segments.push_back(readSegment(i));
  for (int i = 0; i < n; ++i) test.claimed[i] = readAnswer(AnswerLine::Claimed, i, n) - 1;
  for (int i = 0; i < n; ++i) test.reference[i] = readAnswer(AnswerLine::Reference, i, n) - 1;
}

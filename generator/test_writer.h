// Numbering of the test files and the writer that turns one prepared test
// into its file.
#pragma once

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "problem_contract.h"
#include "segment.h"
#include "umpira.h"

// The number of the run's first test file, set by the driver.
inline int firstTestNumber = 1;
// The number of the next test file; taken from firstTestNumber when the
// first file of the run is named.
inline int testNumber = 0;
inline bool testNumberStarted = false;
// Appended to every file name: empty for the current test set, ".old" for
// the older one.
inline std::string testFileSuffix;

// The name of the next test file; numbers run without gaps over the run.
inline std::string takeTestFileName() {
  if (!testNumberStarted) {
    testNumber = firstTestNumber;
    testNumberStarted = true;
  }
  std::string name = std::to_string(testNumber) + testFileSuffix;
  // The driver numbers no test past INT_MAX; the number after that last one
  // is never used, and must not overflow.
  if (testNumber < INT_MAX) ++testNumber;
  return name;
}

// Output line k shows list position order[k]. A large test is written in a
// random cyclic order (no segment stays in its place), drawn from a private
// copy of rnd so that the shared sequence does not move.
inline std::vector<int> outputOrder(int n, bool largeMode) {
  std::vector<int> order(n);
  for (int k = 0; k < n; ++k) order[k] = k;
  if (largeMode && n >= 2) {
    random_t orderRandom = rnd;
    for (int i = 1; i < n; ++i) std::swap(order[i], order[orderRandom.next(i)]);
  }
  return order;
}

namespace test_writer_detail {

// The longest text of an int, "-2147483648".
constexpr size_t kNumberText = 11;

// Writes the file's text into a buffer made large enough beforehand.
class TextCursor {
 public:
  explicit TextCursor(char* at) : at_(at) {}
  void number(int value) { at_ = std::to_chars(at_, at_ + kNumberText, value).ptr; }
  void put(char c) { *at_++ = c; }
  // Line ends are CR LF on every platform: the file is written in binary mode.
  void lineEnd() {
    put('\r');
    put('\n');
  }
  const char* at() const { return at_; }

 private:
  char* at_;
};

// The most a test of n segments can take: every number at its longest.
inline size_t largestTestText(int n) {
  const size_t segmentLine = 2 * kNumberText + 3, answerLine = (kNumberText + 1) * n + 2;
  return kNumberText + 2 + segmentLine * n + 2 * answerLine;
}

// One answer line in the file's numbering: 1-based output positions, 0 for none.
inline void putAnswerLine(TextCursor& out, const AnswerList& answers, const std::vector<int>& order,
                          const std::vector<int>& outputPosition) {
  for (size_t k = 0; k < order.size(); ++k) {
    if (k > 0) out.put(' ');
    const int answer = answers[order[k]];
    out.number(answer == kNoContainer ? 0 : outputPosition[answer] + 1);
  }
  out.lineEnd();
}

}  // namespace test_writer_detail

// The bytes of a test file: n, the segments, the claimed and the reference
// answer lines. The answers are positions in `segments`.
inline std::string layOutTest(const std::vector<Segment>& segments, const AnswerList& claimed,
                              const AnswerList& reference, bool largeMode) {
  using namespace test_writer_detail;
  const int n = static_cast<int>(segments.size());
  const std::vector<int> order = outputOrder(n, largeMode);
  std::vector<int> outputPosition(n);
  for (int k = 0; k < n; ++k) outputPosition[order[k]] = k;

  std::string text(largestTestText(n), '\0');
  TextCursor out(&text[0]);
  out.number(n);
  out.lineEnd();
  for (int k = 0; k < n; ++k) {
    const Segment& s = segments[order[k]];
    out.number(s.l);
    out.put(' ');
    out.number(s.r);
    out.lineEnd();
  }
  putAnswerLine(out, claimed, order, outputPosition);
  putAnswerLine(out, reference, order, outputPosition);
  text.resize(out.at() - text.data());
  return text;
}

// A missing test would go unnoticed further down the line, so the run stops.
[[noreturn]] inline void stopOnFileError(const char* what, const std::string& name) {
  std::fprintf(stderr, "cannot %s test file \"%s\"\n", what, name.c_str());
  std::exit(kGeneratorWriteFailure);
}

// Writes the prepared test to the file named by the next test number, after
// announcing that name on standard error. The bytes go to a partial file
// that takes the test's name only once whole, so a run that fails or is
// stopped leaves an earlier file of that name as it was.
inline void writeTest(const std::vector<Segment>& segments, const AnswerList& claimed,
                      const AnswerList& reference, bool largeMode) {
  const std::string name = takeTestFileName();
  const std::string bytes = layOutTest(segments, claimed, reference, largeMode);
  std::fprintf(stderr, "%s\n", name.c_str());
  const std::string partial = name + ".partial";
  std::FILE* file = std::fopen(partial.c_str(), "wb");
  if (!file) stopOnFileError("create", name);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (std::fclose(file) != 0 || !written) {
    std::remove(partial.c_str());
    stopOnFileError("write", name);
  }
  if (!umpira::platform::replaceFile(partial.c_str(), name.c_str())) {
    std::remove(partial.c_str());
    stopOnFileError("create", name);
  }
}

// A test of the problem held in memory, as the workbench draws, shrinks and
// explains it: the segments in file order and both answer lines.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "segment.h"

struct TestCase {
  std::vector<Segment> segments;
  AnswerList claimed;    // 0-based positions, kNoContainer for none
  AnswerList reference;  // the jury's: a minimal container of each segment, or kNoContainer

  int size() const { return static_cast<int>(segments.size()); }
};

// The jury's answers for `segments` (distinct, l < r), from the generator's
// sweep: for each segment one of its minimal containers, or kNoContainer.
AnswerList sweptReferenceAnswers(const std::vector<Segment>& segments);

// The bytes of the test file: n, the segments, the claimed and the reference
// line, CR LF line ends, exactly as the generator writes a test.
std::string testFileBytes(const TestCase& test);

// A test file read back, for explaining a verdict: nothing when it does not
// hold n, n segments and 2n answers in 0..n (blanks and line ends are not
// checked; that is the validator's work).
std::optional<TestCase> parseTestFile(const std::string& bytes);

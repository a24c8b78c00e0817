// One small test of a stress run, kept in memory while it is drawn, run and
// shrunk: the segments in file order and both answer lines.
#pragma once

#include <string>
#include <vector>

#include "segment.h"

struct StressCase {
  std::vector<Segment> segments;
  AnswerList claimed;    // 0-based positions, kNoContainer for none
  AnswerList reference;  // a minimal container of each segment, or kNoContainer

  int size() const { return static_cast<int>(segments.size()); }
};

// The jury's answers for `segments` (distinct, l < r), from the generator's
// sweep: for each segment one of its minimal containers, or kNoContainer.
AnswerList sweptReferenceAnswers(const std::vector<Segment>& segments);

// The bytes of the test file: n, the segments, the claimed and the reference
// line, CR LF line ends, exactly as the generator writes a test.
std::string testFileBytes(const StressCase& test);

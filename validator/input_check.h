// The check of one test file read strictly from `inputStream`: the count, the
// segment lines, the two answer lines, single blanks, CR LF line ends, the end
// of the input, and no segment given twice. The answers are range-checked
// only; what they name is not judged here.
#pragma once

#include <cstdint>
#include <memory_resource>
#include <unordered_set>

#include "problem_contract.h"
#include "umpira.h"

// Every (l, r) read so far, as one 64-bit key. Only exact equality of both
// ends counts as a repetition, so no order is needed: a hash set sized for n
// up front costs one cache miss per line where an ordered tree costs many.
// The nodes come from one growing arena, since none is freed before the
// check ends.
inline std::pmr::monotonic_buffer_resource segmentNodes;
inline std::pmr::unordered_set<std::uint64_t> seenSegments{&segmentNodes};

inline std::uint64_t segmentKey(int l, int r) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(l)) << 32 |
         static_cast<std::uint32_t>(r);
}

// The whole line, its end included, is read before the repetition is tested.
inline void checkSegmentLine() {
  const int l = inputStream.readInt(-kCoordinateLimit, kCoordinateLimit, "");
  inputStream.expectSpace();
  const int r = inputStream.readInt(l + 1, kCoordinateLimit, "");
  inputStream.expectEoln();
  if (!seenSegments.insert(segmentKey(l, r)).second)
    inputStream.finish(Fail, "Segments is not different");
}

// n answers in [0, n], one blank between two of them, CR LF after the last.
inline void checkAnswerLine(int n) {
  for (int k = 1; k <= n; ++k) {
    inputStream.readInt(0, n, "");
    if (k < n)
      inputStream.expectSpace();
    else
      inputStream.expectEoln();
  }
}

// Returns only for an admitted file; a rejection ends the run.
inline void checkTestFile() {
  // A process may check more than one file (fuzzing): the previous file's set,
  // buckets included, goes before the arena it lives in is released.
  std::pmr::unordered_set<std::uint64_t>(&segmentNodes).swap(seenSegments);
  segmentNodes.release();
  const int n = inputStream.readInt(1, kMaxSegments, "");
  inputStream.expectEoln();
  seenSegments.reserve(n);
  for (int i = 0; i < n; ++i) checkSegmentLine();
  checkAnswerLine(n);  // claimed
  checkAnswerLine(n);  // reference
  inputStream.expectEof();
}

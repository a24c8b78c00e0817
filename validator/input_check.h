// The check of one test file read strictly from `inputStream`: the count, the
// segment lines, the two answer lines, single blanks, CR LF line ends, the end
// of the input, and no segment given twice. The answers are range-checked
// only; what they name is not judged here. The reads are labelled n, l, r,
// claimed and reference for the bound coverage; the messages name none.
#pragma once

#include "problem_contract.h"
#include "seen_segments.h"
#include "umpira.h"

// Every (l, r) read so far. Made once and never destroyed: freeing it at
// exit would be work after the verdict, which nobody waits for.
inline SeenSegments& seenSegments() {
  static SeenSegments* const seen = new SeenSegments;
  return *seen;
}

// The whole line, its end included, is read before the repetition is tested.
inline void checkSegmentLine(SeenSegments& seen) {
  const int l = inputStream.readInt(-kCoordinateLimit, kCoordinateLimit, "", umpira::Label("l"));
  inputStream.expectSpace();
  const int r = inputStream.readInt(l + 1, kCoordinateLimit, "", umpira::Label("r"));
  inputStream.expectEoln();
  if (!seen.insert(segmentKey(l, r))) inputStream.finish(Fail, "Segments is not different");
}

// n answers in [0, n], one blank between two of them, CR LF after the last.
inline void checkAnswerLine(int n, umpira::Label label) {
  for (int k = 1; k <= n; ++k) {
    inputStream.readInt(0, n, "", label);
    if (k < n)
      inputStream.expectSpace();
    else
      inputStream.expectEoln();
  }
}

// Returns only for an admitted file; a rejection ends the run.
inline void checkTestFile() {
  const int n = inputStream.readInt(1, kMaxSegments, "", umpira::Label("n"));
  inputStream.expectEoln();
  // Emptied here, as a process may check more than one file (fuzzing).
  SeenSegments& seen = seenSegments();
  seen.reset(n);
  for (int i = 0; i < n; ++i) checkSegmentLine(seen);
  checkAnswerLine(n, umpira::Label("claimed"));
  checkAnswerLine(n, umpira::Label("reference"));
  inputStream.expectEof();
}

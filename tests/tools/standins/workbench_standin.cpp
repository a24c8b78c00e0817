// A solution stand-in for the workbench's tests, built once per kind:
//   correct  the full rule by direct search
//   wrong    accepts only the jury's answer, so it is wrong exactly where
//            another minimal container is claimed
//   crash    the full rule, but a crash on a test of 5 segments or more
//   loop     the full rule, but a busy loop on a test of 8 segments or more
//   stdin    the full rule, read from standard input instead of the file
//   stdout   the full rule, written to standard output instead of the file
#include <csignal>
#include <cstdio>
#include <string_view>

#include "brute_verdict.h"
#include "test_file.h"

static int leftEnd[kMaxSegments + 1], rightEnd[kMaxSegments + 1];
static int claimedAnswer[kMaxSegments], referenceAnswer[kMaxSegments];

constexpr std::string_view kKind = STANDIN_KIND;

int main() {
  if (kKind == "stdout")
    std::freopen(kTestFileName, "r", stdin);
  else if (kKind != "stdin")
    openTestStreams();
  const int n = readSegmentCount();
  for (int i = 0; i < n; ++i) {
    const Segment s = readSegment(i);
    leftEnd[i + 1] = s.l;
    rightEnd[i + 1] = s.r;
  }
  for (int i = 0; i < n; ++i) claimedAnswer[i] = readAnswer(AnswerLine::Claimed, i, n);
  for (int i = 0; i < n; ++i) referenceAnswer[i] = readAnswer(AnswerLine::Reference, i, n);

  if (kKind == "crash" && n >= 5) {
    std::fprintf(stderr, "reading done\nabout to crash on %d segments\n", n);
    std::raise(SIGSEGV);
  }
  if (kKind == "loop" && n >= 8)
    for (volatile unsigned long turn = 0;; turn = turn + 1) {
    }
  const BruteTest test{n, leftEnd, rightEnd, claimedAnswer, referenceAnswer};
  for (int i = 0; i < n; ++i) {
    const bool accepted =
        kKind == "wrong" ? claimedAnswer[i] == referenceAnswer[i] : bruteAccepts(test, i);
    std::puts(accepted ? "OK" : "WA");
  }
  return 0;
}

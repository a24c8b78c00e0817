#include "test_case.h"

#include <sstream>

#include "answer_maker.h"
#include "problem_contract.h"
#include "test_writer.h"

AnswerList sweptReferenceAnswers(const std::vector<Segment>& segments) {
  // The sweep also draws claimed answers, from a generator of its own here,
  // so nothing else moves; only its reference answers are kept.
  random_t unused;
  return AnswerSweep(segments, false, unused).run().reference;
}

std::string testFileBytes(const TestCase& test) {
  return layOutTest(test.segments, test.claimed, test.reference, false);
}

std::optional<TestCase> parseTestFile(const std::string& bytes) {
  std::istringstream in(bytes);
  int n = 0;
  if (!(in >> n) || n < 1 || n > kMaxSegments) return std::nullopt;
  TestCase test;
  test.segments.resize(n);
  for (Segment& s : test.segments)
    if (!(in >> s.l >> s.r)) return std::nullopt;
  for (AnswerList* answers : {&test.claimed, &test.reference}) {
    answers->resize(n);
    for (int& a : *answers) {
      if (!(in >> a) || a < 0 || a > n) return std::nullopt;
      a -= 1;  // 0 for none becomes kNoContainer
    }
  }
  return test;
}

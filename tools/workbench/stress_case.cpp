#include "stress_case.h"

#include "answer_maker.h"
#include "test_writer.h"

AnswerList sweptReferenceAnswers(const std::vector<Segment>& segments) {
  // The sweep also draws claimed answers, from a generator of its own here,
  // so nothing else moves; only its reference answers are kept.
  random_t unused;
  return AnswerSweep(segments, false, unused).run().reference;
}

std::string testFileBytes(const StressCase& test) {
  return layOutTest(test.segments, test.claimed, test.reference, false);
}

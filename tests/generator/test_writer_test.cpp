// The test-file writer: numbering, the exact bytes, and the cyclic order of
// large tests.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "generated_file_check.h"
#include "test_writer.h"

namespace {

using generated_file_check::parseTestFile;
using generated_file_check::TestFile;

TEST(TestWriter, WritesSegmentsAndOneBasedAnswersWithCrLf) {
  const std::vector<Segment> segments{{1, 5}, {2, 3}, {7, 9}};
  // Answers are 0-based positions in memory and 1-based in the file: 2 is written as 3, and
  // kNoContainer as 0.
  const AnswerList claimed{kNoContainer, 0, 2};
  const AnswerList reference{kNoContainer, 0, kNoContainer};
  EXPECT_EQ(layOutTest(segments, claimed, reference, false),
            "3\r\n1 5\r\n2 3\r\n7 9\r\n0 1 3\r\n0 1 0\r\n");
}

TEST(TestWriter, EmptyTestHasTwoEmptyAnswerLines) {
  EXPECT_EQ(layOutTest({}, {}, {}, false), "0\r\n\r\n\r\n");
  // The large layout must cope with an empty cycle and give the same bytes as the small one.
  EXPECT_EQ(layOutTest({}, {}, {}, true), "0\r\n\r\n\r\n");
}

TEST(TestWriter, NegativeCoordinatesAndOneSegment) {
  // A single segment has no other line to move to, so even the large layout leaves it in place.
  EXPECT_EQ(layOutTest({{-1000000000, 1000000000}}, {kNoContainer}, {kNoContainer}, true),
            "1\r\n-1000000000 1000000000\r\n0\r\n0\r\n");
}

// Segment i is [10i, 10i + 5]; answers point at other positions in a pattern
// that covers none, the next and the first segment.
struct NumberedTest {
  std::vector<Segment> segments;
  AnswerList claimed, reference;
};

NumberedTest numberedTest(int n) {
  NumberedTest t;
  for (int i = 0; i < n; ++i) {
    t.segments.push_back({10 * i, 10 * i + 5});
    // The modulo sends the last segment's answer back to the first. For n = 5 the claims are none,
    // 2, 3, none, 0, which a small test writes as "0 3 4 0 1".
    t.claimed.push_back(i % 3 == 0 ? kNoContainer : (i + 1) % n);
    t.reference.push_back(i % 2 == 0 ? 0 : kNoContainer);
  }
  return t;
}

// Each written answer must name, in the file's numbering, the segment that
// the list answer named.
void expectSameSegmentNamed(const NumberedTest& t, const AnswerList& listAnswers,
                            const std::vector<Segment>& written,
                            const std::vector<int>& writtenAnswers,
                            const std::vector<int>& listPositionOfLine) {
  for (size_t k = 0; k < written.size(); ++k) {
    const int listAnswer = listAnswers[listPositionOfLine[k]];
    if (listAnswer == kNoContainer) {
      EXPECT_EQ(writtenAnswers[k], 0) << "line " << k;
    } else {
      ASSERT_GE(writtenAnswers[k], 1);
      // Comparing segments instead of numbers makes the check independent of the new order. It
      // works because numberedTest makes all segments different. The ASSERT before it keeps the
      // index from becoming -1.
      EXPECT_EQ(written[writtenAnswers[k] - 1], t.segments[listAnswer]) << "line " << k;
    }
  }
}

TEST(TestWriter, LargeTestMovesEverySegmentAndKeepsWhatAnswersName) {
  // Starts at 2, the smallest size at which every segment can leave its line.
  for (int n : {2, 3, 7, 1000}) {
    SCOPED_TRACE(n);
    rnd.seed = 0x1234567 + n;
    const random_t before = rnd;
    const NumberedTest t = numberedTest(n);
    const TestFile file = parseTestFile(layOutTest(t.segments, t.claimed, t.reference, true));
    EXPECT_EQ(rnd.seed, before.seed) << "the writer draws from its own copy";

    ASSERT_EQ(file.segments.size(), static_cast<size_t>(n));
    std::vector<int> listPositionOfLine(n);
    for (int k = 0; k < n; ++k) {
      // Segment i starts at 10i, so its left end gives back its position in the list: 30 belongs
      // to position 3.
      listPositionOfLine[k] = (file.segments[k].l) / 10;
      EXPECT_NE(listPositionOfLine[k], k) << "segment stayed at line " << k;
    }
    expectSameSegmentNamed(t, t.claimed, file.segments, file.claimed, listPositionOfLine);
    expectSameSegmentNamed(t, t.reference, file.segments, file.reference, listPositionOfLine);
  }
}

TEST(TestWriter, SmallTestKeepsListOrder) {
  const NumberedTest t = numberedTest(5);
  EXPECT_EQ(layOutTest(t.segments, t.claimed, t.reference, false),
            "5\r\n0 5\r\n10 15\r\n20 25\r\n30 35\r\n40 45\r\n"
            "0 3 4 0 1\r\n1 0 1 0 1\r\n");
}

TEST(TestWriter, NamesRunFromTheFirstNumberWithTheSuffix) {
  // The cases cover a start below zero that runs through 0, and a step from two digits to three,
  // where names are not padded.
  const struct {
    int first;
    const char* suffix;
    std::vector<std::string> names;
  } cases[] = {
      {1, "", {"1", "2", "3"}},
      {12, ".old", {"12.old", "13.old", "14.old"}},
      {-1, "", {"-1", "0", "1"}},
      {99, "", {"99", "100", "101"}},
  };
  for (const auto& c : cases) {
    // Cleared for every case, so that the numbering begins at c.first and does not continue from
    // the case before.
    testNumberStarted = false;
    firstTestNumber = c.first;
    testFileSuffix = c.suffix;
    for (const std::string& name : c.names) EXPECT_EQ(takeTestFileName(), name);
  }
  // These are globals; clearing them keeps the last case from reaching tests that run later in the
  // same process.
  testNumberStarted = false;
  testFileSuffix.clear();
}

}  // namespace

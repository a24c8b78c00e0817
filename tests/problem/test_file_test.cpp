// What readTestFile keeps of a valid test file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "run_program.h"
#include "test_file.h"

namespace {

using testing_support::TempDir;
using testing_support::writeFile;

// Reads `bytes` as standard input, the way the solutions do after reopening.
void readFromBytes(const std::string& bytes, TestFile& test) {
  // The folder belongs to this call, so the file has to be read completely before the function
  // returns.
  TempDir dir;
  writeFile(dir / "quelmar.in", bytes);
  // Redirects stdin for the whole process; the next call simply redirects it again. On failure the
  // ASSERT leaves only this helper, with the test unread.
  ASSERT_NE(std::freopen((dir / "quelmar.in").c_str(), "r", stdin), nullptr);
  readTestFile(test);
}

TEST(ReadTestFile, KeepsSegmentsInFileOrderAndAnswersAsPositions) {
  static TestFile test;
  readFromBytes("3\r\n-1000000000 1000000000\r\n2 5\r\n-7 -3\r\n0 1 1\r\n0 1 3\r\n", test);
  ASSERT_EQ(test.n, 3);
  const std::vector<Segment> expected = {{-1000000000, 1000000000}, {2, 5}, {-7, -3}};
  EXPECT_EQ(test.segments, expected);
  // The file's 0 becomes kNoContainer and every other answer drops by one: "0 1 3" is read as
  // none, 0, 2. Only the first n entries are compared.
  EXPECT_EQ(std::vector<int>(test.claimed.begin(), test.claimed.begin() + 3),
            (std::vector<int>{kNoContainer, 0, 0}));
  EXPECT_EQ(std::vector<int>(test.reference.begin(), test.reference.begin() + 3),
            (std::vector<int>{kNoContainer, 0, 2}));
}

TEST(ReadTestFile, ScansAcrossAnyWhiteSpace) {
  static TestFile test;
  // Line ends carry no meaning here: the first claimed answer stands on the same line as the
  // second segment, the second one after a tab.
  readFromBytes("  2\n1   4\n\n2 3 2\t0\n0\n1\n", test);
  ASSERT_EQ(test.n, 2);
  EXPECT_EQ(test.segments, (std::vector<Segment>{{1, 4}, {2, 3}}));
  EXPECT_EQ(test.claimed[0], 1);
  EXPECT_EQ(test.claimed[1], kNoContainer);
  EXPECT_EQ(test.reference[0], kNoContainer);
  EXPECT_EQ(test.reference[1], 0);
}

TEST(ReadTestFile, ReadsNothingMoreWhenThereAreNoSegments) {
  static TestFile test;
  // The second file has a segment line after its negative count, which must stay out of
  // test.segments.
  for (const char* file : {"0\r\n", "-3\r\n1 2\r\n"}) {
    readFromBytes(file, test);
    EXPECT_LE(test.n, 0) << file;
    EXPECT_TRUE(test.segments.empty()) << file;
  }
}

}  // namespace

// The small helpers both tools share: whole files as text, and the test
// files' names and first line.
#include <gtest/gtest.h>

#include <stdexcept>

#include "file_text.h"
#include "run_program.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// The message of what `action` throws, or "" when it throws nothing.
template <typename Action>
std::string failureOf(Action action) {
  try {
    action();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

TEST(FileText, KeepsEveryByteAndNamesTheFileThatCannotBeRead) {
  TempDir dir;
  const std::string bytes("a\r\n\0\xff\x1a end", 10);
  writeFileText(dir / "f", bytes);
  EXPECT_EQ(readFileText(dir / "f"), bytes);
  writeFileText(dir / "f", "");
  EXPECT_EQ(readFileText(dir / "f"), "");
  EXPECT_EQ(readFileTextIfAny(dir / "missing"), std::nullopt);
  EXPECT_EQ(failureOf([&] { readFileText(dir / "missing"); }),
            "cannot read " + (dir / "missing").string() + ": No such file or directory");
}

TEST(FileText, AWriteThatDoesNotReachTheDiskIsAnError) {
  // A full device takes the bytes into the buffer and refuses them at the flush.
  EXPECT_EQ(failureOf([] { writeFileText("/dev/full", "OK\n"); }),
            "cannot write /dev/full: No space left on device");
  EXPECT_EQ(failureOf([] { writeFileText("/nonexistent/f", "OK\n"); }),
            "cannot write /nonexistent/f: No such file or directory");
}

TEST(TestFiles, NamesAndSegmentCount) {
  EXPECT_EQ(testFileName(5, ".dat"), "005.dat");
  EXPECT_EQ(testFileName(1234, ".ans"), "1234.ans");
  TempDir dir;
  testing_support::writeFile(dir / "t", "100000\r\n1 2\r\n");
  EXPECT_EQ(segmentCount(dir / "t"), 100000);
  testing_support::writeFile(dir / "t", "\r\n");
  EXPECT_EQ(failureOf([&] { segmentCount(dir / "t"); }),
            (dir / "t").string() + " does not begin with a number");
}

}  // namespace

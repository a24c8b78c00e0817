// Ending a run without ending the process, as fuzz targets and in-process
// tests need it, and doing so again in the same process.
#include <gtest/gtest.h>

#include "run_program.h"
#include "umpira.h"

namespace {

struct RunEnded {
  int exitCode;
};

[[noreturn]] void throwExitCode(int exitCode) {
  throw RunEnded{exitCode};
}

class FinishHook : public testing::Test {
 protected:
  // A checker's own verdicts are stated on its output stream.
  void SetUp() override {
    umpira::exitHook = throwExitCode;
    outputStream.role = Output;
  }
  void TearDown() override {
    umpira::exitHook = nullptr;
    outputStream.role = Input;
  }
};

int exitCodeOf(void (*run)()) {
  try {
    run();
  } catch (const RunEnded& ended) {
    return ended.exitCode;
  }
  ADD_FAILURE() << "the run did not end";
  return -1;
}

TEST_F(FinishHook, EndsTheRunWithTheOutcomesExitCodeEveryTime) {
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(exitCodeOf([] { quitf(_pc(13), "result=%d", 5); }), 13);
    EXPECT_EQ(exitCodeOf([] { ensure(false, "broken"); }), 3);
    EXPECT_EQ(exitCodeOf([] { rnd.next(0); }), 3);
  }
}

TEST_F(FinishHook, ClosesTheStreamItRead) {
  testing_support::TempDir dir;
  testing_support::writeFile(dir / "data", "1 2");
  inputStream.open((dir / "data").string(), Input);
  ASSERT_NE(inputStream.handle, nullptr);
  EXPECT_EQ(exitCodeOf([] { inputStream.finish(PresentationError, "Expected EOLN"); }), 3);
  EXPECT_EQ(inputStream.handle, nullptr);
  EXPECT_FALSE(inputStream.isOpen);
}

}  // namespace

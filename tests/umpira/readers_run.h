// Runs the reader program of the tests on given bytes with given operations,
// and checks every byte of its standard output and its exit code.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.h"

struct ReaderCase {
  std::string input;             // standard input of the reader
  std::vector<std::string> ops;  // its arguments
  std::string out;               // expected standard output
  int exitCode;
};

inline testing_support::RunResult runReader(const std::string& input,
                                            const std::vector<std::string>& ops) {
  testing_support::RunOptions options;
  options.stdinBytes = input;
  return testing_support::runProgram(testing_support::testProgramPath("lenient_reader"), ops,
                                     options);
}

inline void expectReaderRun(const ReaderCase& c) {
  SCOPED_TRACE(::testing::PrintToString(c.input) + " " + ::testing::PrintToString(c.ops));
  const auto run = runReader(c.input, c.ops);
  EXPECT_EQ(run.out, testing_support::textOutput(c.out));
  EXPECT_TRUE(run.exitedWith(c.exitCode)) << "exit " << run.exitCode << " signal " << run.signal;
}

inline void expectReaderRuns(const std::vector<ReaderCase>& cases) {
  for (const auto& c : cases) expectReaderRun(c);
}

// A checker's failure on the contestant's output, and a validator's on stdin.
inline std::string outputFormatError(const std::string& message) {
  return "wrong output format " + message + "\n";
}
inline std::string stdinFail(const std::string& message) {
  return "FAIL " + message + " (stdin)\n";
}

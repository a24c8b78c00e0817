// The command line of judge_solutions.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct JudgeOptions {
  std::filesystem::path problem = "build/package/quelmar";
  std::filesystem::path plan;          // default: the repository's package/tests.plan
  std::filesystem::path expectations;  // default: the repository's package/expectations.txt
  std::filesystem::path bin;           // default: this program's own folder
  std::filesystem::path valuer;        // default: BIN/valuer
  std::vector<std::string> solutions;  // empty: all
  bool staged = false;                 // the caller names the report's place
  std::filesystem::path measure;       // a measuring pass: where the suggested limit goes
  std::filesystem::path cache;         // where runs are recorded and reused; empty: none
  bool force = false;                  // make every run, recording it anew
  unsigned jobs = 1;
};

// Exits with the usage text for --help, and with status 2 and a message for
// anything it cannot use.
JudgeOptions parseJudgeOptions(int argc, char** argv);

// The command line of the preparation.
#pragma once

#include <filesystem>
#include <string>

#include "test_set.h"

// The most programs run at once that --jobs takes (judge_solutions takes as many).
constexpr unsigned kMostJobs = 9999;

struct PrepareOptions {
  std::filesystem::path sourceDir;  // the repository
  std::filesystem::path binDir;     // where the built programs are
  std::filesystem::path planFile;
  std::filesystem::path outDir;  // the problem directory to write
  int timeLimitMillis = 1000;
  // --time-limit auto: the solutions are measured at timeLimitMillis first,
  // and judged at the limit their margins suggest.
  bool autoTimeLimit = false;
  int realTimeLimitSeconds = 0;  // the wall-clock limit; derived from the time limit unless given
  bool realTimeLimitGiven = false;
  std::string maxVmSize = "256M";
  std::string maxStackSize = "256M";
  std::string shortName = "A";  // the problem's label in the contest
  std::string internalName;     // ejudge's internal_name: the problem directory's own name
  TestSet set = kCurrentSet;
  bool judge = true;         // run every solution on the prepared tests at the end
  bool valuerCheck = true;   // compare the plan with the valuer's table
  bool waitForLock = false;  // wait for another preparation of the directory to end
  // Redo every step rather than take it from the cache of earlier runs.
  bool force = false;
  // Run every generator twice, never from the cache, and compare what it made.
  bool checkDeterministic = false;
  unsigned jobs = 1;
};

// Parses the command line; prints the usage and exits for --help, and exits
// with status 2 and a message for anything it does not understand.
PrepareOptions parsePrepareOptions(int argc, char** argv);

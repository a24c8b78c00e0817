// Starts one program as a child process with its streams bound to files and
// optional limits, waits for it, and reports how it ended and what it used.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ProcessLimits {
  long cpuMillis = 0;          // RLIMIT_CPU, rounded up to whole seconds; 0 for none
  long wallMillis = 0;         // the process group is killed after this; 0 for none
  long addressSpaceBytes = 0;  // RLIMIT_AS; 0 for none
};

struct ProcessSpec {
  std::string program;
  std::vector<std::string> args;
  std::filesystem::path workDir;     // the current folder when empty
  std::filesystem::path stdinFile;   // /dev/null when empty
  std::filesystem::path stdoutFile;  // /dev/null when empty
  std::filesystem::path stderrFile;  // /dev/null when empty
  ProcessLimits limits;
};

struct ProcessEnd {
  int startErrno = 0;       // non-zero: the program could not be started at all
  int exitStatus = -1;      // the exit status, or -1 when a signal ended it
  int signal = 0;           // the signal that ended it, or 0
  bool wallKilled = false;  // killed by us for running past the wall-clock limit
  long cpuMillis = 0;       // user plus system time, from wait4
  long peakKib = 0;         // ru_maxrss

  bool succeeded() const { return startErrno == 0 && signal == 0 && exitStatus == 0; }
  // "exit status 3", "signal 6 (Aborted)" or "cannot start: No such file or directory".
  std::string describe() const;
};

ProcessEnd runProcess(const ProcessSpec& spec);

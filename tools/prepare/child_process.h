// Runs one program of the package as a child process, its standard streams
// bound to files, and reports how it ended.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ChildSpec {
  std::vector<std::string> argv;     // argv[0] is the program's path
  std::filesystem::path workDir;     // where it runs; the current folder when empty
  std::filesystem::path stdinFile;   // /dev/null when empty
  std::filesystem::path stdoutFile;  // /dev/null when empty
  std::filesystem::path stderrFile;  // /dev/null when empty
  bool sharesOutput = false;         // writes to this process's stdout and stderr instead
};

struct ChildResult {
  int exitCode = -1;      // exit status, or -1 when a signal ended it
  int signal = 0;         // the signal that ended it, or 0
  double cpuSeconds = 0;  // user and system time of the child
  double wallSeconds = 0;

  bool succeeded() const { return signal == 0 && exitCode == 0; }
  // "exit status 3" or "signal 6 (Aborted)".
  std::string describe() const;
};

// Throws PrepareError when the child cannot be started at all.
ChildResult runChild(const ChildSpec& spec);

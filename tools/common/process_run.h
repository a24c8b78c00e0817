// Starts one program as a child process with its streams bound to files and
// optional limits, waits for it, and reports how it ended and what it used.
// The one way the tools, the tests and the benchmarks start a program.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "live_runs.h"

struct ProcessLimits {
  long cpuMillis = 0;          // RLIMIT_CPU, rounded up to whole seconds; 0 for none
  long wallMillis = 0;         // killed (with its group) after this; 0 for none
  long addressSpaceBytes = 0;  // RLIMIT_AS; 0 for none
  long fileSizeBytes = 0;      // RLIMIT_FSIZE, the most a file it writes may hold; 0 for none
};

// A program that starts the one to run, given it and its arguments: an
// emulator such as Wine for a Windows build. Empty: the program starts itself.
struct Launcher {
  std::string program;
  // Wine reads its command line as UTF-8 and hands a Windows program the
  // text in the ANSI code page, Windows-1252; with this set, each argument
  // is sent as the UTF-8 of its bytes' Windows-1252 characters, so that the
  // program finds in its argv the very bytes it was given.
  bool windowsArguments = false;
};

struct ProcessSpec {
  std::string program;
  std::vector<std::string> args;
  std::filesystem::path workDir;     // the current folder when empty
  std::filesystem::path stdinFile;   // /dev/null when empty
  std::filesystem::path stdoutFile;  // /dev/null when empty
  std::filesystem::path stderrFile;  // /dev/null when empty
  bool sharesOutput = false;         // writes to this process's stdout and stderr instead
  // A program under limits gets a process group of its own, so that all it
  // started is killed with it. Without one it stays in this process's group,
  // where Ctrl-C on a terminal reaches it too, and only it is killed at the
  // wall-clock limit.
  bool ownGroup = true;
  ProcessLimits limits;
  Launcher launcher;
  // Runs it in a sandbox (sandbox.h): a process namespace of its own that
  // ends with it, no network, the system read-only, and of the rest of the
  // file system only the program and workDir, the one place it can write.
  // Where no sandbox can start, it runs in a group of its own instead, after
  // one warning on standard error; so it does when started by a launcher.
  bool sandboxed = false;
  // What an interrupt of this tool does to it (live_runs.h).
  live_runs::Ending onInterrupt = live_runs::Ending::Kill;
};

struct ProcessEnd {
  int startErrno = 0;                     // non-zero: the program could not be started at all
  int exitStatus = -1;                    // the exit status, or -1 when a signal ended it
  int signal = 0;                         // the signal that ended it, or 0
  bool wallKilled = false;                // killed by us for running past the wall-clock limit
  long cpuMillis = 0;                     // user plus system time, from wait4
  long peakKib = 0;                       // ru_maxrss
  std::chrono::microseconds cpuTime{0};   // the same to the microsecond
  std::chrono::microseconds wallTime{0};  // from the start to the end of the program

  bool succeeded() const { return startErrno == 0 && signal == 0 && exitStatus == 0; }
  // "exit status 3", "signal 6 (Aborted)" or "cannot start: No such file or directory".
  std::string describe() const;
};

// Safe to call from several threads at once. Throws std::runtime_error when
// no process can be made at all. Once the tool is interrupted it does not
// return (live_runs::awaitTheEnd).
ProcessEnd runProcess(const ProcessSpec& spec);

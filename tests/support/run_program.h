// Runs a built program the way the tests need it: chosen arguments, standard
// input from bytes, a working folder, and every byte of its output captured.
#pragma once

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "file_text.h"
#include "process_run.h"
#include "scratch_dir.h"

namespace testing_support {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& path) {
  return readFileText(path);
}

inline void writeFile(const fs::path& path, const std::string& bytes) {
  writeFileText(path, bytes);
}

// A fresh folder, removed with everything in it when the object goes.
class TempDir : public ScratchDir {
 public:
  TempDir() : ScratchDir("quelmar-test") {}
};

// The programs under test are this build's own, unless the environment points
// the tests at another build of them (the Windows build, run under Wine, by
// tools/run-windows-tests):
//   QUELMAR_PROGRAM_DIR       folder of the package's programs (default: bin/)
//   QUELMAR_TEST_PROGRAM_DIR  folder of the tests' helper programs (default: test-bin/)
//   QUELMAR_TARGET            "windows": the programs are .exe files, and text
//                             mode ends their lines with CR LF
//   QUELMAR_RUNNER            a program that starts the Windows programs (.exe),
//                             given the program and its arguments (wine); other
//                             programs, such as a compiler, start directly
inline std::string environmentOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

inline bool targetIsWindows() {
  return environmentOr("QUELMAR_TARGET", "") == "windows";
}

inline std::string executableSuffix() {
  return targetIsWindows() ? ".exe" : "";
}

// The line end that a program writing "\n" in text mode produces on the target.
inline std::string textLineEnd() {
  return targetIsWindows() ? "\r\n" : "\n";
}

// `text` as a program on the target writes it in text mode: every "\n" becomes
// the target's text line end.
inline std::string textOutput(const std::string& text) {
  const std::string lineEnd = textLineEnd();
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += lineEnd;
    } else {
      out += c;
    }
  }
  return out;
}

// The inverse of textOutput: the target's text line ends turned back into "\n".
inline std::string fromTextOutput(const std::string& bytes) {
  const std::string lineEnd = textLineEnd();
  std::string text;
  for (std::size_t at = 0; at < bytes.size();) {
    if (bytes.compare(at, lineEnd.size(), lineEnd) == 0) {
      text += '\n';
      at += lineEnd.size();
    } else {
      text += bytes[at++];
    }
  }
  return text;
}

// Where the package's programs and the tests' helper programs are built.
inline std::string programPath(const std::string& name) {
  return environmentOr("QUELMAR_PROGRAM_DIR", QUELMAR_BIN_DIR) + "/" + name + executableSuffix();
}
inline std::string testProgramPath(const std::string& name) {
  return environmentOr("QUELMAR_TEST_PROGRAM_DIR", QUELMAR_TEST_BIN_DIR) + "/" + name +
         executableSuffix();
}
inline std::string fixturePath(const std::string& relative) {
  return std::string(QUELMAR_FIXTURE_DIR) + "/" + relative;
}

// What has to start `program`: Wine for a Windows program, nothing otherwise.
inline Launcher launcherOf(const std::string& program) {
  const std::string suffix = executableSuffix();
  const bool isTargetProgram =
      !suffix.empty() && program.size() > suffix.size() &&
      program.compare(program.size() - suffix.size(), suffix.size(), suffix) == 0;
  const std::string runner = environmentOr("QUELMAR_RUNNER", "");
  if (!isTargetProgram || runner.empty()) return Launcher{};
  return Launcher{runner, true};
}

struct RunOptions {
  std::string stdinBytes;           // what the program reads on standard input
  std::optional<fs::path> workDir;  // where it runs; the current folder when empty
  unsigned timeoutSeconds = 120;    // a hung program is killed and reported as a signal
  // "NAME=value" settings added to its environment; the program is then
  // started through env, so it must be one that starts itself.
  std::vector<std::string> environment = {};
};

struct RunResult {
  int exitCode = -1;  // exit status, or -1 when ended by a signal
  int signal = 0;     // the signal that ended it, or 0
  std::string out;    // every byte of standard output
  std::string err;    // every byte of standard error
  bool exitedWith(int code) const { return signal == 0 && exitCode == code; }
  // Ended through abort(), as an uncaught exception ends a program: SIGABRT
  // here; on Windows the run-time's abort() exits with code 3 instead.
  bool endedByAbort() const { return targetIsWindows() ? exitedWith(3) : signal == SIGABRT; }
};

// Runs `program` through the tools' process runner, in this process's group
// (Ctrl-C stops it with the tests), with its output captured.
inline RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                            const RunOptions& options = {}) {
  TempDir io;
  ProcessSpec spec;
  spec.program = program;
  spec.args = args;
  spec.launcher = launcherOf(program);
  if (!options.environment.empty()) {
    if (!spec.launcher.program.empty())
      throw std::logic_error("an environment is set only for a program that starts itself");
    spec.args = options.environment;
    spec.args.push_back(program);
    spec.args.insert(spec.args.end(), args.begin(), args.end());
    spec.program = "/usr/bin/env";
  }
  spec.workDir = options.workDir.value_or(fs::path());
  spec.stdinFile = io / "stdin";
  spec.stdoutFile = io / "stdout";
  spec.stderrFile = io / "stderr";
  spec.ownGroup = false;
  spec.limits.wallMillis = options.timeoutSeconds * 1000L;
  writeFile(spec.stdinFile, options.stdinBytes);
  const ProcessEnd end = runProcess(spec);
  RunResult result;
  result.exitCode = end.exitStatus;
  result.signal = end.signal;
  result.out = readFile(spec.stdoutFile);
  result.err = readFile(spec.stderrFile);
  return result;
}

}  // namespace testing_support

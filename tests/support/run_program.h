// Runs a built program the way the tests need it: chosen arguments, standard
// input from bytes, a working folder, and every byte of its output captured.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path.string());
  out << bytes;
}

// A fresh folder, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "quelmar-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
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

// The program that has to start `program`, or an empty string.
inline std::string runnerOf(const std::string& program) {
  const std::string suffix = executableSuffix();
  const bool isTargetProgram =
      !suffix.empty() && program.size() > suffix.size() &&
      program.compare(program.size() - suffix.size(), suffix.size(), suffix) == 0;
  return isTargetProgram ? environmentOr("QUELMAR_RUNNER", "") : "";
}

// An argument as Wine has to be given it, so that the Windows program finds the
// same bytes in its argv: Wine decodes its own command line as UTF-8 (the
// runner's locale) and hands the program the text in the ANSI code page,
// Windows-1252; bytes 0x80 to 0xFF are sent as the characters that code page
// gives them.
inline std::string windowsArgument(const std::string& bytes) {
  static const char16_t kWindows1252From0x80[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::string utf8;
  for (unsigned char byte : bytes) {
    const char32_t c = byte >= 0x80 && byte < 0xA0 ? kWindows1252From0x80[byte - 0x80] : byte;
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      utf8 += static_cast<char>(0xE0 | (c >> 12));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

struct RunOptions {
  std::string stdinBytes;           // what the program reads on standard input
  std::optional<fs::path> workDir;  // where it runs; the current folder when empty
  unsigned timeoutSeconds = 120;    // a hung program is killed and reported as a signal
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

inline RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                            const RunOptions& options = {}) {
  TempDir io;
  const fs::path in = io / "stdin", out = io / "stdout", err = io / "stderr";
  writeFile(in, options.stdinBytes);

  std::vector<std::string> argvStore{program};
  const std::string runner = runnerOf(program);
  if (runner.empty()) {
    argvStore.insert(argvStore.end(), args.begin(), args.end());
  } else {
    argvStore.insert(argvStore.begin(), runner);
    for (const std::string& arg : args) argvStore.push_back(windowsArgument(arg));
  }
  std::vector<char*> argv;
  for (auto& a : argvStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (options.workDir && chdir(options.workDir->c_str()) != 0) _exit(127);
    int fdIn = open(in.c_str(), O_RDONLY);
    int fdOut = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int fdErr = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fdIn < 0 || fdOut < 0 || fdErr < 0) _exit(127);
    dup2(fdIn, 0);
    dup2(fdOut, 1);
    dup2(fdErr, 2);
    alarm(options.timeoutSeconds);  // SIGALRM ends a program that hangs
    execv(argvStore.front().c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  RunResult result;
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.out = readFile(out);
  result.err = readFile(err);
  return result;
}

}  // namespace testing_support

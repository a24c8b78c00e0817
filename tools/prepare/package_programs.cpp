/*
 * Locates built programs, fills in the process description to start one, and cuts program output
 * down for messages; nothing is started here.
 */
#include "package_programs.h"

#include "prepare_error.h"

namespace fs = std::filesystem;

fs::path requireProgram(const fs::path& binDir, const std::string& name) {
  const fs::path program = binDir / name;
  if (!fs::is_regular_file(program))
    throw PrepareError("missing program " + program.string() + " (is the build complete?)");
  return program;
}

ProcessSpec packageProgram(const fs::path& program, const fs::path& workDir,
                           const fs::path& stdinFile, const fs::path& stdoutFile,
                           const fs::path& stderrFile) {
  ProcessSpec spec;
  spec.program = program.string();
  spec.workDir = workDir;
  spec.stdinFile = stdinFile;
  spec.stdoutFile = stdoutFile;
  spec.stderrFile = stderrFile;
  spec.ownGroup = false;
  return spec;
}

std::string firstLine(const std::string& text) {
  // Without a line end, find gives npos and substr takes the whole text.
  std::string line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string tailOf(const std::string& text) {
  const size_t keep = 600;
  // A text of 1000 bytes becomes "..." and its last 600. Line ends are trimmed afterwards, so a
  // short text of nothing but line ends gives "".
  std::string tail = text.size() > keep ? "..." + text.substr(text.size() - keep) : text;
  while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r')) tail.pop_back();
  return tail.empty() ? "" : "\n" + tail;
}

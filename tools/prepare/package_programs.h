// Running the package's own programs during the preparation: where they
// are, how each is started, and what of their output a message shows.
#pragma once

#include <filesystem>
#include <string>

#include "process_run.h"

// binDir/name; throws PrepareError when it has not been built.
std::filesystem::path requireProgram(const std::filesystem::path& binDir, const std::string& name);

// A program of the package run in `workDir` with its streams bound to files
// (/dev/null for an empty path). It stays in this process's group, so that
// Ctrl-C stops it with the preparation.
ProcessSpec packageProgram(const std::filesystem::path& program,
                           const std::filesystem::path& workDir,
                           const std::filesystem::path& stdinFile,
                           const std::filesystem::path& stdoutFile,
                           const std::filesystem::path& stderrFile);

// The first line of `text`, without its line end.
std::string firstLine(const std::string& text);

// The end of a program's error output, enough to see why it failed, on a
// line of its own; "" when there is none.
std::string tailOf(const std::string& text);

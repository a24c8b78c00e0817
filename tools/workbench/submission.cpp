/*
 * Turns a file into something runnable. submissionProgram picks the way: a C++ source goes through
 * solutionCompileCommand, which builds the command from the Makefile's variables, and
 * compileSource, which finds the compiler on PATH and runs it; another file only has to be
 * executable. Failures leave as exceptions, so a returned path is one to run.
 */
#include "submission.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "file_text.h"
#include "process_run.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The values a Makefile gives its variables with "NAME = value",
// "NAME := value" and "NAME += value" lines; recipes and comments skipped.
std::map<std::string, std::string> makeVariables(const std::string& makefile) {
  std::map<std::string, std::string> values;
  std::istringstream in(makefile);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '\t') continue;
    line = line.substr(0, line.find('#'));
    // The first "=" splits the line, and a "+" or ":" right before it belongs to the operator:
    // "CXXFLAGS += -O2" gives the name "CXXFLAGS" and the value " -O2". A left side of several
    // words, such as "export CXX", is passed over.
    const size_t equals = line.find('=');
    if (equals == std::string::npos || equals == 0) continue;
    const char before = line[equals - 1];
    const bool appends = before == '+';
    const size_t nameEnd = before == '+' || before == ':' ? equals - 1 : equals;
    const auto name = wordsOf(line.substr(0, nameEnd));
    if (name.size() != 1) continue;
    const std::string value = line.substr(equals + 1);
    std::string& slot = values[name[0]];
    // A plain assignment replaces what earlier lines gave. Extra blanks from appending do no harm,
    // as wordsOf drops them.
    slot = appends ? slot + " " + value : value;
  }
  return values;
}

// A program name without a slash is looked for on PATH, as a shell would.
std::string onPath(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    // An empty entry in PATH stands for the current folder.
    const fs::path candidate = fs::path(folder.empty() ? "." : folder) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  throw std::runtime_error("no compiler " + program + " on PATH");
}

fs::path compileSource(const fs::path& source, const CompileCommand& command,
                       const fs::path& folder) {
  std::printf("Compiling %s: %s (%s)\n", source.c_str(), commandText(command).c_str(),
              command.origin.c_str());
  // Flushed so that this line comes out before the compiler's messages, which go to the same
  // output.
  std::fflush(stdout);
  const fs::path executable = folder / source.stem();
  ProcessSpec spec;
  // CXX may hold several words: the first is the program to run, the rest become its leading
  // arguments. at(0) throws on an empty command.
  spec.program = onPath(command.words.at(0));
  spec.args.assign(command.words.begin() + 1, command.words.end());
  // An absolute path: a file named like an option stays a file name.
  spec.args.insert(spec.args.end(), {fs::absolute(source).string(), "-o", executable.string()});
  spec.sharesOutput = true;
  spec.ownGroup = false;  // Ctrl-C stops it with this program
  const ProcessEnd end = runProcess(spec);
  if (!end.succeeded())
    throw CompileError(source.string() + " does not compile (" + end.describe() + ")");
  return executable;
}

}  // namespace

CompileCommand solutionCompileCommand(const fs::path& problemDir) {
  const fs::path makefile = problemDir / "Makefile";
  const auto text = readFileTextIfAny(makefile);
  if (!text)
    return {{"g++", "-DEJUDGE", "-Wall", "-g", "-O2", "-std=gnu++17"}, "ejudge's defaults"};
  const auto values = makeVariables(*text);
  const auto cxx = values.find("CXX");
  const auto flags = values.find("CXXFLAGS");
  CompileCommand command{wordsOf(cxx == values.end() ? "g++" : cxx->second), makefile.string()};
  // A Makefile with an empty "CXX =" still needs a compiler to run.
  if (command.words.empty()) command.words.push_back("g++");
  command.words.push_back("-DEJUDGE");
  // "CXX = clang++" with "CXXFLAGS = -O2" gives "clang++ -DEJUDGE -O2". A Makefile without
  // CXXFLAGS adds no flags; the defaults above are for a missing Makefile only.
  if (flags != values.end())
    for (const std::string& w : wordsOf(flags->second)) command.words.push_back(w);
  return command;
}

bool isCppSource(const fs::path& file) {
  // Case counts: ".C" is C++, ".c" is not.
  const std::string extension = file.extension().string();
  return extension == ".cpp" || extension == ".cc" || extension == ".cxx" || extension == ".c++" ||
         extension == ".C";
}

fs::path submissionProgram(const fs::path& file, const fs::path& problemDir,
                           const fs::path& folder) {
  if (!fs::is_regular_file(file)) throw std::runtime_error("no file " + file.string());
  // The name is tested before the execute permission, so a source that happens to be marked
  // executable is still compiled.
  if (isCppSource(file)) return compileSource(file, solutionCompileCommand(problemDir), folder);
  if (access(file.c_str(), X_OK) != 0)
    throw std::runtime_error(file.string() +
                             " is neither a C++ source (.cpp, .cc, .cxx) nor an executable");
  // Absolute, so that the path holds from another working folder too.
  return fs::absolute(file);
}

std::string commandText(const CompileCommand& command) {
  std::string text;
  for (const std::string& w : command.words) text += (text.empty() ? "" : " ") + w;
  return text;
}

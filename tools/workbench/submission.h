// The program a setter hands to the workbench: an executable as it is, or a
// C++ source compiled the way the problem directory's own build compiles
// its solution.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// The compiler and its flags, without the source and the output.
struct CompileCommand {
  std::vector<std::string> words;  // "g++", "-DEJUDGE", "-Wall", ...
  std::string origin;              // where the flags come from, for the user
};

// A source that did not compile; the compiler has said why.
class CompileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ejudge's rule for the solution: CXX -DEJUDGE CXXFLAGS, with CXX and
// CXXFLAGS as the Makefile of `problemDir` sets them (its "=" and "+="
// lines), or ejudge's defaults with the standard the package needs when
// there is no Makefile.
CompileCommand solutionCompileCommand(const std::filesystem::path& problemDir);

// Whether `file` is named as a C++ source (.cpp, .cc, .cxx, .c++ or .C).
bool isCppSource(const std::filesystem::path& file);

// `file` ready to run: a source compiled into `folder` (the compiler's
// messages go to this program's own streams, as the compiler printed them),
// or an executable as it is. Throws CompileError, or std::runtime_error when
// `file` is neither.
std::filesystem::path submissionProgram(const std::filesystem::path& file,
                                        const std::filesystem::path& problemDir,
                                        const std::filesystem::path& folder);

// "g++ -DEJUDGE -Wall -g -O2 -std=gnu++17".
std::string commandText(const CompileCommand& command);

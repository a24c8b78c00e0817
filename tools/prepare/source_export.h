// Puts a program's source into the problem directory the way ejudge builds it:
// one file NAME.cpp with every header it includes copied flat beside it, since
// ejudge compiles it with no include path.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

class SourceExporter {
 public:
  explicit SourceExporter(std::filesystem::path outDir) : outDir_(std::move(outDir)) {}

  // Writes `mainFile` as `targetName`, inside a check that stops a compiler
  // older than C++17 at one clear message, and copies the headers it includes, following
  // quoted includes transitively; a header is looked for in the including
  // file's folder, then in `searchDirs` in order. Throws PrepareError for a
  // header that cannot be found, one included by a path, or two different
  // headers of one name (the programs' headers all land in one folder).
  void exportSource(const std::filesystem::path& mainFile, const std::string& targetName,
                    const std::vector<std::filesystem::path>& searchDirs);

 private:
  void copyHeadersOf(const std::filesystem::path& file,
                     const std::vector<std::filesystem::path>& searchDirs);
  // Copies `origin` as `name` unless it is there already; false when it was.
  bool place(const std::filesystem::path& origin, const std::string& name);

  std::filesystem::path outDir_;
  std::map<std::string, std::filesystem::path> placed_;  // exported name -> its origin
};

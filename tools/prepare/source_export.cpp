/*
 * Exports a program into one flat folder: the main source is wrapped and written under its target
 * name, then its quoted includes are followed depth first and each header is copied under the name
 * it was included by. The map of placed names outlives a call, so programs exported through one
 * SourceExporter share headers and meet each other's name clashes.
 */
#include "source_export.h"

#include <fstream>

#include "file_text.h"
#include "prepare_error.h"
#include "text_scan.h"

namespace fs = std::filesystem;

namespace {

// Reads plain lines without preprocessing, so an include in a disabled #if branch counts too and
// its header must exist.
std::vector<std::string> quotedIncludes(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw PrepareError("cannot read " + file.string());
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) {
    std::string name = quotedInclude(line);
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

fs::path findHeader(const std::string& name, const fs::path& includer,
                    const std::vector<fs::path>& searchDirs) {
  std::vector<fs::path> dirs{includer.parent_path()};
  dirs.insert(dirs.end(), searchDirs.begin(), searchDirs.end());
  // The first hit wins. The canonical path lets place() see that one file reached by two routes is
  // the same file.
  for (const auto& dir : dirs)
    if (fs::is_regular_file(dir / name)) return fs::canonical(dir / name);
  throw PrepareError(includer.string() + " includes \"" + name +
                     "\", which is in none of the package's folders");
}

// The program's source inside a check of the language version, made before
// anything is included: a compiler that defaults to C++14 (GCC 10 and older)
// stops at one message that names the fix, instead of at many errors deep in
// the headers.
std::string requiringCpp17(const std::string& source) {
  std::string text =
      "// The package's programs are C++17.\n"
      "#if !defined(__cplusplus) || __cplusplus < 201703L\n"
      "#error \"this program needs C++17: compile it with -std=gnu++17 (the Makefile beside it "
      "adds the flag to CXXFLAGS and CXXLIBCHECKERFLAGS after ejudge's block)\"\n"
      "#else\n";
  text += source;
  // Without this line end the #endif would join the source's last line and stop being a directive.
  if (!source.empty() && source.back() != '\n') text += '\n';
  return text + "#endif  // C++17\n";
}

}  // namespace

void SourceExporter::exportSource(const fs::path& mainFile, const std::string& targetName,
                                  const std::vector<fs::path>& searchDirs) {
  if (!fs::is_regular_file(mainFile)) throw PrepareError("missing source " + mainFile.string());
  const fs::path origin = fs::canonical(mainFile);
  // A target name must be new even for the same source, while place() accepts a header again.
  if (!placed_.emplace(targetName, origin).second)
    throw PrepareError("two programs would be exported as " + targetName);
  writeFileText(outDir_ / targetName, requiringCpp17(readFileText(origin)));
  copyHeadersOf(mainFile, searchDirs);
}

void SourceExporter::copyHeadersOf(const fs::path& file, const std::vector<fs::path>& searchDirs) {
  for (const std::string& name : quotedIncludes(file)) {
    if (name.find('/') != std::string::npos)
      throw PrepareError(file.string() + " includes \"" + name +
                         "\" by a path; ejudge needs headers included by bare name");
    const fs::path origin = findHeader(name, file, searchDirs);
    // Descending only on the first placement ends include cycles: when a.h and b.h include each
    // other, the second meeting with a.h returns false.
    if (place(origin, name)) copyHeadersOf(origin, searchDirs);
  }
}

bool SourceExporter::place(const fs::path& origin, const std::string& name) {
  auto [it, fresh] = placed_.emplace(name, origin);
  if (!fresh) {
    if (it->second != origin)
      throw PrepareError("two different files would be exported as " + name + ": " +
                         it->second.string() + " and " + origin.string());
    return false;
  }
  // With no options copy_file fails on an existing file, so the output folder must not already
  // hold this name.
  fs::copy_file(origin, outDir_ / name);
  return true;
}

/*
 * Fills text templates from the package folder and writes the results into the problem directory,
 * and exports the sources of three programs there. The problem configuration text is built in one
 * place and used twice: written as problem.cfg and, without its first line, placed inside
 * serve.cfg, so both carry the same names and limits. The order of the calls is free, since
 * serve.cfg is made from the templates and not from a problem.cfg already written.
 */
#include "ejudge_files.h"

#include <string>
#include <utility>
#include <vector>

#include "file_text.h"
#include "prepare_error.h"
#include "problem_contract.h"
#include "source_export.h"

namespace fs = std::filesystem;

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// A template of package/ with every "@NAME@" of `fields` replaced by its value.
std::string filledTemplate(const PrepareOptions& options, const std::string& name,
                           const Fields& fields) {
  const fs::path templateFile = options.sourceDir / "package" / name;
  if (!fs::is_regular_file(templateFile))
    throw PrepareError("missing template " + templateFile.string());
  std::string text = readFileText(templateFile);
  // The fields are applied in list order, and the search goes on behind each inserted value, so a
  // value holding its own placeholder cannot loop for ever. A later field is still replaced inside
  // values inserted earlier.
  for (const auto& [placeholder, value] : fields)
    for (size_t at = 0; (at = text.find(placeholder, at)) != std::string::npos; at += value.size())
      text.replace(at, placeholder.size(), value);
  return text;
}

std::string problemConfigText(const PrepareOptions& options) {
  return filledTemplate(options, "problem.cfg.in",
                        {{"@SHORT_NAME@", options.shortName},
                         {"@INTERNAL_NAME@", options.internalName},
                         {"@FULL_SCORE@", std::to_string(kFullScore)},
                         {"@TIME_LIMIT_MILLIS@", std::to_string(options.timeLimitMillis)},
                         {"@REAL_TIME_LIMIT@", std::to_string(options.realTimeLimitSeconds)},
                         {"@MAX_VM_SIZE@", options.maxVmSize},
                         {"@MAX_STACK_SIZE@", options.maxStackSize}});
}

}  // namespace

void writeProblemConfig(const PrepareOptions& options, const fs::path& outDir) {
  writeFileText(outDir / "problem.cfg", problemConfigText(options));
}

void writeServeConfig(const PrepareOptions& options, const fs::path& outDir) {
  // The keys of problem.cfg, below its "[problem]" line.
  const std::string config = problemConfigText(options);
  // Without a line end, find gives npos, and adding 1 wraps to 0, so the whole text is kept.
  const std::string keys = config.substr(config.find('\n') + 1);
  // The placeholder takes its line end with it, because the keys bring their own.
  writeFileText(outDir / "serve.cfg", filledTemplate(options, "serve.cfg.in",
                                                     {{"@INTERNAL_NAME@", options.internalName},
                                                      {"@PROBLEM_KEYS@\n", keys}}));
}

void writeMakefile(const PrepareOptions& options, const fs::path& outDir) {
  writeFileText(outDir / "Makefile", filledTemplate(options, "Makefile.in", {}));
}

void exportSources(const fs::path& sourceDir, const fs::path& outDir) {
  const std::pair<const char*, const char*> programs[] = {
      {"valuer/valuer.cpp", "valuer.cpp"},
      {"validator/validator.cpp", "validator.cpp"},
      {"solutions/sol_sweep.cpp", "solution.cpp"}};
  SourceExporter exporter(outDir);
  for (const auto& [source, target] : programs) {
    const fs::path main = sourceDir / source;
    exporter.exportSource(
        main, target,
        {main.parent_path(), sourceDir / "umpira", sourceDir / "problem", sourceDir / "solutions"});
  }
}

#include "package_steps.h"

#include "file_text.h"
#include "package_programs.h"
#include "prepare_error.h"
#include "source_export.h"

namespace fs = std::filesystem;

void checkValuerTable(const fs::path& binDir, int total, const fs::path& scratch) {
  const fs::path valuer = requireProgram(binDir, "valuer");
  auto scoreOf = [&](bool lastPassed) {
    std::string results = std::to_string(total) + "\n";
    for (int t = 1; t <= total; ++t) results += (t < total || lastPassed) ? "0 0 0\n" : "5 0 0\n";
    const fs::path in = scratch / "valuer.in", out = scratch / "valuer.out";
    writeFileText(in, results);
    const ProcessEnd result = runProcess(packageProgram(valuer, scratch, in, out, {}));
    if (!result.succeeded()) throw PrepareError("the valuer failed with " + result.describe());
    return readFileText(out);
  };
  const std::string full = std::to_string(kFullScore);
  const std::string all = scoreOf(true);
  if (all != full)
    throw PrepareError("the plan does not match the valuer's table: with all " +
                       std::to_string(total) + " tests passed the valuer gives " + all + ", not " +
                       full);
  if (scoreOf(false) == full)
    throw PrepareError("the plan does not match the valuer's table: test " + std::to_string(total) +
                       " counts for nothing in it");
}

void writeProblemConfig(const PrepareOptions& options, const fs::path& outDir) {
  const fs::path templateFile = options.sourceDir / "package" / "problem.cfg.in";
  if (!fs::is_regular_file(templateFile))
    throw PrepareError("missing template " + templateFile.string());
  std::string text = readFileText(templateFile);
  const std::pair<std::string, std::string> fields[] = {
      {"@SHORT_NAME@", options.shortName},
      {"@INTERNAL_NAME@", options.internalName},
      {"@FULL_SCORE@", std::to_string(kFullScore)},
      {"@TIME_LIMIT_MILLIS@", std::to_string(options.timeLimitMillis)},
      {"@REAL_TIME_LIMIT@", std::to_string(options.realTimeLimitSeconds)},
      {"@MAX_VM_SIZE@", options.maxVmSize},
      {"@MAX_STACK_SIZE@", options.maxStackSize}};
  for (const auto& [placeholder, value] : fields)
    for (size_t at; (at = text.find(placeholder)) != std::string::npos;)
      text.replace(at, placeholder.size(), value);
  writeFileText(outDir / "problem.cfg", text);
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

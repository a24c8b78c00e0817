/*
 * Runs the valuer twice on generated results and throws unless passing all tests gives the full
 * score and failing only the last one does not.
 */
#include "package_steps.h"

#include "file_text.h"
#include "package_programs.h"
#include "prepare_error.h"
#include "problem_contract.h"

namespace fs = std::filesystem;

void checkValuerTable(const fs::path& binDir, int total, const fs::path& scratch) {
  const fs::path valuer = requireProgram(binDir, "valuer");
  auto scoreOf = [&](bool lastPassed) {
    std::string results = std::to_string(total) + "\n";
    // Status 0 is a pass and 5 a wrong answer. Three tests with the last one failed give the lines
    // "3", "0 0 0", "0 0 0", "5 0 0".
    for (int t = 1; t <= total; ++t) results += (t < total || lastPassed) ? "0 0 0\n" : "5 0 0\n";
    const fs::path in = scratch / "valuer.in", out = scratch / "valuer.out";
    writeFileText(in, results);
    const ProcessEnd result = runProcess(packageProgram(valuer, scratch, in, out, {}));
    if (!result.succeeded()) throw PrepareError("the valuer failed with " + result.describe());
    return readFileText(out);
  };
  const std::string full = std::to_string(kFullScore);
  const std::string all = scoreOf(true);
  // The output is compared as text, so even a trailing line end counts as a mismatch.
  if (all != full)
    throw PrepareError("the plan does not match the valuer's table: with all " +
                       std::to_string(total) + " tests passed the valuer gives " + all + ", not " +
                       full);
  if (scoreOf(false) == full)
    throw PrepareError("the plan does not match the valuer's table: test " + std::to_string(total) +
                       " counts for nothing in it");
}

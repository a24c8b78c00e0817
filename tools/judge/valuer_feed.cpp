/*
 * Writes a solution's outcomes as the valuer's input text, runs the valuer on it through files in
 * a work folder, and parses what it printed as the score.
 */
#include "valuer_feed.h"

#include <stdexcept>

#include "file_text.h"
#include "number_text.h"
#include "process_run.h"

namespace fs = std::filesystem;

std::string ejudgeResultLines(const std::vector<RunOutcome>& outcomes) {
  std::string lines = std::to_string(outcomes.size()) + "\n";
  for (const RunOutcome& o : outcomes) {
    const bool passed = o.verdict == Verdict::Ok;
    lines += std::to_string(ejudgeStatus(o.verdict)) + " " + (passed ? "1" : "0") + " " +
             std::to_string(o.cpuMillis) + "\n";
  }
  return lines;
}

int scoreWithValuer(const std::string& valuer, const std::string& resultLines,
                    const fs::path& workDir) {
  fs::create_directories(workDir);
  const fs::path in = workDir / "valuer-input.txt", out = workDir / "valuer-output.txt";
  writeFileText(in, resultLines);
  ProcessSpec spec;
  spec.program = valuer;
  spec.workDir = workDir;
  spec.stdinFile = in;
  spec.stdoutFile = out;
  spec.stderrFile = workDir / "valuer-stderr.txt";
  // A valuer still running after a minute is killed; it then ends by a signal, which the check
  // below turns into an exception.
  spec.limits.wallMillis = 60000;
  const ProcessEnd end = runProcess(spec);
  if (!end.succeeded()) throw std::runtime_error(valuer + " failed: " + end.describe());
  const std::string score = readFileText(out);
  // The bounds keep the score within an int, so the cast at the end loses nothing.
  const auto value = parseWholeNumber(score, -999999999, 999999999);
  if (!value) throw std::runtime_error(valuer + " printed \"" + score + "\", not a score");
  return static_cast<int>(*value);
}

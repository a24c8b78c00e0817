#include "invoker.h"

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "output_compare.h"
#include "process_run.h"

namespace fs = std::filesystem;

namespace {

// How much more address space the second run of a failed program gets, to
// tell a failure caused by the memory limit from any other.
constexpr long kProbeMemoryFactor = 4;

std::optional<std::string> readWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string firstLine(const fs::path& path) {
  auto text = readWholeFile(path);
  if (!text) return "";
  std::string line = text->substr(0, text->find('\n'));
  if (line.size() > 80) line = line.substr(0, 80) + "...";
  return line;
}

// Removes a run's box however the run is judged.
struct BoxRemover {
  fs::path box;
  ~BoxRemover() {
    std::error_code ignored;
    fs::remove_all(box, ignored);
  }
};

// One run in a fresh box holding only the test.
ProcessEnd runInBox(const std::string& program, const fs::path& testFile,
                    const ProcessLimits& limits, const fs::path& box, const fs::path& stderrFile) {
  fs::remove_all(box);
  fs::create_directories(box);
  fs::copy_file(testFile, box / "quelmar.in");
  ProcessSpec spec;
  spec.program = program;
  spec.workDir = box;
  spec.stderrFile = stderrFile;
  spec.limits = limits;
  return runProcess(spec);
}

// Stopped by us at the wall clock, or by the kernel at the CPU time it may
// reach (SIGXCPU at the soft limit, SIGKILL at the hard one).
bool wasStopped(const ProcessEnd& end, const JudgeLimits& limits) {
  return end.wallKilled || end.signal == SIGXCPU ||
         (end.signal == SIGKILL && end.cpuMillis > stopMillis(limits));
}

bool ranOutOfTime(const ProcessEnd& end, const JudgeLimits& limits) {
  return wasStopped(end, limits) || end.cpuMillis > limits.timeMillis;
}

ProcessLimits processLimits(const JudgeLimits& limits, long memoryBytes) {
  return ProcessLimits{stopMillis(limits), wallLimitMillis(limits), memoryBytes};
}

// A program whose failed allocations end it looks like any crash. Run it
// again with more room: if it then gets further, or uses more than the
// limit, the memory limit was what stopped it.
bool failedForWantOfMemory(const std::string& program, const fs::path& testFile,
                           const JudgeLimits& limits, const fs::path& runDir) {
  ProcessEnd probe =
      runInBox(program, testFile, processLimits(limits, limits.memoryBytes * kProbeMemoryFactor),
               runDir / "probe", runDir / "probe-stderr.txt");
  BoxRemover remover{runDir / "probe"};
  return probe.succeeded() || ranOutOfTime(probe, limits) ||
         probe.peakKib * 1024 > limits.memoryBytes;
}

RunOutcome judged(Verdict verdict, const ProcessEnd& end, const JudgeLimits& limits,
                  std::string detail = "") {
  return RunOutcome{verdict, end.cpuMillis, end.peakKib, std::move(detail),
                    wasStopped(end, limits)};
}

}  // namespace

long stopMillis(const JudgeLimits& limits) {
  return std::max(limits.timeMillis, limits.killCapMillis);
}

long wallLimitMillis(const JudgeLimits& limits) {
  if (limits.wallMillis > 0) return limits.wallMillis;
  const long stop = stopMillis(limits);
  return std::max(5 * stop, stop + 5000);
}

RunOutcome invokeSolution(const std::string& program, const fs::path& testFile,
                          const fs::path& answerFile, const JudgeLimits& limits,
                          const fs::path& runDir) {
  fs::create_directories(runDir);
  const fs::path box = runDir / "box", stderrFile = runDir / "stderr.txt";
  const ProcessEnd end =
      runInBox(program, testFile, processLimits(limits, limits.memoryBytes), box, stderrFile);
  BoxRemover remover{box};

  if (end.startErrno == ENOMEM) return judged(Verdict::MemoryLimit, end, limits, end.describe());
  if (end.startErrno != 0) return judged(Verdict::RuntimeError, end, limits, end.describe());
  if (ranOutOfTime(end, limits)) {
    return judged(Verdict::TimeLimit, end, limits,
                  end.wallKilled ? "past the wall-clock limit" : "past the CPU-time limit");
  }
  if (end.peakKib * 1024 > limits.memoryBytes) return judged(Verdict::MemoryLimit, end, limits);
  if (!end.succeeded()) {
    std::string detail = end.describe();
    std::string said = firstLine(stderrFile);
    if (!said.empty()) detail += ", standard error: " + said;
    if (failedForWantOfMemory(program, testFile, limits, runDir))
      return judged(Verdict::MemoryLimit, end, limits, detail);
    return judged(Verdict::RuntimeError, end, limits, detail);
  }

  auto output = readWholeFile(box / "quelmar.out");
  if (!output) return judged(Verdict::WrongAnswer, end, limits, "no quelmar.out");
  auto answer = readWholeFile(answerFile);
  if (!answer) throw std::runtime_error("cannot read " + answerFile.string());
  if (auto line = firstDifferingLine(*output, *answer))
    return judged(Verdict::WrongAnswer, end, limits, "line " + std::to_string(*line) + " differs");
  return judged(Verdict::Ok, end, limits);
}

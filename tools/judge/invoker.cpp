#include "invoker.h"

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "live_runs.h"
#include "output_compare.h"
#include "problem_contract.h"
#include "process_run.h"
#include "run_files.h"

namespace fs = std::filesystem;

namespace {

// How much more address space the second run of a failed program gets, to
// tell a failure caused by the memory limit from any other.
constexpr long kProbeMemoryFactor = 4;

// The default output limit: room for an answer written with any line ends
// and trailing blanks the comparison forgives, and no room to fill a disk.
constexpr long kOutputLimitFactor = 16;
constexpr long kLeastOutputLimit = 1L << 20;

// Removes a run's box however the run is judged, after moving the
// program's output to `keptOutput` when that is set and it is a regular file.
struct BoxRemover {
  fs::path box;
  fs::path keptOutput;
  ~BoxRemover() {
    std::error_code ignored;
    if (!keptOutput.empty()) {
      fs::remove(keptOutput, ignored);  // nothing stale stands for a missing output
      if (fs::is_regular_file(fs::symlink_status(box / "quelmar.out", ignored)))
        fs::rename(box / "quelmar.out", keptOutput, ignored);
    }
    fs::remove_all(box, ignored);
  }
};

// One run in a fresh box holding only the test, sandboxed: the box is all
// it sees of the file system besides the system, and all it can write.
ProcessEnd runInBox(const std::string& program, const fs::path& testFile,
                    const ProcessLimits& limits, const fs::path& box, const fs::path& stderrFile) {
  fs::remove_all(box);
  live_runs::makeFolder(box);
  fs::copy_file(testFile, box / kTestFileName);
  ProcessSpec spec;
  spec.program = program;
  spec.workDir = box;
  spec.stderrFile = stderrFile;
  spec.limits = limits;
  spec.sandboxed = true;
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

// A file a run writes may grow one byte past the output limit, so that one
// that holds more than the limit shows it was cut off.
ProcessLimits processLimits(const JudgeLimits& limits, long memoryBytes) {
  return ProcessLimits{stopMillis(limits), wallLimitMillis(limits), memoryBytes,
                       limits.outputBytes > 0 ? limits.outputBytes + 1 : 0};
}

// Ended by the file-size limit, or (when it let a write fail instead) left
// a file longer than the output limit.
bool wroteTooMuch(const ProcessEnd& end, const JudgeLimits& limits, const OpenFile& output,
                  const fs::path& stderrFile) {
  if (limits.outputBytes <= 0) return false;
  return end.signal == SIGXFSZ || output.size() > limits.outputBytes ||
         OpenFile::regular(stderrFile).size() > limits.outputBytes;
}

std::string outputLimitText(const JudgeLimits& limits) {
  return "past the output limit of " + std::to_string(limits.outputBytes) + " bytes";
}

// A program whose failed allocations end it looks like any crash. Run it
// again with more room: if it then gets further, or uses more than the
// limit, the memory limit was what stopped it.
bool failedForWantOfMemory(const std::string& program, const fs::path& testFile,
                           const JudgeLimits& limits, const fs::path& runDir) {
  ProcessEnd probe =
      runInBox(program, testFile, processLimits(limits, limits.memoryBytes * kProbeMemoryFactor),
               runDir / "probe", runDir / "probe-stderr.txt");
  BoxRemover remover{runDir / "probe", {}};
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

long defaultOutputLimit(long largestAnswerBytes) {
  return std::max(kOutputLimitFactor * largestAnswerBytes, kLeastOutputLimit);
}

long wallLimitMillis(const JudgeLimits& limits) {
  if (limits.wallMillis > 0) return limits.wallMillis;
  const long stop = stopMillis(limits);
  return std::max(5 * stop, stop + 5000);
}

RunOutcome invokeSolution(const std::string& program, const fs::path& testFile,
                          const fs::path& answerFile, const JudgeLimits& limits,
                          const fs::path& runDir, const fs::path& keptOutput) {
  live_runs::makeFolder(runDir);
  const fs::path box = runDir / "box", stderrFile = runDir / "stderr.txt";
  const ProcessEnd end =
      runInBox(program, testFile, processLimits(limits, limits.memoryBytes), box, stderrFile);
  BoxRemover remover{box, keptOutput};

  if (end.startErrno == ENOMEM) return judged(Verdict::MemoryLimit, end, limits, end.describe());
  if (end.startErrno != 0) return judged(Verdict::RuntimeError, end, limits, end.describe());
  if (ranOutOfTime(end, limits)) {
    return judged(Verdict::TimeLimit, end, limits,
                  end.wallKilled ? "past the wall-clock limit" : "past the CPU-time limit");
  }
  const OpenFile output = OpenFile::regular(box / kVerdictFileName);
  if (wroteTooMuch(end, limits, output, stderrFile))
    return judged(Verdict::OutputLimit, end, limits, outputLimitText(limits));
  if (end.peakKib * 1024 > limits.memoryBytes) return judged(Verdict::MemoryLimit, end, limits);
  if (!end.succeeded()) {
    std::string detail = end.describe();
    std::string said = lastWords(stderrFile);
    if (!said.empty()) detail += ", standard error: " + said;
    if (failedForWantOfMemory(program, testFile, limits, runDir))
      return judged(Verdict::MemoryLimit, end, limits, detail);
    return judged(Verdict::RuntimeError, end, limits, detail);
  }

  if (output.state() == OpenFile::State::Missing)
    return judged(Verdict::WrongAnswer, end, limits, std::string("no ") + kVerdictFileName);
  if (output.state() == OpenFile::State::NotRegular)
    return judged(Verdict::WrongAnswer, end, limits,
                  std::string(kVerdictFileName) + " is not a regular file");
  if (answerFile.empty()) return judged(Verdict::Ok, end, limits);
  const OpenFile answer = OpenFile::regular(answerFile);
  if (answer.state() != OpenFile::State::Opened)
    throw std::runtime_error("cannot read " + answerFile.string());
  if (auto line = firstDifferingLine(output.bytes(), answer.bytes()))
    return judged(Verdict::WrongAnswer, end, limits, "line " + std::to_string(*line) + " differs");
  return judged(Verdict::Ok, end, limits);
}

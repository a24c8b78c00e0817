/*
 * Turns the outcome of a failed run into text for the setter. failureDetails picks a helper by
 * verdict; the limit verdicts need only the numbers and detail in the outcome, while a wrong
 * answer or a run-time error is explained from the files the run left behind. Those files are read
 * anew at the call, so the run's folder must still be there. Lines count from 1 in the messages
 * and segments from 0 in the parsed test, and the helpers convert between the two.
 */
#include "failure_details.h"

#include <sstream>
#include <vector>

#include "file_text.h"
#include "output_compare.h"
#include "test_case.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kShownErrorLines = 5;
// Counted in bytes and without the three dots that mark a cut, so a cut line is 123 long.
constexpr size_t kLongestShownLine = 120;

// The trimmed lines, each cut to a length that fits a line of the report.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines = trimmedLines(text);
  for (std::string& line : lines)
    if (line.size() > kLongestShownLine) line = line.substr(0, kLongestShownLine) + "...";
  return lines;
}

// `position` is 0-based and shown 1-based, as the file numbers its segments: position 6 becomes "7
// [-5, 9]".
std::string segmentText(const TestCase& test, int position) {
  const Segment& s = test.segments[position];
  return std::to_string(position + 1) + " [" + std::to_string(s.l) + ", " + std::to_string(s.r) +
         "]";
}

std::string answerText(const TestCase& test, int answer) {
  return answer == kNoContainer ? "0 (none)" : segmentText(test, answer);
}

// "segment 7 [-5, 9], claimed 3 [-10, 12], jury's answer 5 [-6, 10]"
std::string segmentOfLine(const fs::path& testFile, long line) {
  // A test that is missing or does not parse only drops the segment from the message; the
  // differing line is still reported.
  const auto test = parseTestFile(readFileTextIfAny(testFile).value_or(""));
  if (!test) return "";
  // Line k of the output answers segment k. Surplus lines have no segment, so this check has to
  // come before the indexing below.
  if (line > test->size())
    return "; the test has only " + std::to_string(test->size()) + " segments";
  const int i = static_cast<int>(line - 1);
  return "\n    segment " + segmentText(*test, i) + ", claimed " +
         answerText(*test, test->claimed[i]) + ", jury's answer " +
         answerText(*test, test->reference[i]);
}

std::string lineOrEnd(const std::vector<std::string>& lines, long line) {
  // One text can be shorter than the other, and then `line` has no element to quote here.
  if (line > static_cast<long>(lines.size())) return "nothing (the end of the file)";
  return "\"" + lines[line - 1] + "\"";
}

std::string wrongAnswer(const FailedRun& run) {
  const auto output = readFileTextIfAny(run.output);
  if (!output) return "wrong answer: no quelmar.out written";
  const std::string answer = readFileText(run.answer);
  const auto line = firstDifferingLine(*output, answer);
  // The verdict was given elsewhere, so the texts may show no differing line; the outcome's own
  // detail then has to explain it.
  if (!line) return "wrong answer: " + run.outcome.detail;
  return "wrong answer on line " + std::to_string(*line) + ": expected " +
         lineOrEnd(linesOf(answer), *line) + ", got " + lineOrEnd(linesOf(*output), *line) +
         segmentOfLine(run.test, *line);
}

std::string runtimeError(const FailedRun& run) {
  // The invoker's detail may quote the first line of standard error, which
  // the end shown below holds anyway.
  const std::string detail = run.outcome.detail;
  // Without that phrase find returns npos, and substr keeps the whole detail.
  std::string text = "run-time error: " + detail.substr(0, detail.find(", standard error: "));
  const std::vector<std::string> errors = linesOf(readFileTextIfAny(run.errors).value_or(""));
  if (errors.empty()) return text + "; nothing on standard error";
  text += "; standard error ends:";
  // Of 12 lines the last five are shown, indexes 7 to 11. The comparison keeps the unsigned
  // subtraction from wrapping when there are fewer than five.
  const size_t first = errors.size() > kShownErrorLines ? errors.size() - kShownErrorLines : 0;
  for (size_t i = first; i < errors.size(); ++i) text += "\n    " + errors[i];
  return text;
}

// A run stopped at the cap shows how far it got; one that ended by itself
// past the limit, what it needed.
std::string timeLimit(const FailedRun& run) {
  const RunOutcome& o = run.outcome;
  return "time limit: " + std::string(o.stopped ? "stopped at " : "") +
         std::to_string(o.cpuMillis) + " ms of CPU time, limit " + std::to_string(run.limitMillis) +
         " ms" + (o.detail.empty() ? "" : " (" + o.detail + ")");
}

std::string memoryLimit(const FailedRun& run) {
  // The peak comes in KiB and the limit in bytes, hence the two divisors. Both round down: 300000
  // KiB shows as 292 MiB.
  return "memory limit: peak " + std::to_string(run.outcome.peakKib / 1024) + " MiB, limit " +
         std::to_string(run.memoryBytes / (1024 * 1024)) + " MiB" +
         (run.outcome.detail.empty() ? "" : " (" + run.outcome.detail + ")");
}

}  // namespace

std::vector<std::string> trimmedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // Empty lines are kept, so that line numbers still match the file. A newline at the very end
  // adds no extra line: "4\r\n" gives the single line "4".
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string failureDetails(const FailedRun& run) {
  switch (run.outcome.verdict) {
    case Verdict::WrongAnswer:
      return wrongAnswer(run);
    case Verdict::RuntimeError:
      return runtimeError(run);
    case Verdict::TimeLimit:
      return timeLimit(run);
    case Verdict::MemoryLimit:
      return memoryLimit(run);
    case Verdict::OutputLimit:
      return "output limit: " + run.outcome.detail;
    case Verdict::Ok:
      break;
  }
  return "passed";
}
